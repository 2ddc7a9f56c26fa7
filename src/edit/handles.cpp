/*
 * Applies canvas handle edits to the point list in an object's Position/Points text. Each edit
 * reads that text into a vector, changes it and writes it back, so the text is the only state and
 * every call stands alone. handleNamed turns a page's field and number into a HandleRef;
 * editHandle rounds the drawing point to the grid, flips it into document coordinates, and lets
 * vertex handles touch only polygon objects and bend handles only connectors.
 */
#include "edit/handles.h"

#include <charconv>
#include <vector>

namespace rw {

namespace {

std::vector<Point> storedPoints(const XmlElement& object) { return parsePoints(pathText(&object, "Position/Points")); }

// Writes the points back; no points remove the Points element.
void storePoints(XmlElement& object, const std::vector<Point>& points) {
  setPathText(object, "Position/Points", points.empty() ? std::string() : formatPoints(points));
}

// More than two points are required, so a two-point list whose ends are equal is an open line, not
// a closed polygon.
bool isClosed(const std::vector<Point>& points) { return points.size() > 2 && points.front() == points.back(); }

// The document point of a drawing point, on the grid.
Point gridDocumentPoint(double px, double py) {
  const double y = snapToGrid(py);
  // Drawing y grows downward and document y upward; a zero stays 0 so that negating it does not
  // give negative zero.
  return Point{snapToGrid(px), y == 0 ? 0 : -y};
}

XmlElement* objectOf(const GenogramDocument& doc, std::string_view key) { return findObject(doc, key).object; }

bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

std::optional<HandleRef> handleNamed(std::string_view field, std::string_view number) {
  HandleKind kind;
  if (field == "vert") kind = HandleKind::vert;
  else if (field == "vseg") kind = HandleKind::vseg;
  else if (field == "bend") kind = HandleKind::bend;
  else if (field == "seg") kind = HandleKind::seg;
  else return std::nullopt;
  int index = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
  // Rejects a parse error or overflow, trailing text ("3a" stops at "a"), and a minus sign, which
  // from_chars accepts for int ("-1" parses but fails here).
  if (error != std::errc() || end != number.data() + number.size() || number.empty() || index < 0) return std::nullopt;
  return HandleRef{kind, index};
}

bool hasPolygonPoints(const XmlElement& object) {
  return object.tag == "Household" || (object.tag == "Shape" && !isFlag(object.attr("Ink")));
}

bool hasRouteBends(const XmlElement& object) {
  return object.tag == "PedigreeLink" || object.tag == "EmotionalRelationship" || object.tag == "SocialRelationship";
}

void editHandle(GenogramDocument& doc, std::string_view key, HandleRef handle, double px, double py) {
  XmlElement* object = objectOf(doc, key);
  if (!object) return;
  const bool polygonHandle = handle.kind == HandleKind::vert || handle.kind == HandleKind::vseg;
  if (polygonHandle ? !hasPolygonPoints(*object) : !hasRouteBends(*object)) return;
  std::vector<Point> points = storedPoints(*object);
  const Point at = gridDocumentPoint(px, py);
  const auto insertAt = [&points, at](int index) { points.insert(points.begin() + index, at); };
  switch (handle.kind) {
    case HandleKind::vert:
      if (!inRange(handle.index, points.size())) return;
      // Without this the last point would no longer equal the first, and the polygon would read as
      // open.
      if (handle.index == 0 && isClosed(points)) points.back() = at;
      points[static_cast<std::size_t>(handle.index)] = at;
      break;
    case HandleKind::vseg:
      if (!inRange(handle.index, points.size())) return;
      insertAt(handle.index + 1);
      break;
    case HandleKind::bend:
      if (!inRange(handle.index, points.size())) return;
      points[static_cast<std::size_t>(handle.index)] = at;
      break;
    case HandleKind::seg:
      // A route with n bends has n + 1 segments, so n is valid and appends: with two bends, seg 2
      // inserts at the end, and with none, seg 0 adds the first bend.
      if (!inRange(handle.index, points.size() + 1)) return;
      insertAt(handle.index);
      break;
  }
  storePoints(*object, points);
}

bool removeVertex(GenogramDocument& doc, std::string_view key, int vertex) {
  XmlElement* object = objectOf(doc, key);
  if (!object || !hasPolygonPoints(*object)) return false;
  std::vector<Point> points = storedPoints(*object);
  const bool closed = isClosed(points);
  const std::size_t corners = closed ? points.size() - 1 : points.size();  // the closing point not counted
  const std::size_t least = closed || object->tag == "Household" ? 3 : 2;
  // A closed square stores 5 points, so corners is 4 and least 3; 4 - 1 is not below 3, so it may
  // lose a corner, but a triangle may not. With zero corners inRange fails first, so corners - 1
  // never wraps.
  if (!inRange(vertex, corners) || corners - 1 < least) return false;
  points.erase(points.begin() + vertex);
  // The erase left the old first point as the closing one.
  if (closed && vertex == 0) points.back() = points.front();
  storePoints(*object, points);
  return true;
}

bool removeBend(GenogramDocument& doc, std::string_view key, int bend) {
  XmlElement* object = objectOf(doc, key);
  if (!object || !hasRouteBends(*object)) return false;
  std::vector<Point> bends = storedPoints(*object);
  if (!inRange(bend, bends.size())) return false;
  bends.erase(bends.begin() + bend);
  storePoints(*object, bends);
  return true;
}

}  // namespace rw
