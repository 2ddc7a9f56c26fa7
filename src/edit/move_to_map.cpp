#include "edit/move_to_map.h"

#include <unordered_set>

#include "edit/kinship.h"
#include "edit/positions.h"

namespace rw {

void moveToMap(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view map) {
  std::vector<XmlElement*> moving;
  std::unordered_set<const XmlElement*> keyed;
  std::unordered_set<std::string_view> keyedIds;
  for (const FoundObject& found : findObjects(doc, keys)) {
    moving.push_back(found.object);
    keyed.insert(found.object);
    if (std::string_view id = found.object->attr("ID"); !id.empty()) keyedIds.insert(id);
  }
  const Kinship kin(doc);
  for (XmlElement* family : doc.families()) {
    if (keyed.count(family)) continue;
    const std::string_view id = family->attr("ID");
    const Kinship::Ids& parents = kin.parents(id);
    const Kinship::Ids& children = kin.children(id);
    if (parents.empty() && children.empty()) continue;
    const auto allKeyed = [&](const Kinship::Ids& ids) {
      for (std::string_view member : ids)
        if (!keyedIds.count(member)) return false;
      return true;
    };
    if (allKeyed(parents) && allKeyed(children)) moving.push_back(family);
  }
  for (XmlElement* object : moving) placeOnMap(doc, *object, map);
}

}  // namespace rw
