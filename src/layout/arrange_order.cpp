// The orders in which the arrangement takes a person's unions, a family's parents and its
// children.

#include <algorithm>
#include <unordered_set>

#include "layout/arrange.h"

namespace rw {
namespace {

constexpr std::uint32_t kUnlisted = 4294967295u;

int genderRank(int gender) { return gender == 1 ? 1 : gender == 2 ? 2 : 4; }

// Appends `item` when it is not listed yet. Lists are short except for rare large families,
// for which a set keeps the check linear.
class DistinctList {
 public:
  explicit DistinctList(std::vector<ArrangeItem*>& out) : out_(out) {}
  void add(ArrangeItem* item) {
    if (!item) return;
    if (out_.size() < 16) {
      if (std::find(out_.begin(), out_.end(), item) == out_.end()) out_.push_back(item);
      return;
    }
    if (seen_.empty()) seen_.insert(out_.begin(), out_.end());
    if (seen_.insert(item).second) out_.push_back(item);
  }

 private:
  std::vector<ArrangeItem*>& out_;
  std::unordered_set<ArrangeItem*> seen_;
};

}  // namespace

// A person's unions: the distinct families it is a parent of, in link order, then by the
// person's preferred order of unions and by marriage date.
std::vector<ArrangeItem*> sortedUnions(const ArrangeItem& person) {
  std::vector<ArrangeItem*> fams;
  DistinctList distinct(fams);
  for (const ArrangeLink& link : person.links) {
    if (link.type == 1) distinct.add(link.fam);
  }
  if (fams.size() > 1) {
    struct Keyed {
      std::uint32_t pos;
      ArrangeItem* fam;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(fams.size());
    for (ArrangeItem* f : fams) keyed.push_back({listPositionKey(person.spouseOrder, f->id), f});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.pos != b.pos) return a.pos < b.pos;
      return compareDateKeys(a.fam->marriageDate, b.fam->marriageDate) < 0;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) fams[i] = keyed[i].fam;
  }
  return fams;
}

// A family's parents: the distinct persons linked as parents, in link order, men first, then
// women, then everybody else.
std::vector<ArrangeItem*> sortedParents(const ArrangeItem& fam) {
  std::vector<ArrangeItem*> parents;
  DistinctList distinct(parents);
  for (const ArrangeLink& link : fam.links) {
    if (link.type == 1) distinct.add(link.ind);
  }
  std::stable_sort(parents.begin(), parents.end(), [](const ArrangeItem* a, const ArrangeItem* b) {
    return genderRank(a->gender) < genderRank(b->gender);
  });
  return parents;
}

// A family's children: the distinct persons linked as children, in link order, then by the
// family's preferred order, by birth and (unless told otherwise) by current x.
std::vector<ArrangeItem*> sortedChildren(const ArrangeItem& fam, ChildTies ties) {
  std::vector<ArrangeItem*> kids;
  DistinctList distinct(kids);
  for (const ArrangeLink& link : fam.links) {
    if (link.type != 1) distinct.add(link.ind);
  }
  if (kids.size() > 1) {
    struct Keyed {
      std::uint32_t pos;
      ArrangeItem* kid;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(kids.size());
    for (ArrangeItem* k : kids) keyed.push_back({listPositionKey(fam.childOrder, k->id), k});
    const bool byX = ties == ChildTies::byX;
    std::stable_sort(keyed.begin(), keyed.end(), [byX](const Keyed& a, const Keyed& b) {
      if (a.pos != b.pos) return a.pos < b.pos;
      int byBirth = compareDateKeys(a.kid->birth, b.kid->birth);
      if (byBirth != 0) return byBirth < 0;
      return byX && a.kid->x < b.kid->x;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) kids[i] = keyed[i].kid;
  }
  return kids;
}

int compareDateKeys(const std::string& a, const std::string& b) {
  if (a == b) return 0;
  if (a.empty()) return 1;
  if (b.empty()) return -1;
  return a < b ? -1 : 1;
}

std::uint32_t listPositionKey(const std::vector<std::string>& list, const std::string& id) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == id) return static_cast<std::uint32_t>(i + 1);
  }
  return kUnlisted;
}

}  // namespace rw
