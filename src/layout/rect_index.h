#pragma once

// Rectangles filed under grid cells, to find the ones a rectangle meets without comparing it with
// all of them. Cells are as large as the largest rectangle that is filed or looked up, so two
// rectangles that meet have their top-left corners in the same or in neighbouring cells.

#include <unordered_map>
#include <vector>

#include "layout/metrics.h"

namespace rw {

class RectIndex {
 public:
  // `cell` at least the width and the height of every rectangle used with the index.
  explicit RectIndex(long long cell) : cell_(cell > 0 ? cell : 1) {}

  void add(int id, const IntRect& r) { cells_[key(r)].push_back({id, r}); }

  // Calls visit(id) for every filed rectangle that `r` meets (the two share inner points).
  template <typename Visit>
  void forEachMeeting(const IntRect& r, Visit&& visit) const {
    const long long cx = cellOf(r.left);
    const long long cy = cellOf(r.top);
    for (long long dx = -1; dx <= 1; ++dx) {
      for (long long dy = -1; dy <= 1; ++dy) {
        auto at = cells_.find(pack(cx + dx, cy + dy));
        if (at == cells_.end()) continue;
        for (const Entry& e : at->second) {
          if (meet(r, e.rect)) visit(e.id);
        }
      }
    }
  }

  bool meetsAny(const IntRect& r) const {
    bool any = false;
    forEachMeeting(r, [&any](int) { any = true; });
    return any;
  }

  static bool meet(const IntRect& a, const IntRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

 private:
  struct Entry {
    int id;
    IntRect rect;
  };
  long long cellOf(long long v) const { return v >= 0 ? v / cell_ : -((-v + cell_ - 1) / cell_); }
  static long long pack(long long cx, long long cy) { return (cx << 32) ^ (cy & 0xffffffffLL); }
  long long key(const IntRect& r) const { return pack(cellOf(r.left), cellOf(r.top)); }

  long long cell_;
  std::unordered_map<long long, std::vector<Entry>> cells_;
};

}  // namespace rw
