/*
 * Wraps a librsvg handle parsed from SVG text for size queries and cairo drawing, and supplies two
 * cairo helpers: a write callback that appends to Bytes and a status check. Failures of librsvg
 * and cairo become std::runtime_error carrying their messages.
 */
#include "platform/native/rsvg_support.h"

#include <gio/gio.h>

#include <stdexcept>
#include <string>

namespace rw::platform {

namespace {

// Takes ownership of the GError and frees it, so each error is freed once whichever message is
// used.
std::string takeMessage(GError* error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return message;
}

}  // namespace

RsvgDocument::RsvgDocument(std::string_view svg) {
  // The stream neither copies nor frees the text; the synchronous parse below reads it before the
  // constructor returns.
  GInputStream* stream = g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr);
  GError* error = nullptr;
  // The documents are the program's own pictures, whose embedded photos may be many megabytes
  // of base64 in one attribute: beyond the XML parser's default limits.
  handle_ = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error);
  g_object_unref(stream);
  if (!handle_) throw std::runtime_error("Could not read the picture: " + takeMessage(error, "unknown error"));
}

RsvgDocument::~RsvgDocument() {
  if (handle_) g_object_unref(handle_);
}

bool RsvgDocument::intrinsicSize(double& width, double& height) const {
  // False when librsvg cannot give both sizes in pixels, and also when either one is zero or
  // negative.
  return rsvg_handle_get_intrinsic_size_in_pixels(handle_, &width, &height) && width > 0 && height > 0;
}

bool RsvgDocument::viewBox(double& x, double& y, double& width, double& height) const {
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
  if (!hasViewBox) return false;
  x = box.x, y = box.y, width = box.width, height = box.height;
  return true;
}

void RsvgDocument::render(cairo_t* cr, double x, double y, double width, double height) const {
  const RsvgRectangle viewport{x, y, width, height};
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle_, cr, &viewport, &error))
    throw std::runtime_error("Could not draw the picture: " + takeMessage(error, "unknown error"));
}

cairo_status_t appendToBytes(void* closure, const unsigned char* data, unsigned int length) {
  // Always reports success; the closure must point to a Bytes that outlives every write of the
  // surface.
  static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void checkCairo(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string(what) + ": " + cairo_status_to_string(status));
}

}  // namespace rw::platform
