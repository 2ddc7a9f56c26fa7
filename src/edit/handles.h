// Editing the points of a polygon (households and shapes) and the bends of a connector (child
// lines, emotional and social relationships) through the canvas's handles.
//
// Both live in the object's Position/Points text: every pair of integers separated by a comma
// (document coordinates), written back as "x,y" pairs joined by ", "; a connector without bends
// has no Points element. A polygon is closed when it has more than two points and its first
// equals its last; the closing point then follows the first.
#pragma once

#include <optional>
#include <string_view>

#include "model/document.h"

namespace rw {

// Which handle: a polygon's vertex, the midpoint of a polygon's segment, a connector's bend, or
// the midpoint of a connector's route segment; each with its number.
enum class HandleKind { vert, vseg, bend, seg };
struct HandleRef {
  HandleKind kind = HandleKind::vert;
  int index = 0;
  friend bool operator==(const HandleRef&, const HandleRef&) = default;
};

// The handle a page names by its field ("vert", "vseg", "bend" or "seg") and number; nothing for
// any other field or a number that is not a whole number from 0 up.
std::optional<HandleRef> handleNamed(std::string_view field, std::string_view number);

// Whether the object's points are a polygon (households, shapes that are not ink) or a
// connector's bends (pedigree links, emotional and social relationships).
bool hasPolygonPoints(const XmlElement& object);
bool hasRouteBends(const XmlElement& object);

// Puts the grid-rounded drawing point (px, py; y down) at the handle: `vert` replaces that vertex
// (vertex 0 of a closed polygon moves its closing point too), `vseg` inserts a point after vertex
// `vseg`, `bend` replaces that bend, `seg` inserts a bend before bend `seg` (between route points
// seg and seg + 1). Nothing changes for an object that does not resolve, a handle of the other
// kind of object, or a number out of range.
void editHandle(GenogramDocument& doc, std::string_view key, HandleRef handle, double px, double py);

// Removes a vertex unless too few would remain: a closed polygon and any household keep at least
// three points besides the closing one, an open polygon two. Removing vertex 0 of a closed
// polygon makes the closing point a copy of the new first. False when nothing was removed.
bool removeVertex(GenogramDocument& doc, std::string_view key, int vertex);
// Removes a bend of a connector; false when there is no such bend.
bool removeBend(GenogramDocument& doc, std::string_view key, int bend);

}  // namespace rw
