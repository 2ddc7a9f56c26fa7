// Editing polygon vertices and connector bends through the canvas's handles.
#include <gtest/gtest.h>

#include "edit/handles.h"
#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;

// Households#0 a closed triangle, Households#1 an open square; Shapes#0 a closed rectangle,
// Shapes#1 an open line, Shapes#2 ink, Shapes#3 an open polyline of three points; PedigreeLinks#0
// with two bends, PedigreeLinks#1 straight; EmotionalRelationships#0 with one bend written with
// blanks around its comma.
constexpr std::string_view kPolygons = R"(<Households>
<Household><Position><Points>0,0, 100,0, 100,-100, 0,0</Points></Position></Household>
<Household><Position><Points>0,0, 100,0, 100,-100, 0,-100</Points></Position></Household>
</Households><Shapes>
<Shape><Position><Points>0,0, 100,0, 100,-50, 0,-50, 0,0</Points></Position></Shape>
<Shape><Position><Points>0,0, 100,0</Points></Position></Shape>
<Shape Ink="Y"><Position><Points>0,0, 10,0, 10,10, 0,0</Points></Position></Shape>
<Shape><Position><Points>0,0, 50,0, 100,0</Points></Position></Shape>
</Shapes><PedigreeLinks>
<PedigreeLink PedigreeLink="Biological" Family="fam00001" Individual="ind00003"><Position><Points>10,-20, 30,-20</Points></Position></PedigreeLink>
<PedigreeLink PedigreeLink="Biological" Family="fam00001" Individual="ind00004"/>
</PedigreeLinks><EmotionalRelationships>
<EmotionalRelationship EmotionalLink="Hostile" Entity1="ind00003" Entity2="ind00004"><Position><Points>5 , 5</Points></Position></EmotionalRelationship>
</EmotionalRelationships>)";

// The Points text of the object, or "(none)" when it has no Points element.
std::string pointsOf(const GenogramDocument& doc, const std::string& key) {
  const XmlElement* object = findObject(doc, key).object;
  return getPath(object, "Position/Points") ? pathText(object, "Position/Points") : "(none)";
}

TEST(HandleNamed, FieldsAndWholeNumbers) {
  EXPECT_EQ(handleNamed("vert", "0"), (HandleRef{HandleKind::vert, 0}));
  EXPECT_EQ(handleNamed("vseg", "12"), (HandleRef{HandleKind::vseg, 12}));
  EXPECT_EQ(handleNamed("bend", "3"), (HandleRef{HandleKind::bend, 3}));
  EXPECT_EQ(handleNamed("seg", "1"), (HandleRef{HandleKind::seg, 1}));
  for (auto [field, number] : {std::pair{"vert", "-1"}, {"vert", ""}, {"vert", "1.5"}, {"vert", "2x"}, {"id", "1"},
                               {"bend", "99999999999999999999"}})
    EXPECT_FALSE(handleNamed(field, number)) << field << " " << number;
}

TEST(EditHandle, EveryHandleKindOnTheGrid) {
  using K = HandleKind;
  struct Case {
    const char* key;
    HandleRef handle;
    double px, py;  // drawing point, y down
    const char* points;
  } cases[] = {
      {"Shapes#0", {K::vert, 2}, 52, 23, "0,0, 100,0, 50,-25, 0,-50, 0,0"},
      // Vertex 0 of a closed polygon takes its closing point along.
      {"Shapes#0", {K::vert, 0}, -3, -8, "-5,10, 100,0, 100,-50, 0,-50, -5,10"},
      // The last side of a closed polygon gets its new point before the closing one.
      {"Shapes#0", {K::vseg, 3}, -20, 25, "0,0, 100,0, 100,-50, 0,-50, -20,-25, 0,0"},
      {"Shapes#1", {K::vseg, 0}, 50, -10, "0,0, 50,10, 100,0"},
      {"Shapes#1", {K::vert, 5}, 50, -10, "0,0, 100,0"},
      {"Shapes#1", {K::vseg, 2}, 50, -10, "0,0, 100,0"},
      {"Shapes#2", {K::vert, 0}, 50, 50, "0,0, 10,0, 10,10, 0,0"},  // ink has no vertices to edit
      {"Households#0", {K::vert, 1}, 120, 0, "0,0, 120,0, 100,-100, 0,0"},
      {"PedigreeLinks#0", {K::bend, 1}, 31, 44, "10,-20, 30,-45"},
      {"PedigreeLinks#0", {K::seg, 0}, 0, 0, "0,0, 10,-20, 30,-20"},
      {"PedigreeLinks#0", {K::seg, 2}, 40, 40, "10,-20, 30,-20, 40,-40"},
      {"PedigreeLinks#0", {K::seg, 3}, 40, 40, "10,-20, 30,-20"},
      {"PedigreeLinks#0", {K::vert, 0}, 40, 40, "10,-20, 30,-20"},  // a connector has no vertices
      {"PedigreeLinks#1", {K::seg, 0}, 15, 15, "15,-15"},
      {"PedigreeLinks#1", {K::bend, 0}, 15, 15, "(none)"},
      {"EmotionalRelationships#0", {K::bend, 0}, 20, 20, "20,-20"},
      {"Shapes#0", {K::bend, 0}, 20, 20, "0,0, 100,0, 100,-50, 0,-50, 0,0"},  // a polygon has no bends
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kPolygons);
    editHandle(doc, c.key, c.handle, c.px, c.py);
    EXPECT_EQ(pointsOf(doc, c.key), c.points) << c.key << " " << static_cast<int>(c.handle.kind) << c.handle.index;
  }
  GenogramDocument doc = docOf(kPolygons);
  const std::string before = doc.toXml();
  editHandle(doc, "Shapes#9", {K::vert, 0}, 0, 0);
  EXPECT_EQ(doc.toXml(), before) << "an object that vanished";
}

TEST(RemoveVertex, KeepsTheLeastPoints) {
  struct Case {
    const char* key;
    int vertex;
    bool removed;
    const char* points;
  } cases[] = {
      {"Households#0", 1, false, "0,0, 100,0, 100,-100, 0,0"},  // a triangle household stays
      {"Households#1", 3, true, "0,0, 100,0, 100,-100"},       // an open household keeps three
      {"Shapes#0", 0, true, "100,0, 100,-50, 0,-50, 100,0"},   // the closing point follows
      {"Shapes#0", 2, true, "0,0, 100,0, 0,-50, 0,0"},
      {"Shapes#0", 4, false, "0,0, 100,0, 100,-50, 0,-50, 0,0"},  // the closing point is no vertex
      {"Shapes#3", 1, true, "0,0, 100,0"},
      {"Shapes#1", 0, false, "0,0, 100,0"},  // an open line keeps two
      {"Shapes#2", 0, false, "0,0, 10,0, 10,10, 0,0"},
      {"PedigreeLinks#0", 0, false, "10,-20, 30,-20"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kPolygons);
    EXPECT_EQ(removeVertex(doc, c.key, c.vertex), c.removed) << c.key << " " << c.vertex;
    EXPECT_EQ(pointsOf(doc, c.key), c.points) << c.key << " " << c.vertex;
  }
  // A closed rectangle loses one corner, then keeps the triangle that is left.
  GenogramDocument doc = docOf(kPolygons);
  EXPECT_TRUE(removeVertex(doc, "Shapes#0", 1));
  EXPECT_FALSE(removeVertex(doc, "Shapes#0", 1));
  EXPECT_EQ(pointsOf(doc, "Shapes#0"), "0,0, 100,-50, 0,-50, 0,0");
  EXPECT_FALSE(removeVertex(doc, "Households#7", 0));
}

TEST(RemoveBend, DownToAStraightLine) {
  GenogramDocument doc = docOf(kPolygons);
  EXPECT_FALSE(removeBend(doc, "PedigreeLinks#0", 2));
  EXPECT_TRUE(removeBend(doc, "PedigreeLinks#0", 0));
  EXPECT_EQ(pointsOf(doc, "PedigreeLinks#0"), "30,-20");
  EXPECT_TRUE(removeBend(doc, "PedigreeLinks#0", 0));
  EXPECT_EQ(pointsOf(doc, "PedigreeLinks#0"), "(none)") << "no bends left: no Points element";
  EXPECT_FALSE(removeBend(doc, "PedigreeLinks#0", 0));
  EXPECT_FALSE(removeBend(doc, "Shapes#0", 0)) << "polygons have vertices, not bends";
  EXPECT_FALSE(removeBend(doc, "PedigreeLinks#5", 0));
}

}  // namespace
}  // namespace rw
