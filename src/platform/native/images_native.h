// Images natively: decoding with gdk-pixbuf, SVG rasterising with librsvg onto cairo, PNG
// encoding with cairo. References are opaque names ("rootweaver-photo:N"): natively no drawing
// shows them, and every export replaces them by the bytes they stand for. Completes before
// returning.
#pragma once

#include "platform/services.h"

namespace rw::platform {

class NativeImages : public Images {
 public:
  std::string makeReference(const Bytes& bytes, const std::string& mediaType) override;
  void releaseReference(const std::string& reference) override;
  void decode(Bytes bytes, int maxWidth, Completion<Pixels> done) override;
  void svgTilesToPng(std::vector<SvgTile> tiles, int width, int height, Completion<Bytes> done) override;

 private:
  unsigned long next_ = 0;
};

}  // namespace rw::platform
