#pragma once

// The persons and families of a set of arrangement records as a graph with dense indices: each
// family's parents and children, each person's unions and the families it is a child of, in the
// orders the engine takes them (children whose order and birth tie stay in link order, whatever
// their current x). The row layout and the layout checker read the family structure
// through it, and it numbers the generations that give a chart its rows.

#include <unordered_map>
#include <vector>

#include "layout/arrange.h"

namespace rw {

class FamilyGraph {
 public:
  // Indexes the items in their order; links to items that are not listed are left out.
  explicit FamilyGraph(const std::vector<ArrangeItem*>& items);

  int size() const { return static_cast<int>(items_.size()); }
  ArrangeItem& item(int i) const { return *items_[i]; }
  bool isFamily(int i) const { return items_[i]->kind == ArrangeKind::fam; }
  // A person: its unions (sorted). A family: its children (sorted).
  const std::vector<int>& below(int i) const { return below_[i]; }
  // A person: the families it is a child of (link order). A family: its parents (sorted).
  const std::vector<int>& above(int i) const { return above_[i]; }
  bool linked(int i) const { return !below_[i].empty() || !above_[i].empty(); }
  // The index of a listed item, -1 for any other.
  int indexOf(const ArrangeItem* item) const;

  // Connected groups (through links), each in item order, ordered by their first items.
  std::vector<std::vector<int>> components() const;

  // The generation of every person and the level of every family (the row its couple line lies
  // under), each connected group numbered from 0. Generations follow kinship: partners stand on
  // one row, children one row below their parents. Where relatives married across generations,
  // the couple line goes below the lower partner, and nobody stands above their parents; a cycle
  // (a person recorded as their own ancestor) is broken at its first item. A family without
  // parents lies one row above its highest child.
  std::vector<int> generations() const;

 private:
  std::vector<int> topologicalOrder() const;
  std::vector<int> levelsFromTheTop(const std::vector<int>& order) const;
  bool hasChildren(int person) const;
  void lowerTowardsChildren(std::vector<int>& level, const std::vector<int>& order) const;
  void settleFollowers(std::vector<int>& level, const std::vector<int>& order) const;
  void placeFamiliesWithoutParents(std::vector<int>& level) const;
  void numberEachGroupFromZero(std::vector<int>& level) const;

  std::vector<ArrangeItem*> items_;
  std::unordered_map<const ArrangeItem*, int> index_;
  std::vector<std::vector<int>> below_;
  std::vector<std::vector<int>> above_;
};

}  // namespace rw
