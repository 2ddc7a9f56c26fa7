// Symbols, households, social entities and relationships, shapes, hyperlinked copies, bookmarks
// and couple-line marks: what each writes.
#include <gtest/gtest.h>

#include <cmath>

#include "edit/bookmarks.h"
#include "edit/household.h"
#include "edit/hyperlinks.h"
#include "edit/marks.h"
#include "edit/shapes.h"
#include "edit/social.h"
#include "edit/symbols.h"
#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::markupOf;

// For the point (12, -7), Immigration and MultipleCultures are written as SpecialSymbol at 60,-5,
// and Secret as its own element at -40,5. A map other than Main adds GenoMap. The unknown kind
// Tattoo writes nothing.
TEST(NewSymbol, BesideThePerson) {
  struct Case {
    const char* kind;
    const char* map;
    const char* written;
  } cases[] = {
      {"Immigration", "Main",
       "<SpecialSymbol ID=\"SpecialSymbol00001\" Symbol=\"Immigration\" Color=\"#000000\"><Position>60,-5</Position></SpecialSymbol>"},
      {"MultipleCultures", "Other",
       "<SpecialSymbol ID=\"SpecialSymbol00001\" Symbol=\"MultipleCultures\" Color=\"#000000\">"
       "<Position GenoMap=\"Other\">60,-5</Position></SpecialSymbol>"},
      {"Secret", "Main", "<Secret ID=\"Secret00001\" Color=\"#000000\"><Position>-40,5</Position></Secret>"},
      {"Tattoo", "Main", ""},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf("");
    EXPECT_EQ(markupOf(newSymbol(doc, c.kind, {12, -7}, c.map)), c.written) << c.kind;
  }
  // Identifiers count up within each collection.
  GenogramDocument doc = docOf("");
  newSymbol(doc, "Secret", {0, 0}, "Main");
  // The second Secret takes 00002, while the first SpecialSymbol still takes 00001, because each
  // collection counts on its own.
  EXPECT_EQ(newSymbol(doc, "Secret", {0, 0}, "Main")->attr("ID"), "Secret00002");
  EXPECT_EQ(newSymbol(doc, "Immigration", {0, 0}, "Main")->attr("ID"), "SpecialSymbol00001");
}

// In each case shown, the box's bottom edge reaches 30 further below the people than its top edge
// reaches above them. For x at -3,2 with a half of 87: -90 to 84 across, 89 down to 2 - 87 - 30 =
// -115.
TEST(NewHousehold, CornersAroundThePeople) {
  constexpr std::string_view kPeople = R"(<Individuals><Individual ID="m"><Position>0,0</Position></Individual>
<Individual ID="l"><Position Size="L" GenoMap="Other">100,20</Position></Individual><Individual ID="x"><Position Size="XXXX">-3,2</Position></Individual>
</Individuals><Labels><Label><Position>500,500</Position></Label></Labels>)";
  // Keys name members by ID or by object key. Labels and unknown keys are dropped from Objects and
  // from the box.
  struct Case {
    std::vector<std::string> keys;
    const char* written;
  } cases[] = {
      {{"m"},
       "<Household><Objects>m</Objects><Position><Points>-23,23, 23,23, 23,-53, -23,-53</Points></Position>"
       "<Display Pattern=\".\"><Color Line=\"#008000\" Fill=\"Transparent\"/></Display></Household>"},
      // half 12 + 15 = 27 around the second; the label does not count; on the first member's map.
      {{"l", "Labels#0", "m"},
       "<Household><Objects>l, m</Objects><Position GenoMap=\"Other\"><Points>-23,47, 127,47, 127,-53, -23,-53</Points>"
       "</Position><Display Pattern=\".\"><Color Line=\"#008000\" Fill=\"Transparent\"/></Display></Household>"},
      // Not rounded to the grid: half 72 + 15 = 87.
      {{"x"},
       "<Household><Objects>x</Objects><Position><Points>-90,89, 84,89, 84,-115, -90,-115</Points></Position>"
       "<Display Pattern=\".\"><Color Line=\"#008000\" Fill=\"Transparent\"/></Display></Household>"},
      {{"Labels#0", "nobody"}, ""},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kPeople);
    const std::string before = doc.toXml();
    EXPECT_EQ(markupOf(newHousehold(doc, c.keys)), c.written) << test::joined(c.keys);
    // When nothing is written, the whole document must stay unchanged, with no empty collection
    // left behind.
    if (!*c.written) EXPECT_EQ(doc.toXml(), before);
  }
}

// The box is 160 by 80, written by its top-left corner: for the point (0, 0) that is -80,40. The
// point (13, -2) gives -65,40.
TEST(NewSocialEntity, ABoxCentredOnThePoint) {
  GenogramDocument doc = docOf("");
  EXPECT_EQ(markupOf(&newSocialEntity(doc, {0, 0})),
            "<SocialEntity ID=\"entity00001\"><Position Width=\"160\" Height=\"80\">-80,40</Position>"
            "<Text Padding=\"5\">Organization</Text><Display><Color Fill=\"#DDEEFF\" Border=\"#000080\" Text=\"#000000\"/>"
            "</Display></SocialEntity>");
  // After this, new entities go on Other unless a map is passed, as the third call does with Main.
  doc.activeMap("Other");
  XmlElement& second = newSocialEntity(doc, {13, -2});
  EXPECT_EQ(markupOf(firstChild(&second, "Position")), "<Position Width=\"160\" Height=\"80\" GenoMap=\"Other\">-65,40</Position>");
  EXPECT_EQ(second.attr("ID"), "entity00002");
  EXPECT_EQ(doc.mapOf(&newSocialEntity(doc, {0, 0}, std::string("Main"))), "Main");

  // The default connection is Other, drawn dashed with an arrow at the end. A passed connection
  // such as WorkAt replaces it.
  EXPECT_EQ(markupOf(&newSocialRelationship(doc, "ind1", "entity00001")),
            "<SocialRelationship Connection=\"Other\" Entity1=\"ind1\" Entity2=\"entity00001\">"
            "<Display Pattern=\"-\"><Arrow End=\"Y\"/></Display></SocialRelationship>");
  EXPECT_EQ(newSocialRelationship(doc, "a", "b", "WorkAt").attr("Connection"), "WorkAt");
  EXPECT_EQ(doc.socialRel().size(), 2u);
}

// For the point (12, 8), a figure is a closed rectangle from -90 to 110 across and 70 to -50 down,
// with its first point repeated. A line and an arrow run at height 10 between the same x bounds.
// An arrow adds an arrowhead and the fill colour. Unknown kinds such as circle write nothing.
TEST(NewShape, EachKind) {
  struct Case {
    const char* kind;
    const char* written;
  } cases[] = {
      {"figure",
       "<Shape><Position><Points>-90,70, 110,70, 110,-50, -90,-50, -90,70</Points></Position>"
       "<Display><Color Line=\"#000000\" Fill=\"#DCFFDC\"/></Display></Shape>"},
      {"line", "<Shape><Position><Points>-90,10, 110,10</Points></Position><Display><Color Line=\"#000000\"/></Display></Shape>"},
      {"arrow",
       "<Shape><Position><Points>-90,10, 110,10</Points></Position>"
       "<Display><Arrow End=\"Y\"/><Color Line=\"#000000\" Fill=\"#DCFFDC\"/></Display></Shape>"},
      {"circle", ""},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf("");
    EXPECT_EQ(markupOf(newShape(doc, c.kind, {12, 8})), c.written) << c.kind;
  }
  GenogramDocument doc = docOf("");
  EXPECT_EQ(doc.mapOf(newShape(doc, "line", {0, 0}, std::string("Other"))), "Other");
}

// ind2 and ind4 are copies of ind1. ind3 is linked to nobody. The fifth individual has no ID.
constexpr std::string_view kLinked = R"(<Individuals>
<Individual ID="ind1"><Name><First>Ada</First><Last>Byron</Last></Name><Position Size="L">13,-7</Position><Display><Flags Enable="b"/></Display></Individual>
<Individual ID="ind2" IndividualInternalHyperlink="ind1"><Name><Display>Ada Byron</Display></Name><Position GenoMap="Other">3,4</Position></Individual>
<Individual ID="ind3"/>
<Individual ID="ind4" IndividualInternalHyperlink="ind1"/>
<Individual><Name>No id</Name></Individual></Individuals>)";

// The copy takes the next free ID after five individuals, ind00005. Its Name is the real person's
// First and Last as one Display text. It takes the real person's position and display flags, but
// not the Size attribute.
TEST(NewHyperlink, StandsForTheRealPerson) {
  GenogramDocument doc = docOf(kLinked);
  XmlElement* copy = newHyperlink(doc, *doc.byId("ind1"), "Other");
  EXPECT_EQ(markupOf(copy),
            "<Individual ID=\"ind00005\" IndividualInternalHyperlink=\"ind1\"><Name><Display>Ada Byron</Display></Name>"
            "<Position GenoMap=\"Other\">13,-7</Position><Display><Flags Enable=\"b\"/></Display></Individual>");
  // A copy of a copy refers to the real person, from the copy's own place.
  XmlElement* again = newHyperlink(doc, *doc.byId("ind2"), "Main");
  EXPECT_EQ(markupOf(again),
            "<Individual ID=\"ind00006\" IndividualInternalHyperlink=\"ind1\"><Name><Display>Ada Byron</Display></Name>"
            "<Position>3,4</Position><Display><Flags Enable=\"b\"/></Display></Individual>");
  // A person without an identifier cannot be referred to.
  const std::string before = doc.toXml();
  EXPECT_EQ(newHyperlink(doc, *doc.individuals()[4], "Other"), nullptr);
  EXPECT_EQ(doc.toXml(), before);
}

// The chain starts with the real person, followed by its copies in document order. Starting from a
// copy gives the same chain. A person with no copies, or with no ID, gives a chain of just that
// person.
TEST(HyperlinkChain, TheRealPersonThenItsCopies) {
  GenogramDocument doc = docOf(kLinked);
  EXPECT_EQ(test::idsOf(hyperlinkChain(doc, *doc.byId("ind1"))), "ind1 ind2 ind4");
  EXPECT_EQ(test::idsOf(hyperlinkChain(doc, *doc.byId("ind4"))), "ind1 ind2 ind4");
  EXPECT_EQ(test::idsOf(hyperlinkChain(doc, *doc.byId("ind3"))), "ind3");
  EXPECT_EQ(hyperlinkChain(doc, *doc.individuals()[4]).size(), 1u);
}

TEST(NewBookmark, TheViewRoundedHalfUp) {
  GenogramDocument doc = docOf("<Bookmarks><Bookmark ID=\"bookmark00004\"/></Bookmarks>");
  EXPECT_EQ(markupOf(&newBookmark(doc, "#2", "Other", {10.5, -20.5}, 1.125)),
            "<Bookmark ID=\"bookmark00005\" Name=\"#2\" GenoMap=\"Other\" Position=\"11,-20\" Zoom=\"113\"/>");
  EXPECT_EQ(doc.list("Bookmarks", "Bookmark").size(), 2u);
}

// The line runs from Left 60,0 to Right 0,0, so offsets are clamped to 0..60. A mark is appended
// as letter plus rounded offset, keeping earlier marks, including fractional ones. Other child
// elements of Relationships are dropped. An unknown letter changes nothing, and NaN adds no
// Relationships element.
TEST(CoupleLineMarks, ClampedToTheLine) {
  struct Case {
    const char* what;
    const char* existing;  // Relationships content, or null for none
    const char* letter;
    double offset;
    const char* written;   // Relationships content afterwards, or null for none
  } cases[] = {
      {"beyond the right end", nullptr, "s", 75, "s60"},
      {"before the left end", nullptr, "d", -5, "d0"},
      {"appended to the marks there", "s10", "d", 30, "s10d30"},
      {"after a mark with a fraction written by others", "d30.5", "m", 12.5, "d30.5m13"},
      {"the text becomes the only content", "s5<Note/>", "r", 20.4, "s5r20"},
      {"an unknown letter", "s10", "x", 20, "s10"},
      {"not a number", nullptr, "s", std::nan(""), nullptr},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(std::string("<Families><Family ID=\"fam1\"><Position>30,0<Top><Left>60,0</Left><Right>0,0</Right>"
                                             "</Top></Position>") +
                                 (c.existing ? std::string("<Relationships>") + c.existing + "</Relationships>" : "") +
                                 "</Family></Families>");
    XmlElement& family = *doc.byId("fam1");
    addMark(doc, family, c.letter, c.offset);
    const XmlElement* marks = firstChild(&family, "Relationships");
    EXPECT_EQ(marks ? markupOf(marks) : "none",
              c.written ? std::string("<Relationships>") + c.written + "</Relationships>" : "none")
        << c.what;
  }

  // A family without line ends is 60 wide; an element that is no family gets no marks.
  GenogramDocument doc = docOf("<Families><Family ID=\"fam1\"/></Families><Individuals><Individual ID=\"a\"/></Individuals>");
  // Without Top ends the family counts as 60 wide, so 100 is clamped to s60.
  addMark(doc, *doc.byId("fam1"), "s", 100);
  addMark(doc, *doc.byId("a"), "s", 10);
  EXPECT_EQ(pathText(doc.byId("fam1"), "Relationships"), "s60");
  EXPECT_EQ(firstChild(doc.byId("a"), "Relationships"), nullptr);
  // Removing the marks deletes the whole Relationships element, not just its text.
  removeMarks(*doc.byId("fam1"));
  EXPECT_EQ(firstChild(doc.byId("fam1"), "Relationships"), nullptr);
}

}  // namespace
}  // namespace rw
