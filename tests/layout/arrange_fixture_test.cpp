// AutoArrange on GenoPro documents and on generated family trees, measured with the layout checker: no
// two people's symbols or texts overlap, every child stands below the line it hangs from and
// every parent above its couple line, every generation of a group on one row, no couple line
// longer than its partners stand apart, and the chart no higher than its generations need.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/family_trees.h"
#include "common/layout_expectations.h"
#include "layout/arrange.h"
#include "layout/arrange_document.h"
#include "layout/arrange_graph.h"
#include "layout/arrange_records.h"
#include "layout/layout_quality.h"
#include "model/container.h"
#include "model/document.h"
#include "model/values.h"
#include "platform/native/native_services.h"

namespace rw {
namespace {

using testing::expectReadable;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

GenogramDocument loadGno(const std::string& path) {
  const std::string text = readFile(path);
  platform::Bytes bytes(text.begin(), text.end());
  std::string xml = platform::await<ContainerText>([&](auto done) { readContainer(bytes, done); }).xml;
  return GenogramDocument::parse(xml);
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


// Damaged and unusual files: a person recorded as their own ancestor, a child of two families,
// families without parents, people on another GenoMap linked to families on this one, positions
// at the edge of the coordinate range. The arrangement ends, keeps every coordinate within the
// limit and on the grid, and moves nothing from the other map.
TEST(ArrangeFixtures, BadInput) {
  std::string people, families, links;
  auto person = [&](const std::string& id, const std::string& gender, const std::string& position) {
    people += "<Individual ID=\"" + id + "\"><Gender>" + gender + "</Gender><Position" + position + "</Position></Individual>";
  };
  auto family = [&](const std::string& id, const std::string& position) {
    families += "<Family ID=\"" + id + "\"><Position>" + position + "</Position></Family>";
  };
  auto link = [&](const std::string& ind, const std::string& fam, const std::string& type) {
    links += "<PedigreeLink PedigreeLink=\"" + type + "\" Family=\"" + fam + "\" Individual=\"" + ind + "\"/>";
  };
  // Own ancestor: a is the parent of b, b the parent of a.
  person("a", "M", ">99999990,-99999990");
  person("b", "F", ">0,0");
  family("fa", "0,0");
  family("fb", "0,0");
  link("a", "fa", "Parent");
  link("b", "fa", "Biological");
  link("b", "fb", "Parent");
  link("a", "fb", "Biological");
  // A child of two families, and a family without parents.
  person("c", "M", ">5,5");
  person("d", "F", ">5,5");
  person("twice", "M", ">5,5");
  family("fc", "5,5");
  family("fd", "5,5");
  family("orphans", "-99999999,99999999");
  link("c", "fc", "Parent");
  link("d", "fd", "Parent");
  link("twice", "fc", "Biological");
  link("twice", "fd", "Adopted");
  link("twice", "orphans", "Foster");
  link("c", "orphans", "Biological");
  // On another map, linked to a family on this one.
  person("far", "F", " GenoMap=\"Other\">13,13");
  link("far", "fc", "Parent");
  const std::string xml = "<GenoPro><Global><ActiveGenoMap>GenoMap1</ActiveGenoMap></Global><GenoMaps><GenoMap "
                          "Name=\"GenoMap1\"/><GenoMap Name=\"Other\"/></GenoMaps><Individuals>" +
                          people + "</Individuals><Families>" + families + "</Families><PedigreeLinks>" + links +
                          "</PedigreeLinks></GenoPro>";
  GenogramDocument doc = GenogramDocument::parse(xml);
  autoArrange(doc);
  autoArrange(doc);  // and again, from the first result
  const double limit = kCoordinateLimit;
  for (XmlElement* ind : doc.individuals()) {
    const Point p = doc.pos(ind);
    EXPECT_LE(std::fabs(p.x), limit) << ind->attr("ID");
    EXPECT_LE(std::fabs(p.y), limit) << ind->attr("ID");
  }
  expectOnGrid(doc, "GenoMap1", "bad input");
  for (XmlElement* fam : doc.families()) {
    const FamGeom g = doc.famGeom(fam);
    for (const Point& p : {g.c, g.tl, g.tr}) {
      EXPECT_LE(std::fabs(p.x), limit) << fam->attr("ID");
      EXPECT_LE(std::fabs(p.y), limit) << fam->attr("ID");
    }
  }
  EXPECT_EQ(doc.pos(doc.byId("far")), (Point{13, 13}));
  EXPECT_EQ(doc.mapOf(doc.byId("far")), "Other");
  const LayoutQuality q = measureMap(doc, "GenoMap1");
  EXPECT_EQ(q.people, 5);
  EXPECT_EQ(q.overlaps, 0);
}

// A selection large enough for the row layout, tied to the rest of the map through its founder:
// the founder keeps its place and the records outside the selection are not moved.
TEST(ArrangeFixtures, LargeSelectionKeepsItsAnchor) {
  testing::TreeShape shape;
  shape.people = 400;
  shape.seed = 8;
  std::string xml = testing::genoProXml(testing::generateTree(shape));
  const std::string outside =
      "<Individual ID=\"elder\"><Gender>M</Gender><Position>2000,2000</Position></Individual>";
  xml.insert(xml.find("</Individuals>"), outside);
  xml.insert(xml.find("</Families>"), "<Family ID=\"old\"><Position>2030,1900</Position></Family>");
  xml.insert(xml.find("</PedigreeLinks>"),
             "<PedigreeLink PedigreeLink=\"Parent\" Family=\"old\" Individual=\"elder\"/>"
             "<PedigreeLink PedigreeLink=\"Biological\" Family=\"old\" Individual=\"ind00001\"/>");
  GenogramDocument doc = GenogramDocument::parse(xml);
  doc.setPos(*doc.byId("ind00001"), {500, 700});
  std::vector<std::string> ids;
  for (XmlElement* ind : doc.individuals()) {
    if (ind->attr("ID") != "elder") ids.emplace_back(ind->attr("ID"));
  }
  for (XmlElement* fam : doc.families()) {
    if (fam->attr("ID") != "old") ids.emplace_back(fam->attr("ID"));
  }
  autoArrange(doc, std::nullopt, ids);
  EXPECT_EQ(doc.pos(doc.byId("ind00001")), (Point{500, 700}));
  EXPECT_EQ(doc.pos(doc.byId("elder")), (Point{2000, 2000}));
  EXPECT_EQ(doc.famGeom(doc.byId("old")).c, (Point{2030, 1900}));
  // Among themselves, the arranged people stand clear of each other.
  GenogramDocument selectionOnly = GenogramDocument::parse(doc.toXml());
  removeChild(*firstChild(selectionOnly.root.get(), "Individuals"), selectionOnly.byId("elder"));
  EXPECT_EQ(measureMap(selectionOnly, "GenoMap1").overlaps, 0);
}

// Unconnected groups stand side by side, top-aligned, with a gap of about two symbols between them.
TEST(ArrangeFixtures, UnconnectedGroupsSideBySide) {
  testing::TreeShape shape;
  shape.people = 120;
  shape.groups = 4;
  shape.seed = 21;
  GenogramDocument doc = GenogramDocument::parse(testing::genoProXml(testing::generateTree(shape)));
  autoArrange(doc);
  MapRecords records = mapAsDrawn(doc, "GenoMap1");
  const std::vector<ArrangeItem*> items = records.all();
  const FamilyGraph graph(items);
  struct Extent {
    int left, right, top;
  };
  std::vector<Extent> extents;
  for (const std::vector<int>& group : graph.components()) {
    Extent e{1 << 30, -(1 << 30), 1 << 30};
    for (int i : group) {
      const ArrangeItem& item = graph.item(i);
      if (graph.isFamily(i)) {
        e.left = std::min({e.left, item.x + item.tl, item.bx + item.bl});
        e.right = std::max({e.right, item.x + item.tr, item.bx + item.br});
        continue;
      }
      e.left = std::min(e.left, drawnRect(item).left);
      e.right = std::max(e.right, drawnRect(item).right);
      e.top = std::min(e.top, drawnRect(item).top);
    }
    extents.push_back(e);
  }
  ASSERT_EQ(extents.size(), 4u);
  std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.left < b.left; });
  for (std::size_t k = 1; k < extents.size(); ++k) {
    const int gap = extents[k].left - extents[k - 1].right;
    EXPECT_GT(gap, 0) << k;
    EXPECT_LE(gap, 100) << k;
    EXPECT_EQ(extents[k].top, extents[0].top) << k;
  }
}

}  // namespace
}  // namespace rw
