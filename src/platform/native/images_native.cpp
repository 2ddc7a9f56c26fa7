#include "platform/native/images_native.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/image_types.h"
#include "platform/native/rsvg_support.h"

namespace rw::platform {

namespace {

// The decoded size: at most maxWidth wide, the height following the proportions.
void fitWidth(int naturalWidth, int naturalHeight, int maxWidth, int& width, int& height) {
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
  fitWidth(width, height, *static_cast<int*>(maxWidth), w, h);
  if (w != width || h != height) gdk_pixbuf_loader_set_size(loader, w, h);
}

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
  const bool closed = gdk_pixbuf_loader_close(loader, written ? &closeError : nullptr);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  if (!written) throw std::runtime_error(failure(error, "The image could not be decoded"));
  if (!closed || !pixbuf) throw std::runtime_error(failure(closeError, "The image is incomplete"));

  int w = 0, h = 0;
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

namespace {

// Lays the texts out with pango and fills their outlines, in the coordinates of the document's
// viewBox, the way librsvg draws a <text x y font-size fill text-anchor> element: the font
// options without hinting and with unrounded glyph positions, the anchor moving the text by its
// logical width, y the baseline.
void drawTexts(cairo_t* cr, const RsvgDocument& document, const std::vector<PictureText>& texts,
               const std::string& family, double viewportWidth, double viewportHeight) {
  if (texts.empty()) return;
  double x = 0, y = 0, w = viewportWidth, h = viewportHeight;
  if (document.viewBox(x, y, w, h) && w > 0 && h > 0) {
    cairo_scale(cr, viewportWidth / w, viewportHeight / h);
    cairo_translate(cr, -x, -y);
  }
  PangoContext* context = pango_cairo_create_context(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string(family.c_str());
  double size = -1;
  for (const PictureText& text : texts) {
    if (!(text.size > 0) || text.content.empty()) continue;
    if (text.size != size) {
      size = text.size;
      pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
      pango_layout_set_font_description(layout, font);
    }
    pango_layout_set_text(layout, text.content.c_str(), static_cast<int>(text.content.size()));
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double shift = text.anchor == PictureText::Anchor::middle ? width / 2
                         : text.anchor == PictureText::Anchor::end  ? width
                                                                     : 0;
    cairo_move_to(cr, text.x - shift, text.y - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
    pango_cairo_layout_path(cr, layout);
    cairo_set_source_rgb(cr, ((text.rgb >> 16) & 0xFF) / 255.0, ((text.rgb >> 8) & 0xFF) / 255.0, (text.rgb & 0xFF) / 255.0);
    cairo_fill(cr);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
}

// Draws each tile's document stretched onto its rectangle of the canvas and clipped to it.
void drawTiles(cairo_t* cr, const std::vector<SvgTile>& tiles) {
  for (const SvgTile& tile : tiles) {
    const RsvgDocument document(tile.svg);
    cairo_save(cr);
    cairo_rectangle(cr, tile.x, tile.y, tile.width, tile.height);
    cairo_clip(cr);
    cairo_translate(cr, tile.x, tile.y);
    // Stretch the document's own size onto the tile, as drawing an image onto a canvas
    // rectangle of another size does.
    double intrinsicWidth = tile.width, intrinsicHeight = tile.height;
    if (document.intrinsicSize(intrinsicWidth, intrinsicHeight))
      cairo_scale(cr, tile.width / intrinsicWidth, tile.height / intrinsicHeight);
    document.render(cr, 0, 0, intrinsicWidth, intrinsicHeight);
    cairo_restore(cr);
  }
}

// A transparent canvas of width x height pixels, drawn on by `draw`, encoded as PNG.
template <typename Draw>
Bytes drawnPng(int width, int height, Draw draw) {
  if (width <= 0 || height <= 0) throw std::runtime_error("The picture has no size");
  Bytes png;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  try {
    checkCairo(cairo_surface_status(surface), "Could not make the image");
    draw(cr);
    cairo_surface_flush(surface);
    checkCairo(cairo_status(cr), "Could not draw the picture");
    checkCairo(cairo_surface_write_to_png_stream(surface, appendToBytes, &png), "Could not encode the PNG");
  } catch (...) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return png;
}

// Runs `make` and hands its PNG, or its failure's message, to `done`.
template <typename Make>
void completeWithPng(Completion<Bytes>& done, Make make) {
  Bytes png;
  try {
    png = make();
  } catch (const std::exception& e) {
    done(Outcome<Bytes>::failure(e.what()));
    return;
  }
  done(Outcome<Bytes>::success(std::move(png)));
}

}  // namespace

void NativeImages::svgTilesToPng(std::vector<SvgTile> tiles, int width, int height, Completion<Bytes> done) {
  completeWithPng(done, [&] {
    if (tiles.empty()) throw std::runtime_error("The picture has no size");
    for (const SvgTile& tile : tiles)
      if (tile.width <= 0 || tile.height <= 0) throw std::runtime_error("The picture has no size");
    return drawnPng(width, height, [&](cairo_t* cr) { drawTiles(cr, tiles); });
  });
}

void NativeImages::svgAndTextsToPng(std::string svg, std::vector<PictureText> texts, std::string family, int width,
                                    int height, Completion<Bytes> done) {
  completeWithPng(done, [&] {
    return drawnPng(width, height, [&](cairo_t* cr) {
      const RsvgDocument document(svg);
      // Stretch the document's own size onto the canvas, as drawing an image onto a canvas of
      // another size does.
      double intrinsicWidth = width, intrinsicHeight = height;
      if (document.intrinsicSize(intrinsicWidth, intrinsicHeight))
        cairo_scale(cr, width / intrinsicWidth, height / intrinsicHeight);
      document.render(cr, 0, 0, intrinsicWidth, intrinsicHeight);
      drawTexts(cr, document, texts, family, intrinsicWidth, intrinsicHeight);
    });
  });
}

}  // namespace rw::platform
