// Free shapes: lines, arrows and rectangular figures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"

namespace rw {

// A new Shape around the grid-rounded point (x, y) on the map (default: the active map): a
// `figure` is the closed rectangle from (x - 100, y + 60) to (x + 100, y - 60), filled light
// green; a `line` and an `arrow` run from (x - 100, y) to (x + 100, y), the arrow with a head at
// its end (and a fill colour, which a line has not). Null (nothing created) for any other kind.
XmlElement* newShape(GenogramDocument& doc, std::string_view kind, Point p,
                     const std::optional<std::string>& map = std::nullopt);

}  // namespace rw
