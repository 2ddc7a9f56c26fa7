/*
 * Measures how readable an arranged chart is: measureLayout builds a FamilyGraph over the records
 * and walks every item once, sending families to measureFamily and persons to their drawn
 * rectangles. Overlapping pairs are then counted through a RectIndex, and people off their row per
 * group and generation. One shared Bounds grows with each person's rectangle and each family's
 * lines to give width and height. measureMap first turns a GenoMap into records as drawn.
 */
#include "layout/layout_quality.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "layout/arrange_graph.h"
#include "layout/arrange_records.h"
#include "layout/rect_index.h"

namespace rw {
namespace {

// Pairs of people whose rectangles meet.
int overlappingPairs(const std::vector<IntRect>& rects) {
  long long cell = 1;
  // The cell is the largest width or height of any rectangle, at least 1; the 0LL + keeps the
  // subtraction in long long.
  for (const IntRect& r : rects) cell = std::max({cell, 0LL + r.right - r.left, 0LL + r.bottom - r.top});
  RectIndex index(cell);
  int pairs = 0;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    // Querying before adding checks each rectangle only against earlier ones, so every meeting
    // pair counts once and a rectangle never meets itself.
    index.forEachMeeting(rects[i], [&pairs](int) { ++pairs; });
    index.add(i, rects[i]);
  }
  return pairs;
}

// People standing off the row where most of their group's generation stands.
int peopleOffTheirRow(const FamilyGraph& graph, const std::vector<int>& generation) {
  std::vector<std::tuple<int, int, int>> places;  // group, generation, y
  const std::vector<std::vector<int>> groups = graph.components();
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    for (int i : groups[g]) {
      if (!graph.isFamily(i)) places.emplace_back(g, generation[i], graph.item(i).y);
    }
  }
  // Sorting puts each group and generation together, with equal y values next to each other inside
  // them.
  std::sort(places.begin(), places.end());
  int off = 0;
  for (std::size_t start = 0; start < places.size();) {
    std::size_t end = start;
    int mostOnOneY = 0;
    while (end < places.size() && std::get<0>(places[end]) == std::get<0>(places[start]) &&
           std::get<1>(places[end]) == std::get<1>(places[start])) {
      // The longest run of identical tuples is the largest crowd on one y: with 3 people at y 100
      // and 2 at y 150, 2 are counted off.
      std::size_t same = end;
      while (same < places.size() && places[same] == places[end]) ++same;
      mostOnOneY = std::max(mostOnOneY, static_cast<int>(same - end));
      end = same;
    }
    off += static_cast<int>(end - start) - mostOnOneY;
    start = end;
  }
  return off;
}

struct Bounds {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  void add(int x0, int y0, int x1, int y1) {
    left = std::min(left, x0);
    top = std::min(top, y0);
    right = std::max(right, x1);
    bottom = std::max(bottom, y1);
  }
};

void measureFamily(const FamilyGraph& graph, int f, LayoutQuality& q, Bounds& bounds) {
  const ArrangeItem& fam = graph.item(f);
  bounds.add(fam.x + fam.tl, fam.y, fam.x + fam.tr, fam.y);
  // Children hang from the bottom line when the family has one, otherwise from the couple line
  // itself.
  const int hangY = hasBottomLine(fam) ? fam.by : fam.y;
  if (hasBottomLine(fam)) bounds.add(fam.bx + fam.bl, fam.by, fam.bx + fam.br, fam.by);

  int lo = INT_MAX, hi = INT_MIN;
  for (int p : graph.above(f)) {
    const ArrangeItem& parent = graph.item(p);
    if (parent.y >= fam.y) ++q.parentsNotAbove;
    lo = std::min(lo, parent.x);
    hi = std::max(hi, parent.x);
  }
  for (int k : graph.below(f)) {
    if (graph.item(k).y <= hangY) ++q.childrenNotBelow;
  }
  const int length = fam.tr - fam.tl;
  q.longestCoupleLine = std::max(q.longestCoupleLine, length);
  const std::size_t parents = graph.above(f).size();
  // With two or more parents the line may span the leftmost to rightmost parent; with one it gets
  // resetLineWidth; a family with no parents is never counted.
  const int allowed = parents >= 2 ? hi - lo : resetLineWidth(fam);
  if (parents > 0 && length > allowed) ++q.longCoupleLines;
}

}  // namespace

LayoutQuality measureLayout(const std::vector<ArrangeItem*>& items) {
  const FamilyGraph graph(items);
  const std::vector<int> generation = graph.generations();
  LayoutQuality q;
  Bounds bounds;
  std::vector<IntRect> rects;
  for (int i = 0; i < graph.size(); ++i) {
    if (graph.isFamily(i)) {
      measureFamily(graph, i, q, bounds);
      continue;
    }
    const IntRect r = drawnRect(graph.item(i));
    rects.push_back(r);
    bounds.add(r.left, r.top, r.right, r.bottom);
    // Generations are numbered from 0, so the count is the largest number plus one.
    q.generations = std::max(q.generations, generation[i] + 1);
  }
  q.people = static_cast<int>(rects.size());
  q.overlaps = overlappingPairs(rects);
  q.offRow = peopleOffTheirRow(graph, generation);
  // Left stays above right only when nothing was added, and then width and height stay 0.
  if (bounds.left <= bounds.right) {
    q.width = bounds.right - bounds.left;
    q.height = bounds.bottom - bounds.top;
  }
  return q;
}

LayoutQuality measureMap(const GenogramDocument& doc, const std::string& map) {
  MapRecords records = mapAsDrawn(doc, map);
  return measureLayout(records.all());
}

}  // namespace rw
