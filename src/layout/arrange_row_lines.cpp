#include "layout/arrange_row_lines.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {
namespace {

constexpr int kBarDepth = 30;     // from a couple line down to the first children's line
constexpr int kBarStep = 5;       // between children's lines of one row on different tracks
constexpr int kApartDrop = 10;    // first height below the row's couple lines for the other ones
constexpr int kCoupleStep = 5;    // between those
constexpr int kCoupleTracks = 4;  // track 0 on the row's line, then kApartDrop + kCoupleStep steps
constexpr int kBarTracks = 8;
constexpr int kLineGap = 20;      // lines of one row closer than this go on different tracks

int grid(int v) { return static_cast<int>(snapToGrid(v)); }
int gridUp(int v) { return v % 5 == 0 ? v : v + (v > 0 ? 5 - v % 5 : -(v % 5)); }

// A family's lines across the chart.
struct Shape {
  int family = -1;
  int lo = 0, hi = 0, x = 0;  // couple line and the drop to the children
  bool fixed = false;         // a couple line between chain neighbours: always on the row's line
  bool bar = false;
  int barLo = 0, barHi = 0;
  int coupleTrack = 0, barTrack = 0;
};

// Lines on tracks: each goes on the first track where it keeps kLineGap from the lines already
// there, or, when all `limit` tracks are taken, on the one whose lines end furthest to the left.
class Tracks {
 public:
  explicit Tracks(int limit) : limit_(limit) {}
  int take(int lo, int hi) {
    std::size_t best = 0;
    for (std::size_t t = 0; t < ends_.size(); ++t) {
      if (ends_[t] + kLineGap <= lo) return put(t, hi);
      if (ends_[t] < ends_[best]) best = t;
    }
    if (static_cast<int>(ends_.size()) < limit_) {
      ends_.push_back(INT_MIN);
      return put(ends_.size() - 1, hi);
    }
    return put(best, hi);
  }
  int count() const { return static_cast<int>(ends_.size()); }

 private:
  int put(std::size_t t, int hi) {
    ends_[t] = std::max(ends_[t], hi);
    return static_cast<int>(t);
  }
  int limit_;
  std::vector<int> ends_;
};

class RowLines {
 public:
  RowLines(const FamilyGraph& graph, const std::vector<int>& group, const std::vector<int>& generation,
           const std::vector<CoupleEnds>& ends)
      : graph_(graph), group_(group), row_(generation), ends_(ends) {}

  void draw() {
    for (int i : group_) {
      rows_ = std::max(rows_, row_[i] + 1);
      if (graph_.isFamily(i)) shapes_.push_back(shapeOf(i));
    }
    assignTracks();
    measureRows();
    for (int i : group_) {
      if (!graph_.isFamily(i)) moveItem(graph_.item(i), 0, rowY_[row_[i]] - graph_.item(i).y);
    }
    for (const Shape& shape : shapes_) drawFamily(shape);
  }

 private:
  ArrangeItem& item(int i) const { return graph_.item(i); }

  // The leftmost and rightmost x among a family's children (INT_MAX, INT_MIN without children).
  std::pair<int, int> childrenSpan(int f) const {
    int lo = INT_MAX, hi = INT_MIN;
    for (int k : graph_.below(f)) {
      lo = std::min(lo, item(k).x);
      hi = std::max(hi, item(k).x);
    }
    return {lo, hi};
  }

  // The couple line's ends (see the header) and whether it is a chain couple's.
  void coupleLine(int f, std::pair<int, int> children, Shape& s) const {
    const std::vector<int>& parents = graph_.above(f);
    const int stub = resetLineWidth(item(f));
    const CoupleEnds& ends = ends_[f];
    if (ends.from >= 0 && row_[ends.from] == row_[ends.to] && row_[ends.to] == row_[f]) {
      s.lo = std::min(item(ends.from).x, item(ends.to).x);
      s.hi = std::max(item(ends.from).x, item(ends.to).x);
      s.fixed = true;
    } else if (parents.size() == 1) {
      const int x = item(parents.front()).x;
      const bool right = item(parents.front()).gender == 2;
      s.lo = right ? x - stub : x;
      s.hi = right ? x : x + stub;
    } else if (parents.empty()) {
      const bool kids = children.first <= children.second;
      const int middle = kids ? grid((children.first + children.second) / 2) : item(f).x;
      s.lo = middle - stub / 2;
      s.hi = s.lo + stub;
    } else {
      s.lo = INT_MAX;
      s.hi = INT_MIN;
      for (int p : parents) {
        s.lo = std::min(s.lo, item(p).x);
        s.hi = std::max(s.hi, item(p).x);
      }
    }
    s.lo = grid(s.lo);
    s.hi = grid(s.hi);
  }

  Shape shapeOf(int f) const {
    Shape s;
    s.family = f;
    const std::pair<int, int> children = childrenSpan(f);
    coupleLine(f, children, s);
    const std::size_t kids = graph_.below(f).size();
    // The drop to the children leaves the couple line above their middle, or its middle.
    s.x = kids == 0 ? grid((s.lo + s.hi) / 2) : std::clamp(grid((children.first + children.second) / 2), s.lo, s.hi);
    const bool straight = kids == 1 && children.first == s.x && s.x > s.lo && s.x < s.hi;
    if (kids > 0 && !straight) {
      s.bar = true;
      s.barLo = std::min(children.first, s.x);
      s.barHi = std::max(children.second, s.x);
    }
    return s;
  }

  // Per row: chain couples on the row's line, the other couple lines below it on their own
  // tracks, the children's lines on tracks below those.
  void assignTracks() {
    std::vector<std::vector<Shape*>> byRow(rows_);
    for (Shape& s : shapes_) byRow[row_[s.family]].push_back(&s);
    barTracks_.assign(rows_, 1);
    for (int r = 0; r < rows_; ++r) {
      std::vector<Shape*>& row = byRow[r];
      std::sort(row.begin(), row.end(), [](const Shape* a, const Shape* b) { return a->lo < b->lo; });
      Tracks couples(kCoupleTracks), bars(kBarTracks);
      for (Shape* s : row) {
        if (s->fixed) couples.take(s->lo, s->hi);
      }
      for (Shape* s : row) {
        if (!s->fixed) s->coupleTrack = couples.take(s->lo, s->hi);
      }
      std::sort(row.begin(), row.end(), [](const Shape* a, const Shape* b) { return a->barLo < b->barLo; });
      for (Shape* s : row) {
        if (s->bar) s->barTrack = bars.take(s->barLo, s->barHi);
      }
      barTracks_[r] = std::max(1, bars.count());
    }
  }

  int coupleY(const Shape& s) const {
    const int line = lineY_[row_[s.family]];
    return s.coupleTrack == 0 ? line : line + kApartDrop + kCoupleStep * (s.coupleTrack - 1);
  }
  int barY(const Shape& s) const { return lineY_[row_[s.family]] + kBarDepth + kBarStep * s.barTrack; }

  // Parents stand above their couple line (the engine's distances, with room for the family's
  // text); children hang below the lowest children's line of the row above.
  void measureRows() {
    std::vector<int> lineRoom(rows_, 0), kidRoom(rows_, 0), bottom(rows_, 0);
    for (int i : group_) {
      if (graph_.isFamily(i)) continue;
      const ArrangeItem& p = item(i);
      const int half = halfSize(p.size);
      const int r = row_[i];
      bottom[r] = std::max(bottom[r], p.rect.bottom - p.y);
      lineRoom[r] = std::max({lineRoom[r], 8 * half, p.rect.bottom - p.y + 22});
      kidRoom[r] = std::max({kidRoom[r], 6 * half, 2 * half - (p.rect.top - p.y)});
    }
    for (int i : group_) {
      const ArrangeItem& f = item(i);
      if (!graph_.isFamily(i) || f.textW <= 0) continue;
      lineRoom[row_[i]] = std::max(lineRoom[row_[i]], bottom[row_[i]] + f.y - familyTextRect(f).top + 4);
    }
    rowY_.assign(rows_, 0);
    lineY_.assign(rows_, 0);
    for (int r = 0; r < rows_; ++r) {
      if (r > 0) rowY_[r] = lineY_[r - 1] + kBarDepth + kBarStep * (barTracks_[r - 1] - 1) + gridUp(kidRoom[r]);
      lineY_[r] = rowY_[r] + gridUp(lineRoom[r]);
    }
  }

  void drawFamily(const Shape& s) const {
    ArrangeItem& fam = item(s.family);
    const int y = coupleY(s);
    fam.x = s.x;
    fam.y = y;
    fam.tl = s.lo - s.x;
    fam.tr = s.hi - s.x;
    fam.bx = s.x;
    fam.by = s.bar ? barY(s) : y;
    fam.bl = s.bar ? s.barLo - s.x : 0;
    fam.br = s.bar ? s.barHi - s.x : 0;
    refreshFamilyRect(fam);
  }

  const FamilyGraph& graph_;
  const std::vector<int>& group_;
  const std::vector<int>& row_;
  const std::vector<CoupleEnds>& ends_;
  int rows_ = 0;
  std::vector<Shape> shapes_;
  std::vector<int> rowY_, lineY_, barTracks_;
};

}  // namespace

void drawRowsAndLines(const FamilyGraph& graph, const std::vector<int>& group, const std::vector<int>& generation,
                      const std::vector<CoupleEnds>& ends) {
  RowLines(graph, group, generation, ends).draw();
}

}  // namespace rw
