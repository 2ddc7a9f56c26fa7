#include "edit/kinship.h"

#include "model/vocabulary.h"

namespace rw {

namespace {

void indexById(std::unordered_map<std::string_view, XmlElement*>& table, const std::vector<XmlElement*>& elements) {
  table.reserve(elements.size());
  for (XmlElement* e : elements)
    if (const std::string* id = e->attrs.find("ID"); id && !id->empty()) table.emplace(*id, e);
}

}  // namespace

Kinship::Kinship(const GenogramDocument& doc) {
  indexById(individualById_, doc.individuals());
  indexById(familyById_, doc.families());
  for (const XmlElement* link : doc.links()) {
    const std::string_view family = link->attr("Family");
    const std::string_view person = link->attr("Individual");
    if (isParentLink(link->attr("PedigreeLink"))) {
      families_[family].parentSide.push_back(person);
      people_[person].parentSide.push_back(family);
    } else {
      families_[family].childSide.push_back(person);
      people_[person].childSide.push_back(family);
    }
  }
}

const Kinship::Links& Kinship::of(const std::unordered_map<std::string_view, Links>& table, std::string_view id) const {
  auto it = id.empty() ? table.end() : table.find(id);
  return it == table.end() ? none_ : it->second;
}

const Kinship::Ids& Kinship::parents(std::string_view familyId) const { return of(families_, familyId).parentSide; }
const Kinship::Ids& Kinship::children(std::string_view familyId) const { return of(families_, familyId).childSide; }
const Kinship::Ids& Kinship::familiesAsParent(std::string_view individualId) const {
  return of(people_, individualId).parentSide;
}
const Kinship::Ids& Kinship::familiesAsChild(std::string_view individualId) const {
  return of(people_, individualId).childSide;
}

XmlElement* Kinship::individual(std::string_view id) const {
  auto it = individualById_.find(id);
  return it == individualById_.end() ? nullptr : it->second;
}

XmlElement* Kinship::family(std::string_view id) const {
  auto it = familyById_.find(id);
  return it == familyById_.end() ? nullptr : it->second;
}

}  // namespace rw
