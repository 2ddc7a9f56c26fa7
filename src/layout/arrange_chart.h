#pragma once

// The chart an arrangement ends with. The engine places the linked groups of up to 200 records;
// its placement of a group stands when the layout checker finds it readable and it is at most
// twice as wide and as high as the row layout would be. Every other linked group is laid out in
// rows (RowLayout). The groups then stand side by side, 60 apart, top-aligned with the first,
// which keeps its place (a group laid out in rows starts where its people's top-left corner was).
// An unlinked person or family stays where it is unless it lies on top of something, in which
// case it joins a row beside the chart.

#include <vector>

#include "layout/arrange.h"
#include "layout/arrange_graph.h"

namespace rw {

class ChartArrangement {
 public:
  // The items to arrange, before anything has moved: the groups and where each started.
  explicit ChartArrangement(const std::vector<ArrangeItem*>& items);

  // The linked groups small enough for the engine, each in item order.
  std::vector<std::vector<ArrangeItem*>> engineGroups() const;
  bool settledByEngine(const ArrangeItem* item) const;

  // After the engine: keeps or replaces each group's placement, then sets the groups side by side
  // and clears unlinked items off the chart.
  void finish();

 private:
  struct Group {
    std::vector<int> members;  // graph indices, in item order
    bool byEngine = false;     // small enough for the engine
    bool inRows = true;        // laid out in rows (else the engine's placement stands)
    int startLeft = 0;         // top-left corner of its people before the arrangement
    int startTop = 0;
  };
  bool chooseRows(Group& group, class RowLayout& rows);
  void setSideBySide();
  void clearLoneItems();
  std::vector<ArrangeItem*> itemsOf(const std::vector<int>& members) const;

  FamilyGraph graph_;
  std::vector<Group> groups_;
  std::vector<int> lone_;
  std::vector<int> groupOf_;
};

// Moves the items, all by one step on the grid of 5, so that every coordinate lies within
// kCoordinateLimit.
void keepWithinCoordinateLimit(const std::vector<ArrangeItem*>& items);

}  // namespace rw
