/*
 * Creates social entities and relationships as new elements appended to their collections. The
 * entity gets a fresh ID from doc.newId. The relationship stores the two given IDs as Entity1 and
 * Entity2 as they are.
 */
#include "edit/social.h"

#include "edit/positions.h"

namespace rw {

XmlElement& newSocialEntity(GenogramDocument& doc, Point p, const std::optional<std::string>& map) {
  auto entity = makeElement("SocialEntity", {{"ID", doc.newId("entity", "SocialEntities", "SocialEntity")}});
  // The Position text is one corner: half the 160 width to the left and half the 80 height toward
  // +y. For example, p (200,100) gives (120,140). Rounding happens after the offset, so the box is
  // centred only up to the grid.
  const Point topLeft = gridPoint({p.x - 80, p.y + 40});
  XmlElement& position =
      entity->append(makeElement("Position", {{"Width", "160"}, {"Height", "80"}}, formatPoint(topLeft)));
  setMapAttribute(doc, position, mapOrActive(doc, map));
  entity->append(makeElement("Text", {{"Padding", "5"}}, "Organization"));
  entity->append(makeElement("Display"))
      .append(makeElement("Color", {{"Fill", "#DDEEFF"}, {"Border", "#000080"}, {"Text", "#000000"}}));
  return doc.coll("SocialEntities").append(std::move(entity));
}

XmlElement& newSocialRelationship(GenogramDocument& doc, std::string_view firstId, std::string_view secondId,
                                  std::string_view connection) {
  auto relationship = makeElement("SocialRelationship", {{"Connection", std::string(connection)},
                                                         {"Entity1", std::string(firstId)},
                                                         {"Entity2", std::string(secondId)}});
  relationship->append(makeElement("Display", {{"Pattern", "-"}})).append(makeElement("Arrow", {{"End", "Y"}}));
  return doc.coll("SocialRelationships").append(std::move(relationship));
}

}  // namespace rw
