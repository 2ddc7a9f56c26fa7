/*
 * Rewrites the coordinate pairs held in an object's Position text and records which GenoMap a
 * Position lies on. transformPositionPoints walks every text node under Position and replaces each
 * integer pair "x,y" with its transformed value; shiftPositions is that walk with a plain offset.
 * placeOnMap and setMapAttribute keep the rule that the first GenoMap is marked by the absence of
 * the GenoMap attribute.
 */
#include "edit/positions.h"

#include <cctype>

#include "edit/create.h"
#include "model/values.h"

namespace rw {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads an optionally negative integer at `at`; false when no digit follows the sign. Values are
// held as 64-bit integers in every build; digits beyond 10^11 are read but no longer counted.
bool readInt(const std::string& text, std::size_t at, long long& value, std::size_t& end) {
  std::size_t j = at;
  const bool negative = j < text.size() && text[j] == '-';
  if (negative) ++j;
  if (j >= text.size() || !isDigit(text[j])) return false;
  long long v = 0;
  for (; j < text.size() && isDigit(text[j]); ++j)
    if (v < 100000000000LL) v = v * 10 + (text[j] - '0');
  value = negative ? -v : v;
  end = j;
  return true;
}

std::string transformText(const std::string& text, const std::function<Point(Point)>& transform) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    long long x = 0, y = 0;
    std::size_t afterX = 0, afterY = 0;
    // A number starts only where the previous character is neither a digit nor a minus sign, so a
    // digit or sign inside a number is never read as the start of a new one.
    const bool atNumberStart = i == 0 || !(isDigit(text[i - 1]) || text[i - 1] == '-');
    if (atNumberStart && readInt(text, i, x, afterX)) {
      std::size_t j = afterX;
      while (j < n && isBlank(text[j])) ++j;
      if (j < n && text[j] == ',') {
        ++j;
        while (j < n && isBlank(text[j])) ++j;
        if (readInt(text, j, y, afterY)) {
          // Results are truncated toward zero when written back; for example, "10,20 30,40"
          // shifted by (5, -5) becomes "15,15 35,35".
          const Point p = transform({static_cast<double>(x), static_cast<double>(y)});
          out += std::to_string(static_cast<long long>(p.x));
          out += ',';
          out += std::to_string(static_cast<long long>(p.y));
          i = afterY;
          continue;
        }
      }
      // An integer with no ", y" after it is copied unchanged.
      out.append(text, i, afterX - i);
      i = afterX;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void transformTexts(XmlElement& e, const std::function<Point(Point)>& transform) {
  for (std::size_t i = 0; i < e.kids.size(); ++i) {
    const XmlNode& kid = e.kids[i];
    // Text nodes at any depth under the element are rewritten in place; child elements are only
    // walked through.
    if (kid.isElement()) transformTexts(*kid.element, transform);
    else e.setKidText(i, transformText(kid.text, transform));
  }
}

}  // namespace

Point gridPoint(Point p) { return {snapToGrid(p.x), snapToGrid(p.y)}; }

std::string mapOrActive(const GenogramDocument& doc, const std::optional<std::string>& map) {
  return map ? *map : doc.activeMap();
}

void transformPositionPoints(XmlElement& element, const std::function<Point(Point)>& transform) {
  if (XmlElement* position = firstChild(&element, "Position")) transformTexts(*position, transform);
}

void shiftPositions(XmlElement& element, double dx, double dy) {
  transformPositionPoints(element, [dx, dy](Point p) { return Point{p.x + dx, p.y + dy}; });
}

void setMapAttribute(const GenogramDocument& doc, XmlElement& position, std::string_view map) {
  if (map == doc.firstMapName()) position.removeAttr("GenoMap");
  else position.setAttr("GenoMap", map);
}

void placeOnMap(const GenogramDocument& doc, XmlElement& object, std::string_view map) {
  XmlElement* position = firstChild(&object, "Position");
  // When there is no Position and the target is the first map, there is no attribute to remove, so
  // no empty Position is created.
  if (!position && map == doc.firstMapName()) return;
  setMapAttribute(doc, position ? *position : ensurePath(object, "Position"), map);
}

}  // namespace rw
