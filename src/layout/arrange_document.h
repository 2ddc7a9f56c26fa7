#pragma once

// The arrange operations of a document: AutoArrange of a whole GenoMap or of chosen objects, the
// trivial grid of people sorted by name, centring twin markers over their twins, and the count
// that decides whether a map holds enough to arrange.
//
// Each takes the GenoMap by name; without one it works on the active map.

#include <optional>
#include <string>
#include <vector>

#include "model/document.h"

namespace rw {

// Individuals and families on the map, the pedigree links of those individuals, and the labels,
// shapes and social entities on the map.
int objectCount(const GenogramDocument& doc, const std::optional<std::string>& map = std::nullopt);
// Whether objectCount is above 0, from the first object found.
bool hasObjects(const GenogramDocument& doc, const std::optional<std::string>& map = std::nullopt);

// Lays out the people and families of a GenoMap and writes their positions and family lines
// back. Without ids the whole map is arranged (nothing happens when it holds fewer than three
// objects). With ids only those persons and families are arranged; when the selection is tied
// to the rest of the map through exactly one selected object, that object keeps its place (to
// the grid of 5), and everything else on the map is only snapped to the grid. Twin markers are
// centred afterwards.
void autoArrange(GenogramDocument& doc, const std::optional<std::string>& map = std::nullopt,
                 const std::optional<std::vector<std::string>>& ids = std::nullopt);

// Sets the people of the map on a square grid, 200 apart, sorted by last, second last, first and
// middle name. Families, links, labels and twins are not touched.
void trivialArrange(GenogramDocument& doc, const std::optional<std::string>& map = std::nullopt);

// Centres each twin marker between the leftmost and rightmost of its twins on the map.
void updateTwins(GenogramDocument& doc, const std::optional<std::string>& map = std::nullopt);

}  // namespace rw
