// Outlines of blocks laid out in rows (RowContour) and the rows taken by placed blocks
// (RowOccupancy).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "layout/row_contour.h"

namespace rw {
namespace {

struct Span {
  int row, left, right;
};

RowContour outline(const std::vector<Span>& spans) {
  RowContour c;
  for (const Span& s : spans) c.cover(s.row, s.left, s.right);
  return c;
}

TEST(RowContour, CoversRowsAndMovesAsAWhole) {
  RowContour c = outline({{5, 0, 40}, {3, -20, 10}, {5, -10, 20}});
  EXPECT_EQ(c.topRow(), 3);
  EXPECT_EQ(c.bottomRow(), 5);
  EXPECT_FALSE(c.covers(4));  // inside the range, nothing on it
  EXPECT_EQ(c.leftAt(5), -10);
  EXPECT_EQ(c.rightAt(5), 40);
  c.shift(100);
  EXPECT_EQ(c.leftAt(3), 80);
  EXPECT_EQ(c.rightmost(), 140);
  EXPECT_EQ(c.leftmost(), 80);
  c.cover(7, 0, 1);  // a row below the bottom
  EXPECT_EQ(c.bottomRow(), 7);
  EXPECT_EQ(c.leftAt(3), 80);
  EXPECT_EQ(c.rightAt(7), 1);
}

struct ClearanceCase {
  const char* name;
  std::vector<Span> left, right;
  int direction;
  std::optional<int> expected;
};

TEST(RowContour, Clearance) {
  const ClearanceCase cases[] = {
      {"one shared row", {{0, 0, 50}}, {{0, -10, 10}}, 1, 50 + 10 + 7},
      {"the tightest shared row decides", {{0, 0, 50}, {1, 0, 200}}, {{0, 0, 10}, {1, -30, 0}}, 1, 200 + 30 + 7},
      {"rows the other does not reach do not count", {{0, 0, 500}, {1, 0, 20}}, {{1, 0, 10}, {2, 0, 900}}, 1, 27},
      {"no shared row", {{0, 0, 50}}, {{1, 0, 10}}, 1, std::nullopt},
      {"to the left", {{0, 0, 50}}, {{0, -10, 10}}, -1, 0 - 10 - 7},
  };
  for (const ClearanceCase& c : cases) {
    const RowContour placed = outline(c.left);
    RowContour other = outline(c.right);
    const std::optional<int> move = placed.clearance(other, c.direction, 7);
    EXPECT_EQ(move, c.expected) << c.name;
    if (!move) continue;
    other.shift(*move);
    for (int row = other.topRow(); row <= other.bottomRow(); ++row) {
      if (!placed.covers(row) || !other.covers(row)) continue;
      const int room = c.direction > 0 ? other.leftAt(row) - placed.rightAt(row) : placed.leftAt(row) - other.rightAt(row);
      EXPECT_GE(room, 7) << c.name << " row " << row;
    }
  }
}

TEST(RowContour, AbsorbTakesInBothWhicheverIsDeeper) {
  for (bool deeperFirst : {true, false}) {
    RowContour shallow = outline({{0, 0, 10}, {1, 5, 15}});
    RowContour deep = outline({{1, -40, -20}, {2, 0, 30}, {3, 7, 8}});
    shallow.shift(3);
    deep.shift(-2);
    RowContour& into = deeperFirst ? deep : shallow;
    RowContour& from = deeperFirst ? shallow : deep;
    into.absorb(from);
    EXPECT_TRUE(from.empty());
    EXPECT_EQ(into.topRow(), 0);
    EXPECT_EQ(into.bottomRow(), 3);
    EXPECT_EQ(into.leftAt(0), 3);
    EXPECT_EQ(into.rightAt(0), 13);
    EXPECT_EQ(into.leftAt(1), -42);
    EXPECT_EQ(into.rightAt(1), 18);
    EXPECT_EQ(into.leftAt(3), 5);
    EXPECT_EQ(into.rightAt(3), 6);
  }
}

// Taken: row 0 has two blocks with a hole between them; row 1 is taken under the left one.
RowOccupancy takenRows() {
  RowOccupancy taken;
  taken.take(outline({{0, 0, 100}, {1, 0, 100}}), 0);
  taken.take(outline({{0, 300, 400}}), 0);
  return taken;
}

TEST(RowOccupancy, NearestFreePlace) {
  const RowOccupancy taken = takenRows();
  EXPECT_EQ(taken.rightmost(), 400);
  // A block 50 wide on row 0 fits the hole (100, 300) with 10 on each side.
  EXPECT_EQ(taken.nearestFree(outline({{0, 0, 50}}), 150, 10), 150);
  // Wanted over the left block: the hole to its right is nearer than the free room to its left.
  EXPECT_EQ(taken.nearestFree(outline({{0, 0, 50}}), 60, 10), 110);
  EXPECT_EQ(taken.nearestFree(outline({{0, 0, 50}}), 20, 10), -60);
  // Too wide for the hole: beyond the right block.
  EXPECT_EQ(taken.nearestFree(outline({{0, 0, 250}}), 150, 10), 410);
  // Reaching row 1 as well: the hole on row 0 is free there too.
  EXPECT_EQ(taken.nearestFree(outline({{0, 0, 50}, {1, 0, 50}}), 140, 10), 140);
  // On rows nobody takes, anywhere.
  EXPECT_EQ(taken.nearestFree(outline({{5, 0, 500}}), 33, 10), 33);
}

}  // namespace
}  // namespace rw
