// What the librsvg and cairo users of this folder share: an SVG document parsed by librsvg, and a
// cairo write callback that appends to a byte buffer.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string_view>

#include "platform/services.h"

namespace rw::platform {

// An SVG document read by librsvg; throws std::runtime_error with librsvg's message.
class RsvgDocument {
 public:
  explicit RsvgDocument(std::string_view svg);
  ~RsvgDocument();
  RsvgDocument(const RsvgDocument&) = delete;
  RsvgDocument& operator=(const RsvgDocument&) = delete;

  // The width and height attributes in pixels, when both are there.
  bool intrinsicSize(double& width, double& height) const;
  // The viewBox, when the document has one.
  bool viewBox(double& x, double& y, double& width, double& height) const;
  // Draws the whole document into the viewport (x, y, width, height) of the context; throws on
  // failure.
  void render(cairo_t* cr, double x, double y, double width, double height) const;

 private:
  RsvgHandle* handle_ = nullptr;
};

// A cairo_write_func_t appending to the Bytes its closure points to.
cairo_status_t appendToBytes(void* closure, const unsigned char* data, unsigned int length);

// Throws std::runtime_error naming what failed when the status is not CAIRO_STATUS_SUCCESS.
void checkCairo(cairo_status_t status, const char* what);

}  // namespace rw::platform
