/*
 * Rewrites the position points of keyed objects in place through transformPositionPoints. resnap
 * passes gridPoint as the transform. scaleObjects first takes the box spanned by the keyed
 * Individuals' positions, then maps every keyed object's points about that box's centre before
 * rounding them to the grid.
 */
#include "edit/rescale.h"

#include <algorithm>
#include <optional>

#include "edit/positions.h"
#include "model/values.h"

namespace rw {

void resnap(GenogramDocument& doc, const std::vector<std::string>& keys) {
  for (const FoundObject& found : findObjects(doc, keys)) transformPositionPoints(*found.object, gridPoint);
}

void scaleObjects(GenogramDocument& doc, const std::vector<std::string>& keys, double factor) {
  const std::vector<FoundObject> keyed = findObjects(doc, keys);
  std::optional<Point> low, high;
  for (const FoundObject& found : keyed) {
    if (found.object->tag != "Individual") continue;
    const Point p = doc.pos(found.object);
    // The first individual seeds both corners and later ones widen them. For example, people at
    // (0,0) and (100,40) give a centre of (50,20), and a factor of 2 sends (100,40) to (150,60)
    // before rounding.
    low = low ? Point{std::min(low->x, p.x), std::min(low->y, p.y)} : p;
    high = high ? Point{std::max(high->x, p.x), std::max(high->y, p.y)} : p;
  }
  if (!low) return;
  const Point centre{(low->x + high->x) / 2, (low->y + high->y) / 2};
  for (const FoundObject& found : keyed) {
    transformPositionPoints(*found.object, [&](Point p) {
      return gridPoint({centre.x + (p.x - centre.x) * factor, centre.y + (p.y - centre.y) * factor});
    });
  }
}

}  // namespace rw
