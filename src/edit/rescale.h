// Snapping a selection's points back to the grid, and scaling a selection about its people.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

namespace rw {

// Rounds every point of each keyed object to the grid of 5; a Twin's single number stays.
void resnap(GenogramDocument& doc, const std::vector<std::string>& keys);

// Scales every point of every keyed object (of any kind) by the factor about the centre of the
// keyed individuals (the midpoints of the range of their x and of their y), each result rounded to
// the grid. Without keyed individuals nothing changes.
void scaleObjects(GenogramDocument& doc, const std::vector<std::string>& keys, double factor);

}  // namespace rw
