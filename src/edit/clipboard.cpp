/*
 * Writes a chosen set of individuals, families, pedigree links and emotional relationships as the
 * JSON record described in clipboard.h, and turns such a record back into new document elements.
 * copyRecord uses Kinship indices to decide what joins the copy and writes the tree through
 * appendGroupJson and appendElementJson; readRecord parses the record and checks its shape with
 * elementFromJson. pasteRecord moves the parsed elements into the document under fresh identifiers
 * and keeps maps from old to new IDs, so that the links and relationships pasted after the people
 * and families can be re-pointed. meanPersonPosition reads the same record only to average
 * positions.
 */
#include "edit/clipboard.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "edit/kinship.h"
#include "edit/positions.h"
#include "platform/json.h"

namespace rw {

namespace {

// This is the root tag of every record; readRecord rejects a tree with any other root.
constexpr std::string_view kRecordTag = "RootweaverClipboard";

// ---- The record as JSON ----

void appendElementJson(std::string& out, const XmlElement& e) {
  // Attributes are written in element order, and text nodes are written as JSON strings among the
  // kids, so the interleaving of text and child elements survives the round trip.
  out += "{\"tag\":";
  json::appendQuoted(out, e.tag);
  out += ",\"attrs\":{";
  bool first = true;
  for (const XmlAttr& a : e.attrs) {
    if (!first) out += ',';
    first = false;
    json::appendQuoted(out, a.name);
    out += ':';
    json::appendQuoted(out, a.value);
  }
  out += "},\"kids\":[";
  first = true;
  for (const XmlNode& kid : e.kids) {
    if (!first) out += ',';
    first = false;
    if (kid.element) appendElementJson(out, *kid.element);
    else json::appendQuoted(out, kid.text);
  }
  out += "]}";
}

// A group is an element with no attributes whose kids are the given elements, in the given order.
void appendGroupJson(std::string& out, std::string_view tag, const std::vector<const XmlElement*>& elements) {
  out += "{\"tag\":";
  json::appendQuoted(out, tag);
  out += ",\"attrs\":{},\"kids\":[";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i) out += ',';
    appendElementJson(out, *elements[i]);
  }
  out += "]}";
}

// The element a JSON object stands for; null when it is not one this record format writes
// (each node an object with a tag that is a name, attributes of texts, kids of texts and nodes).
std::unique_ptr<XmlElement> elementFromJson(const json::Value& node) {
  const json::Value& tag = node["tag"];
  const json::Value& attrs = node["attrs"];
  const json::Value& kids = node["kids"];
  // The whole node is rejected, rather than skipped, when any part has the wrong shape; through
  // the null return at the end of the kid loop, that rejection climbs to every element above it.
  if (!node.isObject() || !tag.isString() || !isXmlName(tag.asString()) || !attrs.isObject() || !kids.isArray())
    return nullptr;
  auto e = makeElement(tag.asString());
  for (const auto& [name, value] : attrs.members()) {
    // One attribute with a bad name or a non-string value rejects the element.
    if (!isXmlName(name) || !value.isString()) return nullptr;
    e->setAttr(name, value.asString());
  }
  for (const json::Value& kid : kids.items()) {
    if (kid.isString()) {
      e->appendText(kid.asString());
    } else if (auto child = elementFromJson(kid)) {
      e->append(std::move(child));
    } else {
      return nullptr;
    }
  }
  return e;
}

// Parse failures surface as runtime_error and become null, as does well-formed JSON whose root is
// not a RootweaverClipboard element.
std::unique_ptr<XmlElement> readRecord(std::string_view record) {
  try {
    auto root = elementFromJson(json::parse(record));
    return root && root->tag == kRecordTag ? std::move(root) : nullptr;
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

// ---- Copying ----

// Whether a family that is not keyed joins the copy: at least one keyed parent and at least two
// keyed members, parents and children together.
bool familyJoins(const Kinship& kin, int family, const std::vector<char>& keyedPerson) {
  // Only keyed parents are gathered first; with none, the family stays out whatever its children.
  std::vector<int> members;
  for (int parent : kin.parents(family))
    if (keyedPerson[static_cast<std::size_t>(parent)]) members.push_back(parent);
  if (members.empty()) return false;
  for (int child : kin.children(family))
    if (keyedPerson[static_cast<std::size_t>(child)]) members.push_back(child);
  // Sorting and removing duplicates makes a person linked twice, for example as both parent and
  // child, count once. Keyed parent 3 with keyed child 3 gives one member and no join; parent 3
  // with child 5 gives two and the family joins.
  std::sort(members.begin(), members.end());
  return std::unique(members.begin(), members.end()) - members.begin() >= 2;
}

}  // namespace

std::string copyRecord(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  const Kinship kin(doc);
  std::unordered_set<const XmlElement*> keyed;
  std::unordered_set<std::string_view> keyedIds;
  std::vector<char> copiedPerson(kin.personCount(), 0), copiedFamily(kin.familyCount(), 0);
  // A key marks a person only when the found object is the very individual Kinship numbers under
  // that ID; any other object sharing the ID does not.
  for (const FoundObject& found : findObjects(doc, keys)) {
    keyed.insert(found.object);
    // keyedIds gathers the IDs of keyed objects of every kind, plus joined families later, and
    // decides which relationships are copied.
    if (std::string_view id = found.object->attr("ID"); !id.empty()) keyedIds.insert(id);
    const int person = kin.personOf(found.object->attr("ID"));
    if (person >= 0 && kin.individual(person) == found.object) copiedPerson[static_cast<std::size_t>(person)] = 1;
  }

  std::vector<const XmlElement*> individuals, families, links, relationships;
  for (const XmlElement* person : doc.individuals())
    if (keyed.count(person)) individuals.push_back(person);
  for (const XmlElement* family : doc.families()) {
    const int number = kin.familyOf(family->attr("ID"));
    if (!keyed.count(family) && !familyJoins(kin, number, copiedPerson)) continue;
    families.push_back(family);
    // A family that Kinship does not number is still copied, but no link can select it, and its ID
    // counts for relationships only if it was keyed.
    if (number < 0) continue;
    copiedFamily[static_cast<std::size_t>(number)] = 1;
    keyedIds.insert(family->attr("ID"));
  }
  // A link is copied only when both its individual and its family are copied.
  for (const XmlElement* link : doc.links()) {
    const int person = kin.personOf(link->attr("Individual"));
    const int family = kin.familyOf(link->attr("Family"));
    if (person >= 0 && family >= 0 && copiedPerson[static_cast<std::size_t>(person)] &&
        copiedFamily[static_cast<std::size_t>(family)])
      links.push_back(link);
  }
  // Both ends must be among keyedIds, each of which may be a person or a family.
  for (const XmlElement* relationship : doc.emotional())
    if (keyedIds.count(relationship->attr("Entity1")) && keyedIds.count(relationship->attr("Entity2")))
      relationships.push_back(relationship);

  // All four groups are always written, even when empty, in this fixed order.
  std::string out;
  out += "{\"tag\":";
  json::appendQuoted(out, kRecordTag);
  out += ",\"attrs\":{},\"kids\":[";
  appendGroupJson(out, "Individuals", individuals);
  out += ',';
  appendGroupJson(out, "Families", families);
  out += ',';
  appendGroupJson(out, "PedigreeLinks", links);
  out += ',';
  appendGroupJson(out, "EmotionalRelationships", relationships);
  out += "]}";
  return out;
}

std::vector<std::string> pasteRecord(GenogramDocument& doc, std::string_view record, double dx, double dy,
                                     const std::optional<std::string>& map) {
  const std::unique_ptr<XmlElement> root = readRecord(record);
  if (!root) return {};
  // The target map is resolved once for every pasted element.
  const std::string target = mapOrActive(doc, map);
  // The record was read for this paste alone: its elements move into the document.
  const auto take = [&](std::string_view group, std::string_view tag) {
    std::vector<std::unique_ptr<XmlElement>> taken;
    // take moves matching children out of the group; the index advances only past nodes it keeps,
    // because removing one shifts the next into place. Children with other tags stay behind, and
    // an absent group yields nothing.
    if (XmlElement* from = firstChild(root.get(), group)) {
      for (std::size_t i = 0; i < from->kids.size();) {
        const XmlNode& node = from->kids[i];
        if (node.element && node.element->tag == tag) taken.push_back(from->take(i));
        else ++i;
      }
    }
    return taken;
  };

  std::vector<std::string> created;
  using IdMap = std::unordered_map<std::string, std::string>;
  IdMap newIndividualIds, newFamilyIds;
  // Every new identifier is taken as if the ones before it had been appended already.
  const auto paste = [&](std::vector<std::unique_ptr<XmlElement>> elements, IdMap& newIds, std::string_view prefix,
                         std::string_view collection, std::string_view tag) {
    if (elements.empty()) return;
    // One batch of identifiers is requested, and ids[i] goes to the element at position i.
    const std::vector<std::string> ids = doc.newIds(prefix, collection, tag, elements.size());
    XmlElement& into = doc.coll(collection);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      XmlElement& element = *elements[i];
      // An element without an ID still gets a new one but no map entry, so no link or relationship
      // can be re-pointed at it; when two elements share an old ID, emplace keeps the first
      // mapping.
      if (std::string_view old = element.attr("ID"); !old.empty()) newIds.emplace(old, ids[i]);
      element.setAttr("ID", ids[i]);
      shiftPositions(element, dx, dy);
      placeOnMap(doc, element, target);
      into.append(std::move(elements[i]));
      created.push_back(ids[i]);
    }
  };
  // Individuals are pasted before families, so created lists the individuals first, as the header
  // promises.
  paste(take("Individuals", "Individual"), newIndividualIds, "ind", "Individuals", "Individual");
  paste(take("Families", "Family"), newFamilyIds, "fam", "Families", "Family");

  // The new identifier of an end of a link or relationship; null when the record holds no such
  // object.
  enum class End { kIndividual, kFamily, kEither };
  // kEither searches individuals first, so an old ID used by both an individual and a family
  // resolves to the individual.
  const auto newIdOf = [&](std::string_view old, End end) -> const std::string* {
    const std::string key(old);
    if (end != End::kFamily)
      if (auto it = newIndividualIds.find(key); it != newIndividualIds.end()) return &it->second;
    if (end != End::kIndividual)
      if (auto it = newFamilyIds.find(key); it != newFamilyIds.end()) return &it->second;
    return nullptr;
  };
  // Links and relationships are appended re-pointed at the new objects; the links lose their
  // twin marks.
  for (std::unique_ptr<XmlElement>& link : take("PedigreeLinks", "PedigreeLink")) {
    const std::string* person = newIdOf(link->attr("Individual"), End::kIndividual);
    const std::string* family = newIdOf(link->attr("Family"), End::kFamily);
    // A link with an end missing from the record is skipped and freed with the taken vector.
    if (!person || !family) continue;
    link->setAttr("Individual", *person);
    link->setAttr("Family", *family);
    link->removeAttr("Twin");
    doc.coll("PedigreeLinks").append(std::move(link));
  }
  // An emotional relationship may end at a person or at a family.
  for (std::unique_ptr<XmlElement>& relationship : take("EmotionalRelationships", "EmotionalRelationship")) {
    const std::string* first = newIdOf(relationship->attr("Entity1"), End::kEither);
    const std::string* second = newIdOf(relationship->attr("Entity2"), End::kEither);
    if (!first || !second) continue;
    relationship->setAttr("Entity1", *first);
    relationship->setAttr("Entity2", *second);
    doc.coll("EmotionalRelationships").append(std::move(relationship));
  }
  return created;
}

// Positions are summed and divided by the count; people at (0, 0) and (100, -40) give (50, -20).
std::optional<Point> meanPersonPosition(std::string_view record) {
  const std::unique_ptr<XmlElement> root = readRecord(record);
  const std::vector<XmlElement*> people = childElements(firstChild(root.get(), "Individuals"), "Individual");
  if (people.empty()) return std::nullopt;
  Point sum;
  for (const XmlElement* person : people) {
    const Point p = parsePoint(textOf(firstChild(person, "Position")));
    sum = {sum.x + p.x, sum.y + p.y};
  }
  const auto count = static_cast<double>(people.size());
  return Point{sum.x / count, sum.y / count};
}

}  // namespace rw
