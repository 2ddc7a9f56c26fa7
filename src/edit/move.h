// Moving a selection: the objects shift by an offset and the couple lines of families whose
// parents moved are re-fitted.
#pragma once

#include <string>
#include <vector>

#include "edit/positions.h"
#include "model/document.h"

namespace rw {

// Moves the objects named by the keys by (dx, dy) in document coordinates (y up); keys that
// resolve to nothing are ignored, and an object named twice moves once.
//
// Every keyed object but a family shifts all its points; a Twin's number grows by dx. Then each
// family with a Position is re-fitted, counting as its parents those that exist and lie on its
// GenoMap:
// - keyed, with all its parents keyed (or none): it shifts with them;
// - keyed, but some parent not: it moves only up or down, stopping 10 below the lowest edge of
//   its parents' symbols and 10 above the highest edge of its children's, by a step rounded to
//   the grid (no move when those limits cross);
// - not keyed, with parents that moved: for each such parent the end of the couple line nearer
//   to the parent's old x takes its new x (the left end on a tie; the ends swap when they cross),
//   and the centre is re-centred on the grid; the children's line and the heights stay.
void moveObjects(GenogramDocument& doc, const std::vector<std::string>& keys, double dx, double dy);

// The keys of every object drawn on the map, for moving a whole drawing: the objects with a
// Position on it, and the connectors (pedigree links, emotional and social relationships) and
// twin marks whose first end (individual, Entity1, family) is on it. Document order.
std::vector<std::string> keysDrawnOn(const GenogramDocument& doc, std::string_view map);

}  // namespace rw
