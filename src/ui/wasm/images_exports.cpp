// Exports of the page's image service, for the browser test that runs it against the cases the
// native service passes. Results come back through Module.results[request](ok, value): the
// value is a Uint8Array on success and the failure's message otherwise.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/services.h"

namespace {

using rw::platform::Bytes;
using rw::platform::Outcome;

EM_JS(void, rwim_result, (int request, int ok, const unsigned char* data, int length, const char* error), {
  const done = Module.results && Module.results[request];
  if (done) { delete Module.results[request]; done(!!ok, ok ? HEAPU8.slice(data, data + length) : UTF8ToString(error)); }
});

void bytesResult(int request, const Outcome<Bytes>& r) {
  rwim_result(request, r.ok ? 1 : 0, r.value.data(), static_cast<int>(r.value.size()), r.error.c_str());
}

}  // namespace

extern "C" {

// Decoded pixels: the width and the height as two 32-bit little-endian numbers, then RGBA rows.
EMSCRIPTEN_KEEPALIVE void rw_images_decode(int request, const unsigned char* data, int length, int maxWidth) {
  rw::platform::services().images->decode(Bytes(data, data + length), maxWidth, [request](Outcome<rw::platform::Pixels> r) {
    Bytes out;
    if (r.ok) {
      out.reserve(8 + r.value.rgba.size());
      for (int number : {r.value.w, r.value.h})
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(number >> shift));
      out.insert(out.end(), r.value.rgba.begin(), r.value.rgba.end());
    }
    bytesResult(request, r.ok ? Outcome<Bytes>::success(std::move(out)) : Outcome<Bytes>::failure(r.error));
  });
}

EMSCRIPTEN_KEEPALIVE void rw_images_svg_to_png(int request, const char* svg, int width, int height) {
  rw::platform::services().images->svgToPng(svg, width, height, [request](Outcome<Bytes> r) { bytesResult(request, r); });
}

// The tiles as JSON: [{"svg", "x", "y", "width", "height"}, ...].
EMSCRIPTEN_KEEPALIVE void rw_images_svg_tiles_to_png(int request, const char* tilesJson, int width, int height) {
  const rw::json::Value list = rw::json::parse(tilesJson);
  std::vector<rw::platform::SvgTile> tiles;
  for (const rw::json::Value& t : list.items()) {
    auto number = [&t](std::string_view key) { return static_cast<int>(t[key].asNumber()); };
    tiles.push_back({t["svg"].asString(), number("x"), number("y"), number("width"), number("height")});
  }
  rw::platform::services().images->svgTilesToPng(std::move(tiles), width, height,
                                                 [request](Outcome<Bytes> r) { bytesResult(request, r); });
}

// A reference for the bytes, as text; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* rw_images_reference(const unsigned char* data, int length, const char* mediaType) {
  static std::string reference;
  reference = rw::platform::services().images->makeReference(Bytes(data, data + length), mediaType);
  return reference.c_str();
}

EMSCRIPTEN_KEEPALIVE void rw_images_release(const char* reference) {
  rw::platform::services().images->releaseReference(reference);
}

}  // extern "C"
