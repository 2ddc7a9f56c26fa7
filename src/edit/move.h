// Moving a selection: the objects shift by an offset and the couple lines of families whose
// parents moved are re-fitted.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

namespace rw {

// Shifts every "x,y" pair in the texts of the element's Position child and everything below it.
void shiftPositions(XmlElement& element, double dx, double dy);

// Moves the objects named by the keys by (dx, dy) in document coordinates (y up). Families are
// not shifted by their own key unless all their parents move too; a family whose parents move
// without it gets its couple line re-fitted to the parents' new places.
void moveObjects(GenogramDocument& doc, const std::vector<std::string>& keys, double dx, double dy);

}  // namespace rw
