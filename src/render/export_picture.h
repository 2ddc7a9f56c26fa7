#pragma once

// The stand-alone SVG picture of a GenoMap that the picture exports start from: the renderer's
// markup without selection and without hit areas, framed by the map's extent on a white ground,
// with every linked photo embedded as a data URL so that the picture stands alone.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "model/pictures.h"
#include "render/renderer.h"

namespace rw {

struct ExportedPicture {
  std::string svg;
  int x = 0;  // the extent in drawing units (y down)
  int y = 0;
  int w = 0;
  int h = 0;
};

// Pictures the options' resolver hands out are carried into the markup only as data URLs of the
// image types photos come in: a reference to a photo of `photos` becomes a data URL of its bytes,
// a data URL of those types stays, anything else is left out.
ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts,
                              const PhotoLinks& photos);
// With the process's linked photos.
ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts);

// A rectangle of a map's picture (drawing units, y down) and the pixels it is shown at.
struct PicturePart {
  DrawingRect rect;
  int width = 0;
  int height = 0;
};
// The picture of each part as a stand-alone SVG document: the frame and markup of exportPicture
// with the part's rectangle as its viewBox, stretched to width x height, and without the people
// and families that cannot show in it (RenderOptions::cullTo), and without the editor's markup
// (removeEditorMarkup). Drawn side by side, the parts make the whole picture.
std::vector<std::string> exportPictureParts(const GenogramDocument& doc, std::string_view map,
                                            const RenderOptions& opts, const PhotoLinks& photos,
                                            std::span<const PicturePart> parts);

// The markup without its rect, path and polygon elements of class "hit".
std::string removeHitAreas(std::string_view markup);

// The markup without what only the editor reads (class and data-* attributes) and without the
// clip paths no url(#...) refers to: the same pixels, and a lighter document for a browser to
// lay out (the parts of a PNG).
std::string removeEditorMarkup(std::string_view markup);

// The opening svg tag of a picture: the namespaces, the viewBox (x y w h by the number rule),
// and width and height when given (not positive: left out), and preserveAspectRatio when not
// empty.
void appendSvgOpening(std::string& out, double x, double y, double w, double h, double width, double height,
                      std::string_view preserveAspectRatio = {});

}  // namespace rw
