/*
 * Sorts the pedigree links once by Family and by Twin, next to an IdIndex, and answers parent,
 * child-count and name queries from those lists. A miss returns a shared empty list, never null,
 * so callers can loop over the result directly. nameOf falls back to the identifier itself.
 */
#include "model/document_index.h"

namespace rw {

namespace {

// Lives for the whole program, so linksIn can return a reference to it on any miss.
const std::vector<XmlElement*> kNoLinks;

const std::vector<XmlElement*>& linksIn(const std::unordered_map<std::string, std::vector<XmlElement*>>& map,
                                        std::string_view id) {
  // Links with an empty Family or Twin were never indexed, so an empty id can match nothing.
  if (id.empty()) return kNoLinks;
  auto at = map.find(std::string(id));
  return at == map.end() ? kNoLinks : at->second;
}

}  // namespace

DocumentIndex::DocumentIndex(const GenogramDocument& doc) : doc_(doc), ids_(doc) {
  for (XmlElement* link : doc.links()) {
    std::string_view family = link->attr("Family");
    // A link with both Family and Twin goes into both maps.
    if (!family.empty()) familyLinks_[std::string(family)].push_back(link);
    std::string_view twin = link->attr("Twin");
    if (!twin.empty()) twinLinks_[std::string(twin)].push_back(link);
  }
}

const std::vector<XmlElement*>& DocumentIndex::familyLinks(std::string_view familyId) const {
  return linksIn(familyLinks_, familyId);
}

const std::vector<XmlElement*>& DocumentIndex::twinLinks(std::string_view twinId) const {
  return linksIn(twinLinks_, twinId);
}

std::vector<std::string> DocumentIndex::parentsOf(std::string_view familyId) const {
  std::vector<std::string> out;
  for (const XmlElement* link : familyLinks(familyId))
    if (isParentLink(link->attr("PedigreeLink"))) out.emplace_back(link->attr("Individual"));
  return out;
}

std::size_t DocumentIndex::childCount(std::string_view familyId) const {
  std::size_t count = 0;
  for (const XmlElement* link : familyLinks(familyId))
    if (!isParentLink(link->attr("PedigreeLink"))) ++count;
  return count;
}

std::string DocumentIndex::nameOf(std::string_view id) const {
  if (const XmlElement* object = byId(id)) {
    // Passing ids_ lets displayName follow hyperlinks through the index instead of scanning the
    // document.
    std::string name = doc_.displayName(object, &ids_);
    if (!name.empty()) return name;
  }
  return std::string(id);
}

std::string DocumentIndex::parentNames(std::string_view familyId) const {
  std::string out;
  for (const std::string& parent : parentsOf(familyId)) {
    // Parents "Ann" and "Bob" give "Ann & Bob"; a single parent gives just its name.
    if (!out.empty()) out += " & ";
    out += nameOf(parent);
  }
  return out;
}

}  // namespace rw
