// The AutoArrange engine on hand-built records (drawing coordinates, y pointing down).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arrange_scene.h"
#include "layout/arrange.h"

namespace rw {
namespace {

using testing::LinkSpec;
using testing::Scene;

// Checks the arrange engine (arrangeItems, ArrangeRun, snapItem, resetFamilyLines and the sort
// keys) on records built in a testing Scene, where y grows downward, without any document. Each
// case builds persons, families and typed links in the Scene, calls arrange() or arrangeItems()
// with the whole item list, and then reads coordinates back from the ArrangeItem records. Family
// lines are kept relative: the couple line ends are x + tl and x + tr, and the children's line
// ends are bx + bl and bx + br at height by. The fixed layouts are the document tests' expected
// layouts with y negated. Other cases check idempotence, grid snapping, and that odd or random
// link structures still end on the grid of 5 with repeatable results.
struct PersonSpec {
  const char* id;
  int gender;
  const char* birth;
};
// An expected person centre after arranging, in drawing coordinates.
struct PersonAt {
  const char* id;
  int x, y;
};
// An expected family: centre, absolute couple-line ends, and optionally the children's line height
// and absolute ends; the three optionals are either all set or all empty.
struct FamilyAt {
  const char* id;
  int x, y;
  int lx, rx;                     // couple line ends
  std::optional<int> by, bl, br;  // children's line (absolute ends), when there is one
};
// One layout: the records to build, in the order given, and the positions expected for them.
struct LayoutCase {
  const char* name;
  std::vector<PersonSpec> persons;
  std::vector<const char*> families;
  std::vector<LinkSpec> links;
  std::vector<PersonAt> people;
  std::vector<FamilyAt> fams;
};

// The documented layouts, converted to drawing coordinates (document y negated).
const LayoutCase kLayouts[] = {
    {"couple with two children",
     {{"dad", 1, ""}, {"mum", 2, ""}, {"son", 1, "19800000"}, {"girl", 2, "19820000"}},
     {"fam"},
     {{"dad", "fam", 1}, {"mum", "fam", 1}, {"son", "fam", 2}, {"girl", "fam", 2}},
     {{"dad", -30, -65}, {"mum", 40, -65}, {"son", -30, 80}, {"girl", 40, 80}},
     {{"fam", 0, 0, -30, 40, 30, -30, 40}}},
    {"children listed before the parents and youngest first",
     {{"girl", 2, "19820000"}, {"son", 1, "19800000"}, {"mum", 2, ""}, {"dad", 1, ""}},
     {"fam"},
     {{"girl", "fam", 2}, {"son", "fam", 2}, {"mum", "fam", 1}, {"dad", "fam", 1}},
     {{"dad", -30, -65}, {"mum", 40, -65}, {"son", -30, 80}, {"girl", 40, 80}},
     {{"fam", 0, 0, -30, 40, 30, -30, 40}}},
    {"man with two unions",
     {{"man", 1, ""}, {"wife1", 2, ""}, {"kid1", 0, ""}, {"wife2", 2, ""}, {"kid2", 0, ""}},
     {"f1", "f2"},
     {{"man", "f1", 1},
      {"wife1", "f1", 1},
      {"kid1", "f1", 2},
      {"man", "f2", 1},
      {"wife2", "f2", 1},
      {"kid2", "f2", 2}},
     {{"man", -30, -65}, {"wife1", 50, -65}, {"wife2", 165, -65}, {"kid1", -5, 50}, {"kid2", 100, 50}},
     {{"f1", 0, 0, -30, 50, {}, {}, {}}, {"f2", 80, 0, 50, 165, {}, {}, {}}}},
    {"woman with two husbands",
     {{"woman", 2, ""}, {"husband1", 1, ""}, {"kid1", 0, ""}, {"husband2", 1, ""}, {"kid2", 0, ""}},
     {"f1", "f2"},
     {{"woman", "f1", 1},
      {"husband1", "f1", 1},
      {"kid1", "f1", 2},
      {"woman", "f2", 1},
      {"husband2", "f2", 1},
      {"kid2", "f2", 2}},
     {{"woman", 30, -65},
      {"husband1", -85, -65},
      {"husband2", -165, -65},
      {"kid1", -35, 50},
      {"kid2", -140, 50}},
     {{"f1", 0, 0, -85, 30, {}, {}, {}}, {"f2", -115, 0, -165, -85, {}, {}, {}}}},
    {"single mother with three sons",
     {{"mother", 2, ""}, {"s1", 1, ""}, {"s2", 1, ""}, {"s3", 1, ""}},
     {"fam"},
     {{"mother", "fam", 1}, {"s1", "fam", 2}, {"s2", "fam", 2}, {"s3", "fam", 2}},
     {{"mother", 30, -65}, {"s1", -70, 80}, {"s2", 0, 80}, {"s3", 65, 80}},
     {{"fam", 0, 0, -30, 30, 30, -70, 65}}},
    {"couple without children",
     {{"dad", 1, ""}, {"mum", 2, ""}},
     {"fam"},
     {{"dad", "fam", 1}, {"mum", "fam", 1}},
     {{"dad", -30, -65}, {"mum", 40, -65}},
     {{"fam", 0, 0, -30, 40, {}, {}, {}}}},
};

// Adds persons, then families, then links, so every link names records that already exist in the
// scene.
void buildLayoutCase(Scene& scene, const LayoutCase& c) {
  for (const PersonSpec& p : c.persons) scene.person(p.id, p.gender, p.birth);
  for (const char* f : c.families) scene.family(f);
  for (const LinkSpec& l : c.links) scene.link(l.ind, l.fam, l.type);
}

// Compares both coordinates of each listed person, then each family's centre and absolute line
// ends; the children's-line values are compared only when both sides have one, and the presence
// check alone reports a mismatch.
void expectLayout(Scene& scene, const LayoutCase& c, const std::string& when) {
  for (const PersonAt& p : c.people) {
    EXPECT_EQ(scene[p.id].x, p.x) << c.name << when << ": " << p.id;
    EXPECT_EQ(scene[p.id].y, p.y) << c.name << when << ": " << p.id;
  }
  for (const FamilyAt& f : c.fams) {
    const ArrangeItem& fam = scene[f.id];
    EXPECT_EQ(fam.x, f.x) << c.name << when << ": " << f.id;
    EXPECT_EQ(fam.y, f.y) << c.name << when << ": " << f.id;
    EXPECT_EQ(fam.x + fam.tl, f.lx) << c.name << when << ": " << f.id;
    EXPECT_EQ(fam.x + fam.tr, f.rx) << c.name << when << ": " << f.id;
    EXPECT_EQ(hasBottomLine(fam), f.by.has_value()) << c.name << when << ": " << f.id;
    if (f.by && hasBottomLine(fam)) {
      EXPECT_EQ(fam.by, *f.by) << c.name << when << ": " << f.id;
      EXPECT_EQ(fam.bx + fam.bl, *f.bl) << c.name << when << ": " << f.id;
      EXPECT_EQ(fam.bx + fam.br, *f.br) << c.name << when << ": " << f.id;
    }
  }
}

// Besides the positions, every item's node pointer must be null after arrange(), so the run's
// working nodes are cleared off the records when it ends.
TEST(ArrangeEngine, DocumentedLayouts) {
  for (const LayoutCase& c : kLayouts) {
    Scene scene;
    buildLayoutCase(scene, c);
    scene.arrange();
    expectLayout(scene, c, "");
    for (ArrangeItem* item : scene.all()) EXPECT_EQ(item->node, nullptr) << c.name;
  }
}

// A second arrange() over an already arranged scene must reproduce the same layout exactly, so a
// laid-out result is a fixed point of the engine.
TEST(ArrangeEngine, ArrangingTheResultAgainChangesNothing) {
  for (const LayoutCase& c : kLayouts) {
    Scene scene;
    buildLayoutCase(scene, c);
    scene.arrange();
    scene.arrange();
    expectLayout(scene, c, " (second run)");
  }
}

// Selections that reduce to fewer than two distinct records leave everything untouched, including
// a family's unusual couple-line offsets, which a snap or reset would change.
TEST(ArrangeEngine, FewerThanTwoItemsChangeNothing) {
  Scene scene;
  ArrangeItem& lone = scene.person("p", 1, "", 3, 7);
  ArrangeItem& fam = scene.family("f", 12, -3);
  fam.tl = -101;
  fam.tr = 7;
  std::vector<ArrangeItem*> all = scene.all();
  arrangeItems({&lone}, all);
  arrangeItems({&fam}, all);
  arrangeItems({&lone, &lone}, all);  // the same record twice is one record
  arrangeItems({}, all);
  EXPECT_EQ(lone.x, 3);
  EXPECT_EQ(lone.y, 7);
  EXPECT_EQ(fam.x, 12);
  EXPECT_EQ(fam.y, -3);
  EXPECT_EQ(fam.tl, -101);
  EXPECT_EQ(fam.tr, 7);
}

// With no links each item is snapped on its own: persons go to the nearest multiple of 5 (3
// becomes 5, -208 becomes -210), and the family's line is reset before snapping.
TEST(ArrangeEngine, UnlinkedItemsAreOnlySnappedAndFamiliesReset) {
  Scene scene;
  ArrangeItem& a = scene.person("a", 1, "", 3, 7);
  ArrangeItem& b = scene.person("b", 2, "", -208, 12);
  ArrangeItem& fam = scene.family("f", 212, -3);
  fam.tl = -101;
  fam.tr = 7;
  scene.arrange();
  EXPECT_EQ(a.x, 5);
  EXPECT_EQ(a.y, 5);
  EXPECT_EQ(b.x, -210);
  EXPECT_EQ(b.y, 10);
  // Couple line of width 60 around x = 212, then snapped.
  EXPECT_EQ(fam.x, 210);
  EXPECT_EQ(fam.y, -5);
  EXPECT_EQ(fam.x + fam.tl, 180);
  EXPECT_EQ(fam.x + fam.tr, 240);
  EXPECT_FALSE(hasBottomLine(fam));
}

// Unlinked people and families on top of each other or of a family group: the first keeps its
// place, the others stand in a row beside everything, top-aligned, none on another.
TEST(ArrangeEngine, UnlinkedItemsOnTopOfOthersAreSetBeside) {
  // dad, mum and fam form a linked group at the origin; the next four items are placed so that
  // each overlaps first or that group.
  Scene scene;
  scene.person("dad", 1);
  scene.person("mum", 2);
  scene.family("fam");
  scene.link("dad", "fam", 1);
  scene.link("mum", "fam", 1);
  ArrangeItem& first = scene.person("first", 1, "", 400, 0);
  ArrangeItem& onFirst = scene.person("on first", 2, "", 403, 5);
  ArrangeItem& onCouple = scene.person("on the couple", 0, "", 0, -60);
  ArrangeItem& lonelyFamily = scene.family("lonely family", 10, -65);
  scene.arrange();
  EXPECT_EQ(first.x, 400);
  EXPECT_EQ(first.y, 0);
  const std::vector<ArrangeItem*> all = scene.all();
  // Checks every pair for a strict overlap, so rectangles that only share an edge pass; pairs that
  // include fam are skipped because its line runs between its partners.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const IntRect& a = all[i]->rect;
      const IntRect& b = all[j]->rect;
      const bool meet = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const bool family = all[i]->id == "fam" || all[j]->id == "fam";  // a couple's own line
      EXPECT_FALSE(meet && !family) << all[i]->id << " and " << all[j]->id;
    }
  }
  // Each displaced item must lie wholly right of first, with its top within 2 of onFirst's top,
  // allowing for grid rounding.
  for (const ArrangeItem* moved : {&onFirst, &onCouple, &lonelyFamily}) {
    EXPECT_GT(moved->rect.left, first.rect.right) << moved->id;
    EXPECT_NEAR(moved->rect.top, onFirst.rect.top, 2) << moved->id;  // tops aligned, to the grid
    EXPECT_EQ(moved->x % 5, 0) << moved->id;
    EXPECT_EQ(moved->y % 5, 0) << moved->id;
  }
  // The displaced items keep their creation order from left to right.
  EXPECT_LT(onFirst.x, onCouple.x);
  EXPECT_LT(onCouple.x, lonelyFamily.x);
}

// Only dad, mum and fam are arranged; other moves from (123, -48) to (125, -50), and g's absolute
// line ends go from 33 - 100 = -67 and 33 + 11 = 44 to -65 and 45 around the snapped centre 35.
TEST(ArrangeEngine, ItemsOutsideTheSelectionAreOnlySnapped) {
  Scene scene;
  scene.person("dad", 1);
  scene.person("mum", 2);
  ArrangeItem& other = scene.person("other", 1, "", 123, -48);
  ArrangeItem& otherFam = scene.family("g", 33, 21);
  otherFam.tl = -100;
  otherFam.tr = 11;
  scene.family("fam");
  scene.link("dad", "fam", 1);
  scene.link("mum", "fam", 1);
  std::vector<ArrangeItem*> selected = {&scene["dad"], &scene["mum"], &scene["fam"]};
  arrangeItems(selected, scene.all());
  EXPECT_EQ(scene["dad"].x, -30);
  EXPECT_EQ(scene["mum"].x, 40);
  EXPECT_EQ(other.x, 125);
  EXPECT_EQ(other.y, -50);
  // The family outside keeps its own couple line, on the grid.
  EXPECT_EQ(otherFam.x, 35);
  EXPECT_EQ(otherFam.y, 20);
  EXPECT_EQ(otherFam.x + otherFam.tl, -65);
  EXPECT_EQ(otherFam.x + otherFam.tr, 45);
}

// Calls resetFamilyLines directly; with text the line spans 81 units from -41 to 40, compared with
// 60 units for a family without text.
TEST(ArrangeEngine, FamilyTextWidensTheResetLine) {
  Scene scene;
  scene.person("p", 1);
  ArrangeItem& fam = scene.family("f");
  fam.textW = 51;  // L = 81: one unit more to the left
  fam.textH = 14;
  resetFamilyLines(fam);
  EXPECT_EQ(fam.tl, -41);
  EXPECT_EQ(fam.tr, 40);
  // The box [-55, -14, 56, 15] joined with the text 3 above the line, 14 high.
  EXPECT_EQ(fam.rect, (IntRect{-55, -17, 56, 15}));
  EXPECT_EQ(familyTextRect(fam), (IntRect{-26, -17, 26, -3}));
}

// Input centre, couple-line offsets and children's line, followed by the values expected after
// snapItem, in the same order.
struct SnapCase {
  const char* name;
  int x, y, tl, tr, bx, by, bl, br;
  int ex, ey, etl, etr, ebx, eby, ebl, ebr;
};

// In the last two cases the centre lies outside its couple line and moves to the nearer end: case
// four's line runs from -7 + 9 = 2 to -7 + 40 = 33, so the centre goes to 2, snaps to 0, and the
// offsets become 0 and 35.
TEST(ArrangeEngine, FamilySnap) {
  const SnapCase cases[] = {
      {"on the grid already", 0, 0, -30, 40, 0, 30, -30, 40, 0, 0, -30, 40, 0, 30, -30, 40},
      {"centre and ends rounded", 12, -3, -31, 38, 12, 28, -68, 68, 10, -5, -30, 40, 10, 25, -70, 70},
      {"centre right of the line moves to its right end", 50, 0, -80, -20, 50, 0, 0, 0, 30, 0, -60,
       0, 50, 0, 0, 0},
      {"centre left of the line moves to its left end", -7, 4, 9, 40, -7, 4, 0, 0, 0, 5, 0, 35, -10, 5,
       0, 0},
  };
  // Each case uses a fresh family item outside any scene, so snapItem alone is tested.
  for (const SnapCase& c : cases) {
    ArrangeItem f;
    f.kind = ArrangeKind::fam;
    f.x = c.x, f.y = c.y, f.tl = c.tl, f.tr = c.tr, f.bx = c.bx, f.by = c.by, f.bl = c.bl,
    f.br = c.br;
    snapItem(f);
    EXPECT_EQ(f.x, c.ex) << c.name;
    EXPECT_EQ(f.y, c.ey) << c.name;
    EXPECT_EQ(f.tl, c.etl) << c.name;
    EXPECT_EQ(f.tr, c.etr) << c.name;
    EXPECT_EQ(f.bx, c.ebx) << c.name;
    EXPECT_EQ(f.by, c.eby) << c.name;
    EXPECT_EQ(f.bl, c.ebl) << c.name;
    EXPECT_EQ(f.br, c.ebr) << c.name;
  }
}

// Births are year-first date keys, and the fourth argument is the x position used to order undated
// children.
TEST(ArrangeEngine, SortedListsAndPivot) {
  Scene scene;
  scene.person("a", 2, "19700000", 50);
  scene.person("b", 1, "", 10);
  scene.person("c", 0, "19600000", 90);
  scene.person("d", 1, "", -40);
  scene.person("e", 1, "", 0);
  ArrangeItem& mum = scene.person("mum", 2);
  ArrangeItem& dad = scene.person("dad", 1);
  ArrangeItem& other = scene.person("other", 0);
  ArrangeItem& f1 = scene.family("f1");
  ArrangeItem& f2 = scene.family("f2");
  ArrangeItem& f3 = scene.family("f3");
  // f1 lists e as a preferred child, and mum lists f2 as a preferred union; these list orders
  // outrank dates.
  f1.childOrder = {"e"};
  f2.marriageDate = "19900000";
  f3.marriageDate = "19800000";
  mum.spouseOrder = {"f2"};
  // Parents listed in an order that the gender rank changes; children listed twice.
  scene.link("other", "f1", 1);
  scene.link("mum", "f1", 1);
  scene.link("dad", "f1", 1);
  // a is linked twice, but it appears once in the sorted kids below, while both links count in
  // adj.
  for (const char* kid : {"a", "b", "c", "d", "e", "a"}) scene.link(kid, "f1", 2);
  scene.link("mum", "f2", 1);
  scene.link("mum", "f3", 1);
  scene.link("dad", "f3", 1);
  scene.link("dad", "f2", 1);

  // Building an ArrangeRun over all items creates each item's node with its sorted lists and
  // pivot, without arranging anything.
  ArrangeRun run(scene.all());
  auto ids = [](const std::vector<ArrangeItem*>& list) {
    std::string out;
    for (const ArrangeItem* item : list) out += (out.empty() ? "" : ",") + item->id;
    return out;
  };
  // Listed first, then dated by birth, then undated by x.
  EXPECT_EQ(ids(f1.node->kids), "e,c,a,d,b");
  // The links are added as other, mum, dad but sort by gender as dad, mum, other.
  EXPECT_EQ(ids(f1.node->parents), "dad,mum,other");
  // Listed first; then by marriage date.
  EXPECT_EQ(ids(mum.node->indFams), "f2,f3,f1");
  // dad has no listed order, so f3 (dated 1980) comes before f2 (1990), and the undated f1 comes
  // last.
  EXPECT_EQ(ids(dad.node->indFams), "f3,f2,f1");
  EXPECT_EQ(ids(other.node->indFams), "f1");
  // The first parent in sorted order with the most unions.
  EXPECT_EQ(f1.node->pivot, &dad);
  EXPECT_EQ(f2.node->pivot, &dad);
  // f1's nine links are other, mum, dad and six child links, the duplicate of a included.
  EXPECT_EQ(f1.node->adj.size(), 9u);  // one entry per link
}

// An empty date key sorts after any dated one, and listPositionKey gives 4294967295 for a name
// that is not in the list, so unlisted entries sort after listed ones.
TEST(ArrangeEngine, DateKeysAndListPositions) {
  EXPECT_EQ(compareDateKeys("19500101", "19500101"), 0);
  EXPECT_LT(compareDateKeys("19500101", ""), 0);
  EXPECT_GT(compareDateKeys("", "19500101"), 0);
  EXPECT_LT(compareDateKeys("18800000", "19500101"), 0);
  EXPECT_EQ(listPositionKey({"x", "y", "y"}, "y"), 2u);
  EXPECT_EQ(listPositionKey({"x"}, "z"), 4294967295u);
}

// A row of children for spanWidth, whether each end of the row is open, and whether the children
// are first joined into the family's group.
struct SpanCase {
  const char* name;
  bool leftOpen, rightOpen;
  int kids;
  bool grouped;
  int expected;
};

// Every nonzero expectation is a multiple of 34, which is the node half width 26 plus the half
// size 8; a row already joined into one group has span 0.
TEST(ArrangeEngine, SpanWidth) {
  // Children of size M at x = 0, node rectangle [-26, -26, 26, 26], half size 8.
  const SpanCase cases[] = {
      {"empty row", false, false, 0, false, 0},
      {"one closed", false, false, 1, false, 34},
      {"one open on the left", true, false, 1, false, 68},
      {"two closed", false, false, 2, false, 68},
      {"three, open right", false, true, 3, false, 34 + 68 + 68},
      {"three in one block", true, true, 3, true, 0},
  };
  for (const SpanCase& c : cases) {
    Scene scene;
    scene.family("f");
    std::vector<ArrangeItem*> row;
    for (int i = 0; i < c.kids; ++i) {
      std::string id = "k" + std::to_string(i);
      scene.person(id, 1);
      scene.link(id, "f", 2);
      row.push_back(&scene[id]);
    }
    ArrangeRun run(scene.all());
    if (c.grouped) {
      // Joins each child into the family's group, which is the case where spanWidth returns 0.
      for (ArrangeItem* kid : row) run.joinNodes(*scene["f"].node, *kid->node);
    }
    EXPECT_EQ(run.spanWidth(row, c.leftOpen, c.rightOpen), c.expected) << c.name;
  }
}

// b sits at (100, 0) and c at (0, 100); joining both into g makes g's rectangle the union [-26,
// -26, 126, 126] of the three 52-wide squares.
TEST(ArrangeEngine, JoinedGroupsMoveAsOne) {
  Scene scene;
  scene.person("a", 1);
  scene.person("b", 1, "", 100, 0);
  scene.person("c", 1, "", 0, 100);
  scene.family("f");
  scene.family("g");
  scene.link("a", "f", 2);
  scene.link("b", "g", 2);
  scene.link("c", "g", 2);
  ArrangeRun run(scene.all());
  ArrangeNode& f = *scene["f"].node;
  ArrangeNode& g = *scene["g"].node;
  run.joinNodes(g, *scene["b"].node);
  run.joinNodes(g, *scene["c"].node);
  // After the joins, g's adjacency list is empty: it holds no links to nodes that are now in its
  // own group.
  EXPECT_TRUE(g.adj.empty());
  EXPECT_EQ(g.rect, (IntRect{-26, -26, 126, 126}));
  run.joinNodes(f, g);  // g's block joins f's
  EXPECT_EQ(f.group, g.group);
  EXPECT_EQ(f.group->nodes.size(), 4u);
  // Moving through c moves the whole joined group of f, g, b and c by (10, -5); a is not in the
  // group and stays put.
  run.moveGroup(*scene["c"].node, 10, -5);
  EXPECT_EQ(scene["b"].x, 110);
  EXPECT_EQ(scene["c"].y, 95);
  EXPECT_EQ(scene["f"].x, 10);
  EXPECT_EQ(scene["a"].x, 0);  // not joined yet
  // The group rectangle is the union shifted by (10, -5); a null group gives an empty rectangle.
  EXPECT_EQ(run.groupRect(f.group), (IntRect{-16, -31, 136, 121}));
  EXPECT_EQ(run.groupRect(nullptr), (IntRect{}));
}

// Uses the C++ remainder, which is 0 for negative multiples too, so -65 counts as on the grid.
bool onGrid(int v) { return v % 5 == 0; }

// Every coordinate the engine produces lies on the grid of 5.
void expectOnGrid(Scene& scene, const std::string& name) {
  // For families the couple-line ends are also checked, and the children's line when there is one.
  for (ArrangeItem* item : scene.all()) {
    EXPECT_TRUE(onGrid(item->x) && onGrid(item->y)) << name << ": " << item->id;
    if (item->kind != ArrangeKind::fam) continue;
    EXPECT_TRUE(onGrid(item->x + item->tl) && onGrid(item->x + item->tr)) << name << ": " << item->id;
    if (hasBottomLine(*item)) {
      EXPECT_TRUE(onGrid(item->by) && onGrid(item->bx + item->bl) && onGrid(item->bx + item->br))
          << name << ": " << item->id;
    }
  }
}

// Flattens every line field of every item, in scene order, so two runs can be compared field by
// field.
std::vector<int> coordinates(Scene& scene) {
  std::vector<int> out;
  for (ArrangeItem* item : scene.all()) {
    for (int v : {item->x, item->y, item->tl, item->tr, item->bx, item->by, item->bl, item->br}) out.push_back(v);
  }
  return out;
}

struct OddCase {
  const char* name;
  std::vector<PersonSpec> persons;
  std::vector<const char*> families;
  std::vector<LinkSpec> links;
};

// Structures that real files contain or that damaged files may: the engine ends, puts
// everything on the grid, and gives the same result for the same records.
TEST(ArrangeEngine, OddStructures) {
  // Includes a self-loop, duplicate links, a duplicate couple, a union cycle, a descent that
  // reaches a couple twice, and a link type outside the layout cases.
  const OddCase cases[] = {
      {"a person who is parent and child of the same family",
       {{"a", 1, ""}, {"b", 2, ""}},
       {"f"},
       {{"a", "f", 1}, {"b", "f", 1}, {"a", "f", 2}}},
      {"links repeated",
       {{"a", 1, ""}, {"b", 2, ""}, {"c", 1, ""}},
       {"f"},
       {{"a", "f", 1}, {"a", "f", 1}, {"b", "f", 1}, {"c", "f", 2}, {"c", "f", 3}}},
      {"the same couple twice",
       {{"a", 1, ""}, {"b", 2, ""}, {"c", 1, ""}, {"d", 2, ""}},
       {"f", "g"},
       {{"a", "f", 1}, {"b", "f", 1}, {"c", "f", 2}, {"a", "g", 1}, {"b", "g", 1}, {"d", "g", 2}}},
      {"a chain of unions where both partners remarried",
       {{"m1", 1, ""}, {"w1", 2, ""}, {"m2", 1, ""}, {"w2", 2, ""}, {"k1", 0, ""}, {"k2", 0, ""}, {"k3", 0, ""}},
       {"f1", "f2", "f3"},
       {{"m1", "f1", 1}, {"w1", "f1", 1}, {"k1", "f1", 2}, {"w1", "f2", 1}, {"m2", "f2", 1}, {"k2", "f2", 2},
        {"m2", "f3", 1}, {"w2", "f3", 1}, {"k3", "f3", 2}, {"m1", "f3", 1}}},
      {"cousins married: one descent reaches the couple twice",
       {{"g1", 1, ""}, {"g2", 2, ""}, {"s1", 1, ""}, {"s2", 2, ""}, {"x1", 2, ""}, {"x2", 1, ""}, {"c1", 1, ""},
        {"c2", 2, ""}, {"kid", 0, ""}},
       {"root", "a", "b", "cc"},
       {{"g1", "root", 1}, {"g2", "root", 1}, {"s1", "root", 2}, {"s2", "root", 2}, {"s1", "a", 1},
        {"x1", "a", 1}, {"c1", "a", 2}, {"x2", "b", 1}, {"s2", "b", 1}, {"c2", "b", 2}, {"c1", "cc", 1},
        {"c2", "cc", 1}, {"kid", "cc", 2}}},
      {"three parents and an unlinked family",
       {{"a", 1, ""}, {"b", 2, ""}, {"c", 0, ""}, {"d", 0, ""}},
       {"f", "empty"},
       {{"c", "f", 1}, {"a", "f", 1}, {"b", "f", 1}, {"d", "f", 4}}},
  };
  for (const OddCase& c : cases) {
    Scene scene;
    // Every person starts at (1, -7) and every family at (13, 2), off the grid, so only snapping
    // can put them on it.
    for (const PersonSpec& p : c.persons) scene.person(p.id, p.gender, p.birth, 1, -7);
    for (const char* f : c.families) scene.family(f, 13, 2);
    for (const LinkSpec& l : c.links) scene.link(l.ind, l.fam, l.type);
    scene.arrange();
    expectOnGrid(scene, c.name);
  }
  // Builds each case twice, identically and in the default positions, and requires identical
  // output, so the result depends only on the records and their order.
  for (const OddCase& c : cases) {
    Scene a, b;
    for (Scene* scene : {&a, &b}) {
      for (const PersonSpec& p : c.persons) scene->person(p.id, p.gender, p.birth);
      for (const char* f : c.families) scene->family(f);
      for (const LinkSpec& l : c.links) scene->link(l.ind, l.fam, l.type);
      scene->arrange();
    }
    EXPECT_EQ(coordinates(a), coordinates(b)) << c.name;
  }
}

// Random records and links, including the kinds of damage above: the engine ends with
// everything on the grid (and, under the sanitizers, touches no memory it should not).
TEST(ArrangeEngine, RandomStructures) {
  // A 64-bit linear congruential generator with a fixed seed, so every run sees the same 40
  // rounds; below(n) takes the high bits modulo n.
  std::uint64_t state = 99;
  auto below = [&state](int n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
  };
  for (int round = 0; round < 40; ++round) {
    Scene scene;
    const int persons = 2 + below(30);
    const int families = 1 + below(12);
    for (int i = 0; i < persons; ++i) {
      // Random gender, an optional birth key, and a position in [-200, 200); the size is then set
      // between 3 and 14.
      ArrangeItem& p = scene.person("p" + std::to_string(i), below(3), below(2) ? "" : std::to_string(19000000 + below(99) * 10000),
                                    below(400) - 200, below(400) - 200);
      p.size = 3 + below(12);
    }
    for (int i = 0; i < families; ++i) {
      ArrangeItem& f = scene.family("f" + std::to_string(i), below(400) - 200, below(400) - 200);
      // About a third of the families get a text width; a family with text gets a height of 14.
      f.textW = below(3) == 0 ? below(120) : 0;
      f.textH = f.textW ? 14 : 0;
      f.relation = below(25);
      f.size = 3 + below(12);
    }
    // Up to 3 * persons random links of any of four types, so duplicates, self-pairs and persons
    // with no links all occur.
    const int links = below(3 * persons);
    for (int i = 0; i < links; ++i) {
      scene.link("p" + std::to_string(below(persons)), "f" + std::to_string(below(families)), 1 + below(4));
    }
    scene.arrange();
    expectOnGrid(scene, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace rw
