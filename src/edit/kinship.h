// Who belongs to which family, read from the pedigree links in one pass, for the operations that
// ask it for many people and families at once (moving, copying, growing a selection). Queries
// through the document (parentsOf, childrenOf) scan every link on each call.
//
// People and families are numbered densely: a person is an identifier of an Individual or one a
// link names as its Individual, a family one of a Family or one a link names as its Family (so a
// link to something missing still relates the others). The identifiers of elements come first, in
// document order (the first element of an identifier counts), then those only links name. Links
// with an empty end are left out.
// A Kinship points at the document's elements: it is valid only while the individuals, families
// and pedigree links stay as they were (positions may change).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"

namespace rw {

class Kinship {
 public:
  explicit Kinship(const GenogramDocument& doc);

  std::size_t personCount() const { return personIds_.size(); }
  std::size_t familyCount() const { return familyIds_.size(); }
  // The number of the person or family with the identifier, or -1.
  int personOf(std::string_view id) const;
  int familyOf(std::string_view id) const;
  std::string_view personId(int person) const { return personIds_[static_cast<std::size_t>(person)]; }
  std::string_view familyId(int family) const { return familyIds_[static_cast<std::size_t>(family)]; }
  // The first Individual or Family with the number's identifier; null when only links name it.
  XmlElement* individual(int person) const {
    return person < 0 ? nullptr : individuals_[static_cast<std::size_t>(person)];
  }
  XmlElement* family(int family) const { return family < 0 ? nullptr : families_[static_cast<std::size_t>(family)]; }

  // People of the family's "Parent" links, and of its other links, in link order (nothing for -1).
  std::span<const int> parents(int family) const { return parents_.of(family); }
  std::span<const int> children(int family) const { return children_.of(family); }
  // Families of the person's "Parent" links, and of its other links, in link order.
  std::span<const int> familiesAsParent(int person) const { return asParent_.of(person); }
  std::span<const int> familiesAsChild(int person) const { return asChild_.of(person); }

 private:
  // Lists of numbers for each number, stored one after the other.
  struct Lists {
    std::vector<int> start{0};
    std::vector<int> items;
    std::span<const int> of(int i) const {
      const auto at = static_cast<std::size_t>(i);
      if (i < 0 || at + 1 >= start.size()) return {};
      const auto first = static_cast<std::size_t>(start[at]), end = static_cast<std::size_t>(start[at + 1]);
      return std::span<const int>(items).subspan(first, end - first);
    }
  };
  struct Link {
    int family, person;
    bool parent;
  };
  static void fill(Lists& lists, std::size_t count, const std::vector<Link>& links, bool parent, bool byFamily);

  // Identifiers to numbers. The keys are copies held in the map's nodes, so a lookup reads the
  // node it lands on rather than the document's attribute far away in memory.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
  };
  using Numbers = std::unordered_map<std::string, int, Hash, std::equal_to<>>;
  static int number(Numbers& numbers, std::vector<std::string_view>& ids, std::vector<XmlElement*>& elements,
                    std::string_view id, XmlElement* element);
  static int lookUp(const Numbers& numbers, std::string_view id);

  Numbers personNumbers_, familyNumbers_;
  std::vector<std::string_view> personIds_, familyIds_;
  std::vector<XmlElement*> individuals_, families_;
  Lists parents_, children_, asParent_, asChild_;
};

}  // namespace rw
