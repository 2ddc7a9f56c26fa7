/*
 * Builds the kinship index from the document. First the identifiers of Individuals and Families
 * get dense numbers. Then each pedigree link is reduced to a family number, a person number and a
 * parent flag. Four packed lists are filled from those reduced links: per family (parents,
 * children) and per person (as parent, as child). number assigns numbers and records the
 * identifier and element for each. fill builds one list from the reduced links, and personOf and
 * familyOf read numbers back.
 */
#include "edit/kinship.h"

#include "model/vocabulary.h"

namespace rw {

Kinship::Kinship(const GenogramDocument& doc) {
  const std::vector<XmlElement*> individuals = doc.individuals();
  const std::vector<XmlElement*> families = doc.families();
  const std::vector<XmlElement*> links = doc.links();
  // The extra room lets a few identifiers that only links name be added without a rehash.
  personNumbers_.reserve(individuals.size() + 16);
  familyNumbers_.reserve(families.size() + 16);
  // Elements with no ID or an empty one get no number. A repeated ID keeps the number and element
  // of its first occurrence.
  for (XmlElement* e : individuals)
    if (const XmlText* id = e->attrs.find("ID"); id && !id->empty())
      number(personNumbers_, personIds_, individuals_, *id, e);
  for (XmlElement* e : families)
    if (const XmlText* id = e->attrs.find("ID"); id && !id->empty())
      number(familyNumbers_, familyIds_, families_, *id, e);

  std::vector<Link> numbered;
  numbered.reserve(links.size());
  for (const XmlElement* link : links) {
    const std::string_view family = link->attr("Family");
    const std::string_view person = link->attr("Individual");
    if (family.empty() || person.empty()) continue;
    // An identifier that only links name is numbered here with a null element, after all the
    // elements' identifiers.
    numbered.push_back({number(familyNumbers_, familyIds_, families_, family, nullptr),
                        number(personNumbers_, personIds_, individuals_, person, nullptr),
                        isParentLink(link->attr("PedigreeLink"))});
  }
  // Each call filters the reduced links by their parent flag and groups them either by family or
  // by person.
  fill(parents_, familyIds_.size(), numbered, true, true);
  fill(children_, familyIds_.size(), numbered, false, true);
  fill(asParent_, personIds_.size(), numbered, true, false);
  fill(asChild_, personIds_.size(), numbered, false, false);
}

void Kinship::fill(Lists& lists, std::size_t count, const std::vector<Link>& links, bool parent, bool byFamily) {
  // Counting sort: start[owner + 1] counts each owner's links, and the prefix sum turns the counts
  // into offsets. Example: links L1, L2 and L3 owned by 1, 0 and 1 give counts [0,1,2], then
  // starts [0,1,3].
  lists.start.assign(count + 1, 0);
  for (const Link& l : links)
    if (l.parent == parent) ++lists.start[static_cast<std::size_t>(byFamily ? l.family : l.person) + 1];
  for (std::size_t i = 1; i <= count; ++i) lists.start[i] += lists.start[i - 1];
  lists.items.resize(static_cast<std::size_t>(lists.start[count]));
  // next starts as each owner's first offset and advances as items are placed. Link order is kept
  // within an owner, so the example yields items L2, L1, L3.
  std::vector<int> next(lists.start.begin(), lists.start.end() - 1);
  for (const Link& l : links) {
    if (l.parent != parent) continue;
    const int owner = byFamily ? l.family : l.person;
    lists.items[static_cast<std::size_t>(next[static_cast<std::size_t>(owner)]++)] = byFamily ? l.person : l.family;
  }
}

int Kinship::number(Numbers& numbers, std::vector<std::string_view>& ids, std::vector<XmlElement*>& elements,
                    std::string_view id, XmlElement* element) {
  auto it = numbers.find(id);
  if (it != numbers.end()) return it->second;
  // ids views the key copy held in the map's node. unordered_map keeps node keys at their address
  // across rehashing, so those views stay valid as more identifiers are added.
  it = numbers.emplace(std::string(id), static_cast<int>(ids.size())).first;
  ids.push_back(it->first);
  elements.push_back(element);
  return it->second;
}

int Kinship::lookUp(const Numbers& numbers, std::string_view id) {
  auto it = numbers.find(id);
  return it == numbers.end() ? -1 : it->second;
}

int Kinship::personOf(std::string_view id) const { return lookUp(personNumbers_, id); }
int Kinship::familyOf(std::string_view id) const { return lookUp(familyNumbers_, id); }

}  // namespace rw
