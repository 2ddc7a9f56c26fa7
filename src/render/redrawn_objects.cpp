#include "render/redrawn_objects.h"

#include <string_view>

namespace rw {

namespace {

// What the drawing makes of a collection of the document.
enum class Collection {
  drawn,          // its objects are drawn, each on its own (people, families, boxes, shapes, ...)
  links,          // pedigree links: drawn inside their families, and they mark adopted people
  twins,          // twin records: drawn inside their families
  relationships,  // emotional and social relationships: placed beside the others of their pair
  notDrawn,       // nothing of it is drawn (bookmarks)
  other,          // settings, GenoMaps, anything else: a change there may alter the whole drawing
};

Collection collectionOf(std::string_view tag) {
  struct Entry {
    std::string_view tag;
    Collection collection;
  };
  static constexpr Entry entries[] = {
      {"Individuals", Collection::drawn},
      {"Families", Collection::drawn},
      {"SocialEntities", Collection::drawn},
      {"Labels", Collection::drawn},
      {"Shapes", Collection::drawn},
      {"Households", Collection::drawn},
      {"SpecialSymbols", Collection::drawn},
      {"Secrets", Collection::drawn},
      {"PedigreeLinks", Collection::links},
      {"Twins", Collection::twins},
      {"EmotionalRelationships", Collection::relationships},
      {"SocialRelationships", Collection::relationships},
      {"Bookmarks", Collection::notDrawn},
  };
  for (const Entry& entry : entries)
    if (entry.tag == tag) return entry.collection;
  return Collection::other;
}

// Takes every element under `element` (itself included) out of `pending`; true when any was there.
bool takeTouched(const XmlElement& element, std::unordered_set<const XmlElement*>& pending) {
  bool found = pending.erase(&element) > 0;
  for (const XmlNode& kid : element.kids)
    if (kid.element && !pending.empty()) found = takeTouched(*kid.element, pending) || found;
  return found;
}

// What the objects to draw again are drawn from, and who is drawn from them.
struct Reach {
  std::unordered_set<const XmlElement*> objects;
  std::unordered_set<std::string_view> ids;         // people, families and boxes others are drawn from
  std::unordered_set<std::string_view> familyIds;   // families whose links changed
  std::unordered_set<std::string_view> personIds;   // people whose links changed
  bool allFamilies = false;
  bool allRelationships = false;

  std::span<const XmlJournal* const> changes;

  // Adds the value an attribute has now and those it had before the changes altered it.
  void addValue(std::unordered_set<std::string_view>& into, const XmlElement& e, std::string_view name) {
    if (!e.attr(name).empty()) into.insert(e.attr(name));
    for (const XmlJournal* journal : changes)
      if (std::optional<std::string_view> before = journal->keptAttr(e, name); before && !before->empty())
        into.insert(*before);
  }

  void add(const XmlElement& e) {
    objects.insert(&e);
    const std::string_view tag = e.tag;
    if (tag == "Individual" || tag == "Family" || tag == "SocialEntity" || tag == "Label") {
      addValue(ids, e, "ID");
    } else if (tag == "PedigreeLink") {
      addValue(familyIds, e, "Family");
      addValue(personIds, e, "Individual");
    } else if (tag == "Twin") {
      addValue(familyIds, e, "Family");  // drawn inside its family
    } else if (tag == "EmotionalRelationship" || tag == "SocialRelationship") {
      allRelationships = true;
    }
  }
};

}  // namespace

std::optional<std::unordered_set<const XmlElement*>> objectsToRedraw(const GenogramDocument& doc,
                                                                     std::span<const XmlJournal* const> changes,
                                                                     std::uint64_t since,
                                                                     std::span<const XmlElement* const> also) {
  const XmlElement* root = doc.root.get();
  if (!root) return std::nullopt;
  std::unordered_set<const XmlElement*> pending;
  for (const XmlJournal* journal : changes)
    for (const XmlElement* e : journal->touchedAfter(since)) pending.insert(e);
  if (pending.erase(root)) return std::nullopt;  // collections came or went

  Reach reach{.changes = changes};
  for (const XmlNode& node : root->kids) {
    if (!node.element) continue;
    const XmlElement& collection = *node.element;
    const Collection kind = collectionOf(collection.tag);
    if (pending.erase(&collection)) {
      // Objects came, went or changed places: those without ID are known by their place.
      switch (kind) {
        case Collection::other: return std::nullopt;
        case Collection::notDrawn: break;
        case Collection::links:
        case Collection::twins: reach.allFamilies = true; break;
        case Collection::relationships: reach.allRelationships = true; break;
        case Collection::drawn:
          for (const XmlNode& object : collection.kids)
            if (object.element && object.element->attr("ID").empty()) reach.add(*object.element);
          break;
      }
    }
    for (const XmlNode& object : collection.kids) {
      if (pending.empty()) break;
      if (!object.element || !takeTouched(*object.element, pending)) continue;
      if (kind == Collection::other) return std::nullopt;
      if (kind != Collection::notDrawn) reach.add(*object.element);
    }
  }
  // Elements still pending left the tree with the objects that held them.
  for (const XmlElement* e : also)
    if (e) reach.add(*e);

  if (reach.objects.empty() && !reach.allFamilies && !reach.allRelationships) return std::move(reach.objects);

  // A hyperlink is drawn from the person it shows, and its families from it.
  for (const XmlElement* person : doc.individuals()) {
    const std::string_view shows = person->attr("IndividualInternalHyperlink");
    if (reach.personIds.count(person->attr("ID"))) reach.objects.insert(person);
    if (!shows.empty() && reach.ids.count(shows)) {
      reach.objects.insert(person);
      reach.ids.insert(person->attr("ID"));
    }
  }
  for (const XmlElement* link : doc.links())
    if (reach.ids.count(link->attr("Individual"))) reach.familyIds.insert(link->attr("Family"));
  for (const XmlElement* family : doc.families())
    if (reach.allFamilies || reach.familyIds.count(family->attr("ID"))) reach.objects.insert(family);
  for (auto relationships : {doc.emotional(), doc.socialRel()})
    for (const XmlElement* r : relationships)
      if (reach.allRelationships || reach.ids.count(r->attr("Entity1")) || reach.ids.count(r->attr("Entity2")))
        reach.objects.insert(r);
  return std::move(reach.objects);
}

}  // namespace rw
