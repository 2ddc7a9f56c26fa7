// The ink drawn on the active GenoMap as the canvas tests points against it: the eraser, box
// selection and clearing all drawings take it from here. A point is on a stroke where the page
// would catch the pointer: inside its filled outline or under the invisible 8-unit stroke along it.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace rw::ui {

struct DrawnInk {
  std::string key;
  std::vector<Point> outline;  // drawing coordinates (y down), as the renderer draws it
  DrawingRect bounds;          // of the outline
};

// Every ink shape the renderer draws on the active GenoMap (two points or more), in document
// order.
std::vector<DrawnInk> drawnInk(const GenogramDocument& doc);

// Half the width of the stroke along an outline that catches the pointer.
inline constexpr double kInkHitReach = 4;

// Inside the outline (non-zero winding, as the page fills it) or within `reach` of it.
bool touchesInk(const DrawnInk& ink, double x, double y, double reach = kInkHitReach);

}  // namespace rw::ui
