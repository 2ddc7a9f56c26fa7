// The Enhanced Metafile records the picture export writes, one function per record kind, appended
// to one buffer whose first 108 bytes are kept for the header, which is written last.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "render/emf_bytes.h"

namespace rw::emf {

// Record types.
enum RecordType : std::uint32_t {
  kHeader = 1, kPolygon = 3, kPolyline = 4, kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12, kEof = 14, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetTextAlign = 22,
  kSetTextColor = 24, kSaveDC = 33, kRestoreDC = 34, kSelectObject = 37, kCreateBrushIndirect = 39,
  kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kBeginPath = 59, kEndPath = 60, kSelectClipPath = 67,
  kStretchDIBits = 81, kExtCreateFontIndirectW = 82, kExtTextOutW = 84, kExtCreatePen = 95,
};

// Stock objects.
inline constexpr std::uint32_t kNullBrush = 0x80000005;
inline constexpr std::uint32_t kNullPen = 0x80000008;

// Pen styles.
inline constexpr std::uint32_t kPenGeometric = 0x10000;
inline constexpr std::uint32_t kPenUserStyle = 7;
inline constexpr std::uint32_t kPenEndCapSquare = 0x100;
inline constexpr std::uint32_t kPenEndCapFlat = 0x200;
inline constexpr std::uint32_t kPenJoinMiter = 0x2000;

// Text alignment.
inline constexpr std::uint32_t kAlignBaseline = 24;
inline constexpr std::uint32_t kAlignCenter = 6;
inline constexpr std::uint32_t kAlignRight = 2;

inline constexpr std::uint32_t kHeaderSize = 108;

// A point in logical units.
struct LogicalPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
struct LogicalBox {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A run of text to write: UTF-16 units and one advance per unit, in logical units.
struct TextRun {
  std::u16string units;
  std::vector<std::int32_t> advances;
};

class Records {
 public:
  Records();
  // Makes room for about this many bytes of records (a metafile is written in one buffer).
  void reserve(std::size_t bytes) { out_.bytes().reserve(bytes); }

  // The next object handle (handles start at 1; 0 is reserved).
  std::uint32_t newHandle() { return handles_++; }

  void setMapMode(std::uint32_t mode) { values(kSetMapMode, {mode}); }
  void setWindowExt(std::int32_t cx, std::int32_t cy) { values(kSetWindowExtEx, {u(cx), u(cy)}); }
  void setWindowOrg(std::int32_t x, std::int32_t y) { values(kSetWindowOrgEx, {u(x), u(y)}); }
  void setViewportExt(std::int32_t cx, std::int32_t cy) { values(kSetViewportExtEx, {u(cx), u(cy)}); }
  void setViewportOrg(std::int32_t x, std::int32_t y) { values(kSetViewportOrgEx, {u(x), u(y)}); }
  void setBkMode(std::uint32_t mode) { values(kSetBkMode, {mode}); }
  void setPolyFillMode(std::uint32_t mode) { values(kSetPolyFillMode, {mode}); }
  void setTextAlign(std::uint32_t align) { values(kSetTextAlign, {align}); }
  void setTextColor(std::uint32_t colour) { values(kSetTextColor, {colour}); }
  void saveDC() { values(kSaveDC, {}); }
  void restoreDC() { values(kRestoreDC, {u(-1)}); }
  void selectObject(std::uint32_t handle) { values(kSelectObject, {handle}); }
  void deleteObject(std::uint32_t handle) { values(kDeleteObject, {handle}); }
  void beginPath() { values(kBeginPath, {}); }
  void endPath() { values(kEndPath, {}); }
  void selectClipPath(std::uint32_t mode) { values(kSelectClipPath, {mode}); }
  void rectangle(LogicalBox box) { values(kRectangle, {u(box.left), u(box.top), u(box.right), u(box.bottom)}); }
  void ellipse(LogicalBox box) { values(kEllipse, {u(box.left), u(box.top), u(box.right), u(box.bottom)}); }
  // EMR_POLYGON or EMR_POLYLINE: the bounds of the points, their count, the points.
  void poly(RecordType type, std::span<const LogicalPoint> points);
  // A solid brush with a new handle; gives the handle.
  std::uint32_t createBrush(std::uint32_t colour);
  // A geometric pen with a new handle; gives the handle.
  std::uint32_t createPen(std::uint32_t style, std::int32_t width, std::uint32_t colour,
                          std::span<const std::int32_t> dashes);
  // An Arial font of that height (logical units, negative: character height) and weight.
  std::uint32_t createFont(std::int32_t height, std::int32_t weight);
  void extTextOut(LogicalPoint reference, const TextRun& text);
  // RGBA pixels (rows from the top) stretched into the box as a 32-bit bottom-up DIB.
  void stretchDIBits(LogicalBox box, const platform::Pixels& image);
  void eof() { values(kEof, {0, 16, 20}); }

  // Writes the header for a picture W x H pixels into the space kept for it and hands over the
  // whole metafile.
  platform::Bytes finish(std::int32_t width, std::int32_t height);

 private:
  static std::uint32_t u(std::int32_t v) { return static_cast<std::uint32_t>(v); }
  void values(RecordType type, std::initializer_list<std::uint32_t> payload);
  void begin(RecordType type) {
    out_.beginRecord(type);
    ++count_;
  }

  ByteWriter out_;
  std::uint32_t count_ = 0;    // records after the header
  std::uint32_t handles_ = 1;  // the next handle
};

}  // namespace rw::emf
