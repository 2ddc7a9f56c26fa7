/*
 * Builds a Household element around the keyed individuals: their positions and symbol sizes give
 * one bounding rectangle, their IDs go into Objects, and the four corners go into Position/Points
 * on the first member's map before the element is appended to Households.
 */
#include "edit/household.h"

#include <algorithm>

#include "edit/positions.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

XmlElement* newHousehold(GenogramDocument& doc, const std::vector<std::string>& keys) {
  std::vector<const XmlElement*> members;
  for (const FoundObject& found : findObjects(doc, keys))
    if (found.object->tag == "Individual") members.push_back(found.object);
  if (members.empty()) return nullptr;

  std::vector<std::string> ids;
  double left = 0, right = 0, top = 0, bottom = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Point p = doc.pos(members[i]);
    const double margin = halfSize(doc.sizeOf(members[i])) + 15;
    // The first member sets each bound, so the zero starting values never count; y grows upward,
    // hence top takes the max. One person at (100, 50) with half size 20 gives m 35: left 65,
    // right 135, top 85, bottom -15.
    left = i ? std::min(left, p.x - margin) : p.x - margin;
    right = i ? std::max(right, p.x + margin) : p.x + margin;
    top = i ? std::max(top, p.y + margin) : p.y + margin;
    bottom = i ? std::min(bottom, p.y - margin - 30) : p.y - margin - 30;
    // A member without an ID is still enclosed but is not listed in Objects.
    if (std::string_view id = members[i]->attr("ID"); !id.empty()) ids.emplace_back(id);
  }

  auto household = makeElement("Household");
  household->append(makeElement("Objects", {}, formatIdList(ids)));
  XmlElement& position = household->append(makeElement("Position"));
  const std::vector<Point> corners{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  position.append(makeElement("Points", {}, formatPoints(corners)));
  setMapAttribute(doc, position, doc.mapOf(members.front()));
  XmlElement& display = household->append(makeElement("Display", {{"Pattern", "."}}));
  display.append(makeElement("Color", {{"Line", "#008000"}, {"Fill", "Transparent"}}));
  return &doc.coll("Households").append(std::move(household));
}

}  // namespace rw
