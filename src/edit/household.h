// Households: a dotted green polygon drawn around people who live together.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

namespace rw {

// A new Household of the keyed individuals (other kinds are ignored), on the first one's map.
// Around each person at (x, y) with m = half its symbol size + 15, the corners are left =
// min(x - m), right = max(x + m), top = max(y + m) and bottom = min(y - m - 30), leaving room for
// the name below; they are written as they are, not rounded to the grid. Null (nothing created)
// when no individual is keyed.
XmlElement* newHousehold(GenogramDocument& doc, const std::vector<std::string>& keys);

}  // namespace rw
