/*
 * Turns the document's ink shapes on the active map into outlines in drawing coordinates with
 * bounding boxes, and tests points against them. drawnInk flips each stored y to the downward axis
 * once, so touchesInk can compare pointer coordinates directly. The boxes let touchesInk reject
 * far points before it walks an outline.
 */
#include "ui/ink_hits.h"

#include <algorithm>

#include "edit/ink.h"

namespace rw::ui {

namespace {

// Projects the point onto the segment and clamps the parameter to [0, 1] so the nearest point
// stays on the segment; a zero-length segment measures to a. With a = (0,0), b = (10,0) and the
// point (15,3), t = 1.5 is clamped to 1, giving 25 + 9 = 34.
double squaredDistanceToSegment(const Point& a, const Point& b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
  return ex * ex + ey * ey;
}

// Which side of the line through a and b the point lies on: positive on the left.
double side(const Point& a, const Point& b, double x, double y) { return (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y); }

}  // namespace

std::vector<DrawnInk> drawnInk(const GenogramDocument& doc) {
  std::vector<DrawnInk> drawn;
  const OnMap onActiveMap(doc, doc.activeMap());
  const ObjectKeys keys(doc);
  for (const XmlElement* shape : doc.shapes()) {
    if (!isInk(shape) || !onActiveMap(shape)) continue;
    std::vector<Point> outline = parsePoints(pathText(shape, "Position/Points"));
    if (outline.size() < 2) continue;
    DrawingRect bounds{outline[0].x, -outline[0].y, outline[0].x, -outline[0].y};
    for (Point& p : outline) {
      // Negates the stored y so it grows downward; 0 is kept as +0 rather than becoming -0.
      p.y = p.y == 0 ? 0 : -p.y;
      bounds.left = std::min(bounds.left, p.x);
      bounds.right = std::max(bounds.right, p.x);
      bounds.top = std::min(bounds.top, p.y);
      bounds.bottom = std::max(bounds.bottom, p.y);
    }
    drawn.push_back({keys.key(shape), std::move(outline), bounds});
  }
  return drawn;
}

bool touchesInk(const DrawnInk& ink, double x, double y, double reach) {
  const DrawingRect& b = ink.bounds;
  // A point farther than `reach` outside the box can be neither inside the outline nor near it.
  if (x < b.left - reach || x > b.right + reach || y < b.top - reach || y > b.bottom + reach) return false;
  const std::vector<Point>& p = ink.outline;
  int winding = 0;
  const double reachSquared = reach * reach;
  // One pass does both tests: any edge within reach returns at once, and otherwise the crossings
  // add up. The last edge joins the final point back to the first.
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    const Point& c = p[(i + 1) % p.size()];  // the path is closed
    if (squaredDistanceToSegment(a, c, x, y) <= reachSquared) return true;
    // An upward crossing with the point on its left counts +1, and a downward crossing with the
    // point on its right counts -1. The half-open test (<= against >) counts a vertex lying
    // exactly at y only once.
    if (a.y <= y) {
      if (c.y > y && side(a, c, x, y) > 0) ++winding;
    } else if (c.y <= y && side(a, c, x, y) < 0) {
      --winding;
    }
  }
  return winding != 0;
}

}  // namespace rw::ui
