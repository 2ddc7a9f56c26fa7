#include "layout/arrange_chart.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "layout/arrange_rows.h"
#include "layout/layout_quality.h"
#include "layout/rect_index.h"
#include "model/values.h"

namespace rw {
namespace {

constexpr int kGroupGap = 60;      // between separate groups: about two symbols
constexpr int kLoneGap = 20;       // between unlinked items set beside the chart
constexpr std::size_t kEngineGroupLimit = 200;  // items of a group the engine places

int grid(long long v) { return static_cast<int>(snapToGrid(static_cast<double>(v))); }

struct Bounds {
  long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
  bool empty() const { return left > right; }
  void add(const IntRect& r) {
    left = std::min<long long>(left, r.left);
    top = std::min<long long>(top, r.top);
    right = std::max<long long>(right, r.right);
    bottom = std::max<long long>(bottom, r.bottom);
  }
};

Bounds boundsOf(const std::vector<ArrangeItem*>& items) {
  Bounds b;
  for (const ArrangeItem* item : items) b.add(item->rect);
  return b;
}

void moveAll(const std::vector<ArrangeItem*>& items, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (ArrangeItem* item : items) moveItem(*item, dx, dy);
}

// Everything the engine or the row layout sets on an item.
struct Geometry {
  int x, y;
  IntRect rect;
  int tl, tr, bx, by, bl, br;
};

std::vector<Geometry> saveGeometry(const std::vector<ArrangeItem*>& items) {
  std::vector<Geometry> out;
  out.reserve(items.size());
  for (const ArrangeItem* i : items) out.push_back({i->x, i->y, i->rect, i->tl, i->tr, i->bx, i->by, i->bl, i->br});
  return out;
}

void restoreGeometry(const std::vector<ArrangeItem*>& items, const std::vector<Geometry>& saved) {
  for (std::size_t k = 0; k < items.size(); ++k) {
    ArrangeItem& i = *items[k];
    const Geometry& g = saved[k];
    i.x = g.x, i.y = g.y, i.rect = g.rect, i.tl = g.tl, i.tr = g.tr, i.bx = g.bx, i.by = g.by, i.bl = g.bl, i.br = g.br;
  }
}

// The engine's placement of a readable group stands unless it is more than twice as wide or as
// high as the row layout (the engine spaces neighbours and unions wider, by up to about 1.9
// times on generated families).
bool engineAsCompact(const LayoutQuality& engine, const LayoutQuality& rows) {
  return engine.width <= 2 * rows.width && engine.height <= 2 * rows.height;
}

// The move along one axis that brings [low, high] within the coordinate limit, on the grid.
int moveWithinLimit(long long low, long long high) {
  const long long limit = kCoordinateLimit;
  if (low < -limit) return static_cast<int>((-limit - low + 4) / 5 * 5);
  if (high > limit) return -static_cast<int>((high - limit + 4) / 5 * 5);
  return 0;
}

}  // namespace

ChartArrangement::ChartArrangement(const std::vector<ArrangeItem*>& items)
    : graph_(items), groupOf_(graph_.size(), -1) {
  for (std::vector<int>& members : graph_.components()) {
    if (members.size() == 1 && !graph_.linked(members.front())) {
      lone_.push_back(members.front());
      continue;
    }
    Group& group = groups_.emplace_back();
    group.byEngine = members.size() <= kEngineGroupLimit;
    Bounds start;
    for (int i : members) {
      groupOf_[i] = static_cast<int>(groups_.size()) - 1;
      if (!graph_.isFamily(i)) start.add(graph_.item(i).rect);
    }
    if (!start.empty()) {
      group.startLeft = static_cast<int>(start.left);
      group.startTop = static_cast<int>(start.top);
    }
    group.members = std::move(members);
  }
}

std::vector<ArrangeItem*> ChartArrangement::itemsOf(const std::vector<int>& members) const {
  std::vector<ArrangeItem*> out;
  out.reserve(members.size());
  for (int i : members) out.push_back(&graph_.item(i));
  return out;
}

std::vector<std::vector<ArrangeItem*>> ChartArrangement::engineGroups() const {
  std::vector<std::vector<ArrangeItem*>> out;
  for (const Group& group : groups_) {
    if (group.byEngine) out.push_back(itemsOf(group.members));
  }
  return out;
}

bool ChartArrangement::settledByEngine(const ArrangeItem* item) const {
  const int i = graph_.indexOf(item);
  return i >= 0 && groupOf_[i] >= 0 && groups_[groupOf_[i]].byEngine;
}

void ChartArrangement::finish() {
  const std::vector<int> generation = graph_.generations();
  RowLayout rows(graph_, generation);
  for (Group& group : groups_) group.inRows = chooseRows(group, rows);
  setSideBySide();
  clearLoneItems();
  std::vector<ArrangeItem*> everything;
  for (int i = 0; i < graph_.size(); ++i) everything.push_back(&graph_.item(i));
  keepWithinCoordinateLimit(everything);
}

// Lays the group out in rows unless the engine placed it readably and about as compactly.
bool ChartArrangement::chooseRows(Group& group, RowLayout& rows) {
  if (!group.byEngine) {
    rows.layOut(group.members);
    return true;
  }
  const std::vector<ArrangeItem*> items = itemsOf(group.members);
  const LayoutQuality engine = measureLayout(items);
  if (!engine.readable()) {
    rows.layOut(group.members);
    return true;
  }
  const std::vector<Geometry> placedByEngine = saveGeometry(items);
  rows.layOut(group.members);
  if (!engineAsCompact(engine, measureLayout(items))) return true;
  restoreGeometry(items, placedByEngine);
  return false;
}

// The first group keeps its place (a group laid out in rows starts where its people started);
// the others follow to its right, top-aligned with it.
void ChartArrangement::setSideBySide() {
  bool first = true;
  long long right = 0, top = 0;
  for (const Group& group : groups_) {
    const std::vector<ArrangeItem*> items = itemsOf(group.members);
    const Bounds b = boundsOf(items);
    if (first) {
      if (group.inRows) moveAll(items, grid(group.startLeft - b.left), grid(group.startTop - b.top));
    } else {
      moveAll(items, grid(right + kGroupGap - b.left), grid(top - b.top));
    }
    const Bounds now = boundsOf(items);
    if (first) top = now.top;
    right = first ? now.right : std::max(right, now.right);
    first = false;
  }
}

// Unlinked items stay where they are unless they meet the chart or an unlinked item that stays;
// those go in a row to the right of everything, top-aligned with the chart.
void ChartArrangement::clearLoneItems() {
  if (lone_.empty()) return;
  long long cell = 1;
  for (int i = 0; i < graph_.size(); ++i) {
    const IntRect& r = graph_.item(i).rect;
    cell = std::max({cell, 0LL + r.right - r.left, 0LL + r.bottom - r.top});
  }
  RectIndex taken(cell);
  Bounds chart;
  for (int i = 0; i < graph_.size(); ++i) {
    if (groupOf_[i] < 0) continue;
    taken.add(i, graph_.item(i).rect);
    chart.add(graph_.item(i).rect);
  }
  std::optional<long long> top;
  if (!chart.empty()) top = chart.top;
  std::vector<ArrangeItem*> aside;
  for (int i : lone_) {
    ArrangeItem& item = graph_.item(i);
    if (taken.meetsAny(item.rect)) {
      aside.push_back(&item);
      continue;
    }
    taken.add(i, item.rect);
    chart.add(item.rect);
    if (!top) top = item.rect.top;
  }
  if (aside.empty()) return;
  long long cursor = chart.right + kGroupGap;
  for (ArrangeItem* item : aside) {
    moveItem(*item, grid(cursor - item->rect.left), grid(*top - item->rect.top));
    cursor = item->rect.right + kLoneGap;
  }
}

void keepWithinCoordinateLimit(const std::vector<ArrangeItem*>& items) {
  Bounds b;
  for (const ArrangeItem* item : items) {
    b.add(item->rect);
    b.add({item->x, item->y, item->x, item->y});
    if (item->kind == ArrangeKind::fam) {
      b.add({item->x + item->tl, item->y, item->x + item->tr, item->by});
      b.add({item->bx + item->bl, item->by, item->bx + item->br, item->by});
    }
  }
  if (b.empty()) return;
  moveAll(items, moveWithinLimit(b.left, b.right), moveWithinLimit(b.top, b.bottom));
}

}  // namespace rw
