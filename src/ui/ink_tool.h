// The ink tool: which of its tools is chosen (drawing with the pen, erasing, or moving and editing
// drawings), the ink colour of its four swatches, and how the stroke being drawn is outlined.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/stroke_outline.h"

namespace rw::ui {

enum class InkTool { pen, erase, move };

struct InkSwatch {
  std::string_view colour;
  std::string_view name;
};
inline constexpr std::array<InkSwatch, 4> kInkSwatches{{
    {"#111827", "Black"}, {"#1d4ed8", "Blue"}, {"#dc2626", "Red"}, {"#16a34a", "Green"}}};
// The swatch of that colour, or null: the ink colour is always one of them.
const InkSwatch* findSwatch(std::string_view colour);

struct InkToolState {
  std::optional<InkTool> tool;                     // none while the ink tool is off
  std::string colour{kInkSwatches[0].colour};      // the pen's colour; kept while the tool is off
  bool penSeen = false;  // a pen touched the canvas since the tool was switched on: fingers pan
  bool on() const { return tool.has_value(); }
  bool is(InkTool t) const { return tool == t; }
};

// The outline options of a stroke drawn at the view scale: size max(2.5, 4 / scale), thinning
// 0.6, smoothing 0.5, streamline 0.45, pressure simulated unless drawn with a pen; `last` on once
// the stroke is complete.
StrokeOptions liveStrokeOptions(double scale, bool pen, bool last);

// "M" and the points as "x,y" with one decimal joined by "L", then "Z"; empty for no points.
std::string strokePathData(std::span<const Point> outline);

}  // namespace rw::ui
