// Bookmarks: a named view of a GenoMap.
#pragma once

#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// A new Bookmark with the name, the map, the view centre (each coordinate rounded half up) and
// the zoom in percent (the scale times 100, rounded half up), appended to Bookmarks.
XmlElement& newBookmark(GenogramDocument& doc, std::string_view name, std::string_view map, Point centre, double scale);

// The bookmark whose ID is the text, else the one at that position (a whole number from 1) in
// document order; null when there is neither.
XmlElement* findBookmark(const GenogramDocument& doc, std::string_view idOrPosition);

// The scale a bookmark shows its place at: its Zoom in percent divided by 100, where an absent,
// unreadable or zero Zoom counts as 100.
double bookmarkScale(const XmlElement& bookmark);

}  // namespace rw
