/*
 * Builds a Shape element with a Position holding its points and map attribute, and a Display
 * holding an optional arrow and its colours. It appends the shape to the Shapes collection and
 * returns the appended element.
 */
#include "edit/shapes.h"

#include <vector>

#include "edit/positions.h"

namespace rw {

XmlElement* newShape(GenogramDocument& doc, std::string_view kind, Point p, const std::optional<std::string>& map) {
  const Point c = gridPoint(p);
  std::vector<Point> points;
  // The figure's points go round the rectangle and repeat the first corner to close it. For
  // example, the centre (200,100) gives corners from (100,160) to (300,40).
  if (kind == "figure") {
    points = {{c.x - 100, c.y + 60}, {c.x + 100, c.y + 60}, {c.x + 100, c.y - 60}, {c.x - 100, c.y - 60},
              {c.x - 100, c.y + 60}};
  } else if (kind == "line" || kind == "arrow") {
    points = {{c.x - 100, c.y}, {c.x + 100, c.y}};
  } else {
    return nullptr;
  }
  auto shape = makeElement("Shape");
  XmlElement& position = shape->append(makeElement("Position"));
  position.append(makeElement("Points", {}, formatPoints(points)));
  setMapAttribute(doc, position, mapOrActive(doc, map));
  XmlElement& display = shape->append(makeElement("Display"));
  if (kind == "arrow") display.append(makeElement("Arrow", {{"End", "Y"}}));
  XmlElement& color = display.append(makeElement("Color", {{"Line", "#000000"}}));
  if (kind != "line") color.setAttr("Fill", "#DCFFDC");
  return &doc.coll("Shapes").append(std::move(shape));
}

}  // namespace rw
