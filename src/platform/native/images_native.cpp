/*
 * Decodes photos into packed RGBA and draws SVG tiles into one PNG. decode sniffs the media type,
 * asks the gdk-pixbuf loader to decode at the fitted width, scales afterwards if the loader did
 * not, then copies the rows out. svgTilesToPng renders each tile into its own clipped rectangle of
 * one ARGB32 cairo surface and encodes that. Every failure is thrown and turned into a failed
 * Outcome, so done is called once either way.
 */
#include "platform/native/images_native.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/image_types.h"
#include "platform/native/rsvg_support.h"

namespace rw::platform {

namespace {

// The decoded size: at most maxWidth wide, the height following the proportions.
void fitWidth(int naturalWidth, int naturalHeight, int maxWidth, int& width, int& height) {
  // A maxWidth of zero or less means no limit. With 4000x3000 and maxWidth 1000 the height is
  // floor(750 + 0.5) = 750; a 1000x1 strip fitted to 300 rounds to 0 and is kept at 1.
  width = naturalWidth;
  height = naturalHeight;
  if (maxWidth > 0 && naturalWidth > maxWidth) {
    width = maxWidth;
    height = std::max(1, static_cast<int>(std::floor(static_cast<double>(maxWidth) * naturalHeight / naturalWidth + 0.5)));
  }
}

// Asks the loader to scale while it decodes (JPEG decodes at a fraction of its size then).
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer maxWidth) {
  int w = 0, h = 0;
  // maxWidth points at loadPixbuf's own parameter, which lives while the loader writes and closes
  // within that call.
  fitWidth(width, height, *static_cast<int*>(maxWidth), w, h);
  if (w != width || h != height) gdk_pixbuf_loader_set_size(loader, w, h);
}

// Takes the GError, frees it, and gives its message or the fallback text.
std::string failure(GError* error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return message;
}

// The loader's image, scaled to the fitted size when the loader could not scale it itself.
GdkPixbuf* loadPixbuf(const Bytes& bytes, int maxWidth) {
  const std::string_view type = imageMediaType(bytes.data(), bytes.size());
  if (type.empty()) throw std::runtime_error("Not a PNG, JPEG, GIF, BMP or WebP image");
  GError* error = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_mime_type(std::string(type).c_str(), &error);
  if (!loader) throw std::runtime_error("No decoder for " + std::string(type) + ": " + failure(error, "unknown"));
  g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &maxWidth);
  const bool written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error);
  GError* closeError = nullptr;
  // The loader is always closed; when the write already failed, that error is the one reported and
  // close's error is not asked for.
  const bool closed = gdk_pixbuf_loader_close(loader, written ? &closeError : nullptr);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The pixbuf belongs to the loader, so it is referenced before the loader is released.
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  if (!written) throw std::runtime_error(failure(error, "The image could not be decoded"));
  if (!closed || !pixbuf) throw std::runtime_error(failure(closeError, "The image is incomplete"));

  int w = 0, h = 0;
  // A second fit covers a loader that decoded at full size despite the size request.
  fitWidth(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf), maxWidth, w, h);
  if (w != gdk_pixbuf_get_width(pixbuf) || h != gdk_pixbuf_get_height(pixbuf)) {
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, w, h, GDK_INTERP_BILINEAR);
    g_object_unref(pixbuf);
    if (!scaled) throw std::runtime_error("The image is too large");
    pixbuf = scaled;
  }
  return pixbuf;
}

Pixels toRgba(GdkPixbuf* pixbuf) {
  Pixels out;
  out.w = gdk_pixbuf_get_width(pixbuf);
  out.h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  out.rgba.resize(static_cast<std::size_t>(out.w) * out.h * 4);
  std::uint8_t* to = out.rgba.data();
  for (int y = 0; y < out.h; ++y) {
    const guchar* from = pixels + static_cast<std::size_t>(y) * stride;
    // Source rows are stride bytes apart and pixels channels bytes wide; the output is packed four
    // bytes each, an RGB pixel (10,20,30) becoming (10,20,30,255).
    for (int x = 0; x < out.w; ++x, from += channels, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = alpha ? from[3] : 255;
    }
  }
  return out;
}

}  // namespace

std::string NativeImages::makeReference(const Bytes&, const std::string&) {
  // The bytes and media type are not kept; each call names the next number, "rootweaver-photo:1",
  // then ":2", unique within this object.
  return "rootweaver-photo:" + std::to_string(++next_);
}

void NativeImages::releaseReference(const std::string&) {}

void NativeImages::decode(Bytes bytes, int maxWidth, Completion<Pixels> done) {
  Pixels pixels;
  try {
    GdkPixbuf* pixbuf = loadPixbuf(bytes, maxWidth);
    pixels = toRgba(pixbuf);
    g_object_unref(pixbuf);
  } catch (const std::exception& e) {
    done(Outcome<Pixels>::failure(e.what()));
    return;
  }
  done(Outcome<Pixels>::success(std::move(pixels)));
}

void NativeImages::svgTilesToPng(std::vector<SvgTile> tiles, int width, int height, Completion<Bytes> done) {
  Bytes png;
  try {
    if (width <= 0 || height <= 0 || tiles.empty()) throw std::runtime_error("The picture has no size");
    for (const SvgTile& tile : tiles)
      if (tile.width <= 0 || tile.height <= 0) throw std::runtime_error("The picture has no size");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The inner handler frees the cairo objects on any throw and passes it on to the outer one,
    // which reports it.
    try {
      checkCairo(cairo_surface_status(surface), "Could not make the image");
      for (const SvgTile& tile : tiles) {
        const RsvgDocument document(tile.svg);
        cairo_save(cr);
        cairo_rectangle(cr, tile.x, tile.y, tile.width, tile.height);
        cairo_clip(cr);
        // Translating after the clip puts the tile's corner at 0,0 for the document; save and
        // restore keep each tile's clip and transform from reaching the next.
        cairo_translate(cr, tile.x, tile.y);
        // Stretch the document's own size onto the tile, as drawing an image onto a canvas
        // rectangle of another size does.
        double intrinsicWidth = tile.width, intrinsicHeight = tile.height;
        // A tile 200x100 showing a 400x400 document is scaled by 0.5 and 0.25; without a known
        // intrinsic size the tile's own size is used unscaled.
        if (document.intrinsicSize(intrinsicWidth, intrinsicHeight))
          cairo_scale(cr, tile.width / intrinsicWidth, tile.height / intrinsicHeight);
        document.render(cr, 0, 0, intrinsicWidth, intrinsicHeight);
        cairo_restore(cr);
      }
      // Pending drawing is flushed into the pixel data before it is encoded, with png as the
      // stream's closure.
      cairo_surface_flush(surface);
      checkCairo(cairo_surface_write_to_png_stream(surface, appendToBytes, &png), "Could not encode the PNG");
    } catch (...) {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      throw;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  } catch (const std::exception& e) {
    done(Outcome<Bytes>::failure(e.what()));
    return;
  }
  done(Outcome<Bytes>::success(std::move(png)));
}

}  // namespace rw::platform
