#include "edit/delete.h"

#include <string_view>
#include <unordered_set>

namespace rw {

namespace {

// Removes the element children with the tag for which the predicate holds from the document's
// collection, in one pass.
template <class Predicate>
void removeFromCollection(GenogramDocument& doc, std::string_view collectionTag, std::string_view elementTag,
                          Predicate&& doomed) {
  XmlElement* collection = firstChild(doc.root.get(), collectionTag);
  if (!collection) return;
  std::erase_if(collection->kids, [&](const XmlNode& node) {
    return node.element && node.element->tag == elementTag && doomed(*node.element);
  });
}

}  // namespace

void deleteObjects(GenogramDocument& doc, const std::vector<std::string>& keys) {
  if (!doc.root) return;
  // Everything is resolved first; then each collection loses its doomed elements in one pass.
  std::vector<FoundObject> found = findObjects(doc, keys);
  const std::unordered_set<std::string_view> named(keys.begin(), keys.end());
  XmlElement* individuals = firstChild(doc.root.get(), "Individuals");
  for (XmlElement* person : doc.individuals()) {
    const std::string_view target = person->attr("IndividualInternalHyperlink");
    if (!target.empty() && named.count(target)) found.push_back({person, individuals});
  }
  std::unordered_set<const XmlElement*> doomed;
  std::unordered_set<XmlElement*> collections;
  std::unordered_set<std::string> removedIds;
  for (const FoundObject& object : found) {
    doomed.insert(object.object);
    collections.insert(object.collection);
    if (const std::string_view id = object.object->attr("ID"); !id.empty()) removedIds.emplace(id);
  }
  for (XmlElement* collection : collections)
    std::erase_if(collection->kids, [&](const XmlNode& node) { return node.element && doomed.count(node.element.get()); });

  auto removed = [&](std::string_view id) { return !id.empty() && removedIds.count(std::string(id)) > 0; };
  removeFromCollection(doc, "PedigreeLinks", "PedigreeLink", [&](const XmlElement& link) {
    return removed(link.attr("Individual")) || removed(link.attr("Family"));
  });
  for (const auto& [collection, element] : {std::pair{"EmotionalRelationships", "EmotionalRelationship"},
                                            std::pair{"SocialRelationships", "SocialRelationship"}}) {
    removeFromCollection(doc, collection, element, [&](const XmlElement& relationship) {
      return removed(relationship.attr("Entity1")) || removed(relationship.attr("Entity2"));
    });
  }
  removeFromCollection(doc, "Twins", "Twin", [&](const XmlElement& twin) { return removed(twin.attr("Family")); });

  std::unordered_set<std::string_view> linkedFamilies;
  for (const XmlElement* link : doc.links()) linkedFamilies.insert(link->attr("Family"));
  linkedFamilies.erase("");
  removeFromCollection(doc, "Families", "Family",
                       [&](const XmlElement& family) { return !linkedFamilies.count(family.attr("ID")); });
}

}  // namespace rw
