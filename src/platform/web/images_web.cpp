#include "platform/web/images_web.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/image_types.h"
#include "platform/web/pending_bytes.h"

namespace rw::platform {

namespace {

// An object URL for a copy of the bytes, as a new UTF-8 string the caller frees.
EM_JS(char*, rwi_make_reference, (const unsigned char* data, int length, const char* type), {
  const url = URL.createObjectURL(new Blob([HEAPU8.slice(data, data + length)], {type: UTF8ToString(type)}));
  const size = lengthBytesUTF8(url) + 1;
  const ptr = _malloc(size);
  stringToUTF8(url, ptr, size);
  return ptr;
});

EM_JS(void, rwi_release_reference, (const char* reference), {
  const url = UTF8ToString(reference);
  if (url.startsWith('blob:')) URL.revokeObjectURL(url);
});

// Decodes the image at most maxWidth wide (the height following the proportions, rounded) and
// reports its pixels, RGBA rows from the top, followed by the width and height as two 32-bit
// little-endian numbers. No colour-profile conversion, as the native decoder makes none.
EM_JS(void, rwi_decode, (int request, const unsigned char* data, int length, const char* type, int maxWidth), {
  const report = (ok, bytes, message) => Module.rwReportBytes(request, ok, bytes, message, false);
  const blob = new Blob([HEAPU8.slice(data, data + length)], {type: UTF8ToString(type)});
  createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'})
    .then((bitmap) => {
      let width = bitmap.width;
      let height = bitmap.height;
      if (maxWidth > 0 && width > maxWidth) {
        height = Math.max(1, Math.floor(maxWidth * height / width + 0.5));
        width = maxWidth;
      }
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d', {willReadFrequently: true});
      if (!context) throw new Error('The image is too large');
      context.imageSmoothingQuality = 'high';
      context.drawImage(bitmap, 0, 0, width, height);
      bitmap.close();
      const pixels = context.getImageData(0, 0, width, height).data;
      const out = new Uint8Array(pixels.length + 8);
      out.set(pixels);
      const size = new DataView(out.buffer, pixels.length, 8);
      size.setUint32(0, width, true);
      size.setUint32(4, height, true);
      report(true, out, '');
    })
    .catch((error) => report(false, null, 'The image could not be decoded: ' +
                                          String(error && error.message || error)));
});

// Draws the SVG document stretched onto a width x height canvas and encodes it as PNG. The
// picture is loaded as an image, so that it can reach nothing outside itself. The marks time the
// steps for the page benchmark.
EM_JS(void, rwi_svg_to_png, (int request, const char* svg, int length, int width, int height), {
  const report = (ok, bytes, message) => Module.rwReportBytes(request, ok, bytes, message, false);
  const url = URL.createObjectURL(new Blob([UTF8ToString(svg, length)], {type: 'image/svg+xml'}));
  const image = new Image();
  image.decoding = 'async';
  image.src = url;
  image.decode()
    .catch(() => { throw new Error('The picture could not be read'); })
    .then(() => {
      performance.mark('rootweaver-png-read');
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d');
      if (!context || canvas.width !== width || canvas.height !== height) throw new Error('The picture is too large to draw');
      context.drawImage(image, 0, 0, width, height);
      performance.mark('rootweaver-png-drawn');
      return new Promise((resolve, reject) => canvas.toBlob(
        (png) => png ? resolve(png) : reject(new Error('The picture could not be encoded as PNG')), 'image/png'));
    })
    .then((png) => { performance.mark('rootweaver-png-encoded'); return png.arrayBuffer(); })
    .then((buffer) => report(true, new Uint8Array(buffer), ''))
    .catch((error) => report(false, null, String(error && error.message || error)))
    .finally(() => URL.revokeObjectURL(url));
});

class WebImages final : public Images {
 public:
  std::string makeReference(const Bytes& bytes, const std::string& mediaType) override {
    char* url = rwi_make_reference(bytes.data(), static_cast<int>(bytes.size()), mediaType.c_str());
    std::string reference(url);
    std::free(url);
    return reference;
  }

  void releaseReference(const std::string& reference) override { rwi_release_reference(reference.c_str()); }

  void decode(Bytes bytes, int maxWidth, Completion<Pixels> done) override {
    // Only the photo types, recognised by their leading bytes, reach the browser's decoders
    // (which would also read SVG, ICO or AVIF).
    const std::string type(imageMediaType(bytes.data(), bytes.size()));
    if (type.empty()) {
      done(Outcome<Pixels>::failure("Not a PNG, JPEG, GIF, BMP or WebP image"));
      return;
    }
    const int request = rememberBytes([done = std::move(done)](Outcome<Bytes> decoded) {
      if (!decoded.ok) return done(Outcome<Pixels>::failure(decoded.error));
      done(pixelsOf(std::move(decoded.value)));
    });
    rwi_decode(request, bytes.data(), static_cast<int>(bytes.size()), type.c_str(), maxWidth);
  }

  void svgToPng(std::string svg, int width, int height, Completion<Bytes> done) override {
    if (width <= 0 || height <= 0) {
      done(Outcome<Bytes>::failure("The picture has no size"));
      return;
    }
    const int request = rememberBytes(std::move(done));
    rwi_svg_to_png(request, svg.data(), static_cast<int>(svg.size()), width, height);
  }

 private:
  // The decoder's report: the pixels, then the width and height.
  static Outcome<Pixels> pixelsOf(Bytes report) {
    if (report.size() < 8) return Outcome<Pixels>::failure("The image could not be decoded");
    const std::size_t at = report.size() - 8;
    auto number = [&](std::size_t from) {
      return static_cast<int>(report[from] | (report[from + 1] << 8) | (report[from + 2] << 16) |
                              (static_cast<unsigned>(report[from + 3]) << 24));
    };
    Pixels pixels;
    pixels.w = number(at);
    pixels.h = number(at + 4);
    report.resize(at);
    if (report.size() != static_cast<std::size_t>(pixels.w) * pixels.h * 4)
      return Outcome<Pixels>::failure("The image could not be decoded");
    pixels.rgba = std::move(report);
    return Outcome<Pixels>::success(std::move(pixels));
  }
};

}  // namespace

std::shared_ptr<Images> makeWebImages() { return std::make_shared<WebImages>(); }

}  // namespace rw::platform
