// The picture exports of a GenoMap after exportPicture: PNG through the platform's rasteriser,
// EMF with its image table decoded through the platform's image decoder, and the names the
// files are offered under.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/xml.h"
#include "platform/services.h"
#include "render/emf.h"
#include "render/export_picture.h"

namespace rw {

// PNG pictures are at most this many pixels on a side.
inline constexpr double kMaxPngSide = 16000;
// EMF images are at most this many pixels wide.
inline constexpr int kMaxEmfImageWidth = 512;

// min(3, 16000 / max(w, h)).
double pngScale(double w, double h);
struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
// ceil(w x scale) by ceil(h x scale).
PixelSize pngSize(double w, double h);

// The picture rasterised at pngSize and encoded as PNG.
void exportPng(const ExportedPicture& picture, platform::Completion<platform::Bytes> done);

// PNG tiles are strips across the picture's longer side, at most this many pixels across.
inline constexpr int kMaxPngTileSide = 2048;
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
// The tiles a PNG of this size is drawn in: strips across its longer side (the shorter side of a
// genogram is short, and each cut repeats what reaches across it), of equal size within a pixel,
// as few as keep each at most kMaxPngTileSide across.
std::vector<PixelRect> pngTiles(PixelSize size);

// The GenoMap as PNG at pngSize of its extent, drawn tile by tile (pngTiles): each tile is the
// picture of what can show in it (exportPictureParts), so that no step decodes or draws the
// whole picture at once. The same pixels as exportPng of the whole picture.
void exportMapPng(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts,
                  const PhotoLinks& photos, platform::Completion<platform::Bytes> done);

// The images of a picture's image elements by href, in the order they first occur, each decoded
// at most kMaxEmfImageWidth wide; an image that does not decode (or is no data URL of the photo
// types) is left out. The svg element must outlive the call's completion.
void loadEmfImages(const XmlElement& svg, platform::Completion<EmfImageTable> done);

// The picture as an Enhanced Metafile, images included.
void exportEmf(const ExportedPicture& picture, platform::Completion<platform::Bytes> done);

// "{base} - {GenoMap}{extension}", the extension with its dot.
std::string exportFileName(std::string_view base, std::string_view map, std::string_view extension);

}  // namespace rw
