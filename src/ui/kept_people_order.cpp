#include "ui/kept_people_order.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "model/values.h"
#include "model/vocabulary.h"

namespace rw::ui {

namespace {

// Beyond this many changed people one change remakes the order.
constexpr std::size_t kFollowedPeople = 256;
// Up to this many, their entries are found by looking through the order.
constexpr std::size_t kFewPeople = 8;

// The document's own name format (a person's own one lies in its subtree).
std::string nameFormatOf(const GenogramDocument& doc) {
  const XmlElement* global = getPath(doc.root.get(), "Global/Name/Display");
  return global ? std::string(global->attr("Format")) : std::string();
}

const XmlElement* collectionOf(const GenogramDocument& doc) { return firstChild(doc.root.get(), "Individuals"); }

// Whether the individual is one of the document's people (GenogramDocument::people).
bool isPerson(const GenogramDocument& doc, const XmlElement& individual) {
  return individual.tag == "Individual" && !isFlag(individual.attr("IsLabel")) && !doc.isHyperlink(&individual);
}

}  // namespace

const PeopleOrder& KeptPeopleOrder::update(const GenogramDocument& doc,
                                           const std::optional<std::vector<const XmlElement*>>& touched) {
  if (!made_ || !touched || !follow(doc, *touched)) makeAnew(doc);
  return order_;
}

void KeptPeopleOrder::makeAnew(const GenogramDocument& doc) {
  const bool searchable = order_.searchable;
  order_ = sortPeople(doc, names_);
  if (searchable) addSearchTexts(order_);
  individualOf_.clear();
  for (const XmlElement* individual : doc.individuals()) learnSubtree(*individual);
  collection_ = collectionOf(doc);
  nameFormat_ = nameFormatOf(doc);
  made_ = true;
  last_ = Update::anew;
}

void KeptPeopleOrder::learnSubtree(const XmlElement& individual) {
  std::vector<const XmlElement*> pending{&individual};
  while (!pending.empty()) {
    const XmlElement* element = pending.back();
    pending.pop_back();
    individualOf_[element] = &individual;
    for (const XmlNode& node : element->kids)
      if (const XmlElement* child = node.element.get()) pending.push_back(child);
  }
}

bool KeptPeopleOrder::follow(const GenogramDocument& doc, const std::vector<const XmlElement*>& touched) {
  last_ = Update::kept;
  if (touched.empty()) return true;
  if (!doc.root || collectionOf(doc) != collection_ || nameFormatOf(doc) != nameFormat_) return false;
  bool collectionChanged = false;
  std::vector<const XmlElement*> changed;
  for (const XmlElement* element : touched) {
    if (element == collection_) collectionChanged = true;
    else if (auto it = individualOf_.find(element); it != individualOf_.end()) changed.push_back(it->second);
  }
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  if (changed.size() > kFollowedPeople) return false;
  // An individual that became a person or stopped being one changes who is listed.
  for (const XmlElement* individual : changed) {
    if (collectionChanged || changed.size() > kFewPeople) break;
    const bool listed = std::any_of(order_.entries.begin(), order_.entries.end(),
                                    [&](const PeopleOrder::Entry& entry) { return entry.person == individual; });
    if (listed != isPerson(doc, *individual)) collectionChanged = true;
  }
  if (collectionChanged || changed.size() > kFewPeople) {
    followCollection(doc, changed);
    last_ = Update::collection;
  } else if (!changed.empty()) {
    remakeEntries(doc, changed);
    last_ = Update::entries;
  }
  return true;
}

PeopleOrder::Entry KeptPeopleOrder::entryFor(const GenogramDocument& doc, XmlElement* person, std::size_t position) {
  PeopleOrder::Entry entry{person, doc.displayName(person), {}, 0, position};
  entry.rank = rankOfName(names_, entry.name);
  if (order_.searchable) entry.haystack = lowerCase(searchHaystack(*person, entry.name));
  learnSubtree(*person);
  return entry;
}

void KeptPeopleOrder::remakeEntries(const GenogramDocument& doc, const std::vector<const XmlElement*>& changed) {
  std::vector<PeopleOrder::Entry>& entries = order_.entries;
  for (const XmlElement* individual : changed) {
    auto at = std::find_if(entries.begin(), entries.end(),
                           [&](const PeopleOrder::Entry& entry) { return entry.person == individual; });
    if (at == entries.end()) {  // not listed, and still not a person
      learnSubtree(*individual);
      continue;
    }
    PeopleOrder::Entry entry = entryFor(doc, at->person, at->position);
    entries.erase(at);
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry, listedBefore), std::move(entry));
  }
}

void KeptPeopleOrder::followCollection(const GenogramDocument& doc, const std::vector<const XmlElement*>& changed) {
  constexpr std::size_t kGone = SIZE_MAX;
  // The kept entries in document order: the collection is walked alongside them, and only a
  // person out of step with them (one removed or moved) has the entries looked up by person.
  std::vector<PeopleOrder::Entry*> inDocumentOrder(order_.entries.size());
  for (PeopleOrder::Entry& entry : order_.entries) inDocumentOrder[entry.position] = &entry;
  for (PeopleOrder::Entry& entry : order_.entries) entry.position = kGone;
  std::unordered_map<const XmlElement*, PeopleOrder::Entry*> held;
  auto heldEntry = [&](const XmlElement* person) -> PeopleOrder::Entry* {
    if (held.empty())
      for (PeopleOrder::Entry& entry : order_.entries) held.emplace(entry.person, &entry);
    auto it = held.find(person);
    return it == held.end() ? nullptr : it->second;
  };
  // The people in the collection's order: the kept entries learn their place, the others are made.
  std::vector<PeopleOrder::Entry> made;
  std::size_t position = 0, next = 0;
  for (XmlElement* individual : doc.individuals()) {
    const bool isChanged = std::binary_search(changed.begin(), changed.end(), individual);
    if (!isPerson(doc, *individual)) {
      if (isChanged || individualOf_.count(individual) == 0) learnSubtree(*individual);
      continue;
    }
    PeopleOrder::Entry* kept = nullptr;
    if (next < inDocumentOrder.size() && inDocumentOrder[next]->person == individual) kept = inDocumentOrder[next++];
    else if (individualOf_.count(individual) != 0) kept = heldEntry(individual);
    if (!kept || isChanged) made.push_back(entryFor(doc, individual, position));
    else kept->position = position;
    ++position;
  }
  // The kept entries stay in their order, which a change of places alone (people reordered in
  // the collection) can upset; the made ones are merged in.
  std::vector<PeopleOrder::Entry> entries;
  entries.reserve(position);
  for (PeopleOrder::Entry& entry : order_.entries)
    if (entry.position != kGone && !std::binary_search(changed.begin(), changed.end(), entry.person))
      entries.push_back(std::move(entry));
  if (!std::is_sorted(entries.begin(), entries.end(), listedBefore))
    std::sort(entries.begin(), entries.end(), listedBefore);
  std::sort(made.begin(), made.end(), listedBefore);
  const std::size_t kept = entries.size();
  std::move(made.begin(), made.end(), std::back_inserter(entries));
  std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end(), listedBefore);
  order_.entries = std::move(entries);
}

}  // namespace rw::ui
