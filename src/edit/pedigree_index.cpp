#include "edit/pedigree_index.h"

#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

namespace {

// The facts of a person whose hyperlink, if it has one, names `real` (the person itself when it
// names nothing): the dates, flags and position are its own, the gender is that of `real`.
PersonFacts readFacts(const XmlElement* element, const XmlElement* real) {
  // The first Birth, Death, IsDead, Position, GenderIdentity and Gender children, in one pass.
  const XmlElement *birth = nullptr, *death = nullptr, *isDead = nullptr, *position = nullptr;
  const XmlElement *genderIdentity = nullptr, *gender = nullptr;
  if (element) {
    for (const XmlNode& kid : element->kids) {
      const XmlElement* child = kid.element.get();
      if (!child) continue;
      const std::string_view tag = child->tag;
      if (!birth && tag == "Birth") birth = child;
      else if (!death && tag == "Death") death = child;
      else if (!isDead && tag == "IsDead") isDead = child;
      else if (!position && tag == "Position") position = child;
      else if (!genderIdentity && tag == "GenderIdentity") genderIdentity = child;
      else if (!gender && tag == "Gender") gender = child;
    }
  }
  if (real != element) {
    genderIdentity = firstChild(real, "GenderIdentity");
    gender = firstChild(real, "Gender");
  }
  PersonFacts facts;
  facts.birthText = textOf(firstChild(birth, "Date"));
  facts.birthKey = dateSortKey(facts.birthText);
  facts.birth = dayRecordOfKey(facts.birthKey);
  facts.deathText = textOf(firstChild(death, "Date"));
  facts.death = dayRecordOf(facts.deathText);
  facts.dead = death || isFlag(textOf(isDead));
  // As GenogramDocument::gender reads it.
  facts.gender = textOf(genderIdentity) == "NonBinary" ? std::string("N") : textOf(gender);
  facts.y = parsePoint(textOf(position)).y;
  return facts;
}

}  // namespace

PersonFacts readPersonFacts(const GenogramDocument& doc, const XmlElement* element) {
  return readFacts(element, element ? doc.real(element) : nullptr);
}

PedigreeIndex::PedigreeIndex(const GenogramDocument& doc) : doc_(doc) {
  indexObjects();
  readLinks();
  byIndividual_ = listLinks(&LinkRecord::individual);
  byFamily_ = listLinks(&LinkRecord::family);
  byTwin_ = listLinks(&LinkRecord::twinGroup);
  markLinkedOtherwise();
}

int PedigreeIndex::entryOf(std::string_view id) const {
  return id.empty() ? -1 : entryById_.find(id);
}

const PersonFacts& PedigreeIndex::facts(int entry) {
  Entry& e = entries_[entry];
  if (e.facts < 0) {
    e.facts = static_cast<int>(facts_.size());
    // A hyperlinked copy takes its gender from the person it names, found here by ID as byId
    // finds it.
    const XmlElement* real = e.element;
    if (const int target = entryOf(e.element->attr("IndividualInternalHyperlink")); target >= 0) real = element(target);
    facts_.push_back(readFacts(e.element, real));
  }
  return facts_[e.facts];
}

// Every grandchild of the root with an ID, the first in document order winning.
void PedigreeIndex::indexObjects() {
  if (!doc_.root) return;
  const std::size_t objects = collectionObjectCount(doc_);
  entries_.reserve(objects);
  entryById_.reserve(objects);
  for (const XmlNode& collection : doc_.root->kids) {
    if (!collection.element) continue;
    for (const XmlNode& object : collection.element->kids) {
      if (!object.element) continue;
      const XmlText* id = object.element->attrs.find("ID");
      if (!id || id->empty()) continue;
      // An ID seen before keeps its first object.
      if (entryById_.add(*id) == static_cast<int>(entries_.size())) entries_.emplace_back().element = object.element.get();
    }
  }
}

void PedigreeIndex::readLinks() {
  const std::vector<XmlElement*> links = doc_.links();
  links_.reserve(links.size());
  for (const XmlElement* link : links) {
    LinkRecord& record = links_.emplace_back();
    std::string_view family;
    for (const XmlAttr& attribute : link->attrs) {  // the four names in one pass (each occurs once)
      const std::string_view name = attribute.name;
      if (name == "Individual") record.individualId = attribute.value;
      else if (name == "Family") family = attribute.value;
      else if (name == "PedigreeLink") record.type = attribute.value;
      else if (name == "Twin") record.twin = attribute.value;
    }
    record.individual = entryOf(record.individualId);
    record.family = entryOf(family);
    record.twinGroup = entryOf(record.twin);
  }
}

// Counts the links of every entry, then fills each entry's stretch of the shared array.
PedigreeIndex::LinkLists PedigreeIndex::listLinks(int LinkRecord::*names) const {
  LinkLists lists;
  lists.start.assign(entries_.size() + 1, 0);
  for (const LinkRecord& link : links_)
    if (link.*names >= 0) ++lists.start[link.*names + 1];
  for (std::size_t e = 0; e < entries_.size(); ++e) lists.start[e + 1] += lists.start[e];
  lists.items.resize(lists.start.back());
  std::vector<int> next(lists.start.begin(), lists.start.end() - 1);
  for (std::size_t i = 0; i < links_.size(); ++i)
    if (links_[i].*names >= 0) lists.items[next[links_[i].*names]++] = static_cast<int>(i);
  return lists;
}

void PedigreeIndex::markLinkedOtherwise() {
  auto mark = [&](std::string_view id) {
    if (const int target = entryOf(id); target >= 0) entries_[target].linkedOtherwise = true;
  };
  for (const XmlElement* person : doc_.individuals()) mark(person->attr("IndividualInternalHyperlink"));
  for (const auto& relationships : {doc_.emotional(), doc_.socialRel()}) {
    for (const XmlElement* relationship : relationships) {
      mark(relationship->attr("Entity1"));
      mark(relationship->attr("Entity2"));
    }
  }
}

std::span<const int> PedigreeIndex::ofEntry(const LinkLists& lists, int entry) {
  if (entry < 0) return {};
  return {lists.items.data() + lists.start[entry], lists.items.data() + lists.start[entry + 1]};
}

}  // namespace rw
