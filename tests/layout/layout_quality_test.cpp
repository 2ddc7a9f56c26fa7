// The layout checker on hand-placed records: each fault it counts, and what it does not count.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arrange_scene.h"
#include "layout/layout_quality.h"

namespace rw {
namespace {

using testing::Scene;

// A couple at y = -65 (x -30 and 40), their family's couple line at y = 0 from -30 to 40, a children's
// line at 30 and two children at y = 80: the documented layout, readable.
void readableFamily(Scene& s) {
  s.person("dad", 1, "", -30, -65);
  s.person("mum", 2, "", 40, -65);
  s.person("son", 1, "", -30, 80);
  s.person("girl", 2, "", 40, 80);
  ArrangeItem& fam = s.family("fam");
  fam.tl = -30;
  fam.tr = 40;
  fam.by = 30;
  fam.bl = -30;
  fam.br = 40;
  s.link("dad", "fam", 1);
  s.link("mum", "fam", 1);
  s.link("son", "fam", 2);
  s.link("girl", "fam", 2);
}

void moveTo(ArrangeItem& item, int x, int y) {
  item.rect = {item.rect.left + x - item.x, item.rect.top + y - item.y, item.rect.right + x - item.x,
               item.rect.bottom + y - item.y};
  item.x = x;
  item.y = y;
}

struct FaultCase {
  const char* name;
  std::function<void(Scene&)> spoil;
  LayoutQuality expected;  // only the fault counts are compared
};

TEST(LayoutQuality, CountsEachFault) {
  const FaultCase cases[] = {
      {"readable", [](Scene&) {}, {}},
      {"a child on its children's line", [](Scene& s) { moveTo(s["girl"], 40, 30); }, {.childrenNotBelow = 1, .offRow = 1}},
      {"a parent below the couple line", [](Scene& s) { moveTo(s["mum"], 40, 20); }, {.parentsNotAbove = 1, .offRow = 1}},
      {"a child on top of its sister", [](Scene& s) { moveTo(s["son"], 30, 80); }, {.overlaps = 1}},
      {"symbols apart by their margins only: the drawn parts do not meet",
       [](Scene& s) { moveTo(s["son"], 40 - 38, 80); },
       {}},
      {"a couple line longer than the partners stand apart",
       [](Scene& s) { s["fam"].tr = 90; },
       {.longCoupleLines = 1}},
      {"a generation over two heights", [](Scene& s) { moveTo(s["girl"], 100, 95); }, {.offRow = 1}},
  };
  for (const FaultCase& c : cases) {
    Scene scene;
    readableFamily(scene);
    c.spoil(scene);
    const LayoutQuality q = measureLayout(scene.all());
    EXPECT_EQ(q.people, 4) << c.name;
    EXPECT_EQ(q.generations, 2) << c.name;
    EXPECT_EQ(q.overlaps, c.expected.overlaps) << c.name;
    EXPECT_EQ(q.childrenNotBelow, c.expected.childrenNotBelow) << c.name;
    EXPECT_EQ(q.parentsNotAbove, c.expected.parentsNotAbove) << c.name;
    EXPECT_EQ(q.offRow, c.expected.offRow) << c.name;
    EXPECT_EQ(q.longCoupleLines, c.expected.longCoupleLines) << c.name;
    const int faults = c.expected.overlaps + c.expected.childrenNotBelow + c.expected.parentsNotAbove +
                       c.expected.offRow + c.expected.longCoupleLines;
    EXPECT_EQ(q.readable(), faults == 0) << c.name;
  }
}

TEST(LayoutQuality, ExtentAndLongestLine) {
  Scene scene;
  readableFamily(scene);
  const LayoutQuality q = measureLayout(scene.all());
  // Drawn symbols reach 19 beyond each centre (the occupied rectangle's 26 less its margin of 7).
  EXPECT_EQ(q.width, (40 + 19) - (-30 - 19));
  EXPECT_EQ(q.height, (80 + 19) - (-65 - 19));
  EXPECT_EQ(q.longestCoupleLine, 70);
  // Many people on one spot: every pair counts.
  Scene crowd;
  for (int i = 0; i < 5; ++i) crowd.person("p" + std::to_string(i), 1);
  EXPECT_EQ(measureLayout(crowd.all()).overlaps, 10);
}

}  // namespace
}  // namespace rw
