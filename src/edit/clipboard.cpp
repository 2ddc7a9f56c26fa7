#include "edit/clipboard.h"

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "edit/kinship.h"
#include "edit/positions.h"
#include "platform/json.h"

namespace rw {

namespace {

constexpr std::string_view kRecordTag = "RootweaverClipboard";

// ---- The record as JSON ----

void appendElementJson(std::string& out, const XmlElement& e) {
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
  if (!node.isObject() || !tag.isString() || !isXmlName(tag.asString()) || !attrs.isObject() || !kids.isArray())
    return nullptr;
  auto e = std::make_unique<XmlElement>(tag.asString());
  for (const auto& [name, value] : attrs.members()) {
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

std::unique_ptr<XmlElement> readRecord(std::string_view record) {
  try {
    auto root = elementFromJson(json::parse(record));
    return root && root->tag == kRecordTag ? std::move(root) : nullptr;
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

// ---- Copying ----

// The keyed families and those a copy takes along: at least one keyed parent and at least two
// keyed members.
bool familyJoins(const Kinship& kin, std::string_view familyId, const std::unordered_set<std::string_view>& keyedIds) {
  std::unordered_set<std::string_view> members;
  bool keyedParent = false;
  for (std::string_view parent : kin.parents(familyId)) {
    if (!keyedIds.count(parent)) continue;
    keyedParent = true;
    members.insert(parent);
  }
  if (!keyedParent) return false;
  for (std::string_view child : kin.children(familyId))
    if (keyedIds.count(child)) members.insert(child);
  return members.size() >= 2;
}

}  // namespace

std::string copyRecord(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  std::unordered_set<const XmlElement*> keyed;
  std::unordered_set<std::string_view> keyedIds;
  for (const FoundObject& found : findObjects(doc, keys)) {
    keyed.insert(found.object);
    if (std::string_view id = found.object->attr("ID"); !id.empty()) keyedIds.insert(id);
  }

  const Kinship kin(doc);
  std::vector<const XmlElement*> individuals, families, links, relationships;
  std::unordered_set<std::string_view> individualIds, familyIds;
  for (const XmlElement* person : doc.individuals()) {
    if (!keyed.count(person)) continue;
    individuals.push_back(person);
    individualIds.insert(person->attr("ID"));
  }
  for (const XmlElement* family : doc.families()) {
    const std::string_view id = family->attr("ID");
    if (!keyed.count(family) && !familyJoins(kin, id, keyedIds)) continue;
    families.push_back(family);
    familyIds.insert(id);
    if (!id.empty()) keyedIds.insert(id);
  }
  individualIds.erase("");
  familyIds.erase("");
  for (const XmlElement* link : doc.links())
    if (individualIds.count(link->attr("Individual")) && familyIds.count(link->attr("Family"))) links.push_back(link);
  for (const XmlElement* relationship : doc.emotional())
    if (keyedIds.count(relationship->attr("Entity1")) && keyedIds.count(relationship->attr("Entity2")))
      relationships.push_back(relationship);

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
  const std::string target = mapOrActive(doc, map);
  const auto copied = [&](std::string_view group, std::string_view tag) {
    return childElements(firstChild(root.get(), group), tag);
  };
  const std::vector<XmlElement*> individuals = copied("Individuals", "Individual");
  const std::vector<XmlElement*> families = copied("Families", "Family");

  std::vector<std::string> created;
  using IdMap = std::unordered_map<std::string, std::string>;
  IdMap newIndividualIds, newFamilyIds;
  // Every new identifier is taken as if the ones before it had been appended already.
  const auto paste = [&](const std::vector<XmlElement*>& elements, IdMap& newIds, std::string_view prefix,
                         std::string_view collection, std::string_view tag) {
    if (elements.empty()) return;
    const std::vector<std::string> ids = doc.newIds(prefix, collection, tag, elements.size());
    XmlElement& into = doc.coll(collection);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      std::unique_ptr<XmlElement> copy = cloneElement(*elements[i]);
      if (std::string_view old = copy->attr("ID"); !old.empty()) newIds.emplace(old, ids[i]);
      copy->setAttr("ID", ids[i]);
      shiftPositions(*copy, dx, dy);
      placeOnMap(doc, *copy, target);
      into.append(std::move(copy));
      created.push_back(ids[i]);
    }
  };
  paste(individuals, newIndividualIds, "ind", "Individuals", "Individual");
  paste(families, newFamilyIds, "fam", "Families", "Family");

  // The new identifier of an end: of a pasted individual, else of a pasted family (an emotional
  // relationship may end at either); null when the record holds neither.
  const auto newIdOf = [&](std::string_view old, bool individual, bool family) -> const std::string* {
    const std::string key(old);
    if (auto it = newIndividualIds.find(key); individual && it != newIndividualIds.end()) return &it->second;
    if (auto it = newFamilyIds.find(key); family && it != newFamilyIds.end()) return &it->second;
    return nullptr;
  };
  for (const XmlElement* link : copied("PedigreeLinks", "PedigreeLink")) {
    const std::string* person = newIdOf(link->attr("Individual"), true, false);
    const std::string* family = newIdOf(link->attr("Family"), false, true);
    if (!person || !family) continue;
    std::unique_ptr<XmlElement> copy = cloneElement(*link);
    copy->setAttr("Individual", *person);
    copy->setAttr("Family", *family);
    copy->removeAttr("Twin");
    doc.coll("PedigreeLinks").append(std::move(copy));
  }
  for (const XmlElement* relationship : copied("EmotionalRelationships", "EmotionalRelationship")) {
    const std::string* first = newIdOf(relationship->attr("Entity1"), true, true);
    const std::string* second = newIdOf(relationship->attr("Entity2"), true, true);
    if (!first || !second) continue;
    std::unique_ptr<XmlElement> copy = cloneElement(*relationship);
    copy->setAttr("Entity1", *first);
    copy->setAttr("Entity2", *second);
    doc.coll("EmotionalRelationships").append(std::move(copy));
  }
  return created;
}

}  // namespace rw
