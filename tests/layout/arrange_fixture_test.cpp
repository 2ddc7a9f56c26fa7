// AutoArrange on GenoPro documents and on generated family trees, measured with the layout checker: no
// two people's symbols or texts overlap, every child stands below the line it hangs from and
// every parent above its couple line, every generation of a group on one row, no couple line
// longer than its partners stand apart, and the chart no higher than its generations need.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/family_trees.h"
#include "layout/arrange.h"
#include "layout/arrange_document.h"
#include "layout/layout_quality.h"
#include "model/container.h"
#include "model/document.h"
#include "model/values.h"
#include "platform/native/native_services.h"

namespace rw {
namespace {

// A row of named people with year tags, their couple lines and children's lines needs about 165
// to 185 units; 200 leaves room for the extra tracks of crowded rows.
constexpr int kGenerationSpacing = 200;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

GenogramDocument loadGno(const std::string& path) {
  const std::string text = readFile(path);
  platform::Bytes bytes(text.begin(), text.end());
  std::string xml = platform::await<std::string>([&](auto done) { readContainer(bytes, done); });
  return GenogramDocument::parse(xml);
}

void expectReadable(const LayoutQuality& q, const std::string& name) {
  EXPECT_EQ(q.overlaps, 0) << name;
  EXPECT_EQ(q.childrenNotBelow, 0) << name;
  EXPECT_EQ(q.parentsNotAbove, 0) << name;
  EXPECT_EQ(q.offRow, 0) << name;
  EXPECT_EQ(q.longCoupleLines, 0) << name;
  EXPECT_LE(q.height, (q.generations + 1) * kGenerationSpacing) << name;
}

void expectOnGrid(const GenogramDocument& doc, const std::string& map, const std::string& name) {
  for (XmlElement* ind : doc.individuals()) {
    if (!doc.onMap(ind, map)) continue;
    const Point p = doc.pos(ind);
    EXPECT_TRUE(p.x == snapToGrid(p.x) && p.y == snapToGrid(p.y)) << name << " " << ind->attr("ID");
  }
}

TEST(ArrangeFixtures, GenoProDocuments) {
  platform::installNativeServices();
  for (const char* name : {"arpad.gno", "premysl.gno"}) {
    GenogramDocument doc = loadGno(std::string(RW_FIXTURES) + "/genopro/" + name);
    int checked = 0;
    for (XmlElement* genoMap : doc.genoMaps()) {
      const std::string map(genoMap->attr("Name"));
      autoArrange(doc, map);
      const LayoutQuality q = measureMap(doc, map);
      checked += q.people;
      expectReadable(q, std::string(name) + " " + map);
      expectOnGrid(doc, map, name);
    }
    EXPECT_GT(checked, 5) << name;
  }
}

struct TreeCase {
  const char* name;
  testing::TreeShape shape;
};

TEST(ArrangeFixtures, GeneratedTrees) {
  auto shape = [](int people, int relatives, int remarry, int children, int groups, std::uint64_t seed) {
    testing::TreeShape s;
    s.people = people;
    s.relativesPercent = relatives;
    s.remarryPercent = remarry;
    s.maxChildren = children;
    s.groups = groups;
    s.seed = seed;
    return s;
  };
  const TreeCase cases[] = {
      {"small lineage", shape(40, 0, 12, 4, 1, 12345)},
      {"remarriages", shape(600, 0, 40, 4, 1, 7)},
      {"relatives marrying: cousins, widows and brothers-in-law", shape(800, 30, 25, 4, 1, 11)},
      {"many children", shape(700, 10, 10, 12, 1, 3)},
      {"unconnected groups", shape(900, 10, 12, 5, 9, 5)},
      {"large, a fifth of marriages between relatives", shape(3000, 20, 15, 5, 1, 2024)},
  };
  for (const TreeCase& c : cases) {
    const testing::FamilyTree tree = testing::generateTree(c.shape);
    GenogramDocument doc = GenogramDocument::parse(testing::genoProXml(tree));
    autoArrange(doc);
    const LayoutQuality q = measureMap(doc, "GenoMap1");
    EXPECT_EQ(q.people, static_cast<int>(tree.people.size())) << c.name;
    expectReadable(q, c.name);
    expectOnGrid(doc, "GenoMap1", c.name);
  }
}

}  // namespace
}  // namespace rw
