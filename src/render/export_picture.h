#pragma once

// The stand-alone SVG picture of a GenoMap that the picture exports start from: the renderer's
// markup without selection and without hit areas, framed by the map's extent on a white ground.

#include <string>
#include <string_view>

#include "model/document.h"
#include "render/renderer.h"

namespace rw {

struct ExportedPicture {
  std::string svg;
  int w = 0;  // the extent's width and height in drawing units
  int h = 0;
};

ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts);

// The markup without its rect, path and polygon elements of class "hit".
std::string removeHitAreas(std::string_view markup);

}  // namespace rw
