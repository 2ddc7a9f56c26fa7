#include "edit/delete.h"

#include <memory>
#include <string_view>
#include <unordered_set>

namespace rw {

namespace {

using Graveyard = std::vector<std::unique_ptr<XmlElement>>;

// Moves the element children for which the predicate holds out of the parent, in one pass, into
// the graveyard, which keeps them (and every view into their texts) alive until the end.
template <class Predicate>
void removeKids(XmlElement& parent, Predicate&& doomed, Graveyard& graveyard) {
  for (std::unique_ptr<XmlElement>& taken : parent.takeKids(doomed)) graveyard.push_back(std::move(taken));
}

// The same for the elements with the tag in the document's collection.
template <class Predicate>
void removeFromCollection(GenogramDocument& doc, std::string_view collectionTag, std::string_view elementTag,
                          Predicate&& doomed, Graveyard& graveyard) {
  if (XmlElement* collection = firstChild(doc.root.get(), collectionTag))
    removeKids(*collection, [&](const XmlElement& e) { return e.tag == elementTag && doomed(e); }, graveyard);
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
  std::unordered_set<std::string_view> removedIds;
  for (const FoundObject& object : found) {
    doomed.insert(object.object);
    collections.insert(object.collection);
    if (const std::string_view id = object.object->attr("ID"); !id.empty()) removedIds.insert(id);
  }
  Graveyard graveyard;
  for (XmlElement* collection : collections)
    removeKids(*collection, [&](const XmlElement& e) { return doomed.count(&e) > 0; }, graveyard);

  // The links that stay name the families that keep a link.
  const auto removed = [&](std::string_view id) { return !id.empty() && removedIds.count(id) > 0; };
  std::unordered_set<std::string_view> linkedFamilies;
  linkedFamilies.reserve(doc.families().size());
  removeFromCollection(
      doc, "PedigreeLinks", "PedigreeLink",
      [&](const XmlElement& link) {
        const std::string_view family = link.attr("Family");
        if (removed(link.attr("Individual")) || removed(family)) return true;
        if (!family.empty()) linkedFamilies.insert(family);
        return false;
      },
      graveyard);
  for (const auto& [collection, element] : {std::pair{"EmotionalRelationships", "EmotionalRelationship"},
                                            std::pair{"SocialRelationships", "SocialRelationship"}}) {
    removeFromCollection(
        doc, collection, element,
        [&](const XmlElement& relationship) {
          return removed(relationship.attr("Entity1")) || removed(relationship.attr("Entity2"));
        },
        graveyard);
  }
  removeFromCollection(
      doc, "Twins", "Twin", [&](const XmlElement& twin) { return removed(twin.attr("Family")); }, graveyard);

  removeFromCollection(
      doc, "Families", "Family", [&](const XmlElement& family) { return !linkedFamilies.count(family.attr("ID")); },
      graveyard);
}

}  // namespace rw
