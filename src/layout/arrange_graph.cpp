#include "layout/arrange_graph.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_map>

namespace rw {
namespace {

std::vector<int> indicesOf(const std::vector<ArrangeItem*>& list,
                           const std::unordered_map<const ArrangeItem*, int>& index) {
  std::vector<int> out;
  out.reserve(list.size());
  for (const ArrangeItem* item : list) {
    auto at = index.find(item);
    if (at != index.end()) out.push_back(at->second);
  }
  return out;
}

// The distinct families a person is linked to as a child, in link order.
std::vector<int> birthFamilies(const ArrangeItem& person,
                               const std::unordered_map<const ArrangeItem*, int>& index) {
  std::vector<int> out;
  for (const ArrangeLink& link : person.links) {
    if (link.type == 1) continue;
    auto at = index.find(link.fam);
    if (at != index.end() && std::find(out.begin(), out.end(), at->second) == out.end()) {
      out.push_back(at->second);
    }
  }
  return out;
}

}  // namespace

FamilyGraph::FamilyGraph(const std::vector<ArrangeItem*>& items) : items_(items) {
  const int n = size();
  index_.reserve(items_.size());
  for (int i = 0; i < n; ++i) index_.emplace(items_[i], i);
  below_.resize(items_.size());
  above_.resize(items_.size());
  for (int i = 0; i < n; ++i) {
    const ArrangeItem& item = *items_[i];
    if (item.links.empty()) continue;
    if (isFamily(i)) {
      below_[i] = indicesOf(sortedChildren(item, ChildTies::byLinks), index_);
      above_[i] = indicesOf(sortedParents(item), index_);
    } else {
      below_[i] = indicesOf(sortedUnions(item), index_);
      above_[i] = birthFamilies(item, index_);
    }
  }
}

int FamilyGraph::indexOf(const ArrangeItem* item) const {
  auto at = index_.find(item);
  return at == index_.end() ? -1 : at->second;
}

std::vector<std::vector<int>> FamilyGraph::components() const {
  const int n = size();
  std::vector<int> root(n);
  std::iota(root.begin(), root.end(), 0);
  auto find = [&root](int i) {
    while (root[i] != i) {
      root[i] = root[root[i]];
      i = root[i];
    }
    return i;
  };
  for (int i = 0; i < n; ++i) {
    for (int j : below_[i]) {
      const int a = find(i);
      const int b = find(j);
      if (a != b) root[std::max(a, b)] = std::min(a, b);
    }
  }
  // Each root is the smallest index of its group, so numbering roots in index order gives the
  // groups in the order of their first items.
  std::vector<int> slot(n, -1);
  std::vector<std::vector<int>> out;
  for (int i = 0; i < n; ++i) {
    const int r = find(i);
    if (slot[r] < 0) {
      slot[r] = static_cast<int>(out.size());
      out.emplace_back();
    }
    out[slot[r]].push_back(i);
  }
  return out;
}

std::vector<int> FamilyGraph::generations() const {
  const std::vector<int> order = topologicalOrder();
  std::vector<int> level = levelsFromTheTop(order);
  lowerTowardsChildren(level, order);
  settleFollowers(level, order);
  placeFamiliesWithoutParents(level);
  numberEachGroupFromZero(level);
  return level;
}

// Items in an order where parents come before their families and families before their
// children (Kahn). When only items in a cycle are left, the first of them goes next as if its
// remaining links were not there.
std::vector<int> FamilyGraph::topologicalOrder() const {
  const int n = size();
  std::vector<std::size_t> waiting(n);
  std::vector<char> queued(n, 0);
  std::vector<int> order;
  order.reserve(n);
  for (int i = 0; i < n; ++i) {
    waiting[i] = above_[i].size();
    if (waiting[i] == 0) {
      queued[i] = 1;
      order.push_back(i);
    }
  }
  int cursor = 0;
  for (std::size_t head = 0; head < order.size() || order.size() < items_.size(); ++head) {
    if (head == order.size()) {
      while (queued[cursor]) ++cursor;
      queued[cursor] = 1;
      order.push_back(cursor);
    }
    for (int j : below_[order[head]]) {
      if (--waiting[j] == 0 && !queued[j]) {
        queued[j] = 1;
        order.push_back(j);
      }
    }
  }
  return order;
}

// Levels from the top down: a family on the row of its lowest parent, a person one row below the
// lowest family it is a child of (the longest line of ancestors decides).
std::vector<int> FamilyGraph::levelsFromTheTop(const std::vector<int>& order) const {
  std::vector<int> level(size(), 0);
  for (int i : order) {
    for (int j : above_[i]) level[i] = std::max(level[i], isFamily(i) ? level[j] : level[j] + 1);
  }
  return level;
}

bool FamilyGraph::hasChildren(int person) const {
  for (int f : below_[person]) {
    if (!below_[f].empty()) return true;
  }
  return false;
}

// From the bottom up, a parent moves down to the row just above its highest child that is itself
// a parent, so that a line of ancestors joins the family it married into instead of floating at
// the top. Children without children of their own follow their parents later and do not hold
// them up; a person without parents whose children have none either moves down to the row of a
// partner who has parents.
void FamilyGraph::lowerTowardsChildren(std::vector<int>& level, const std::vector<int>& order) const {
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const int p = *it;
    if (isFamily(p)) continue;
    int target = INT_MAX;
    for (int f : below_[p]) {
      int highest = INT_MAX;
      for (int kid : below_[f]) {
        if (hasChildren(kid)) highest = std::min(highest, level[kid] - 1);
      }
      if (highest == INT_MAX && above_[p].empty()) {
        for (int partner : above_[f]) {
          if (partner != p && !above_[partner].empty()) highest = std::min(highest, level[partner]);
        }
      }
      target = std::min(target, highest);
    }
    if (target != INT_MAX && target > level[p]) level[p] = target;
  }
}

// From the top down: a family on the row of its lowest parent; a person at least one row below
// every family it is a child of, and a person without children exactly there. A person without
// parents or children joins the row of its partners.
void FamilyGraph::settleFollowers(std::vector<int>& level, const std::vector<int>& order) const {
  for (int i : order) {
    if (above_[i].empty()) continue;
    int lowest = INT_MIN;
    for (int j : above_[i]) lowest = std::max(lowest, isFamily(i) ? level[j] : level[j] + 1);
    level[i] = isFamily(i) || !hasChildren(i) ? lowest : std::max(level[i], lowest);
  }
  for (int p = 0; p < size(); ++p) {
    if (isFamily(p) || !above_[p].empty() || hasChildren(p)) continue;
    for (int f : below_[p]) {
      for (int partner : above_[f]) level[p] = std::max(level[p], level[partner]);
    }
    for (int f : below_[p]) level[f] = std::max(level[f], level[p]);
  }
}

void FamilyGraph::placeFamiliesWithoutParents(std::vector<int>& level) const {
  for (int f = 0; f < size(); ++f) {
    if (!isFamily(f) || !above_[f].empty() || below_[f].empty()) continue;
    int highest = INT_MAX;
    for (int kid : below_[f]) highest = std::min(highest, level[kid]);
    level[f] = highest - 1;
  }
}

void FamilyGraph::numberEachGroupFromZero(std::vector<int>& level) const {
  for (const std::vector<int>& group : components()) {
    int lowest = INT_MAX;
    for (int i : group) lowest = std::min(lowest, level[i]);
    for (int i : group) level[i] -= lowest;
  }
}

}  // namespace rw
