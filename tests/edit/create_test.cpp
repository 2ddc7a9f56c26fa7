// Creating and linking people and families: what each operation writes and where it places it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/create.h"
#include "edit_test_util.h"

namespace rw {
namespace {

// markup and at turn an element or its position into text, so each expectation is a single string
// comparison.
std::string markup(const XmlElement& e) { return test::markupOf(&e); }

std::string at(const GenogramDocument& doc, const XmlElement* e) { return formatPoint(doc.pos(e)); }

using test::geom;
using test::linkList;

XmlElement& person(GenogramDocument& doc, std::string_view gender, Point p) { return newIndividual(doc, gender, p); }

// Positions snap to the nearest multiple of 5: 13,-7 becomes 15,-5 and 2,3 becomes 0,5. An empty
// gender writes no Gender element, F writes one after Position, and N writes a GenderIdentity of
// NonBinary instead, which the document still reads back as N.
TEST(NewIndividual, IsWrittenOnTheGrid) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& a = newIndividual(doc, "", {13, -7});
  EXPECT_EQ(markup(a), "<Individual ID=\"ind00001\"><Position>15,-5</Position></Individual>");
  XmlElement& b = newIndividual(doc, "F", {2, 3});
  EXPECT_EQ(markup(b), "<Individual ID=\"ind00002\"><Position>0,5</Position><Gender>F</Gender></Individual>");
  XmlElement& c = newIndividual(doc, "N", {0, 0});
  EXPECT_EQ(markup(c),
            "<Individual ID=\"ind00003\"><Position>0,0</Position><GenderIdentity>NonBinary</GenderIdentity></Individual>");
  EXPECT_EQ(doc.gender(&c), "N");
  EXPECT_EQ(doc.individuals().size(), 3u);
}

// The blank document gets a second map here. A person on the first map carries no GenoMap
// attribute; one on Second does.
TEST(NewIndividual, MapAttributeOnlyOffTheFirstMap) {
  GenogramDocument doc = GenogramDocument::blank();
  ensurePath(*doc.root, "GenoMaps").append(makeElement("GenoMap", {{"Name", "Second"}}));
  XmlElement& first = newIndividual(doc, "M", {0, 0});
  XmlElement& second = newIndividual(doc, "M", {0, 0}, std::string("Second"));
  EXPECT_FALSE(firstChild(&first, "Position")->hasAttr("GenoMap"));
  EXPECT_EQ(firstChild(&second, "Position")->attr("GenoMap"), "Second");
  // The default is the active map.
  doc.activeMap("Second");
  XmlElement& third = newIndividual(doc, "M", {0, 0});
  EXPECT_EQ(doc.mapOf(&third), "Second");
  // A label is snapped like a person (12,13 to 10,15), gets a 100 by 40 box and the text Label
  // with padding 5, and lands on the active map.
  XmlElement& label = newLabel(doc, {12, 13});
  EXPECT_EQ(markup(label),
            "<Label><Position Width=\"100\" Height=\"40\" GenoMap=\"Second\">10,15</Position>"
            "<Text Padding=\"5\">Label</Text></Label>");
}

TEST(NewFamily, CoupleLineAboveTheParents) {
  struct Case {
    const char* what;
    std::vector<Point> parents;
    const char* expected;
  } cases[] = {
      {"one parent", {{100, 0}}, "100,-60 | 70,-60..130,-60"},
      {"two parents, centre on the grid", {{0, 0}, {75, 10}}, "35,-60 | 0,-60..75,-60"},
      {"right to left", {{75, 10}, {0, 0}}, "35,-60 | 0,-60..75,-60"},
      {"three parents", {{-40, 20}, {100, 0}, {10, 50}}, "30,-60 | -40,-60..100,-60"},
      {"no parents", {}, "0,0 | -30,0..30,0"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = GenogramDocument::blank();
    std::vector<XmlElement*> parents;
    for (Point p : c.parents) {
      XmlElement& ind = doc.coll("Individuals").append(makeElement("Individual", {{"ID", doc.newId("ind", "Individuals", "Individual")}}));
      doc.setPos(ind, p);
      parents.push_back(&ind);
    }
    XmlElement& fam = newFamily(doc, parents);
    EXPECT_EQ(geom(doc, &fam), c.expected) << c.what;
    EXPECT_EQ(fam.attr("ID"), "fam00001");
    EXPECT_EQ(pathText(&fam, "Relation"), "Marriage");
    EXPECT_EQ(doc.parentsOf("fam00001").size(), c.parents.size()) << c.what;
  }
}

// The elements come in a fixed order: Relation, then Position with the centre and the Top line's
// Left and Right. The Parent links follow the order of the list, so b, given first, is linked
// first.
TEST(NewFamily, WritesRelationGeometryAndLinksInOrder) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& a = person(doc, "M", {0, 0});
  XmlElement& b = person(doc, "F", {80, 0});
  XmlElement& fam = newFamily(doc, {&b, &a}, std::nullopt, "Cohabitation");
  EXPECT_EQ(markup(fam),
            "<Family ID=\"fam00001\"><Relation>Cohabitation</Relation><Position>40,-60<Top><Left>0,-60</Left>"
            "<Right>80,-60</Right></Top></Position></Family>");
  EXPECT_EQ(linkList(doc), (std::vector<std::string>{"Parent:fam00001:ind00002", "Parent:fam00001:ind00001"}));
}

// A woman gets a man placed 70 to her left and listed first among the parents. A man, a P-coded
// person or a person without gender gets a partner 70 to the right, listed second; the partner of
// P or of nobody has no gender. In each case the couple line runs between the two at -60 with the
// centre midway.
TEST(NewMate, PartnerBesideThePerson) {
  struct Case {
    const char* gender;
    const char* partnerGender;
    const char* partnerAt;
    bool partnerFirst;
    const char* line;
  } cases[] = {
      {"F", "M", "-70,0", true, "-35,-60 | -70,-60..0,-60"},
      {"M", "F", "70,0", false, "35,-60 | 0,-60..70,-60"},
      {"P", "", "70,0", false, "35,-60 | 0,-60..70,-60"},
      {"", "", "70,0", false, "35,-60 | 0,-60..70,-60"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = GenogramDocument::blank();
    XmlElement& p = person(doc, c.gender, {0, 0});
    MateResult r = newMate(doc, p);
    ASSERT_TRUE(r.family && r.partner);
    EXPECT_EQ(pathText(r.partner, "Gender"), c.partnerGender) << c.gender;
    EXPECT_EQ(at(doc, r.partner), c.partnerAt) << c.gender;
    std::vector<std::string> parents = doc.parentsOf(r.family->attr("ID"));
    std::vector<std::string> expected = c.partnerFirst
                                            ? std::vector<std::string>{"ind00002", "ind00001"}
                                            : std::vector<std::string>{"ind00001", "ind00002"};
    EXPECT_EQ(parents, expected) << c.gender;
    EXPECT_EQ(geom(doc, r.family), c.line) << c.gender;
    EXPECT_EQ(pathText(r.family, "Relation"), "Marriage");
  }
}

// The partner and the family follow the person's map, Other, though Other was never made the
// active map.
TEST(NewMate, StaysOnThePersonsMap) {
  GenogramDocument doc = GenogramDocument::blank();
  ensurePath(*doc.root, "GenoMaps").append(makeElement("GenoMap", {{"Name", "Other"}}));
  XmlElement& p = newIndividual(doc, "M", {0, 0}, std::string("Other"));
  MateResult r = newMate(doc, p);
  EXPECT_EQ(doc.mapOf(r.partner), "Other");
  EXPECT_EQ(doc.mapOf(r.family), "Other");
}

// Children go 50 under the family centre, the first at the centre's x and each next one 60 further
// right: 0, 60 and 120 at -110. A child link defaults to Biological, and an empty gender writes no
// Gender element.
TEST(NewChild, PlacedUnderTheFamily) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& fam = newFamily(doc, {});
  FamGeom g = doc.famGeom(&fam);
  g.c = {0, -60};
  doc.setFamGeom(fam, g);
  XmlElement& first = newChild(doc, fam, "M");
  XmlElement& second = newChild(doc, fam, "F", "Adopted");
  XmlElement& third = newChild(doc, fam, "");
  EXPECT_EQ(at(doc, &first), "0,-110");
  EXPECT_EQ(at(doc, &second), "60,-110");
  EXPECT_EQ(at(doc, &third), "120,-110");
  EXPECT_EQ(pathText(&second, "Gender"), "F");
  EXPECT_EQ(firstChild(&third, "Gender"), nullptr);
  EXPECT_EQ(linkList(doc), (std::vector<std::string>{"Biological:fam00001:ind00001", "Adopted:fam00001:ind00002",
                                                     "Biological:fam00001:ind00003"}));
}

// The family without parents sits at 0,0, so its children land at y -50. A new child goes 60 right
// of the largest x among the existing children, wherever those were moved.
TEST(NewChild, NextToTheRightmostChild) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& fam = newFamily(doc, {});
  XmlElement& a = newChild(doc, fam, "M");
  doc.setPos(a, {200, 0});
  XmlElement& b = newChild(doc, fam, "M");
  EXPECT_EQ(at(doc, &b), "260,-50");
  doc.setPos(b, {-100, 0});
  // The largest child x counts, not the last child's; a link to a missing child is ignored.
  XmlElement& c = newChild(doc, fam, "M");
  EXPECT_EQ(at(doc, &c), "260,-50");
  newLink(doc, "fam00001", "ind99999", "Biological");
  XmlElement& d = newChild(doc, fam, "M");
  // The link to ind99999 adds no x, so d goes 60 past the largest real x, 260, to 320.
  EXPECT_EQ(at(doc, &d), "320,-50");
}

// The new family's numbers are newFamily's for one parent at 100,0, and the child sits 50 under
// its centre.
TEST(NewChild, OfAPerson) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& p = person(doc, "F", {100, 0});
  // Not yet a parent: a one-parent family 60 below the person.
  XmlElement& first = newChild(doc, p, "M");
  ASSERT_EQ(doc.families().size(), 1u);
  EXPECT_EQ(geom(doc, doc.families()[0]), "100,-60 | 70,-60..130,-60");
  EXPECT_EQ(at(doc, &first), "100,-110");
  // Now a parent: the same family again.
  XmlElement& second = newChild(doc, p, "F");
  EXPECT_EQ(doc.families().size(), 1u);
  EXPECT_EQ(at(doc, &second), "160,-110");
  // A person whose first parent link names a missing family gets a new one.
  XmlElement& q = person(doc, "M", {500, 0});
  newLink(doc, "fam00077", q.attr("ID"), "Parent");
  // The link to the missing fam00077 does not make q a parent, so q gets a family of his own.
  newChild(doc, q, "M");
  EXPECT_EQ(doc.families().size(), 2u);
  // Being someone's child does not make a person a parent.
  XmlElement& kid = newChild(doc, first, "M");
  EXPECT_EQ(doc.families().size(), 3u);
  EXPECT_EQ(doc.parentsOf(doc.families()[2]->attr("ID")), std::vector<std::string>{std::string(first.attr("ID"))});
  // first's new family sits at 100,-170, so the grandchild lands at 100,-220.
  EXPECT_EQ(at(doc, &kid), "100,-220");
}

// Both parents are created, father then mother, 35 either side of the person's x and 110 above.
// Their couple line is at 50: 60 under the parents, as newFamily places it, and 50 over the child.
// The links go Parent, Parent, then Biological for the child.
TEST(NewParents, CreatedAboveOrFound) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& p = person(doc, "M", {0, 0});
  XmlElement& fam = newParents(doc, p);
  ASSERT_EQ(doc.individuals().size(), 3u);
  XmlElement* father = doc.individuals()[1];
  XmlElement* mother = doc.individuals()[2];
  EXPECT_EQ(pathText(father, "Gender"), "M");
  EXPECT_EQ(pathText(mother, "Gender"), "F");
  EXPECT_EQ(at(doc, father), "-35,110");
  EXPECT_EQ(at(doc, mother), "35,110");
  EXPECT_EQ(geom(doc, &fam), "0,50 | -35,50..35,50");
  EXPECT_EQ(linkList(doc), (std::vector<std::string>{"Parent:fam00001:ind00002", "Parent:fam00001:ind00003",
                                                     "Biological:fam00001:ind00001"}));

  // Someone who already has parents: their family, nothing added.
  std::string before = doc.toXml();
  EXPECT_EQ(&newParents(doc, p), &fam);
  EXPECT_EQ(doc.toXml(), before);

  // Being a parent is not having parents.
  XmlElement& grand = newParents(doc, *father);
  EXPECT_NE(&grand, &fam);
  EXPECT_EQ(doc.families().size(), 2u);
}

// A family without parents starts with the 60-wide line at 0,0. A Parent link stretches its right
// end to the new parent's x, 200, while the left end stays at -30.
TEST(SetPedigreeLink, AddsOrRetypes) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& fam = newFamily(doc, {});
  XmlElement& p = person(doc, "M", {200, 0});
  XmlElement& c = person(doc, "F", {-300, 0});
  setPedigreeLink(doc, p, fam, "Parent");
  EXPECT_EQ(geom(doc, &fam), "0,0 | -30,0..200,0");
  setPedigreeLink(doc, c, fam, "Biological");
  EXPECT_EQ(geom(doc, &fam), "0,0 | -30,0..200,0");  // a child does not widen the line
  // Linking the same person and family again retypes the link instead of adding one, so Biological
  // becomes Adopted and two links remain.
  setPedigreeLink(doc, c, fam, "Adopted");
  EXPECT_EQ(linkList(doc), (std::vector<std::string>{"Parent:fam00001:ind00001", "Adopted:fam00001:ind00002"}));
  // Retyping an existing link to Parent changes nothing else.
  setPedigreeLink(doc, c, fam, "Parent");
  EXPECT_EQ(geom(doc, &fam), "0,0 | -30,0..200,0");
  EXPECT_EQ(doc.links().size(), 2u);
}

TEST(SetPedigreeLink, KeepsTheChildrensLine) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& fam = newFamily(doc, {});
  newChild(doc, fam, "M");
  setChildLine(doc, fam, true);
  XmlElement& p = person(doc, "F", {-100, 40});
  setPedigreeLink(doc, p, fam, "Parent");
  EXPECT_EQ(geom(doc, &fam), "0,0 | -100,0..30,0 | 0,-30..0,-30");
}

// Of a man and a woman, the man is listed first whichever is given first; two people of the same
// gender keep the given order. An existing family of the same two parents is found rather than
// made again.
TEST(LinkMates, FindsOrCreatesTheCouple) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& man = person(doc, "M", {0, 0});
  XmlElement& woman = person(doc, "F", {100, 0});
  XmlElement& other = person(doc, "F", {300, 0});
  // A woman linked with a man: the man first.
  XmlElement& fam = linkMates(doc, woman, man);
  EXPECT_EQ(doc.parentsOf(fam.attr("ID")), (std::vector<std::string>{"ind00001", "ind00002"}));
  // The same couple in either order finds the family.
  EXPECT_EQ(&linkMates(doc, man, woman), &fam);
  EXPECT_EQ(&linkMates(doc, woman, man), &fam);
  // Two women: in the order given.
  XmlElement& f2 = linkMates(doc, woman, other);
  EXPECT_EQ(doc.parentsOf(f2.attr("ID")), (std::vector<std::string>{"ind00002", "ind00003"}));
  EXPECT_EQ(doc.families().size(), 2u);
  // A person is never their own partner.
  XmlElement& alone = person(doc, "M", {600, 0});
  // Passing one person twice gives a family with that person as its only parent.
  XmlElement& f3 = linkMates(doc, alone, alone);
  EXPECT_EQ(doc.parentsOf(f3.attr("ID")), (std::vector<std::string>{"ind00004"}));
}

// Each step switches from the one before, so the table checks that N removes Gender, that M, P or
// F removes GenderIdentity, and that an empty code removes both.
TEST(SetGender, CodesAndNonBinary) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& p = person(doc, "F", {0, 0});
  struct Step {
    const char* code;
    const char* gender;          // Gender element text, nullptr when absent
    const char* identity;        // GenderIdentity text, nullptr when absent
    const char* documentGender;  // what the document reads
  } steps[] = {
      {"N", nullptr, "NonBinary", "N"},
      {"M", "M", nullptr, "M"},
      {"P", "P", nullptr, "P"},
      {"N", nullptr, "NonBinary", "N"},
      {"", nullptr, nullptr, ""},
      {"F", "F", nullptr, "F"},
  };
  for (const Step& s : steps) {
    setGender(p, s.code);
    const XmlElement* g = firstChild(&p, "Gender");
    const XmlElement* i = firstChild(&p, "GenderIdentity");
    EXPECT_EQ(g ? textOf(g) : "(absent)", s.gender ? s.gender : "(absent)") << s.code;
    EXPECT_EQ(i ? textOf(i) : "(absent)", s.identity ? s.identity : "(absent)") << s.code;
    EXPECT_EQ(doc.gender(&p), s.documentGender) << s.code;
  }
}

// The Name text joins the set parts in the order Title, First, Middle, Last, Suffix with single
// blanks. The nickname goes into its own element but not into the full name, and the display name
// here is only First and Last.
TEST(SetNameParts, PartsAndFullName) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& p = person(doc, "F", {0, 0});
  setNameParts(p, {{"Title", "Dr"}, {"First", "Anna"}, {"Middle", "Maria"}, {"Last", "Berg"}, {"Nick", "Annie"}});
  EXPECT_EQ(textOf(firstChild(&p, "Name")), "Dr Anna Maria Berg");
  EXPECT_EQ(pathText(&p, "Name/Nick"), "Annie");

  // An empty part removes its element and leaves no double blank.
  setNameParts(p, {{"Middle", ""}, {"Suffix", "Jr."}});
  EXPECT_EQ(getPath(&p, "Name/Middle"), nullptr);
  EXPECT_EQ(textOf(firstChild(&p, "Name")), "Dr Anna Berg Jr.");
  EXPECT_EQ(doc.displayName(&p), "Anna Berg");

  // A typed display name no longer overrides the format; its attributes stay.
  XmlElement& display = ensurePath(*firstChild(&p, "Name"), "Display");
  display.setAttr("Lines", "2");
  setText(display, "Typed Name");
  EXPECT_EQ(doc.displayName(&p), "Typed Name");
  setNameParts(p, {{"First", "Ann"}});
  EXPECT_EQ(doc.displayName(&p), "Ann Berg");
  EXPECT_EQ(getPath(&p, "Name/Display")->attr("Lines"), "2");

  // Only name parts are written.
  setNameParts(p, {{"Display", "Sneaky"}, {"Bogus", "x"}});
  EXPECT_EQ(doc.displayName(&p), "Ann Berg");
  EXPECT_EQ(getPath(&p, "Name/Bogus"), nullptr);

  // Without any part the Name text is empty.
  XmlElement& q = person(doc, "M", {0, 0});
  // Even when every part is empty, the Name element is still written.
  setNameParts(q, {{"First", ""}});
  ASSERT_NE(firstChild(&q, "Name"), nullptr);
  EXPECT_EQ(textOf(firstChild(&q, "Name")), "");
}

// The family gets a top line from -40 to 50 at -60 and a Points text, written both through the
// geometry and as an element, so the test can check that Points survives the Bottom line coming
// and going.
TEST(SetChildLine, OnAndOff) {
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& fam = newFamily(doc, {});
  FamGeom g = doc.famGeom(&fam);
  g.c = {0, -60};
  g.tl = {-40, -60};
  g.tr = {50, -60};
  g.points = "1,2, 3,4";
  doc.setFamGeom(fam, g);
  ensurePath(*firstChild(&fam, "Position"), "Points").appendText("1,2, 3,4");

  setChildLine(doc, fam, true);
  EXPECT_EQ(geom(doc, &fam), "0,-60 | -40,-60..50,-60 | -40,-90..50,-90");  // no children: the top line's span

  XmlElement& a = newChild(doc, fam, "M");
  XmlElement& b = newChild(doc, fam, "F");
  doc.setPos(a, {-120, -140});
  doc.setPos(b, {80, -140});
  // With children at -120 and 80, the Bottom line, still 30 under the centre at -90, spans their x
  // instead of the top line's.
  setChildLine(doc, fam, true);
  EXPECT_EQ(geom(doc, &fam), "0,-60 | -40,-60..50,-60 | -120,-90..80,-90");
  // Bottom sits before Points.
  std::vector<XmlElement*> kids = childElements(firstChild(&fam, "Position"));
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[1]->tag, "Bottom");
  EXPECT_EQ(kids[2]->tag, "Points");

  // Turning the line off removes only Bottom; Points keeps its text.
  setChildLine(doc, fam, false);
  EXPECT_EQ(geom(doc, &fam), "0,-60 | -40,-60..50,-60");
  EXPECT_EQ(getPath(&fam, "Position/Bottom"), nullptr);
  EXPECT_EQ(pathText(&fam, "Position/Points"), "1,2, 3,4");
}

// Without a type the feeling is Friendship. The entity ids are written as given, although the
// blank document holds no one.
TEST(NewEmotionalRelationship, AppendsWithTheType) {
  GenogramDocument doc = GenogramDocument::blank();
  newEmotionalRelationship(doc, "ind00001", "ind00002");
  newEmotionalRelationship(doc, "ind00002", "entity00001", "Hostile");
  std::vector<XmlElement*> all = doc.emotional();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(markup(*all[0]), "<EmotionalRelationship EmotionalLink=\"Friendship\" Entity1=\"ind00001\" Entity2=\"ind00002\"/>");
  EXPECT_EQ(markup(*all[1]), "<EmotionalRelationship EmotionalLink=\"Hostile\" Entity1=\"ind00002\" Entity2=\"entity00001\"/>");
}

}  // namespace
}  // namespace rw
