// Lookups for operations that name many objects at once (table views, the comparison): objects
// by identifier and the pedigree links of each family and twin, built in one pass over the
// document instead of one walk per lookup.
//
// The index holds element addresses and copies of the identifiers, so edits of values (names,
// dates, link types) are seen through it; it is stale once objects are added, removed or
// re-identified, or the document is replaced.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"

namespace rw {

class DocumentIndex {
 public:
  explicit DocumentIndex(const GenogramDocument& doc);

  // As GenogramDocument::byId: the first object with the identifier, or null.
  XmlElement* byId(std::string_view id) const { return ids_.byId(id); }
  const IdIndex& ids() const { return ids_; }
  // The pedigree links whose Family is the identifier, in document order.
  const std::vector<XmlElement*>& familyLinks(std::string_view familyId) const;
  // The pedigree links whose Twin is the identifier, in document order.
  const std::vector<XmlElement*>& twinLinks(std::string_view twinId) const;
  // Individual identifiers of the family's "Parent" links, in link order (as parentsOf).
  std::vector<std::string> parentsOf(std::string_view familyId) const;
  // The number of the family's other links (as childrenOf).
  std::size_t childCount(std::string_view familyId) const;

  // The display name of the object with the identifier when it exists and the name is not
  // empty, else the identifier itself.
  std::string nameOf(std::string_view id) const;
  // The names of the family's parents (nameOf) joined by " & "; empty when it has none.
  std::string parentNames(std::string_view familyId) const;

 private:
  const GenogramDocument& doc_;
  IdIndex ids_;
  std::unordered_map<std::string, std::vector<XmlElement*>> familyLinks_, twinLinks_;
};

}  // namespace rw
