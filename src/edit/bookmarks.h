// Bookmarks: a named view of a GenoMap.
#pragma once

#include <string_view>

#include "model/document.h"

namespace rw {

// A new Bookmark with the name, the map, the view centre (each coordinate rounded half up) and
// the zoom in percent (the scale times 100, rounded half up), appended to Bookmarks.
XmlElement& newBookmark(GenogramDocument& doc, std::string_view name, std::string_view map, Point centre, double scale);

}  // namespace rw
