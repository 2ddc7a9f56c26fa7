// Moving a selection: the objects shift and the couple lines of families follow their parents.
#include "edit/move.h"

#include <gtest/gtest.h>

#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::geom;

// A father (size M, half 8) at 0,0 and a mother (size L, half 12) at 100,0 whose couple line runs
// 60 below them, with a child at 50,-110 (its top edge at -102).
std::string family(std::string_view fatherMap = "", std::string_view bottom = "", std::string_view childY = "-110") {
  // A map name gives the father a Position with a GenoMap attribute, which puts him on a map other
  // than his family's.
  std::string father = fatherMap.empty() ? "<Position>0,0</Position>"
                                         : "<Position GenoMap=\"" + std::string(fatherMap) + "\">0,0</Position>";
  return "<Individuals><Individual ID=\"ind1\">" + father +
         "</Individual><Individual ID=\"ind2\"><Position Size=\"L\">100,0</Position></Individual>"
         "<Individual ID=\"ind3\"><Position>50," + std::string(childY) + "</Position></Individual></Individuals>"
         "<Families><Family ID=\"fam1\"><Position>50,-60<Top><Left>0,-60</Left><Right>100,-60</Right></Top>" +
         std::string(bottom) + "</Position></Family></Families>"
         "<PedigreeLinks><PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind1\"/>"
         "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind2\"/>"
         "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"ind3\"/></PedigreeLinks>";
}

// "father; mother; child; family geometry".
std::string placesOf(const GenogramDocument& doc) {
  // geom lists the family's centre, then its couple line's ends, then its children's line's ends
  // when there is one, joined by " | ".
  return formatPoint(doc.pos(doc.byId("ind1"))) + "; " + formatPoint(doc.pos(doc.byId("ind2"))) + "; " +
         formatPoint(doc.pos(doc.byId("ind3"))) + "; " + geom(doc, doc.byId("fam1"));
}

TEST(MoveObjects, FamiliesFollowTheirParents) {
  const std::string bottomLine = "<Bottom>50,-80<Left>20,-80</Left><Right>80,-80</Right></Bottom>";
  // places is the placesOf string expected after the move. For example, moving the father alone by
  // 50,20 takes the left end, the one nearer his old x of 0, to x 50 while it keeps y -60, and the
  // centre becomes (50 + 100) / 2 = 75. Moving the family alone by 0,-200 stops its line at -90,
  // above the child's top edge at -102.
  struct Case {
    const char* what;
    std::string document;
    std::vector<std::string> keys;
    double dx, dy;
    const char* places;
  } cases[] = {
      {"the couple and their family shift together", family(), {"ind1", "ind2", "fam1"}, 10, 0,
       "10,0; 110,0; 50,-110; 60,-60 | 10,-60..110,-60"},
      {"the father alone: the nearer end follows him and the centre is re-centred", family(), {"ind1"}, 50, 20,
       "50,20; 100,0; 50,-110; 75,-60 | 50,-60..100,-60"},
      {"the father past the mother: the ends swap", family(), {"ind1"}, 150, 0,
       "150,0; 100,0; 50,-110; 125,-60 | 100,-60..150,-60"},
      {"the mother to the left: the right end follows, the children's line stays", family(), {"ind2"}, -50, 0,
       "0,0; 50,0; 50,-110; 25,-60 | 0,-60..50,-60 | 20,-80..80,-80"},
      {"a parent as far from both ends: the left end follows",
       "<Individuals><Individual ID=\"ind1\"><Position>50,0</Position></Individual><Individual ID=\"ind2\"/>"
       "<Individual ID=\"ind3\"/></Individuals><Families><Family ID=\"fam1\"><Position>50,-60<Top><Left>0,-60</Left>"
       "<Right>100,-60</Right></Top></Position></Family></Families><PedigreeLinks><PedigreeLink PedigreeLink=\"Parent\" "
       "Family=\"fam1\" Individual=\"ind1\"/></PedigreeLinks>",
       {"ind1"}, -20, 0, "30,0; 0,0; 0,0; 65,-60 | 30,-60..100,-60"},
      {"the family alone up by 200 stops below the mother's larger symbol, on the grid", family(), {"fam1"}, 0, 200,
       "0,0; 100,0; 50,-110; 50,-20 | 0,-20..100,-20"},
      {"the family alone never moves sideways", family(), {"fam1"}, 35, 10,
       "0,0; 100,0; 50,-110; 50,-50 | 0,-50..100,-50"},
      {"the family alone down by 200 stops above the child", family(), {"fam1"}, 0, -200,
       "0,0; 100,0; 50,-110; 50,-90 | 0,-90..100,-90"},
      {"with a children's line the lower line stops above the child", family("", bottomLine), {"fam1"}, 0, -200,
       "0,0; 100,0; 50,-110; 50,-70 | 0,-70..100,-70 | 20,-90..80,-90"},
      {"no room between parents and child: the family stays", family("", "", "-30"), {"fam1"}, 0, 100,
       "0,0; 100,0; 50,-30; 50,-60 | 0,-60..100,-60"},
      {"the family with one of its parents moves only up or down, and is not re-fitted", family(), {"fam1", "ind2"}, 40,
       -10, "0,0; 140,-10; 50,-110; 50,-70 | 0,-70..100,-70"},
      {"a parent on another map does not count", family("Other"), {"fam1", "ind2"}, 40, -10,
       "0,0; 140,-10; 50,-110; 90,-70 | 40,-70..140,-70"},
      {"nor does moving it re-fit the family", family("Other"), {"ind1"}, 40, 0,
       "40,0; 100,0; 50,-110; 50,-60 | 0,-60..100,-60"},
      {"an object named twice moves once", family(), {"ind3", "Individuals#2"}, 5, 5,
       "0,0; 100,0; 55,-105; 50,-60 | 0,-60..100,-60"},
  };
  // The mother's case keeps a children's line, to show that re-fitting leaves it alone.
  cases[3].document = family("", bottomLine);
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(c.document);
    // Keys name an object by ID or by collection and index; "Individuals#2" is the third
    // individual, ind3.
    moveObjects(doc, c.keys, c.dx, c.dy);
    EXPECT_EQ(placesOf(doc), c.places) << c.what;
  }
}

TEST(MoveObjects, ShiftsEveryPointOfOtherKinds) {
  GenogramDocument doc = docOf(
      "<Twins><Twin ID=\"twin1\"><Position>37</Position></Twin></Twins>"
      "<Labels><Label><Position Width=\"100\" z=\"3\">10, 20</Position></Label></Labels>"
      "<Shapes><Shape><Position><Points>0,0, 10,-10, -5,5</Points></Position></Shape></Shapes>"
      "<Households><Household><Position GenoMap=\"Other\"><Points>1,1, 2,2, 3,3</Points></Position></Household></Households>");
  // Labels, shapes and households have no ID, so they are keyed by collection and index.
  moveObjects(doc, {"twin1", "Labels#0", "Shapes#0", "Households#0"}, 10, -20);
  // A twin's Position holds one number, which only dx shifts: 37 + 10 = 47.
  EXPECT_EQ(pathText(doc.byId("twin1"), "Position"), "47");
  // The label keeps its Width and z attributes, and its point is rewritten without the space: 10 +
  // 10 and 20 - 20 give 20,0.
  EXPECT_EQ(test::markupOf(firstChild(doc.labels()[0], "Position")), "<Position Width=\"100\" z=\"3\">20,0</Position>");
  EXPECT_EQ(pathText(doc.shapes()[0], "Position/Points"), "10,-20, 20,-30, 5,-15");
  // Every point of a Points list moves, and the household is shifted even though its Position
  // names another map.
  EXPECT_EQ(pathText(doc.households()[0], "Position/Points"), "11,-19, 12,-18, 13,-17");
}

}  // namespace
}  // namespace rw
