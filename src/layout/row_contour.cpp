/*
 * Stores a block's outline as one left and one right value per row, kept in vectors that run
 * upward from the bottom row, with a shared shift added on every read. RowOccupancy keeps a sorted
 * map of taken spans for each row. A caller measures outlines against each other with clearance,
 * asks nearestFree for a move that clashes with nothing, then calls take with that move so that
 * later blocks see the space as used.
 */
#include "layout/row_contour.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace rw {

// A row inside the stored range can still be uncovered: reach fills new rows with kNone, and only
// cover replaces that value.
bool RowContour::covers(int row) const {
  return !empty() && row >= topRow() && row <= bottom_ && left_[slot(row)] != kNone;
}

// Grows the stored range to include row. A row above the range is appended at the back (index k is
// row bottom_ - k), and each append lowers topRow by one. A row below the bottom is inserted at
// the front and bottom_ moves down to it, which copies the whole vector.
void RowContour::reach(int row) {
  if (empty()) {
    bottom_ = row;
    left_.push_back(kNone);
    right_.push_back(INT_MIN);
    return;
  }
  while (row < topRow()) {
    left_.push_back(kNone);
    right_.push_back(INT_MIN);
  }
  if (row > bottom_) {
    const std::size_t more = static_cast<std::size_t>(row - bottom_);
    left_.insert(left_.begin(), more, kNone);
    right_.insert(right_.begin(), more, INT_MIN);
    bottom_ = row;
  }
}

// Values are stored minus shift_, so they stay correct under later shifts. With shift_ 3, covering
// x 5 stores 2, and leftAt reads back 5. leftmost_ and rightmost_ only ever widen.
void RowContour::cover(int row, int left, int right) {
  reach(row);
  const std::size_t k = slot(row);
  left_[k] = std::min(left_[k], left - shift_);
  right_[k] = std::max(right_[k], right - shift_);
  leftmost_ = std::min(leftmost_, left_[k]);
  rightmost_ = std::max(rightmost_, right_[k]);
}

void RowContour::absorb(RowContour& other) {
  if (other.empty()) return;
  // The deeper outline keeps its storage, so that the other is written into rows it already has
  // or into new rows above it.
  if (empty() || other.bottom_ > bottom_ || (other.bottom_ == bottom_ && other.left_.size() > left_.size())) {
    // The swap moves both storage and shift. The loop then replays the shallower outline's rows
    // into this one, in absolute coordinates (stored value plus that outline's own shift).
    std::swap(*this, other);
  }
  for (std::size_t k = 0; k < other.left_.size(); ++k) {
    if (other.left_[k] == kNone) continue;
    cover(other.bottom_ - static_cast<int>(k), other.left_[k] + other.shift_, other.right_[k] + other.shift_);
  }
  // Resets other even when the swap left it holding this outline's former rows, because those rows
  // have already been replayed.
  other = RowContour();
}

std::optional<int> RowContour::clearance(const RowContour& other, int direction, int gap) const {
  if (empty() || other.empty()) return std::nullopt;
  const int from = std::max(topRow(), other.topRow());
  const int to = std::min(bottom_, other.bottom_);
  std::optional<int> best;
  for (int row = from; row <= to; ++row) {
    if (!covers(row) || !other.covers(row)) continue;
    // Example with direction 1: this outline ends at 10 on a row, other starts at 4 there, and gap
    // is 2, so moving other by 8 puts its left end at 12. The largest value over all rows is the
    // move that clears every row.
    const int move = direction > 0 ? rightAt(row) - other.leftAt(row) + gap : leftAt(row) - other.rightAt(row) - gap;
    if (!best || (direction > 0 ? move > *best : move < *best)) best = move;
  }
  return best;
}

std::optional<RowOccupancy::Clash> RowOccupancy::clash(const RowContour& outline, int move, int gap) const {
  for (int row = outline.topRow(); row <= outline.bottomRow(); ++row) {
    auto taken = rows_.find(row);
    if (taken == rows_.end() || !outline.covers(row)) continue;
    const int left = outline.leftAt(row) + move - gap;
    const int right = outline.rightAt(row) + move + gap;
    // Taken spans in a row are disjoint and sorted by left end, so only the last span starting
    // before the widened right end can reach past its left end. Spans that merely touch do not
    // clash.
    auto after = taken->second.lower_bound(right);
    if (after == taken->second.begin()) continue;
    const auto before = std::prev(after);
    if (before->second > left) return Clash{row, before->first, before->second};
  }
  return std::nullopt;
}

int RowOccupancy::nearestFree(const RowContour& outline, int ideal, int gap) const {
  if (outline.empty()) return ideal;
  int right = ideal;
  while (const std::optional<Clash> c = clash(outline, right, gap)) {
    // Jumps so that this row's left end lands gap past the clashing span. The max with right + 1
    // forces progress, and the search repeats until no row clashes.
    right = std::max(right + 1, c->right + gap - outline.leftAt(c->row));
  }
  int left = ideal;
  while (const std::optional<Clash> c = clash(outline, left, gap)) {
    // The mirror image: jumps so that this row's right end lands gap before the clashing span,
    // moving at least one step left each time.
    left = std::min(left - 1, c->left - gap - outline.rightAt(c->row));
  }
  // A strictly closer left move wins; equal distances go to the right.
  return ideal - left < right - ideal ? left : right;
}

void RowOccupancy::take(const RowContour& outline, int move) {
  for (int row = outline.topRow(); row <= outline.bottomRow(); ++row) {
    if (!outline.covers(row)) continue;
    // Spans are filed by their left end. clash assumes spans in a row do not overlap, which holds
    // when the move came from nearestFree for the same outline and gap.
    rows_[row][outline.leftAt(row) + move] = outline.rightAt(row) + move;
    rightmost_ = std::max(rightmost_, outline.rightAt(row) + move);
  }
}

}  // namespace rw
