#include "edit/pedigree_index.h"

#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

PersonFacts readPersonFacts(const GenogramDocument& doc, const XmlElement* element) {
  // The first Birth, Death, IsDead and Position children, found in one pass.
  const XmlElement *birth = nullptr, *death = nullptr, *isDead = nullptr, *position = nullptr;
  if (element) {
    for (const XmlNode& kid : element->kids) {
      const XmlElement* child = kid.element.get();
      if (!child) continue;
      const std::string_view tag = child->tag;
      if (!birth && tag == "Birth") birth = child;
      else if (!death && tag == "Death") death = child;
      else if (!isDead && tag == "IsDead") isDead = child;
      else if (!position && tag == "Position") position = child;
    }
  }
  PersonFacts facts;
  facts.birthText = textOf(firstChild(birth, "Date"));
  facts.birthKey = dateSortKey(facts.birthText);
  facts.birth = dayRecordOfKey(facts.birthKey);
  facts.deathText = textOf(firstChild(death, "Date"));
  facts.death = dayRecordOf(facts.deathText);
  facts.dead = death || isFlag(textOf(isDead));
  facts.gender = doc.gender(element);
  facts.y = parsePoint(textOf(position)).y;
  return facts;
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
    facts_.push_back(readPersonFacts(doc_, e.element));
  }
  return facts_[e.facts];
}

// Every grandchild of the root with an ID, the first in document order winning.
void PedigreeIndex::indexObjects() {
  if (!doc_.root) return;
  std::size_t objects = 0;
  for (const XmlNode& collection : doc_.root->kids)
    if (collection.element) objects += collection.element->kids.size();
  entries_.reserve(objects);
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
    record.individualId = link->attr("Individual");
    record.type = link->attr("PedigreeLink");
    record.twin = link->attr("Twin");
    record.individual = entryOf(record.individualId);
    record.family = entryOf(link->attr("Family"));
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
