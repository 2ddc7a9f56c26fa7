/*
 * Ink tool helpers: finding a swatch by its colour, the outline options of a live stroke at a view
 * scale, and closed path data for a stroke outline.
 */
#include "ui/ink_tool.h"

#include <algorithm>

#include "render/markup.h"

namespace rw::ui {

// Colours are compared exactly, with case: "#1D4ED8" finds no swatch.
const InkSwatch* findSwatch(std::string_view colour) {
  for (const InkSwatch& swatch : kInkSwatches)
    if (swatch.colour == colour) return &swatch;
  return nullptr;
}

StrokeOptions liveStrokeOptions(double scale, bool pen, bool last) {
  StrokeOptions options;
  // At scale 1 the size is 4; at scale 2 it would be 2, but it is held at 2.5.
  options.size = std::max(2.5, 4 / scale);
  options.thinning = 0.6;
  options.smoothing = 0.5;
  options.streamline = 0.45;
  options.simulatePressure = !pen;
  options.last = last;
  return options;
}

std::string strokePathData(std::span<const Point> outline) {
  std::string d = pathData(outline);
  // The 'Z' closes the outline so that it fills as a shape.
  if (!d.empty()) d.push_back('Z');
  return d;
}

}  // namespace rw::ui
