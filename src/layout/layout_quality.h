#pragma once

// The layout checker: how readable an arranged chart is. AutoArrange asks it whether the engine's
// placement of a group can stand; the tests and the benchmarks measure every arrangement with it.

#include <string>
#include <vector>

#include "layout/arrange.h"
#include "model/document.h"

namespace rw {

struct LayoutQuality {
  int people = 0;
  int generations = 0;       // rows the family graph needs: the most generations in one group
  int overlaps = 0;          // pairs of people whose symbols and texts (drawnRect) overlap
  int childrenNotBelow = 0;  // children not standing below the line they hang from
  int parentsNotAbove = 0;   // parents not standing above their family's couple line
  int offRow = 0;            // people off the row where most of their group's generation stands
  int longCoupleLines = 0;   // couple lines longer than the distance between the partners they join
  int longestCoupleLine = 0;
  int width = 0;   // extent of the people's symbols and texts and of the families' lines
  int height = 0;

  // No overlaps, no child or parent on the wrong side of its line, every generation on one row
  // and no couple line longer than its partners stand apart.
  bool readable() const {
    return overlaps == 0 && childrenNotBelow == 0 && parentsNotAbove == 0 && offRow == 0 && longCoupleLines == 0;
  }
};

// Measures records as they stand (drawing coordinates); links to unlisted records do not count.
LayoutQuality measureLayout(const std::vector<ArrangeItem*>& items);

// Measures the persons and families of a GenoMap as the document holds them.
LayoutQuality measureMap(const GenogramDocument& doc, const std::string& map);

}  // namespace rw
