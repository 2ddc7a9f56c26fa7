// Who belongs to which family, read from the pedigree links in one pass, for the operations that
// ask it for many people and families at once (moving, copying, growing a selection). Queries
// through the document (parentsOf, childrenOf) scan every link on each call.
//
// A Kinship holds views into the document's texts: it is valid only while the individuals,
// families and pedigree links stay as they were (positions may change).
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"

namespace rw {

class Kinship {
 public:
  using Ids = std::vector<std::string_view>;

  explicit Kinship(const GenogramDocument& doc);

  // Individual identifiers of the family's "Parent" links, and of its other links, in link order.
  const Ids& parents(std::string_view familyId) const;
  const Ids& children(std::string_view familyId) const;
  // Family identifiers of the person's "Parent" links, and of its other links, in link order.
  const Ids& familiesAsParent(std::string_view individualId) const;
  const Ids& familiesAsChild(std::string_view individualId) const;

  // The first Individual, or Family, with the identifier; null for none.
  XmlElement* individual(std::string_view id) const;
  XmlElement* family(std::string_view id) const;

 private:
  struct Links {
    Ids parentSide, childSide;
  };
  const Links& of(const std::unordered_map<std::string_view, Links>& table, std::string_view id) const;

  std::unordered_map<std::string_view, Links> families_;  // family id -> its parents, its children
  std::unordered_map<std::string_view, Links> people_;    // person id -> families as parent, as child
  std::unordered_map<std::string_view, XmlElement*> individualById_, familyById_;
  Links none_;
};

}  // namespace rw
