/*
 * Builds the SVG markup of the editing handles for one drawn object by searching the drawing's
 * markup text for the group that carries the key. openingTagOf finds that group's start tag,
 * attributeOf reads one quoted attribute from it, and appendHandle writes one circle per handle
 * with a data- attribute giving the handle's field and index. A tag with data-verts is read as a
 * polygon and data-route is then never looked at.
 */
#include "ui/handle_markup.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "model/values.h"
#include "render/markup.h"

namespace rw::ui {

namespace {

// The opening tag of the group that carries the key, or nothing.
std::optional<std::string_view> openingTagOf(std::string_view drawing, std::string_view key) {
  // The key is escaped so that it compares with its escaped form in the markup; the leading space
  // and the closing quote stop a match inside another attribute name or in a longer id that begins
  // with the key.
  const std::string marker = " data-id=\"" + escapeMarkup(key) + "\"";
  const std::size_t at = drawing.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  // The tag runs from the last '<' before the marker to the first '>' after it; the returned view
  // leaves out the '>' and points into `drawing`, so it is valid only while the drawing's text
  // lives.
  const std::size_t begin = drawing.rfind('<', at), end = drawing.find('>', at);
  if (begin == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
  return drawing.substr(begin, end - begin);
}

// The text of the first `name="..."` in the tag, without its quotes and not unescaped; nothing
// when the attribute is absent or has no closing quote.
std::optional<std::string_view> attributeOf(std::string_view tag, std::string_view name) {
  const std::string marker = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t begin = at + marker.size(), end = tag.find('"', begin);
  if (end == std::string_view::npos) return std::nullopt;
  return tag.substr(begin, end - begin);
}

// Circle class "handle add" for insertion handles, else "handle"; the data-<field>="<number>"
// attribute is appended to `out` between the writer's calls, so it lands after the class and
// before cx.
void appendHandle(std::string& out, bool insertion, std::string_view field, std::size_t number, double x, double y,
                  double radius) {
  MarkupWriter m(out);
  m.open("circle").raw("class", insertion ? "handle add" : "handle");
  out += " data-";
  out += field;
  out += "=\"";
  out += std::to_string(number);
  out += '"';
  m.num("cx", x).num("cy", y).num("r", radius).end();
}

Point middle(const Point& a, const Point& b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

double handleRadius(bool touchMode, double scale) { return (touchMode ? 12 : 5) / std::max(0.4, scale); }

std::string handlesMarkup(std::string_view drawing, std::string_view key, double radius) {
  std::string out;
  const std::optional<std::string_view> tag = openingTagOf(drawing, key);
  if (!tag) return out;
  const double insertionRadius = 0.8 * radius;
  if (const std::optional<std::string_view> verts = attributeOf(*tag, "data-verts")) {
    const std::vector<Point> points = parsePoints(*verts);
    // A polygon is closed when it has more than two points and repeats its first point at the end;
    // its last point then gets no vertex handle of its own. Points A B C A give side handles vseg
    // 0 to 2 and vertex handles vert 0 to 2.
    const bool closed = points.size() > 2 && points.front() == points.back();
    // Written as i + 1 < size so that an empty point list does not underflow.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Point at = middle(points[i], points[i + 1]);
      appendHandle(out, true, "vseg", i, at.x, at.y, insertionRadius);
    }
    const std::size_t corners = closed ? points.size() - 1 : points.size();
    for (std::size_t i = 0; i < corners; ++i) appendHandle(out, false, "vert", i, points[i].x, points[i].y, radius);
    return out;
  }
  if (const std::optional<std::string_view> route = attributeOf(*tag, "data-route")) {
    const std::vector<Point> points = parsePoints(*route);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Point at = middle(points[i], points[i + 1]);
      appendHandle(out, true, "seg", i, at.x, at.y, insertionRadius);
    }
    // Only the inner points of a route are bends, so the end points get no handle, and bend
    // numbers start at 0 with the second point: a route of four points gives seg 0 to 2 and bend 0
    // to 1.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
      appendHandle(out, false, "bend", i - 1, points[i].x, points[i].y, radius);
  }
  return out;
}

}  // namespace rw::ui
