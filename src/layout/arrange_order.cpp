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

// Sorts items (stably) by their 1-based position in a preference list, then as `after` says.
template <typename After>
void sortByPreference(std::vector<ArrangeItem*>& items, const std::vector<std::string>& preferred, After after) {
  if (items.size() < 2) return;
  struct Keyed {
    std::uint32_t pos;
    ArrangeItem* item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (ArrangeItem* item : items) keyed.push_back({listPositionKey(preferred, item->id), item});
  std::stable_sort(keyed.begin(), keyed.end(), [&after](const Keyed& a, const Keyed& b) {
    if (a.pos != b.pos) return a.pos < b.pos;
    return after(*a.item, *b.item);
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].item;
}

}  // namespace

// A person's unions: the distinct families it is a parent of, in link order, then by the
// person's preferred order of unions and by marriage date.
std::vector<ArrangeItem*> sortedUnions(const ArrangeItem& person) {
  std::vector<ArrangeItem*> fams;
  DistinctList distinct(fams);
  for (const ArrangeLink& link : person.links) {
    if (link.type == 1) distinct.add(link.fam);
  }
  sortByPreference(fams, person.spouseOrder, [](const ArrangeItem& a, const ArrangeItem& b) {
    return compareDateKeys(a.marriageDate, b.marriageDate) < 0;
  });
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
  const bool byX = ties == ChildTies::byX;
  sortByPreference(kids, fam.childOrder, [byX](const ArrangeItem& a, const ArrangeItem& b) {
    const int byBirth = compareDateKeys(a.birth, b.birth);
    if (byBirth != 0) return byBirth < 0;
    return byX && a.x < b.x;
  });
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
