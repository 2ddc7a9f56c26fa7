// Changing a selection in place: size, stacking order, grid, scale, deceased mark and GenoMap.
#include <gtest/gtest.h>

#include "edit/deceased.h"
#include "edit/move_to_map.h"
#include "edit/rescale.h"
#include "edit/size.h"
#include "edit/stacking.h"
#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::joined;

// The objects of the kinds, one kind after the other.
std::vector<XmlElement*> objectsOf(std::initializer_list<std::vector<XmlElement*>> kinds) {
  // Kinds are appended in the order given, so the joined string from positionAttrs lines up with
  // the expected columns of each case.
  std::vector<XmlElement*> all;
  for (const auto& kind : kinds) all.insert(all.end(), kind.begin(), kind.end());
  return all;
}

// The value of an attribute of each object's Position ("-" when absent).
std::string positionAttrs(const std::vector<XmlElement*>& objects, std::string_view name) {
  // An object without a Position child and one whose Position lacks the attribute both show "-",
  // so a removed attribute and one never written read alike.
  std::vector<std::string> out;
  for (const XmlElement* o : objects) {
    const XmlElement* p = firstChild(o, "Position");
    out.push_back(p && p->hasAttr(name) ? std::string(p->attr(name)) : "-");
  }
  return joined(out);
}

// The cases put the codes in the order T, S, M, L, X, XX, XXX, XXXX. A missing Size steps to L on
// +1 and to S on -1. The ends clamp: XXXX+1 stays XXXX and T-1 stays T. The unlisted Q lands on T
// either way. "equal" copies the first selected individual's size, and M, the default, is written
// by removing the attribute.
TEST(SetSize, StepsWithinTheCodes) {
  struct Case {
    std::vector<std::string> keys;
    const char* change;
    const char* sizes;
  } cases[] = {
      {{"a", "b", "c", "d", "e"}, "+1", "L XXXX S T XX"},
      {{"a", "b", "c", "d", "e"}, "-1", "S XXX T T L"},
      {{"b", "a", "c", "d", "e"}, "equal", "XXXX XXXX XXXX XXXX XXXX"},
      {{"PedigreeLinks#0", "a", "b"}, "equal", "- - T Q X"},
      {{"a", "b", "c"}, "L", "L L L Q X"},
      {{"b", "c", "d", "e"}, "M", "- - - - -"},
      {{"a", "a", "Individuals#0"}, "+1", "L XXXX T Q X"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(
        "<Individuals><Individual ID=\"a\"><Position/></Individual><Individual ID=\"b\"><Position Size=\"XXXX\"/></Individual>"
        "<Individual ID=\"c\"><Position Size=\"T\"/></Individual><Individual ID=\"d\"><Position Size=\"Q\"/></Individual>"
        "<Individual ID=\"e\"><Position Size=\"X\"/></Individual></Individuals>"
        "<PedigreeLinks><PedigreeLink Individual=\"a\"/></PedigreeLinks>");
    // Keys may name a link, repeat an object or name it both by ID and by index ("a" and
    // "Individuals#0"). The last case shows a stepped only once, to L.
    setSize(doc, c.keys, c.change);
    EXPECT_EQ(positionAttrs(doc.individuals(), "Size"), c.sizes) << c.change << " of " << joined(c.keys);
    // The link given as a key must never gain a Position.
    EXPECT_EQ(firstChild(doc.links()[0], "Position"), nullptr);
  }
}

// As the cases show, "front" puts each selected object one above the highest z among individuals,
// families, labels and shapes, so the label's 130 gives 131; the secret's 500 is not counted.
// "back" goes one below the lowest, so the shape's 50 gives 49. forward and backward add or
// subtract one, restore drops the attribute, and an unknown operation changes nothing.
TEST(SetZOrder, AboveAndBelowEverything) {
  struct Case {
    std::vector<std::string> keys;
    const char* operation;
    const char* z;  // a, b, fam, label, shape, secret
  } cases[] = {
      {{"a", "fam"}, "front", "131 120 131 130 50 500"},
      {{"a"}, "back", "49 120 90 130 50 500"},
      {{"b", "fam"}, "forward", "- 121 91 130 50 500"},
      {{"b", "fam"}, "backward", "- 119 89 130 50 500"},
      {{"b", "Labels#0", "fam"}, "restore", "- - - - 50 500"},
      {{"secret"}, "front", "- 120 90 130 50 131"},
      {{"a", "b"}, "sideways", "- 120 90 130 50 500"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(
        "<Individuals><Individual ID=\"a\"><Position/></Individual><Individual ID=\"b\"><Position z=\"120\"/></Individual>"
        "</Individuals><Families><Family ID=\"fam\"><Position z=\"90\"/></Family></Families>"
        "<Labels><Label><Position z=\"130\"/></Label></Labels><Shapes><Shape><Position z=\"50\"/></Shape></Shapes>"
        "<Secrets><Secret ID=\"secret\"><Position z=\"500\"/></Secret></Secrets>");
    setZOrder(doc, c.keys, c.operation);
    EXPECT_EQ(positionAttrs(objectsOf({doc.individuals(), doc.families(), doc.labels(), doc.shapes(), doc.secrets()}), "z"), c.z) << c.operation << " of " << joined(c.keys);
  }
  // One step back to the default removes the attribute.
  GenogramDocument doc = docOf("<Individuals><Individual ID=\"a\"><Position z=\"99\"/></Individual></Individuals>");
  setZOrder(doc, {"a"}, "forward");
  EXPECT_EQ(positionAttrs(doc.individuals(), "z"), "-");
}

constexpr std::string_view kScattered = R"(<Individuals>
<Individual ID="a"><Position>0,0</Position></Individual><Individual ID="b"><Position Size="L">100,50</Position></Individual>
<Individual ID="c"><Position>12,-13</Position></Individual></Individuals>
<Families><Family ID="fam"><Position>48,-62<Top><Left>-2,-62</Left><Right>103,-62</Right></Top></Position></Family></Families>
<Twins><Twin ID="twin"><Position>37</Position></Twin></Twins>
<Labels><Label><Position Width="100">200,100</Position></Label></Labels>
<Shapes><Shape><Position><Points>1,1, 7,-8</Points></Position></Shape></Shapes>)";

// Every point of every object.
std::string points(const GenogramDocument& doc) {
  // Parses each object's Position, the family bar's Left and Right and a shape's Points as one run
  // of points. Objects are separated by "; ".
  std::vector<std::string> out;
  for (const auto& kind : {doc.individuals(), doc.families(), doc.twins(), doc.labels(), doc.shapes()}) {
    for (const XmlElement* o : kind) {
      std::string text;
      for (const Point& p : parsePoints(pathText(o, "Position") + " " + pathText(o, "Position/Top/Left") + " " +
                                        pathText(o, "Position/Top/Right") + " " + pathText(o, "Position/Points")))
        text += (text.empty() ? "" : " ") + formatPoint(p);
      // When nothing parses as a point the raw Position text is kept, which is how the twin's lone
      // 37 shows.
      out.push_back(text.empty() ? pathText(o, "Position") : text);
    }
  }
  std::string all;
  for (const std::string& s : out) all += (all.empty() ? "" : "; ") + s;
  return all;
}

TEST(Resnap, EveryPointToTheGrid) {
  GenogramDocument doc = docOf(kScattered);
  // Each coordinate goes to the nearest multiple of 5: c's 12,-13 becomes 10,-15 and the shape's
  // 7,-8 becomes 5,-10. The twin's single number is left as it is.
  resnap(doc, {"c", "fam", "twin", "Shapes#0"});
  EXPECT_EQ(points(doc), "0,0; 100,50; 10,-15; 50,-60 0,-60 105,-60; 37; 200,100; 0,0 5,-10");
}

// The centre comes only from the selected individuals, even when a label or family is scaled with
// them. At 0.8, a at 0,0 goes to 50+(0-50)·0.8 = 10 and 25+(0-25)·0.8 = 5, and the label at
// 200,100 goes to 170,85. At 0.5, a's 12.5 shows as 10 on the grid. With no person selected
// nothing moves.
TEST(ScaleObjects, AboutTheCentreOfThePeople) {
  struct Case {
    std::vector<std::string> keys;
    double factor;
    const char* points;
  } cases[] = {
      // The people span 0..100 by 0..50: the centre is 50,25.
      {{"a", "b", "Labels#0"}, 0.8, "10,5; 90,45; 12,-13; 48,-62 -2,-62 103,-62; 37; 170,85; 1,1 7,-8"},
      {{"a", "b"}, 1.25, "-10,-5; 110,55; 12,-13; 48,-62 -2,-62 103,-62; 37; 200,100; 1,1 7,-8"},
      {{"a", "b", "fam", "twin"}, 0.5, "25,10; 75,35; 12,-13; 50,-20 25,-20 75,-20; 37; 200,100; 1,1 7,-8"},
      {{"Labels#0", "Shapes#0", "fam"}, 0.5, "0,0; 100,50; 12,-13; 48,-62 -2,-62 103,-62; 37; 200,100; 1,1 7,-8"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kScattered);
    scaleObjects(doc, c.keys, c.factor);
    EXPECT_EQ(points(doc), c.points) << joined(c.keys) << " by " << c.factor;
  }
}

// allMarkedDeceased reads only the IsDead flag of the individuals among the keys. Labels are
// skipped, and a selection with no person in it gives false.
TEST(SetDeceased, OnlyPeopleAndOnlyTheFlag) {
  constexpr std::string_view kPeople = R"(<Individuals><Individual ID="a"/><Individual ID="b"><IsDead>Y</IsDead></Individual>
<Individual ID="c"><Death><Date>1990</Date></Death></Individual></Individuals><Labels><Label><IsDead>N</IsDead></Label></Labels>)";
  GenogramDocument doc = docOf(kPeople);
  EXPECT_TRUE(allMarkedDeceased(doc, {"b", "Labels#0"}));
  EXPECT_FALSE(allMarkedDeceased(doc, {"a", "b"}));
  EXPECT_FALSE(allMarkedDeceased(doc, {"c"}));  // a death record is not the mark the menu item sets
  EXPECT_FALSE(allMarkedDeceased(doc, {"Labels#0"}));

  // Setting and clearing touch only IsDead: clearing removes the element, c's Death record stays,
  // and the label keeps its own N.
  setDeceased(doc, {"a", "b", "c", "Labels#0"}, true);
  EXPECT_TRUE(allMarkedDeceased(doc, {"a", "b", "c"}));
  EXPECT_EQ(pathText(doc.labels()[0], "IsDead"), "N");
  setDeceased(doc, {"a", "b", "c", "Labels#0"}, false);
  for (const XmlElement* person : doc.individuals()) EXPECT_EQ(firstChild(person, "IsDead"), nullptr);
  EXPECT_EQ(pathText(doc.byId("c"), "Death/Date"), "1990");
  EXPECT_EQ(pathText(doc.labels()[0], "IsDead"), "N");
}

// A family follows only when every person linked to it is moved. With a, b and c, both fam1 and
// fam2 go. Without c, fam1 stays, even though c already lies on Other. A family named directly
// moves alone. Moving to Main removes the GenoMap attribute, as c shows.
TEST(MoveToMap, TakesWholeFamiliesAlong) {
  constexpr std::string_view kFamilies = R"(<Individuals><Individual ID="a"><Position>0,0</Position></Individual>
<Individual ID="b"/><Individual ID="c"><Position GenoMap="Other">0,0</Position></Individual></Individuals>
<Families><Family ID="fam1"/><Family ID="fam2"><Position>5,5</Position></Family><Family ID="fam3"/></Families>
<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="a"/>
<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="b"/><PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="c"/>
<PedigreeLink PedigreeLink="Parent" Family="fam2" Individual="a"/></PedigreeLinks><Labels><Label/></Labels>)";
  struct Case {
    std::vector<std::string> keys;
    const char* map;
    const char* maps;  // a, b, c, fam1, fam2, fam3, the label
  } cases[] = {
      {{"a", "b", "c"}, "Other", "Other Other Other Other Other - -"},
      {{"a", "b"}, "Other", "Other Other Other - Other - -"},
      {{"c", "Labels#0"}, "Other", "- - Other - - - Other"},
      {{"c"}, "Main", "- - - - - - -"},
      {{"b", "fam3", "nothing"}, "Other", "- Other Other - - Other -"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kFamilies);
    moveToMap(doc, c.keys, c.map);
    EXPECT_EQ(positionAttrs(objectsOf({doc.individuals(), doc.families(), doc.labels()}), "GenoMap"), c.maps) << joined(c.keys) << " to " << c.map;
  }
}

}  // namespace
}  // namespace rw
