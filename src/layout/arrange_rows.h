#pragma once

// The row layout: a connected group of persons and families laid out as a family chart, one row
// per generation (FamilyGraph::generations).
//
// Every person is set down once, as a block: the person, the partners it brings into the chart
// side by side (a man's to his right, a woman's to her left, each union's couple line running
// from the previous partner to the next), and under each union the blocks of its children, side
// by side in their order and centred under the couple line. Blocks are packed as close as their
// outlines allow row by row (RowContour), children first, so a block costs the rows of its
// outline and a chart about its size. A partner who already stands elsewhere (a relative married
// into the family) keeps that place. A line of ancestors the first block does not reach (the
// parents of someone who married in) is set down at the free place nearest to the person it is
// linked to (RowOccupancy).
//
// Where lines of descendants married into each other, the blocks leave rows half empty; the rows
// are then tightened (RowTightener) when that saves a tenth of the width. Last, the rows get
// their heights and the families their lines (drawRowsAndLines).

#include <memory>
#include <vector>

#include "layout/arrange_graph.h"

namespace rw {

class RowLayout {
 public:
  // `generation` as FamilyGraph::generations numbers the graph.
  RowLayout(const FamilyGraph& graph, const std::vector<int>& generation);
  ~RowLayout();
  RowLayout(const RowLayout&) = delete;
  RowLayout& operator=(const RowLayout&) = delete;

  // Lays out one connected group (indices into the graph): sets the centre and rectangle of its
  // persons and every line of its families, on the grid of 5, with its top row at y = 0 and its
  // leftmost person at about x = 0.
  void layOut(const std::vector<int>& group);

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

}  // namespace rw
