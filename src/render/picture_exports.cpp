/*
 * Produces binary exports of a picture by handing the work to platform services. PNGs go through
 * the rasteriser, either whole or as strips that are combined into one image. EMFs are made after
 * parsing the picture's SVG and decoding its data-URL images. Every export reports through a
 * completion instead of returning a value. pngSize is shared by exportPng and exportMapPng, so a
 * tiled export has the same pixel size as a whole one.
 */
#include "render/picture_exports.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "layout/metrics.h"
#include "model/pictures.h"

namespace rw {

using platform::Bytes;
using platform::Completion;
using platform::Outcome;

double pngScale(double w, double h) { return std::min(3.0, kMaxPngSide / std::max({w, h, 1.0})); }

PixelSize pngSize(double w, double h) {
  const double scale = pngScale(w, h);
  // Rounding up keeps every drawn unit on a pixel. Example: width 333.5 at scale 3 gives 1000.5,
  // so 1001 pixels.
  return {static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale))};
}

void exportPng(const ExportedPicture& picture, Completion<Bytes> done) {
  const PixelSize size = pngSize(picture.w, picture.h);
  platform::services().images->svgToPng(picture.svg, size.width, size.height, std::move(done));
}

std::vector<PixelRect> pngTiles(PixelSize size) {
  const bool across = size.width >= size.height;  // strips side by side
  const int length = across ? size.width : size.height;
  // This is a rounded-up division. Example: 5000 pixels gives (5000 + 2047) / 2048 = 3 strips. A
  // zero length still gives one empty strip.
  const int count = std::max(1, (length + kMaxPngTileSide - 1) / kMaxPngTileSide);
  std::vector<PixelRect> tiles;
  for (int k = 0; k < count; ++k) {
    // The long long product cannot overflow before the division. Example: 5000 over 3 strips gives
    // bounds 0, 1666, 3333 and 5000, so neighbouring strips share their edges with no gap or
    // overlap.
    const int from = static_cast<int>(static_cast<long long>(length) * k / count);
    const int to = static_cast<int>(static_cast<long long>(length) * (k + 1) / count);
    tiles.push_back(across ? PixelRect{from, 0, to - from, size.height} : PixelRect{0, from, size.width, to - from});
  }
  return tiles;
}

void exportMapPng(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts,
                  const PhotoLinks& photos, Completion<Bytes> done) {
  const MapExtent e = mapExtent(doc, map);
  const PixelSize size = pngSize(e.w, e.h);
  const std::vector<PixelRect> tiles = pngTiles(size);
  // Each tile shows the rectangle of the extent its pixels cover, so that the tiles together
  // stretch the extent onto the whole PNG as one picture would.
  const double unitsX = static_cast<double>(e.w) / size.width, unitsY = static_cast<double>(e.h) / size.height;
  std::vector<PicturePart> parts;
  for (const PixelRect& tile : tiles)
    parts.push_back({{e.x + tile.x * unitsX, e.y + tile.y * unitsY, e.x + (tile.x + tile.width) * unitsX,
                      e.y + (tile.y + tile.height) * unitsY},
                     tile.width,
                     tile.height});
  // The pictures are read back by tile index, which relies on one picture per part in the same
  // order.
  std::vector<std::string> pictures = exportPictureParts(doc, map, opts, photos, parts);
  std::vector<platform::SvgTile> svgTiles;
  for (std::size_t k = 0; k < tiles.size(); ++k)
    svgTiles.push_back({std::move(pictures[k]), tiles[k].x, tiles[k].y, tiles[k].width, tiles[k].height});
  platform::services().images->svgTilesToPng(std::move(svgTiles), size.width, size.height, std::move(done));
}

namespace {

void collectImageHrefs(const XmlElement& e, std::vector<std::string>& hrefs) {
  for (const XmlNode& kid : e.kids) {
    if (!kid.isElement()) continue;
    const XmlElement& child = *kid.element;
    if (child.tag == "image") {
      const std::string href(child.hasAttr("href") ? child.attr("href") : child.attr("xlink:href"));
      if (std::find(hrefs.begin(), hrefs.end(), href) == hrefs.end()) hrefs.push_back(href);
    }
    collectImageHrefs(child, hrefs);
  }
}

}  // namespace

void loadEmfImages(const XmlElement& svg, Completion<EmfImageTable> done) {
  struct Round {
    EmfImageTable table;
    std::size_t waiting = 1;  // one for the loop below, so that early answers cannot finish it
    Completion<EmfImageTable> done;
    void answered() {
      if (--waiting == 0) done(Outcome<EmfImageTable>::success(std::move(table)));
    }
  };
  // The shared Round outlives this call, because decoder answers may arrive after loadEmfImages
  // returns.
  auto round = std::make_shared<Round>();
  round->done = std::move(done);
  std::vector<std::string> hrefs;
  collectImageHrefs(svg, hrefs);
  for (std::string& href : hrefs) {
    std::optional<Bytes> bytes = dataUrlBytes(href);
    // A href that is not a data URL never reaches the decoder and is not counted.
    if (!bytes) continue;
    ++round->waiting;
    platform::services().images->decode(std::move(*bytes), kMaxEmfImageWidth,
                                        [round, href = std::move(href)](Outcome<platform::Pixels> image) {
                                          // A failed decode is left out of the table but still
                                          // counts as answered.
                                          if (image.ok) round->table.emplace(href, std::move(image.value));
                                          round->answered();
                                        });
  }
  // This drops the loop's own count. If nothing was sent or every answer already arrived, this
  // call delivers the table.
  round->answered();
}

void exportEmf(const ExportedPicture& picture, Completion<Bytes> done) {
  std::shared_ptr<const XmlElement> svg;
  try {
    svg = parsePictureSvg(picture.svg);
  } catch (const std::exception& e) {
    // A picture that does not parse fails the export before any image is loaded.
    done(Outcome<Bytes>::failure(e.what()));
    return;
  }
  // The lambda holds the parsed svg, keeping it alive until the images are loaded, as
  // loadEmfImages requires.
  loadEmfImages(*svg, [svg, done = std::move(done)](Outcome<EmfImageTable> images) {
    done(Outcome<Bytes>::success(toEmf(*svg, images.value)));
  });
}

// Example: base "Smith", map "Main" and ".png" give "Smith - Main.png".
std::string exportFileName(std::string_view base, std::string_view map, std::string_view extension) {
  std::string name(base);
  name += " - ";
  name += map;
  name += extension;
  return name;
}

}  // namespace rw
