// SVG path data as polylines: curves replaced by points along them, arcs by straight lines.
#pragma once

#include <string_view>
#include <vector>

#include "model/values.h"

namespace rw {

struct SubPath {
  std::vector<Point> points;
  bool closed = false;
  friend bool operator==(const SubPath&, const SubPath&) = default;
};

// The sub-paths of path data, each with more than one point. Cubic curves become their points at
// t = 1/12 ... 12/12 (quadratic ones are raised to cubics first); an arc becomes a line to its end
// point; Z closes a sub-path back to its start. Unknown commands are skipped with their numbers.
std::vector<SubPath> flattenPath(std::string_view d);

}  // namespace rw
