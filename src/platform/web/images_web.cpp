#include "platform/web/images_web.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// Draws the SVG documents, each stretched onto its tile of a width x height canvas, and encodes
// the canvas as PNG. `layout` holds six numbers per tile: the document's address and length in
// the app's memory, then x, y, width and height; the documents are copied into blobs before this
// returns. Each is loaded as an image, so that it can reach nothing outside itself. The page's
// main thread decodes and draws one tile at a time, each step a task of its own, so that it keeps
// answering while a large picture is made; the whole canvas and its encoding live in a worker
// (web/canvas-worker.js), or, where no worker can hold a canvas, in the page. The marks time the
// steps for the page benchmark.
EM_JS(void, rwi_svg_tiles_to_png, (int request, const int* layout, int count, int width, int height), {
  const report = (ok, bytes, message) => Module.rwReportBytes(request, ok, bytes, message, false);
  const tiles = [];
  for (let k = 0; k < count; k++) {
    const [data, length, x, y, w, h] = HEAP32.subarray((layout >> 2) + 6 * k, (layout >> 2) + 6 * k + 6);
    tiles.push({picture: new Blob([HEAPU8.subarray(data, data + length)], {type: 'image/svg+xml'}), x, y, w, h});
  }
  // The next task: a message to itself, which, unlike a timer, no browser delays.
  const nextTask = () => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { channel.port1.close(); resolve(); };
    channel.port2.postMessage(null);
  });
  const failure = (error) => new Error(String(error && error.message || error));

  // The worker's canvas. Each tile is drawn here on a canvas of its own size, and its bitmap,
  // made at once so that the drawing happens in this step, goes to the worker. The worker
  // answers the start and the encoding; a failure it reports in between is kept for the end.
  const workerCanvas = async () => {
    const worker = new Worker(new URL('canvas-worker.js', document.baseURI));
    let waiting = null;
    let failed = null;
    const answered = (data) => {
      const wait = waiting;
      waiting = null;
      if (!wait) failed = failed || failure(data.error);
      else if (data.error) wait.reject(failure(data.error));
      else wait.resolve(data);
    };
    worker.onmessage = ({data}) => answered(data);
    worker.onerror = (event) => {
      event.preventDefault();
      answered({error: 'The picture could not be drawn'});
    };
    const ask = (message) => new Promise((resolve, reject) => {
      waiting = {resolve, reject};
      worker.postMessage(message);
    });
    try {
      await ask({width, height});
    } catch (error) {
      worker.terminate();
      throw error;
    }
    const tile = document.createElement('canvas');
    return {
      async draw(image, part) {
        tile.width = part.w;
        tile.height = part.h;
        const context = tile.getContext('2d');
        if (!context || tile.width !== part.w || tile.height !== part.h) throw new Error('The picture is too large to draw');
        context.drawImage(image, 0, 0, part.w, part.h);
        const bitmap = await createImageBitmap(tile);
        worker.postMessage({bitmap, x: part.x, y: part.y}, [bitmap]);
      },
      async encode() {
        tile.width = tile.height = 0;
        if (failed) throw failed;
        return new Uint8Array((await ask({encode: true})).png);
      },
      close() { worker.terminate(); },
    };
  };
  // The page's own canvas; each tile is drawn onto it at once (reading a pixel makes the canvas
  // draw now rather than all tiles at the end).
  const pageCanvas = () => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    if (!context || canvas.width !== width || canvas.height !== height) throw new Error('The picture is too large to draw');
    return {
      async draw(image, part) {
        context.drawImage(image, part.x, part.y, part.w, part.h);
        context.getImageData(part.x, part.y, 1, 1);
      },
      encode: () => new Promise((resolve, reject) => canvas.toBlob(
        (png) => png ? resolve(png.arrayBuffer().then((buffer) => new Uint8Array(buffer))) :
                       reject(new Error('The picture could not be encoded as PNG')), 'image/png')),
      close() { canvas.width = canvas.height = 0; },
    };
  };

  const drawTile = async (sink, part) => {
    const url = URL.createObjectURL(part.picture);
    try {
      const image = new Image();
      image.decoding = 'async';
      image.src = url;
      await image.decode().catch(() => { throw new Error('The picture could not be read'); });
      await nextTask();
      await sink.draw(image, part);
    } finally {
      URL.revokeObjectURL(url);
    }
  };
  (async () => {
    const sink = typeof OffscreenCanvas === 'function' ? await workerCanvas().catch(pageCanvas) : pageCanvas();
    try {
      for (const part of tiles) {
        await drawTile(sink, part);
        await nextTask();
      }
      performance.mark('rootweaver-png-drawn');
      const png = await sink.encode();
      performance.mark('rootweaver-png-encoded');
      return png;
    } finally {
      sink.close();
    }
  })().then((png) => report(true, png, ""), (error) => report(false, null, String(error && error.message || error)));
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

  void svgTilesToPng(std::vector<SvgTile> tiles, int width, int height, Completion<Bytes> done) override {
    bool sized = width > 0 && height > 0 && !tiles.empty();
    for (const SvgTile& tile : tiles) sized = sized && tile.width > 0 && tile.height > 0;
    if (!sized) {
      done(Outcome<Bytes>::failure("The picture has no size"));
      return;
    }
    std::vector<int> layout;
    for (const SvgTile& tile : tiles)
      for (int number : {static_cast<int>(reinterpret_cast<std::uintptr_t>(tile.svg.data())),
                         static_cast<int>(tile.svg.size()), tile.x, tile.y, tile.width, tile.height})
        layout.push_back(number);
    const int request = rememberBytes(std::move(done));
    rwi_svg_tiles_to_png(request, layout.data(), static_cast<int>(tiles.size()), width, height);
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
