#pragma once

// Tightening a chart laid out in rows. The row layout keeps every block of descendants in a column
// of its own, which wastes width where lines of descendants married into each other over many
// generations. This step keeps the rows and, within each row, the people who must stay together
// (a person and the partners set beside it move as one unit), and then:
//
// 1. orders the units of each row by where their relatives stand (the middle of the parents'
//    couple going down, the middle of the children going up: barycentre sweeps), so that families
//    linked by marriage come together, while brothers and sisters stay together in their order;
// 2. packs every row tight around the middle of the chart and lets families pull it apart only as
//    far as they need to stand over their children: in sweeps down and up, each row is set as
//    close to where its units want to be as the order and the spacing allow (least squares, by
//    pooling adjacent violators).
//
// The chart ends about as wide as its widest row, at the cost of longer children's lines where
// branches are pushed together.

#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/arrange_graph.h"

namespace rw {

class RowTightener {
 public:
  // `row` gives each person's row; neighbours keep at least `gap` between their drawn extents.
  RowTightener(const FamilyGraph& graph, const std::vector<int>& row, int gap);

  // Sets the x of the group's persons, taking their current x as the first order. `unit` gives
  // each person a key: neighbours in a row with the same key stay side by side. `siblings` gives
  // each person the key of its unit's brothers and sisters (-1 for none): their units stay
  // together, in their order. Every x ends on the grid of 5.
  void tighten(const std::vector<int>& group, const std::vector<int>& unit, const std::vector<int>& siblings);

 private:
  struct Unit {
    int first, last;  // positions in the row
  };
  struct Pool {  // adjacent places fitted to one value
    double weight, sum;
    std::size_t count;
  };
  static void monotoneFit(const std::vector<double>& wanted, const std::vector<double>& weight,
                          std::vector<Pool>& pools, std::vector<double>& fit);
  void buildRows(const std::vector<int>& group, const std::vector<int>& unit);
  void findUnits(int r);
  bool someRowHoldsSeveralUnits() const;
  double separation(int a, int b) const;
  bool pull(int person, bool down, double& towards) const;
  void reorder(int r, bool down);
  void keepSiblingsTogether(const std::vector<int>& row);
  void place(int r, bool down);
  void packAll();
  void setRow(int r);
  void commit();

  const FamilyGraph& graph_;
  const std::vector<int>& row_;
  int gap_;
  const std::vector<int>* unit_ = nullptr;
  const std::vector<int>* siblings_ = nullptr;
  std::vector<std::vector<int>> rows_;  // persons of each row, in order
  std::vector<double> x_;               // graph index -> x while tightening
  std::vector<std::pair<int, int>> reach_;  // graph index -> drawn extent left and right of x
  double halfWidth_ = 0;                // rows keep within [-halfWidth_, halfWidth_]

  // Scratch of one row, kept to spare allocations.
  std::vector<Unit> units_;
  std::vector<double> where_, wanted_, weight_, start_, fit_;
  std::vector<std::size_t> order_;
  std::vector<int> reordered_;
  std::vector<Pool> pools_;
  std::unordered_map<int, std::pair<double, int>> shared_;  // siblings key -> sum, count
};

}  // namespace rw
