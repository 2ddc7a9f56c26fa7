/*
 * Records appends EMF records to one ByteWriter whose first kHeaderSize bytes the constructor
 * zeroes. Each record function opens a record through begin, which also counts it, writes its
 * fields and closes it with endRecord, which pads the record and fills in its size. The create
 * functions take the next value of the handle counter and return it for selectObject and
 * deleteObject. finish comes last, after eof: it builds the header from the buffer's size, the
 * record count and the handle counter, copies it over the kept space and hands the buffer out.
 */
#include "render/emf_records.h"

#include <algorithm>
#include <cmath>

namespace rw::emf {

namespace {

constexpr std::uint32_t kExtTextOutHeader = 76;  // where the string starts in EMR_EXTTEXTOUTW
constexpr std::uint32_t kPenHeader = 52;         // size of EMR_EXTCREATEPEN before its dash entries
constexpr std::uint32_t kDibInfoOffset = 80;     // EMR_STRETCHDIBITS: the BITMAPINFOHEADER
constexpr std::uint32_t kDibInfoSize = 40;

}  // namespace

// Only finish may write these bytes; every record function appends after them.
Records::Records() { out_.zeros(kHeaderSize); }

// Each value is written as 32 bits; signed arguments reach here through u(), which keeps their bit
// pattern.
void Records::values(RecordType type, std::initializer_list<std::uint32_t> payload) {
  begin(type);
  for (std::uint32_t v : payload) out_.u32(v);
  out_.endRecord();
}

void Records::poly(RecordType type, std::span<const LogicalPoint> points) {
  // The bounds start from the first point, so points must not be empty; for example, (0,5) and
  // (10,-2) give the bounds 0,-2,10,5.
  LogicalBox bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const LogicalPoint& p : points) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  begin(type);
  for (std::int32_t v : {bounds.left, bounds.top, bounds.right, bounds.bottom}) out_.i32(v);
  out_.u32(static_cast<std::uint32_t>(points.size()));
  for (const LogicalPoint& p : points) {
    out_.i32(p.x);
    out_.i32(p.y);
  }
  out_.endRecord();
}

std::uint32_t Records::createBrush(std::uint32_t colour) {
  const std::uint32_t handle = newHandle();
  // Four values after the 8-byte type and size make a 24-byte record.
  values(kCreateBrushIndirect, {handle, 0 /* BS_SOLID */, colour, 0});
  return handle;
}

std::uint32_t Records::createPen(std::uint32_t style, std::int32_t width, std::uint32_t colour,
                                 std::span<const std::int32_t> dashes) {
  const std::uint32_t handle = newHandle();
  const auto n = static_cast<std::uint32_t>(dashes.size());
  begin(kExtCreatePen);
  out_.u32(handle);
  // The fixed part ends at byte 52 and each dash entry adds 4, so both offsets point at the
  // record's end: with two dashes they are 60, the record's size.
  out_.u32(kPenHeader + 4 * n);  // bitmap offset and size: none
  out_.u32(0);
  out_.u32(kPenHeader + 4 * n);  // bits offset and size: none
  out_.u32(0);
  out_.u32(style);
  out_.i32(width);
  out_.u32(0);  // BS_SOLID
  out_.u32(colour);
  out_.u32(0);  // hatch
  out_.u32(n);
  for (std::int32_t entry : dashes) out_.i32(entry);
  out_.endRecord();
  return handle;
}

std::uint32_t Records::createFont(std::int32_t height, std::int32_t weight) {
  static constexpr std::u16string_view kFace = u"Arial";
  const std::uint32_t handle = newHandle();
  begin(kExtCreateFontIndirectW);
  out_.u32(handle);
  out_.i32(height);
  out_.i32(0);  // width
  out_.i32(0);  // escapement
  out_.i32(0);  // orientation
  out_.i32(weight);
  out_.zeros(8);  // italic, underline, strike-out, character set, precisions, quality, pitch
  for (char16_t c : kFace) out_.u16(c);
  // The face name fills 32 UTF-16 units: "Arial" takes 5 of them and 27 zero units follow.
  out_.zeros(2 * (32 - kFace.size()));
  out_.endRecord();
  return handle;
}

void Records::extTextOut(LogicalPoint reference, const TextRun& text) {
  const auto n = static_cast<std::uint32_t>(text.units.size());
  // The string is padded to four bytes: 3 units take 6 bytes, padded to 8, and the advances start
  // at 76 + 8 = 84.
  const std::uint32_t stringBytes = (2 * n + 3) / 4 * 4;
  begin(kExtTextOutW);
  for (std::int32_t v : {0, 0, -1, -1}) out_.i32(v);  // bounds: not computed
  out_.u32(1);                                          // GM_COMPATIBLE
  out_.f32(1.0f);
  out_.f32(1.0f);
  out_.i32(reference.x);
  out_.i32(reference.y);
  out_.u32(n);
  out_.u32(kExtTextOutHeader);
  out_.u32(0);  // options
  for (std::int32_t v : {0, 0, -1, -1}) out_.i32(v);
  out_.u32(kExtTextOutHeader + stringBytes);
  for (char16_t unit : text.units) out_.u16(unit);
  out_.zeros(stringBytes - 2 * n);
  // advances needs one entry per unit, because the record gives n as the count of both the units
  // and the advances.
  for (std::int32_t advance : text.advances) out_.i32(advance);
  out_.endRecord();
}

void Records::stretchDIBits(LogicalBox box, const platform::Pixels& image) {
  const auto w = static_cast<std::uint32_t>(image.w), h = static_cast<std::uint32_t>(image.h);
  begin(kStretchDIBits);
  for (std::int32_t v : {box.left, box.top, box.right, box.bottom}) out_.i32(v);
  out_.i32(box.left);
  out_.i32(box.top);
  out_.u32(0);
  out_.u32(0);
  out_.u32(w);
  out_.u32(h);
  out_.u32(kDibInfoOffset);
  out_.u32(kDibInfoSize);
  // The pixels follow the 40-byte info header at byte 120, at 4 bytes per pixel.
  out_.u32(kDibInfoOffset + kDibInfoSize);
  out_.u32(w * h * 4);
  out_.u32(0);           // DIB_RGB_COLORS
  out_.u32(0x00CC0020);  // SRCCOPY
  out_.i32(box.right - box.left);
  out_.i32(box.bottom - box.top);
  // BITMAPINFOHEADER: a positive height, so rows run from the bottom up.
  out_.u32(kDibInfoSize);
  out_.u32(w);
  out_.u32(h);
  out_.u16(1);   // planes
  out_.u16(32);  // bits per pixel
  out_.zeros(24);
  std::vector<std::uint8_t>& bytes = out_.bytes();
  bytes.reserve(bytes.size() + static_cast<std::size_t>(w) * h * 4);
  // The last row of the RGBA image is written first, and each pixel is written blue, green, red
  // with a zero fourth byte, so alpha is dropped.
  for (std::uint32_t row = h; row-- > 0;) {
    const std::uint8_t* from = image.rgba.data() + static_cast<std::size_t>(row) * w * 4;
    for (std::uint32_t x = 0; x < w; ++x, from += 4) {
      bytes.push_back(from[2]);
      bytes.push_back(from[1]);
      bytes.push_back(from[0]);
      bytes.push_back(0);
    }
  }
  out_.endRecord();
}

platform::Bytes Records::finish(std::int32_t width, std::int32_t height) {
  // Rounds halves up, so 2.5 becomes 3.
  auto round = [](double v) { return static_cast<std::int32_t>(std::floor(v + 0.5)); };
  ByteWriter header;
  header.u32(kHeader);
  header.u32(kHeaderSize);
  // The bounds are inclusive, so a picture 100 pixels wide ends at 99.
  for (std::int32_t v : {0, 0, width - 1, height - 1}) header.i32(v);  // bounds in device pixels
  // The frame is in hundredths of a millimetre at 96 pixels per inch: a width of 96 pixels gives
  // 2540.
  for (std::int32_t v : {0, 0, round(width * 2540.0 / 96), round(height * 2540.0 / 96)}) header.i32(v);  // frame
  header.u32(0x464D4520);  // " EMF"
  header.u32(0x10000);
  // out_ already holds the 108 kept bytes, so this is the size of the whole metafile.
  header.u32(static_cast<std::uint32_t>(out_.size()));
  // Adds one for the header record, which begin did not count.
  header.u32(count_ + 1);
  // handles_ is one more than the last handle made: after three handles it is 4, which also counts
  // the reserved 0.
  header.u16(static_cast<std::uint16_t>(handles_));
  header.u16(0);
  header.u32(0);  // description length and offset
  header.u32(0);
  header.u32(0);  // palette entries
  header.i32(1920);  // reference device in pixels and millimetres
  header.i32(1080);
  header.i32(508);
  header.i32(286);
  header.u32(0);  // pixel format size and offset
  header.u32(0);
  header.u32(0);  // OpenGL
  header.i32(508000);  // reference device in micrometres
  header.i32(286000);
  // The header is exactly 108 bytes, so the copy fills the kept space and nothing more.
  std::copy(header.bytes().begin(), header.bytes().end(), out_.bytes().begin());
  return std::move(out_.bytes());
}

}  // namespace rw::emf
