// A picture's texts taken out of its SVG so that they can be drawn over the rest of it, for a
// rasteriser that lays texts out faster apart (librsvg lays out each <text> element on its own,
// at about ten times pango's cost). A text is taken out only when nothing drawn after it in the
// document meets it, so drawing the rest first and the texts taken out after it, in their order,
// gives the same picture (the texts laid out as librsvg lays them out: pango, outlines filled).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace rw {

struct TextsApart {
  std::string svg;                               // the picture without the texts taken out
  std::vector<platform::PictureText> texts;      // those texts, in document order
};

// `unitsPerPixel`: the picture's units in one pixel of the raster; a text that comes within a
// pixel of something drawn after it stays (the two share pixels whose colour depends on the
// order). Nothing when the picture has no text that can be taken out, or holds markup whose extent
// is not known here (a transform, nested SVG, use, pattern, arcs in path data, runs of text).
std::optional<TextsApart> takeTextsApart(std::string_view svg, double unitsPerPixel);

}  // namespace rw
