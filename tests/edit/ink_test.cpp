// Freehand ink: storing a stroke, and converting selected ink into a person or a relationship
// line, with every refusal keeping the ink.
#include <gtest/gtest.h>

#include "edit/ink.h"
#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::markupOf;

// Each case runs the outline through both the bare conversion and the document writer, so the two
// have to agree on which strokes are degenerate and store nothing.
TEST(InkPolygon, RoundsClosesAndDropsRepeats) {
  struct Case {
    std::vector<Point> outline;  // drawing points, y down
    std::string stored;          // document points, y up; empty: nothing stored
  } cases[] = {
      // Halves round up in drawing space before y is negated.
      {{{0.5, 0.5}, {10.4, -2.5}, {10, 10.49}}, "1,-1, 10,2, 10,-10, 1,-1"},
      // An outline already ending on its first point is not closed twice.
      {{{0, 0}, {10, 0}, {10, 10}, {0.2, -0.3}}, "0,0, 10,0, 10,-10, 0,0"},
      // Repeats of the previous point are dropped; a tap that goes out and back between two
      // points encloses nothing and stores nothing.
      {{{5, 5}, {5.2, 5.1}, {6, 5}, {6.4, 4.9}, {5, 5}}, ""},
      {{{5, 5}, {5.2, 5.1}, {5.4, 4.9}}, ""},
      {{{5, 5}, {5.2, 5.1}, {6, 5}, {6, 6}}, "5,-5, 6,-5, 6,-6, 5,-5"},
      {{}, ""},
  };
  // Worked trace of the first case: (0.5,0.5) rounds to (1,1) and is stored as 1,-1; (10.4,-2.5)
  // becomes (10,-2) and is stored as 10,2; (10,10.49) becomes (10,10) and is stored as 10,-10;
  // then 1,-1 is repeated to close the outline.
  for (const Case& c : cases) {
    EXPECT_EQ(formatPoints(inkPolygon(c.outline)), c.stored) << c.stored;
    // An empty document has no shapes, so the count below sees only what this stroke added.
    GenogramDocument doc = docOf("");
    const XmlElement* shape = newInkShape(doc, c.outline, "#1d4ed8");
    // newInkShape returns null in exactly the cases where inkPolygon yields no points.
    EXPECT_EQ(shape == nullptr, c.stored.empty()) << c.stored;
    EXPECT_EQ(doc.shapes().size(), c.stored.empty() ? 0u : 1u) << "a degenerate stroke stores nothing";
  }
}

// The drawing triangle's apex at y -10 is stored at y 10 because y is negated, and the first point
// is appended to close it.
TEST(NewInkShape, WritesAnInkShapeOnTheMap) {
  const std::vector<Point> triangle{{0, 0}, {20, 0}, {10, -10}};
  GenogramDocument doc = docOf("");
  // One colour is written as both the Line and the Fill of the Color element; without a map
  // argument the Position carries no GenoMap attribute.
  EXPECT_EQ(markupOf(newInkShape(doc, triangle, "#1d4ed8")),
            "<Shape Ink=\"Y\"><Position><Points>0,0, 20,0, 10,10, 0,0</Points></Position>"
            "<Display><Color Line=\"#1d4ed8\" Fill=\"#1d4ed8\"/></Display></Shape>");
  // A map argument is written as the Position's GenoMap attribute. This second shape goes into the
  // same document after the first.
  EXPECT_EQ(markupOf(newInkShape(doc, triangle, "#111827", "Other")),
            "<Shape Ink=\"Y\"><Position GenoMap=\"Other\"><Points>0,0, 20,0, 10,10, 0,0</Points></Position>"
            "<Display><Color Line=\"#111827\" Fill=\"#111827\"/></Display></Shape>");
  // The first shape written, marked Ink="Y", is recognised as ink.
  EXPECT_TRUE(isInk(doc.shapes()[0]));
}

// The half sizes named in the cases are T 4, S 6, M 8, L 12, X 16, XX 24 and XXX 36; a tie with M
// keeps M, and any other tie takes the smaller size. Zero gives the smallest size, and 500 gives
// XXXX.
TEST(InkPersonSize, NearestHalfSizeWithTiesToMThenTheSmaller) {
  struct Case {
    double halfWidth;
    const char* size;
  } cases[] = {
      {15, "X"},     // 30 x 20: half size 16
      {7, "M"},      // S 6 and M 8 tie: M stays
      {5, "T"},      // T 4 and S 6 tie: the smaller
      {10, "M"},     // M 8 and L 12 tie: M stays
      {30, "XX"},    // XX 24 and XXX 36 tie: the smaller
      {0, "T"},
      {500, "XXXX"},
  };
  // Each half width is looked up on its own; the size depends on no document.
  for (const Case& c : cases) EXPECT_EQ(inkPersonSize(c.halfWidth), c.size) << c.halfWidth;
}

// Adam (1) and Eve (2) are a couple; Cain (3) stands alone; a label person (4); Abel (5) lies on
// the other GenoMap; Seth (6) and Lilith (7) have two couple lines, Noah (8), Naamah (9) and Tubal
// (10) share one family of three parents. The ink: a red stroke with a comment covering 30 x 20
// (keys Shapes#0), a black one without (Shapes#1), one on the other map (Shapes#2), one of two
// points (Shapes#3).
constexpr std::string_view kFamily = R"(<Individuals>
<Individual ID="ind00001"><Gender>M</Gender><Position>0,0</Position></Individual>
<Individual ID="ind00002"><Gender>F</Gender><Position>100,0</Position></Individual>
<Individual ID="ind00003"><Gender>M</Gender><Position>200,0</Position></Individual>
<Individual ID="ind00004" IsLabel="Y"><Position>300,0</Position></Individual>
<Individual ID="ind00005"><Position GenoMap="Other">0,0</Position></Individual>
<Individual ID="ind00006"><Position>0,-300</Position></Individual>
<Individual ID="ind00007"><Position>100,-300</Position></Individual>
<Individual ID="ind00008"><Position>0,-600</Position></Individual>
<Individual ID="ind00009"><Position>100,-600</Position></Individual>
<Individual ID="ind00010"><Position>200,-600</Position></Individual>
</Individuals><Families>
<Family ID="fam00001"><Relation>Marriage</Relation><Position>50,-60<Top><Left>0,-60</Left><Right>100,-60</Right></Top></Position><Comment>wed</Comment></Family>
<Family ID="fam00002"><Position>50,-360<Top><Left>0,-360</Left><Right>100,-360</Right></Top></Position></Family>
<Family ID="fam00003"><Position>50,-380<Top><Left>0,-380</Left><Right>100,-380</Right></Top></Position></Family>
<Family ID="fam00004"><Position>100,-660<Top><Left>0,-660</Left><Right>200,-660</Right></Top></Position></Family>
</Families><PedigreeLinks>
<PedigreeLink PedigreeLink="Parent" Family="fam00001" Individual="ind00001"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00001" Individual="ind00002"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00002" Individual="ind00006"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00002" Individual="ind00007"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00003" Individual="ind00006"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00003" Individual="ind00007"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00004" Individual="ind00008"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00004" Individual="ind00009"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00004" Individual="ind00010"/>
</PedigreeLinks><Shapes>
<Shape Ink="Y"><Position><Points>100,30, 130,30, 130,10, 100,30</Points></Position><Display><Color Line="#DC2626" Fill="#DC2626"/></Display><Comment>drawn in session 3</Comment></Shape>
<Shape Ink="Y"><Position><Points>110,40, 120,40, 115,35, 110,40</Points></Position><Display><Color Line="#111827" Fill="#111827"/></Display></Shape>
<Shape Ink="Y"><Position GenoMap="Other"><Points>0,0, 10,0, 10,10, 0,0</Points></Position></Shape>
<Shape Ink="Y"><Position><Points>0,0, 10,0</Points></Position></Shape>
<Shape><Position><Points>0,0, 10,0, 10,10</Points></Position></Shape>
</Shapes>)";

// kRed selects only the red, commented stroke. kBoth adds the black stroke, which lies inside the
// red one's box.
const std::vector<std::string> kRed{"Shapes#0"};
const std::vector<std::string> kBoth{"Shapes#0", "Shapes#1"};

// Extents and refusals are checked on the same unmodified document, since inkExtent only reads it.
TEST(InkExtent, OnlyInkOnTheActiveMapWithWholePoints) {
  GenogramDocument doc = docOf(kFamily);
  // The rest of the test relies on keys of the tag#index kind naming shapes by their position in
  // Shapes.
  ASSERT_EQ(objectKey(doc, doc.shapes()[0]), "Shapes#0");
  // The repeated Shapes#1 collapses to one entry, and the order follows the first appearance in
  // the key list, not document order.
  const std::optional<InkExtent> both = inkExtent(doc, {"Shapes#1", "Shapes#0", "Shapes#1"});
  ASSERT_TRUE(both);
  EXPECT_EQ(both->shapes, (std::vector<XmlElement*>{doc.shapes()[1], doc.shapes()[0]})) << "each key once, in order";
  // x runs over 100..130 from the red stroke; y runs from 10 (red) to 40 (black), so the box is
  // the union of both strokes.
  EXPECT_EQ((std::vector<double>{both->left, both->right, both->bottom, both->top}), (std::vector<double>{100, 130, 10, 40}));

  struct Refused {
    std::vector<std::string> keys;
    const char* why;
  } refused[] = {
      {{}, "nothing selected"},
      {{"Shapes#0", "ind00001"}, "a person among the ink"},
      {{"Shapes#2"}, "ink on another GenoMap"},
      {{"Shapes#3"}, "fewer than three points"},
      {{"Shapes#4"}, "a shape that is not ink"},
      {{"Shapes#9"}, "a key that names nothing"},
  };
  // Every refusal yields an empty optional rather than a partial extent.
  for (const Refused& r : refused) EXPECT_FALSE(inkExtent(doc, r.keys)) << r.why;

  // The middle coordinate is too large to be held exactly as a whole number in a double, so the
  // selection is refused.
  GenogramDocument huge = docOf(R"(<Shapes><Shape Ink="Y"><Position><Points>0,0, 99999999999999999,0, 1,1</Points></Position></Shape></Shapes>)");
  EXPECT_FALSE(inkExtent(huge, {"Shapes#0"})) << "a coordinate beyond the safe integers";
}

TEST(InkToPerson, SizedCentredColouredAndCommented) {
  GenogramDocument doc = docOf(kFamily);
  // The count is taken first so that the conversion can be shown to add exactly one person.
  const std::size_t people = doc.individuals().size();
  XmlElement* person = inkToPerson(doc, kBoth, "F");
  ASSERT_TRUE(person);
  EXPECT_EQ(doc.individuals().size(), people + 1);
  // The new person takes the next free number after ind00010.
  EXPECT_EQ(person->attr("ID"), "ind00011");
  EXPECT_EQ(doc.gender(person), "F");
  // Centre: (100+130)/2 = 115 and (10+40)/2 = 25.
  EXPECT_EQ(doc.pos(person), Point(115, 25)) << "the centre of 100..130 by 10..40, on the grid";
  // a = (130-100)/2 = 15, which the size table maps to X.
  EXPECT_EQ(getPath(person, "Position")->attr("Size"), "X") << "a = 15: half size 16";
  // The colour comes from the first key of kBoth, the red stroke, even though the black one is
  // selected too.
  EXPECT_EQ(getPath(person, "Display/Colors/Gender")->attr("Symbol"), "#DC2626") << "the first stroke's line colour";
  EXPECT_EQ(pathText(person, "Comment"), "drawn in session 3");
  // Both selected strokes are removed, so five shapes become three.
  EXPECT_EQ(doc.shapes().size(), 3u) << "the converted ink is gone, the rest stays";
  // The ink on the Other GenoMap was never selected and is now the first shape.
  EXPECT_TRUE(isInk(doc.shapes()[0]) && doc.mapOf(doc.shapes()[0]) == "Other");

  GenogramDocument medium = docOf(kFamily);
  // The black stroke alone spans x 110..120, so a = 5, a tie between T and S that the smaller size
  // wins.
  XmlElement* man = inkToPerson(medium, {"Shapes#1"}, "M");
  ASSERT_TRUE(man);
  EXPECT_EQ(getPath(man, "Position")->attr("Size"), "T") << "a = 5; written even though small";
  EXPECT_EQ(getPath(man, "Display/Colors/Gender")->attr("Symbol"), "#111827");
  EXPECT_FALSE(getPath(man, "Comment")) << "no comment without one on the ink";

  // An empty gender, unknown letters and lowercase f are each refused, and toXml shows the
  // document is untouched.
  for (const char* gender : {"", "N", "P", "f"}) {
    GenogramDocument kept = docOf(kFamily);
    const std::string before = kept.toXml();
    EXPECT_FALSE(inkToPerson(kept, kRed, gender)) << gender;
    EXPECT_EQ(kept.toXml(), before) << gender;
  }
  GenogramDocument kept = docOf(kFamily);
  const std::string before = kept.toXml();
  // Even a valid gender cannot rescue a selection that mixes ink with a person.
  EXPECT_FALSE(inkToPerson(kept, {"Shapes#0", "ind00003"}, "M")) << "ink selected together with a person";
  EXPECT_EQ(kept.toXml(), before);
}

TEST(InkToRelationship, AnExistingCoupleKeepsItsLine) {
  GenogramDocument doc = docOf(kFamily);
  // The couple line's geometry is snapshotted so it can be shown to stay unchanged.
  const std::string line = test::geom(doc, doc.byId("fam00001"));
  // The people are given in the reverse of the family's parent order, and the existing family is
  // still found.
  XmlElement* family = inkToRelationship(doc, kRed, "ind00002", "ind00001", InkRelationKind::family, "Divorce");
  ASSERT_EQ(family, doc.byId("fam00001"));
  EXPECT_EQ(pathText(family, "Relation"), "Divorce");
  EXPECT_EQ(test::geom(doc, family), line);
  // The ink's comment is appended on a new line after the family's own comment.
  EXPECT_EQ(pathText(family, "Comment"), "wed\ndrawn in session 3") << "the ink's comments follow the family's own";
  // No family is created and only the one selected stroke is used, so five shapes become four.
  EXPECT_EQ(doc.families().size(), 4u);
  EXPECT_EQ(doc.shapes().size(), 4u);

  GenogramDocument noRelation = docOf(kFamily);
  // The black stroke has no comment, so the family's comment is left as it was.
  family = inkToRelationship(noRelation, {"Shapes#1"}, "ind00001", "ind00002", InkRelationKind::family, "");
  ASSERT_TRUE(family);
  EXPECT_FALSE(getPath(family, "Relation")) << "an empty relation removes it";
  EXPECT_EQ(pathText(family, "Comment"), "wed") << "no ink comment: the comment stays as it was";
}

TEST(InkToRelationship, NewCoupleAtTheInkHeight) {
  GenogramDocument doc = docOf(kFamily);
  // Eve and Cain have no family together, so a new one is made with the next free ID, fam00005.
  XmlElement* family = inkToRelationship(doc, kBoth, "ind00002", "ind00003", InkRelationKind::family, "");
  ASSERT_TRUE(family);
  EXPECT_EQ(family->attr("ID"), "fam00005");
  EXPECT_EQ(doc.parentsOf("fam00005"), (std::vector<std::string>{"ind00002", "ind00003"}));
  EXPECT_FALSE(getPath(family, "Relation"));
  // x 150 is the midpoint of Eve at 100 and Cain at 200; y 25 is the centre of the ink's 10..40
  // span.
  EXPECT_EQ(test::geom(doc, family), "150,25 | 100,25..200,25") << "y = grid(25): the couple line runs at the ink";
  EXPECT_EQ(pathText(family, "Comment"), "drawn in session 3");
  EXPECT_EQ(doc.shapes().size(), 3u);
}

// The link keeps the argument order: the first person becomes Entity1 and the second Entity2.
TEST(InkToRelationship, EmotionalFromTheFirstToTheSecond) {
  GenogramDocument doc = docOf(kFamily);
  XmlElement* link = inkToRelationship(doc, kRed, "ind00003", "ind00001", InkRelationKind::emotional, "Hostile");
  ASSERT_TRUE(link);
  // kFamily has no emotional relationships, so this one must be the only one.
  ASSERT_EQ(doc.emotional().size(), 1u);
  EXPECT_EQ(link, doc.emotional()[0]);
  EXPECT_EQ(link->attr("EmotionalLink"), "Hostile");
  EXPECT_EQ(link->attr("Entity1"), "ind00003");
  EXPECT_EQ(link->attr("Entity2"), "ind00001");
  EXPECT_EQ(pathText(link, "Comment"), "drawn in session 3");
}

// Each case is checked against the refusal predicate and the conversion on the same document;
// neither may change it.
TEST(InkToRelationship, RefusalsKeepTheInk) {
  using K = InkRelationKind;
  struct Case {
    std::vector<std::string> keys;
    const char *a, *b;
    K kind;
    const char* type;
    const char* why;
  } cases[] = {
      {{"Shapes#0", "ind00003"}, "ind00001", "ind00002", K::family, "Marriage", "a person among the ink"},
      {kRed, "ind00001", "ind00001", K::family, "Marriage", "the same person twice"},
      {kRed, "ind00001", "fam00001", K::emotional, "Hostile", "a family is not a person"},
      {kRed, "ind00001", "ind00099", K::emotional, "Hostile", "nobody of that id"},
      {kRed, "ind00001", "ind00004", K::emotional, "Hostile", "a label person"},
      {kRed, "ind00001", "ind00005", K::family, "", "a person on another GenoMap"},
      {kRed, "ind00001", "ind00003", K::family, "Hostile", "an emotional link is no relation"},
      {kRed, "ind00001", "ind00003", K::emotional, "Marriage", "a relation is no emotional link"},
      {kRed, "ind00001", "ind00003", K::emotional, "", "an emotional relationship needs a type"},
      {kRed, "ind00006", "ind00007", K::family, "Marriage", "two couple lines of the same people"},
      {kRed, "ind00008", "ind00009", K::family, "Marriage", "their family has a third parent"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kFamily);
    const std::string before = doc.toXml();
    // inkRelationshipRefused has to foresee every refusal that inkToRelationship makes.
    EXPECT_TRUE(inkRelationshipRefused(doc, c.keys, c.a, c.b, c.kind, c.type)) << c.why;
    EXPECT_FALSE(inkToRelationship(doc, c.keys, c.a, c.b, c.kind, c.type)) << c.why;
    EXPECT_EQ(doc.toXml(), before) << c.why;
  }
  // The two couple lines of Seth and Lilith are found whichever person is named first, which is
  // why their case is refused.
  GenogramDocument doc = docOf(kFamily);
  EXPECT_EQ(couplesOnActiveMap(doc, "ind00007", "ind00006").size(), 2u);
  // A valid request is not refused, so the predicate does not simply refuse everything.
  EXPECT_FALSE(inkRelationshipRefused(doc, kRed, "ind00001", "ind00003", K::emotional, "Hostile"));
}

}  // namespace
}  // namespace rw
