#pragma once

// The outline of a block of a chart laid out in rows: on each row it occupies, the leftmost and
// rightmost x it covers. Blocks are packed side by side by comparing outlines row by row, so a
// narrow part of one block can stand beside a wide part of another.
//
// Outlines are built from the bottom up (children before their parents), so adding a row above
// is cheap; a whole outline moves in constant time; joining two outlines costs the rows of the
// smaller one. That keeps a chart's layout close to linear in its size, even for a line of
// thousands of generations.

#include <climits>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rw {

class RowContour {
 public:
  bool empty() const { return left_.empty(); }
  int topRow() const { return bottom_ - static_cast<int>(left_.size()) + 1; }
  int bottomRow() const { return bottom_; }
  bool covers(int row) const;
  int leftAt(int row) const { return left_[slot(row)] + shift_; }    // only where covers(row)
  int rightAt(int row) const { return right_[slot(row)] + shift_; }  // only where covers(row)
  int leftmost() const { return leftmost_ + shift_; }                // only when not empty
  int rightmost() const { return rightmost_ + shift_; }

  // Widens a row to take in [left, right].
  void cover(int row, int left, int right);
  // Moves the whole outline.
  void shift(int dx) { shift_ += dx; }
  // Takes in everything `other` covers (in the same coordinates); `other` is left empty.
  void absorb(RowContour& other);

  // The smallest move that sets `other` at least `gap` to the right of this outline on every row
  // both cover (or, with direction -1, the largest move that sets it `gap` to the left); nothing
  // when they share no row.
  std::optional<int> clearance(const RowContour& other, int direction, int gap) const;

 private:
  static constexpr int kNone = INT_MAX;  // a left value of a row inside the range that is not covered
  std::size_t slot(int row) const { return static_cast<std::size_t>(bottom_ - row); }
  void reach(int row);

  int bottom_ = 0;
  int shift_ = 0;
  int leftmost_ = INT_MAX;
  int rightmost_ = INT_MIN;
  std::vector<int> left_;   // index k: row bottom_ - k, stored without the shift
  std::vector<int> right_;
};

// The parts of each row that blocks placed so far take up (each block its outline), for setting a
// further block down at the free place nearest to where it belongs.
class RowOccupancy {
 public:
  bool empty() const { return rows_.empty(); }
  int rightmost() const { return rightmost_; }
  // The move nearest to `ideal` (the one to the right on a tie) that keeps the outline at least
  // `gap` away from everything taken.
  int nearestFree(const RowContour& outline, int ideal, int gap) const;
  void take(const RowContour& outline, int move);

 private:
  struct Clash {
    int row, left, right;
  };
  std::optional<Clash> clash(const RowContour& outline, int move, int gap) const;

  std::unordered_map<int, std::map<int, int>> rows_;  // row -> left end -> right end, disjoint
  int rightmost_ = INT_MIN;
};

}  // namespace rw
