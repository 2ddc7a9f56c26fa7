// Drawing people: kinds, shapes, marks, ages, tags and name blocks in the three notations.
#include <gtest/gtest.h>

#include "render/renderer.h"
#include "render_test_util.h"

namespace rw {
namespace {

using test::drawPerson;
using test::has;
using test::in;
using test::makeDoc;
using test::person;

// Wraps one person fragment in a document. extra is appended after the Individuals block, for
// example to add PedigreeLinks. The tests draw this person as "ind00001".
GenogramDocument onePerson(std::string_view inner, std::string_view global = "", std::string_view position = "0,0",
                           std::string_view extra = "") {
  // The string_view arguments are joined into std::string because makeDoc takes the whole XML
  // text.
  return makeDoc("<Individuals>" + person(inner, position) + "</Individuals>" + std::string(extra), global);
}

// The stored position 100,50 is drawn at x 100, y -50, so y is flipped. The 16-unit square spans x
// 92 to 108 and y -58 to -42, and the hit square adds 4 on each side. The order is clip path,
// white fill, outline, hit area.
TEST(Person, UnselectedManAtOneHundredFifty) {
  GenogramDocument doc = onePerson("<Gender>M</Gender>", "", "100,50");
  EXPECT_EQ(drawPerson(doc, "ind00001", in(Notation::mcgoldrick)),
            R"(<g class="obj ind" data-id="ind00001"><clipPath id="c_ind00001"><rect x="92" y="-58" width="16" height="16"/></clipPath>)"
            R"(<rect x="92" y="-58" width="16" height="16" fill="#FFFFFF" stroke="none"/>)"
            R"(<rect x="92" y="-58" width="16" height="16" fill="none" stroke="#000000" stroke-width="1"/>)"
            R"(<rect class="hit" x="88" y="-62" width="24" height="24"/></g>)");
}

// Bo lived from 1950-03-15 to 2000-03-14, one day short of 50, so the age reads 49. McGoldrick and
// GenoPro cross out the symbol and NSGC draws one diagonal. GenoPro thickens the outline to 3 and
// the cross to 1.5.
TEST(Person, DeceasedWomanWithYearsAgeAndName) {
  GenogramDocument doc = onePerson(
      "<Name><First>Bo</First></Name><Gender>F</Gender><Birth><Date>1950-03-15</Date></Birth>"
      "<Death><Date>2000-03-14</Date></Death>");
  // The clip path and white fill are the same in all three notations.
  const std::string common =
      R"(<g class="obj ind" data-id="ind00001"><clipPath id="c_ind00001"><circle cx="0" cy="0" r="8"/></clipPath>)"
      R"(<circle cx="0" cy="0" r="8" fill="#FFFFFF" stroke="none"/>)";
  // The age sits inside the symbol at font 8. The years go above it at y -14, with a centred dash,
  // the birth year anchored at its end at x -3 and the death year anchored at its start at x 3.
  // The name block, a background, the text and its own hit area, comes last, below the symbol.
  const std::string after =
      R"(<text x="0" y="3" font-size="8" fill="#000000" stroke="none" text-anchor="middle">49</text>)"
      R"(<text x="0" y="-14" font-size="11" fill="#000000" stroke="none" text-anchor="middle">-</text>)"
      R"(<text x="-3" y="-14" font-size="11" fill="#000000" stroke="none" text-anchor="end">1950</text>)"
      R"(<text x="3" y="-14" font-size="11" fill="#000000" stroke="none" text-anchor="start">2000</text>)"
      R"(<rect class="hit" x="-12" y="-12" width="24" height="24"/>)"
      R"(<rect x="-9" y="12" width="17" height="14" fill="#FFFFFF"/>)"
      R"(<text x="0" y="23" font-size="11" fill="#000000" stroke="none" text-anchor="middle">Bo</text>)"
      R"(<rect class="hit" x="-8" y="12" width="15" height="14"/></g>)";
  EXPECT_EQ(drawPerson(doc, "ind00001", in(Notation::mcgoldrick)),
            common + R"(<circle cx="0" cy="0" r="8" fill="none" stroke="#000000" stroke-width="1"/>)" +
                R"(<path d="M-12,-12L12,12M12,-12L-12,12" stroke="#000000" stroke-width="1"/>)" + after);
  EXPECT_EQ(drawPerson(doc, "ind00001", in(Notation::nsgc)),
            common + R"(<circle cx="0" cy="0" r="8" fill="none" stroke="#000000" stroke-width="1"/>)" +
                R"(<path d="M-12,12L12,-12" stroke="#000000" stroke-width="1"/>)" + after);
  EXPECT_EQ(drawPerson(doc, "ind00001", in(Notation::genopro)),
            common + R"(<circle cx="0" cy="0" r="8" fill="none" stroke="#000000" stroke-width="3"/>)" +
                R"(<path d="M-12,-12L12,12M12,-12L-12,12" stroke="#000000" stroke-width="1.5"/>)" + after);
}

// Gives one person fragment and the PersonKind expected under each notation.
struct KindCase {
  const char* what;
  const char* inner;
  PersonKind mcgoldrick, nsgc, genopro;
};

// Checks personKind directly, without drawing, for every gender and pregnancy-loss case.
TEST(PersonKind, EveryKindInEveryNotation) {
  using K = PersonKind;
  // NSGC uses a diamond where the others show an unknown or arch symbol, and a triangle for every
  // pregnancy loss except stillbirth, which stays a square. The pregnancy flag "p" gives a
  // triangle except under NSGC, which keeps the circle.
  const KindCase cases[] = {
      {"man", "<Gender>M</Gender>", K::square, K::square, K::square},
      {"woman", "<Gender>F</Gender>", K::circle, K::circle, K::circle},
      {"no gender", "", K::unknown, K::diamond, K::unknown},
      {"unknown gender value", "<Gender>X</Gender>", K::unknown, K::diamond, K::unknown},
      {"non-binary", "<GenderIdentity>NonBinary</GenderIdentity>", K::arch, K::diamond, K::unknown},
      {"pet", "<Gender>P</Gender>", K::diamond, K::diamond, K::diamond},
      {"miscarriage", "<Gender>M</Gender><Death><Cause>Miscarriage</Cause></Death>", K::dot, K::triangle, K::dot},
      {"abortion", "<Gender>F</Gender><Death><Cause>Abortion</Cause></Death>", K::cross, K::triangle, K::cross},
      {"ectopic", "<Death><Cause>EctopicPregnancy</Cause></Death>", K::triangle, K::triangle, K::triangle},
      {"stillbirth", "<Gender>M</Gender><Death><Cause>Stillbirth</Cause></Death>", K::square, K::square, K::square},
      {"pregnancy", "<Gender>F</Gender><Display><Flags Enable=\"p\"/></Display>", K::triangle, K::circle, K::triangle},
  };
  // Each case builds its own document and reuses its one person element for all three renderers.
  for (const KindCase& c : cases) {
    GenogramDocument doc = onePerson(c.inner);
    const XmlElement& p = *doc.byId("ind00001");
    EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, in(Notation::mcgoldrick)).personKind(p), c.mcgoldrick) << c.what;
    EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, in(Notation::nsgc)).personKind(p), c.nsgc) << c.what;
    EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, in(Notation::genopro)).personKind(p), c.genopro) << c.what;
  }
}

// Checks the options that change personKind. With kinship set, a man becomes a triangle. The
// second MedicalFlags value turns the unknown and non-binary persons into diamonds under GenoPro.
// A hyperlinked copy takes the kind of the person it points to, a circle, even though its own
// gender is M.
TEST(PersonKind, OptionsAndHyperlinks) {
  GenogramDocument doc = makeDoc(
      "<Individuals><Individual ID=\"m\"><Gender>M</Gender></Individual><Individual ID=\"u\"/>"
      "<Individual ID=\"n\"><GenderIdentity>NonBinary</GenderIdentity></Individual>"
      "<Individual ID=\"copy\" IndividualInternalHyperlink=\"f\"><Gender>M</Gender></Individual>"
      "<Individual ID=\"f\"><Gender>F</Gender></Individual></Individuals>");
  // The options start from the notation's defaults, and only one field is changed.
  RenderOptions kinship = in(Notation::mcgoldrick);
  kinship.kinship = true;
  RenderOptions diamond = in(Notation::genopro);
  diamond.medical = MedicalFlags{false, true, false};
  EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, kinship).personKind(*doc.byId("m")), PersonKind::triangle);
  EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, diamond).personKind(*doc.byId("u")), PersonKind::diamond);
  EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, diamond).personKind(*doc.byId("n")), PersonKind::diamond);
  // "copy" is stored as male, but the circle comes from "f", the person its hyperlink names.
  EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, in(Notation::genopro)).personKind(*doc.byId("copy")), PersonKind::circle);
}

// Checks the outline each kind draws at position 100,50, which is drawn at 100,-50.
TEST(Person, ShapeOfEveryKind) {
  struct Case {
    const char* what;
    const char* inner;
    Notation n;
    const char* outline;
  };
  // Colour rules: McGoldrick draws the pregnancy triangle, the abortion cross and the miscarriage
  // dot in red, and GenoPro draws them black. A Gender Symbol colour set on the person replaces
  // the red. The cross and dot use 2.8, a fraction of the 8-unit half-size. An unknown gender
  // draws a question mark.
  const Case cases[] = {
      {"square", "<Gender>M</Gender>", Notation::mcgoldrick,
       R"(<rect x="92" y="-58" width="16" height="16" fill="none" stroke="#000000" stroke-width="1"/>)"},
      {"circle", "<Gender>F</Gender>", Notation::mcgoldrick,
       R"(<circle cx="100" cy="-50" r="8" fill="none" stroke="#000000" stroke-width="1"/>)"},
      {"red pregnancy triangle", "<Gender>F</Gender><Display><Flags Enable=\"p\"/></Display>", Notation::mcgoldrick,
       R"(<polygon points="100,-58 108,-42 92,-42" fill="none" stroke="#FF0000" stroke-width="1"/>)"},
      {"black pregnancy triangle", "<Gender>F</Gender><Display><Flags Enable=\"p\"/></Display>", Notation::genopro,
       R"(<polygon points="100,-58 108,-42 92,-42" fill="none" stroke="#000000" stroke-width="3"/>)"},
      {"diamond", "<Gender>P</Gender>", Notation::mcgoldrick,
       R"(<polygon points="100,-58 108,-50 100,-42 92,-50" fill="none" stroke="#000000" stroke-width="1"/>)"},
      {"arch", "<GenderIdentity>NonBinary</GenderIdentity>", Notation::mcgoldrick,
       R"(<path d="M92,-42V-50C92,-54.418278 95.581722,-58 100,-58C104.418278,-58 108,-54.418278 108,-50V-42Z" fill="none" stroke="#000000" stroke-width="1"/>)"},
      {"small red cross", "<Gender>M</Gender><Death><Cause>Abortion</Cause></Death>", Notation::mcgoldrick,
       R"(<path d="M97.2,-52.8L102.8,-47.2M97.2,-47.2L102.8,-52.8" fill="none" stroke="#FF0000" stroke-width="1"/>)"},
      {"red dot", "<Gender>M</Gender><Death><Cause>Miscarriage</Cause></Death>", Notation::mcgoldrick,
       R"(<circle cx="100" cy="-50" r="2.8" fill="#FF0000" stroke="none"/>)"},
      {"black dot", "<Gender>M</Gender><Death><Cause>Miscarriage</Cause></Death>", Notation::genopro,
       R"(<circle cx="100" cy="-50" r="2.8" fill="#000000" stroke="none"/>)"},
      {"dot in a set colour", "<Death><Cause>Miscarriage</Cause></Death><Display><Colors><Gender Symbol=\"#123456\"/></Colors></Display>",
       Notation::mcgoldrick, R"(<circle cx="100" cy="-50" r="2.8" fill="#123456" stroke="none"/>)"},
      {"question mark", "", Notation::mcgoldrick,
       R"(<text x="100" y="-43" font-size="15" fill="#000000" stroke="none" text-anchor="middle">?</text>)"},
  };
  // The drawing is repeated inside the failure message, so the whole output is shown.
  for (const Case& c : cases) {
    GenogramDocument doc = onePerson(c.inner, "", "100,50");
    EXPECT_TRUE(has(drawPerson(doc, "ind00001", in(c.n)), c.outline)) << c.what << "\n" << drawPerson(doc, "ind00001", in(c.n));
  }
}

TEST(Person, FractionalHalfSizesOfDotsAndCrosses) {
  struct Case {
    const char* size;
    const char* radius;
  };
  const Case cases[] = {{"T", "1.4"}, {"S", "2.0999999999999996"}, {"M", "2.8"}, {"L", "4.199999999999999"},
                        {"X", "5.6"}, {"XX", "8.399999999999999"},  {"XXX", "12.6"}, {"XXXX", "25.2"}};
  for (const Case& c : cases) {
    // The fourth argument of person adds the Size attribute to the Individual element.
    GenogramDocument doc = makeDoc("<Individuals>" +
                                   person("<Death><Cause>Miscarriage</Cause></Death>", "0,0", "ind00001",
                                          std::string(" Size=\"") + c.size + "\"") +
                                   "</Individuals>");
    EXPECT_TRUE(has(drawPerson(doc, "ind00001", in(Notation::mcgoldrick)),
                    std::string(R"(<clipPath id="c_ind00001"><circle cx="0" cy="0" r=")") + c.radius + "\"/>"))
        << c.size;
  }
  // At the smallest size under GenoPro, the dot is filled black and then outlined at width 1, and
  // the hit square reaches 4.4 each side.
  GenogramDocument tiny = makeDoc(
      "<Individuals>" + person("<Death><Cause>Miscarriage</Cause></Death>", "0,0", "ind00001", " Size=\"T\"") + "</Individuals>");
  EXPECT_EQ(drawPerson(tiny, "ind00001", in(Notation::genopro)),
            R"(<g class="obj ind" data-id="ind00001"><clipPath id="c_ind00001"><circle cx="0" cy="0" r="1.4"/></clipPath>)"
            R"(<circle cx="0" cy="0" r="1.4" fill="#000000" stroke="none"/>)"
            R"(<circle cx="0" cy="0" r="1.4" fill="none" stroke="#000000" stroke-width="1"/>)"
            R"(<rect class="hit" x="-4.4" y="-4.4" width="8.8" height="8.8"/></g>)");
}

// Each case lists fragments that must appear and fragments that must not appear when a man's death
// has the given cause.
TEST(Person, PregnancyLossesInEachNotation) {
  struct Case {
    const char* what;
    const char* cause;
    Notation n;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  // These fragments are reused in the absent lists, to show that a tag or mark is left out in some
  // notations.
  const char* sabTag = R"(text-anchor="middle">SAB</text>)";
  const char* topTag = R"(text-anchor="middle">TOP</text>)";
  const char* diagonal = R"(<path d="M-12,12L12,-12")";
  // NSGC adds tags below the symbol: SAB for miscarriage, TOP for abortion, ECT for ectopic
  // pregnancy and SB for stillbirth. McGoldrick shows ectopic pregnancy with "ECT (NSGC)" and red
  // marks, but gives miscarriage no tag. GenoPro's abortion cross stays at the 2.8 half-size;
  // "M-4.2" would be the larger size's cross.
  const Case cases[] = {
      {"miscarriage nsgc", "Miscarriage", Notation::nsgc,
       {R"(<polygon points="0,-8 8,8 -8,8" fill="none" stroke="#000000")", R"(<text x="0" y="18" font-size="8" fill="#000000" stroke="none" text-anchor="middle">SAB</text>)"},
       {diagonal}},
      {"miscarriage mcgoldrick", "Miscarriage", Notation::mcgoldrick, {R"(r="2.8" fill="#FF0000")"}, {sabTag, diagonal}},
      {"abortion nsgc", "Abortion", Notation::nsgc,
       {R"(<polygon points="0,-8 8,8 -8,8")", R"(<path d="M-12,12L12,-12" stroke="#000000" stroke-width="1"/>)", topTag},
       {}},
      {"abortion genopro", "Abortion", Notation::genopro, {R"(<path d="M-2.8,-2.8L2.8,2.8M-2.8,2.8L2.8,-2.8")"}, {topTag, "M-4.2"}},
      {"ectopic mcgoldrick", "EctopicPregnancy", Notation::mcgoldrick,
       {R"(<polygon points="0,-8 8,8 -8,8" fill="none" stroke="#FF0000")", R"(<path d="M-12,12L12,-12" stroke="#FF0000")",
        R"(text-anchor="middle">ECT (NSGC)</text>)"},
       {}},
      {"ectopic nsgc", "EctopicPregnancy", Notation::nsgc, {diagonal, R"(text-anchor="middle">ECT</text>)"}, {"ECT (NSGC)"}},
      {"stillbirth nsgc", "Stillbirth", Notation::nsgc, {R"(text-anchor="middle">SB</text>)", diagonal}, {}},
      {"stillbirth mcgoldrick", "Stillbirth", Notation::mcgoldrick, {R"(<path d="M-12,-12L12,12M12,-12L-12,12")"}, {">SB<"}},
  };
  // Each case is drawn once, and every fragment is checked against that one string.
  for (const Case& c : cases) {
    GenogramDocument doc = onePerson(std::string("<Gender>M</Gender><Death><Cause>") + c.cause + "</Cause></Death>");
    const std::string out = drawPerson(doc, "ind00001", in(c.n));
    for (const char* p : c.present) EXPECT_TRUE(has(out, p)) << c.what << " lacks " << p << "\n" << out;
    for (const char* a : c.absent) EXPECT_FALSE(has(out, a)) << c.what << " has " << a << "\n" << out;
  }
}

// Checks the marks, tags and frames that each notation or medical flag turns on or off. Each case
// lists fragments that must appear or must not appear.
TEST(Person, NotationSwitches) {
  struct Case {
    const char* what;
    const char* inner;
    Notation n;
    std::optional<MedicalFlags> medical;
    std::vector<const char*> present;
    std::vector<const char*> absent;
    // Only the adoption cases supply extra XML, a PedigreeLinks block. The others keep the empty
    // default.
    const char* extra = "";
  };
  // Judging by this case and the diamond case above, the first flag switches GenoPro's cross to a
  // single diagonal and the second gives diamonds.
  const MedicalFlags diagonalFlag{true, false, false};
  // The third flag draws adoption brackets under GenoPro, which does not draw them by default.
  const MedicalFlags bracketsFlag{false, false, true};
  const char* crossMark = R"(<path d="M-12,-12L12,12M12,-12L-12,12")";
  // The brackets stand 1 unit outside the 8-unit half-size on the left and right, and 5 units
  // above and below. The stroke width is left open, because it varies by notation.
  const char* brackets = R"(<path d="M-9,-13H-13V13H-9M9,-13H13V13H9" fill="none" stroke="#000000" stroke-width=")";
  const char* adoptedLink = "<PedigreeLinks><PedigreeLink PedigreeLink=\"Adopted\" Family=\"fam1\" Individual=\"ind00001\"/></PedigreeLinks>";
  // Index person: McGoldrick uses a plain 24-unit frame, NSGC uses a filled arrow and "P", and
  // GenoPro puts a 48-unit yellow box behind the symbol, before its clip path. The inner shape for
  // sex assigned at birth is a circle of radius 6.4 (0.8 × 8) in McGoldrick and a square in
  // GenoPro. NSGC replaces every such inner shape with text tags, joined with a middle dot when
  // there are several. The orientation triangle is red only in McGoldrick, and Intersex draws it
  // without a tag.
  const Case cases[] = {
      {"genopro diagonal flag", "<Gender>M</Gender><IsDead>Y</IsDead>", Notation::genopro, diagonalFlag,
       {R"(<path d="M-12,12L12,-12" stroke="#000000" stroke-width="1.5"/>)"}, {crossMark}},
      {"index person mcgoldrick", "<Gender>M</Gender><Display><Flags Enable=\"b\"/></Display>", Notation::mcgoldrick, {},
       {R"(<rect x="-12" y="-12" width="24" height="24" fill="none" stroke="#000000" stroke-width="1"/>)"}, {"#FFFF80"}},
      {"index person nsgc", "<Gender>M</Gender><Display><Flags Enable=\"b\"/><Medical Symbol=\"Affected\"/></Display>",
       Notation::nsgc, {},
       {R"(<rect x="-8" y="-8" width="16" height="16" fill="#000000" stroke="none"/>)",
        R"(<path d="M-9,9L-11.82842712474619,17.48528137423857L-17.48528137423857,11.82842712474619Z" fill="#000000" stroke="none"/>)",
        R"(<text x="-20" y="18" font-size="8" fill="#000000" stroke="none" text-anchor="end">P</text>)"},
       {R"(width="24" height="24" fill="none")"}},
      {"index person genopro", "<Gender>M</Gender><Display><Flags Enable=\"b\"/></Display>", Notation::genopro, {},
       {R"(<g class="obj ind" data-id="ind00001"><rect x="-24" y="-24" width="48" height="48" fill="#FFFF80" stroke="#000080" stroke-width="3"/><clipPath)"},
       {}},
      {"index person genopro colours", "<Gender>M</Gender><Display><Flags Enable=\"b\"/><Colors><Border Outline=\"#111111\"><Fill>#222222</Fill></Border></Colors></Display>",
       Notation::genopro, {}, {R"(fill="#222222" stroke="#111111" stroke-width="3"/>)"}, {}},
      {"adopted nsgc", "<Gender>M</Gender>", Notation::nsgc, {}, {brackets}, {}, adoptedLink},
      {"adopted mcgoldrick", "<Gender>M</Gender>", Notation::mcgoldrick, {}, {}, {"H-13V13"}, adoptedLink},
      {"adopted genopro", "<Gender>M</Gender>", Notation::genopro, {}, {}, {"H-13V13"}, adoptedLink},
      {"adopted genopro brackets", "<Gender>M</Gender>", Notation::genopro, bracketsFlag,
       {R"(<path d="M-9,-13H-13V13H-9M9,-13H13V13H9" fill="none" stroke="#000000" stroke-width="1.5"/>)"}, {}, adoptedLink},
      {"carrier nsgc", "<Gender>F</Gender><Display><Medical Symbol=\"Carrier\"/></Display>", Notation::nsgc, {},
       {R"~(<path clip-path="url(#c_ind00001)" d="M-8,-24L0,-16" stroke="#000000" stroke-width="1" fill="none"/>)~",
        R"~(<path clip-path="url(#c_ind00001)" d="M-8,7.999999999999998L0,15.999999999999998" stroke="#000000" stroke-width="1" fill="none"/>)~"},
       {"Carrier<"}},
      {"reported affected mcgoldrick", "<Gender>F</Gender><Display><Medical Symbol=\"AffectedByHearsay\"/></Display>",
       Notation::mcgoldrick, {},
       {R"(<text x="0" y="18" font-size="8" fill="#000000" stroke="none" text-anchor="middle">Reported affected</text>)"},
       {}},
      {"affected mcgoldrick", "<Gender>F</Gender><Display><Medical Symbol=\"Affected\"/></Display>", Notation::mcgoldrick, {},
       {R"(text-anchor="middle">Affected</text>)", R"(fill="#FFFFFF" stroke="none")"}, {}},
      {"possibly affected genopro", "<Gender>F</Gender><Display><Medical Symbol=\"PossiblyAffected\"/></Display>",
       Notation::genopro, {},
       {R"(<circle cx="0" cy="0" r="2.6666666666666665" fill="#000000" stroke="#000000" stroke-width="1" stroke-dasharray="1 1"/>)"},
       {"Possibly affected<"}},
      {"carrier genopro", "<Gender>F</Gender><Display><Medical Symbol=\"Carrier\"/></Display>", Notation::genopro, {},
       {R"(<circle cx="0" cy="0" r="2.6666666666666665" fill="none" stroke="#000000" stroke-width="1" />)"}, {}},
      {"assigned female mcgoldrick", "<Gender>M</Gender><SexAssignedAtBirth>Female</SexAssignedAtBirth>", Notation::mcgoldrick, {},
       {R"(<circle cx="0" cy="0" r="6.4" fill="none" stroke="#000000"/>)"}, {"AFAB"}},
      {"assigned male genopro", "<Gender>F</Gender><SexAssignedAtBirth>Male</SexAssignedAtBirth>", Notation::genopro, {},
       {R"(<rect x="-5.2" y="-5.2" width="10.4" height="10.4" fill="none" stroke="#000000"/>)"}, {"AMAB"}},
      {"assigned female nsgc", "<Gender>M</Gender><SexAssignedAtBirth>Female</SexAssignedAtBirth>", Notation::nsgc, {},
       {R"(text-anchor="middle">AFAB</text>)"}, {R"(r="6.4")"}},
      {"unassigned nsgc", "<Gender>F</Gender><SexAssignedAtBirth>Unassigned</SexAssignedAtBirth>", Notation::nsgc, {},
       {R"(text-anchor="middle">UAAB</text>)"}, {}},
      {"non-binary nsgc", "<GenderIdentity>NonBinary</GenderIdentity>", Notation::nsgc, {}, {R"(>Nonbinary</text>)"}, {}},
      {"non-binary assigned male nsgc", "<GenderIdentity>NonBinary</GenderIdentity><SexAssignedAtBirth>Male</SexAssignedAtBirth>",
       Notation::nsgc, {}, {R"(>AMAB</text>)"}, {"Nonbinary"}},
      {"pet nsgc", "<Gender>P</Gender>", Notation::nsgc, {}, {R"(>Pet</text>)"}, {}},
      {"gay mcgoldrick", "<Gender>M</Gender><SexualOrientation>Homosexual</SexualOrientation>", Notation::mcgoldrick, {},
       {R"(<path d="M-5.6,-5.2H5.6L0,5.6Z" fill="none" stroke="#FF0000"/>)", R"(text-anchor="middle">Gay</text>)"}, {}},
      {"lesbian genopro", "<Gender>F</Gender><SexualOrientation>Homosexual</SexualOrientation>", Notation::genopro, {},
       {R"(<path d="M-5.6,-5.2H5.6L0,5.6Z" fill="none" stroke="#000000"/>)", R"(>Lesbian</text>)"}, {}},
      {"gay or lesbian nsgc", "<SexualOrientation>Homosexual</SexualOrientation>", Notation::nsgc, {},
       {R"(>Gay / lesbian</text>)"}, {"L0,5.6Z"}},
      {"intersex triangle without tag", "<Gender>M</Gender><SexualOrientation>Intersex</SexualOrientation>", Notation::mcgoldrick, {},
       {"L0,5.6Z"}, {">Intersex<"}},
      {"several tags", "<Gender>M</Gender><SexAssignedAtBirth>Female</SexAssignedAtBirth><SexualOrientation>Queer</SexualOrientation>",
       Notation::nsgc, {}, {"<text x=\"0\" y=\"18\" font-size=\"8\" fill=\"#000000\" stroke=\"none\" text-anchor=\"middle\">AFAB \u00B7 Queer</text>"}, {}},
      {"pregnancy nsgc", "<Gender>F</Gender><Display><Flags Enable=\"p\"/></Display>", Notation::nsgc, {},
       {R"(<text x="0" y="4" font-size="8" fill="#000000" stroke="none" text-anchor="middle">P</text>)"}, {}},
      {"vertical and horizontal lines", "<Gender>M</Gender><Display><Flags Enable=\"VH\"/></Display>", Notation::genopro, {},
       {R"~(<path clip-path="url(#c_ind00001)" d="M0,-8V8" stroke="#000000" stroke-width="3"/><path clip-path="url(#c_ind00001)" d="M-8,0H8" stroke="#000000" stroke-width="3"/>)~"},
       {}},
  };
  // The medical flags are set for every case, so a case without flags runs with no value rather
  // than with the previous case's flags.
  for (const Case& c : cases) {
    GenogramDocument doc = onePerson(c.inner, "", "0,0", c.extra);
    RenderOptions opts = in(c.n);
    opts.medical = c.medical;
    const std::string out = drawPerson(doc, "ind00001", opts);
    for (const char* p : c.present) EXPECT_TRUE(has(out, p)) << c.what << " lacks " << p << "\n" << out;
    for (const char* a : c.absent) EXPECT_FALSE(has(out, a)) << c.what << " has " << a << "\n" << out;
  }
}

// NSGC shades a carrier with clipped hatch lines. Each line carries the fragment counted here, and
// the carrier case in NotationSwitches shows that the hatch appears without a "Carrier" label.
TEST(Person, CarrierHatchCountsThirteenLines) {
  GenogramDocument doc = onePerson("<Gender>F</Gender><Display><Medical Symbol=\"Carrier\"/></Display>");
  const std::string out = drawPerson(doc, "ind00001", in(Notation::nsgc));
  // Each search starts one character past the last match, so every occurrence is counted once.
  std::size_t count = 0;
  for (std::size_t at = out.find("stroke-width=\"1\" fill=\"none\""); at != std::string::npos;
       at = out.find("stroke-width=\"1\" fill=\"none\"", at + 1))
    ++count;
  EXPECT_EQ(count, 13u);
}

// The age is hidden whenever a tag line would crowd the symbol. Orientation hides it outside NSGC,
// sex at birth hides it in GenoPro, and any medical status hides it in every notation. The death
// mark is drawn in every case.
TEST(Person, AgeShownOnlyWithoutStatusOrientationOrLoss) {
  struct Case {
    const char* what;
    const char* inner;
    Notation n;
    bool age;
  };
  // These dates give 49, as in the deceased woman test.
  const char* born = "<Birth><Date>1950-03-15</Date></Birth><Death><Date>2000-03-14</Date></Death>";
  const Case cases[] = {
      {"plain", "", Notation::mcgoldrick, true},
      {"orientation outside nsgc", "<SexualOrientation>Heterosexual</SexualOrientation>", Notation::mcgoldrick, false},
      {"orientation in nsgc", "<SexualOrientation>Heterosexual</SexualOrientation>", Notation::nsgc, true},
      {"sex at birth in genopro", "<SexAssignedAtBirth>Male</SexAssignedAtBirth>", Notation::genopro, false},
      {"medical status mcgoldrick", "<Display><Medical Symbol=\"Carrier\"/></Display>", Notation::mcgoldrick, false},
      {"medical status nsgc", "<Display><Medical Symbol=\"Carrier\"/></Display>", Notation::nsgc, false},
      {"medical status genopro", "<Display><Medical Symbol=\"Carrier\"/></Display>", Notation::genopro, false},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = onePerson(std::string("<Gender>M</Gender>") + born + c.inner);
    const std::string out = drawPerson(doc, "ind00001", in(c.n));
    EXPECT_EQ(has(out, ">49</text>"), c.age) << c.what << "\n" << out;
    // Either the cross or the single diagonal must be present, so the death mark survives whatever
    // hides the age.
    EXPECT_TRUE(has(out, "M-12,-12L12,12") || has(out, "M-12,12L12,-12")) << c.what;
  }
  // The age's font follows the size.
  GenogramDocument large = makeDoc("<Individuals>" + person(std::string("<Gender>M</Gender>") + born, "0,0", "ind00001", " Size=\"XL\"") + "</Individuals>");
  // "X" is a known size and sets the age at font 16, lowered to y 6.5. "XL" does not appear in the
  // radius table above, and its age keeps the default font 8.
  GenogramDocument xl = makeDoc("<Individuals>" + person(std::string("<Gender>M</Gender>") + born, "0,0", "ind00001", " Size=\"X\"") + "</Individuals>");
  EXPECT_TRUE(has(drawPerson(xl, "ind00001", in(Notation::mcgoldrick)),
                  R"(<text x="0" y="6.5" font-size="16" fill="#000000" stroke="none" text-anchor="middle">49</text>)"));
  EXPECT_TRUE(has(drawPerson(large, "ind00001", in(Notation::mcgoldrick)), R"(font-size="8" fill="#000000" stroke="none" text-anchor="middle">49<)"));
}

// ageText counts whole years up to the death date, or up to today's key, written as YYYYMMDD, for
// a living person. Partial dates are compared as far as they go, and any result that cannot be
// read gives the empty string.
TEST(AgeText, WholeYearsBetweenTheDates) {
  struct Case {
    const char* birth;
    const char* death;
    bool dead;
    const char* today;
    const char* age;
  };
  // Death a day before the birthday gives 49, and on the birthday 50. A bare year gives the year
  // difference, 50. "Feb 2000" against "Mar 1950" gives 49. Ages of 150 or more are left blank:
  // 149 appears, but 1850 to 2000 does not. Death before birth, a future birth, a missing or
  // unreadable death date for a dead person, and a living person with no age all give blank. A
  // birth within the year gives 0.
  const Case cases[] = {
      {"1950-03-15", "2000-03-14", true, "20250101", "49"},
      {"1950-03-15", "2000-03-15", true, "20250101", "50"},
      {"1950-03-15", "2000", true, "20250101", "50"},
      {"Mar 1950", "1 Mar 2000", true, "20250101", "50"},
      {"Mar 1950", "Feb 2000", true, "20250101", "49"},
      {"1850", "", false, "20250101", ""},
      {"1850", "1999", true, "20250101", "149"},
      {"1850", "2000", true, "20250101", ""},
      {"about then", "", false, "20250101", ""},
      {"", "2000", true, "20250101", ""},
      {"1950", "", true, "20250101", ""},
      {"1950", "unknown", true, "20250101", ""},
      {"2000", "1990", true, "20250101", ""},
      {"1950-03-15", "", false, "20250314", "74"},
      {"1950-03-15", "", false, "20250315", "75"},
      {"2025-06-01", "", false, "20250101", ""},
      {"2024-06-01", "", false, "20250101", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ageText(c.birth, c.death, c.dead, c.today), c.age) << c.birth << " / " << c.death << " / " << c.today;
  // Only the length is checked, because the value changes with the date. The length matches the
  // eight-character keys used above.
  EXPECT_EQ(todayKey().size(), 8u);
}

// The Tag setting picks how birth and death dates appear above the symbol. The default and YoB_YoD
// show years only. Nothing hides them. DoB_DoD shows the dates as written. A lone date is centred,
// with "D." before a lone death date. The Label Top colour recolours the text.
TEST(Person, BirthAndDeathTagModes) {
  struct Case {
    const char* tag;
    const char* dates;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  // The birth is a full date and the death an approximate year, so the year-only modes must pull
  // 1950 and 2001 out of free text.
  const char* both = "<Birth><Date>15 Mar 1950</Date></Birth><Death><Date>about 2001</Date></Death>";
  const Case cases[] = {
      {"", both, {R"(text-anchor="end">1950</text>)", R"(text-anchor="start">2001</text>)"}, {"Mar"}},
      {"<Display><Tag>YoB_YoD</Tag></Display>", both, {R"(text-anchor="end">1950</text>)"}, {}},
      {"<Display><Tag>Nothing</Tag></Display>", both, {}, {"1950", "2001", ">-<"}},
      {"<Display><Tag>DoB_DoD</Tag></Display>", both,
       {R"(<text x="-3" y="-14" font-size="11" fill="#000000" stroke="none" text-anchor="end">15 Mar 1950</text>)",
        R"(text-anchor="start">about 2001</text>)"},
       {}},
      {"", "<Birth><Date>1950</Date></Birth>",
       {R"(<text x="0" y="-14" font-size="11" fill="#000000" stroke="none" text-anchor="middle">1950</text>)"}, {">-<"}},
      {"", "<Death><Date>2001</Date></Death>",
       {R"(<text x="0" y="-14" font-size="11" fill="#000000" stroke="none" text-anchor="middle">D. 2001</text>)"}, {}},
      {"<Display><Colors><Label Top=\"#00FF00\"/></Colors></Display>", "<Birth><Date>1950</Date></Birth>",
       {R"(fill="#00FF00" stroke="none" text-anchor="middle">1950</text>)"}, {}},
  };
  for (const Case& c : cases) {
    // A heterosexual orientation hides the age under McGoldrick, so the only text above the symbol
    // is the date tags.
    GenogramDocument doc = onePerson(std::string("<Gender>M</Gender><SexualOrientation>Heterosexual</SexualOrientation>") + c.dates, c.tag);
    const std::string out = drawPerson(doc, "ind00001", in(Notation::mcgoldrick));
    for (const char* p : c.present) EXPECT_TRUE(has(out, p)) << c.tag << " lacks " << p << "\n" << out;
    for (const char* a : c.absent) EXPECT_FALSE(has(out, a)) << c.tag << " has " << a << "\n" << out;
  }
}

// Checks the name block's background and placement. A transparent fill drops the background rect
// but keeps the hit area. Document-wide label colours apply when the person sets none. Under NSGC,
// a tag line pushes the block down by 12, from y 12 to 24 and from text y 23 to 35.
TEST(Person, NameBlockBackgroundsAndTagLineOffset) {
  struct Case {
    const char* what;
    const char* inner;
    const char* global;
    Notation n;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"transparent", "<Display><Colors><Label><Fill Bottom=\"Transparent\"/></Label></Colors></Display>", "", Notation::mcgoldrick,
       {R"(<rect class="hit" x="-8" y="12" width="15" height="14"/>)"}, {R"(<rect x="-9" y="12")"}},
      {"document background and name colour", "",
       "<Display><Colors><Label Bottom=\"#0000AA\"><Fill Bottom=\"#EEEEEE\"/></Label></Colors></Display>", Notation::mcgoldrick,
       {R"(<rect x="-9" y="12" width="17" height="14" fill="#EEEEEE"/>)", R"(fill="#0000AA" stroke="none" text-anchor="middle">Bo</text>)"},
       {}},
      {"below a tag line", "<SexualOrientation>Bisexual</SexualOrientation>", "", Notation::nsgc,
       {R"(<rect x="-9" y="24" width="17" height="14" fill="#FFFFFF"/>)", R"(<text x="0" y="35" font-size="11")"}, {}},
  };
  for (const Case& c : cases) {
    // Every case draws a man named Bo, so the background width and the name text stay comparable
    // between cases.
    GenogramDocument doc = onePerson(std::string("<Name><First>Bo</First></Name><Gender>M</Gender>") + c.inner, c.global);
    const std::string out = drawPerson(doc, "ind00001", in(c.n));
    for (const char* p : c.present) EXPECT_TRUE(has(out, p)) << c.what << " lacks " << p << "\n" << out;
    for (const char* a : c.absent) EXPECT_FALSE(has(out, a)) << c.what << " has " << a << "\n" << out;
  }
}

TEST(Person, WrappedNameLinesAndEscaping) {
  GenogramDocument doc = onePerson("<Name><Display>Ann Bea Cora Dorothea</Display></Name><Gender>M</Gender>");
  const std::string out = drawPerson(doc, "ind00001", in(Notation::mcgoldrick));
  EXPECT_TRUE(has(out, R"(<text x="0" y="23" font-size="11" fill="#000000" stroke="none" text-anchor="middle">Ann Bea</text>)")) << out;
  EXPECT_TRUE(has(out, R"(<text x="0" y="37" font-size="11" fill="#000000" stroke="none" text-anchor="middle">Cora</text>)"));
  EXPECT_TRUE(has(out, R"(<text x="0" y="51" font-size="11" fill="#000000" stroke="none" text-anchor="middle">Dorothea</text>)"));
  EXPECT_TRUE(has(out, R"(height="42")"));

  // The ID and the name carry XML entities. After parsing they are plain characters, so drawPerson
  // looks the person up as "x&y".
  GenogramDocument odd = makeDoc("<Individuals>" + person("<Name><Display>&lt;&amp;&quot;&gt;</Display></Name>", "0,0", "x&amp;y") + "</Individuals>");
  const std::string o = drawPerson(odd, "x&y", in(Notation::nsgc));
  // The output escapes the ID again in both data-id and the clip path ID, and escapes the name
  // text the same way.
  EXPECT_TRUE(has(o, R"(data-id="x&amp;y")")) << o;
  EXPECT_TRUE(has(o, R"(<clipPath id="c_x&amp;y">)"));
  EXPECT_TRUE(has(o, ">&lt;&amp;&quot;&gt;</text>")) << o;
}

// A copy is drawn at its own position, 0,0, but with the shape, name and birth year of the person
// its hyperlink names.
TEST(Person, HyperlinkedCopyShowsTheRealPerson) {
  GenogramDocument doc = makeDoc(
      "<Individuals><Individual ID=\"copy\" IndividualInternalHyperlink=\"real\"><Position>0,0</Position></Individual>"
      "<Individual ID=\"real\"><Name><First>Bo</First></Name><Gender>F</Gender><Birth><Date>1950</Date></Birth>"
      "<Position>300,0</Position></Individual></Individuals>");
  const std::string out = drawPerson(doc, "copy", in(Notation::mcgoldrick));
  EXPECT_TRUE(has(out, R"(<circle cx="0" cy="0" r="8" fill="none")")) << out;
  EXPECT_TRUE(has(out, ">Bo</text>"));
  EXPECT_TRUE(has(out, ">1950</text>"));
}

// Mask bits choose the quarters: 1 is top left, 2 is top right, 4 is bottom left and 8 is bottom
// right. So 5 is the left half, 12 the lower half and 13 three quarters. McGoldrick redraws black
// quarters in red with border lines. NSGC keeps the stored colour and draws no border. GenoPro
// fills unset quarters red.
TEST(Person, QuadrantFillsHatchingAndBorders) {
  struct Case {
    const char* what;
    const char* fill;
    Notation n;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  // The quarters are drawn top left, top right, bottom left, bottom right. The Diagonal pattern
  // adds 0.7-wide clipped hatch lines, whose end points keep tiny floating residues such as
  // 8.881784197001252e-16.
  const Case cases[] = {
      {"black quarter drawn red with its border", R"(<Fill Mask="4"><Bottom Left="#000000"/></Fill>)", Notation::mcgoldrick,
       {R"~(<rect clip-path="url(#c_ind00001)" x="-8" y="0" width="8" height="8" fill="#FF0000"/>)~",
        R"~(<path clip-path="url(#c_ind00001)" d="M0,0V8M-8,0H0" stroke="#000000"/>)~"},
       {R"(fill="#000000"/>)"}},
      {"black quarter as stored", R"(<Fill Mask="4"><Bottom Left="#000000"/></Fill>)", Notation::nsgc,
       {R"~(<rect clip-path="url(#c_ind00001)" x="-8" y="0" width="8" height="8" fill="#000000"/>)~"}, {"M0,0V8"}},
      {"all four in order with defaults", R"(<Fill Mask="15"><Top Right="#00FF00"/></Fill>)", Notation::genopro,
       {R"~(<rect clip-path="url(#c_ind00001)" x="-8" y="-8" width="8" height="8" fill="#FF0000"/><rect clip-path="url(#c_ind00001)" x="0" y="-8" width="8" height="8" fill="#00FF00"/><rect clip-path="url(#c_ind00001)" x="-8" y="0" width="8" height="8" fill="#FF0000"/><rect clip-path="url(#c_ind00001)" x="0" y="0" width="8" height="8" fill="#FF0000"/>)~"},
       {}},
      {"left half border", R"(<Fill Mask="5"/>)", Notation::mcgoldrick, {R"(d="M0,-8V8" stroke="#000000"/>)"}, {}},
      {"lower half border", R"(<Fill Mask="12"/>)", Notation::mcgoldrick, {R"(d="M-8,0H8" stroke="#000000"/>)"}, {}},
      {"three quarters border", R"(<Fill Mask="13"/>)", Notation::mcgoldrick, {R"(d="M0,-8V0H8" stroke="#000000"/>)"}, {}},
      {"no mask", R"(<Fill><Bottom Left="#000000"/></Fill>)", Notation::mcgoldrick, {}, {"clip-path=\"url(#c_ind00001)\" x="}},
      {"hatched lower right", R"(<Fill Mask="8" Pattern="Diagonal"><Bottom Right="#0000FF"/></Fill>)", Notation::genopro,
       {R"~(<path clip-path="url(#c_ind00001)" d="M8,8L8,8" stroke="#000000" stroke-width="0.7" fill="none"/>)~",
        R"(d="M8.881784197001252e-16,8L8,8.881784197001252e-16")",
        R"(d="M0,1.7763568394002505e-15L1.7763568394002505e-15,0")"},
       {}},
  };
  for (const Case& c : cases) {
    // Each fill fragment is placed inside a man's Gender colours element.
    GenogramDocument doc = onePerson(std::string("<Gender>M</Gender><Display><Colors><Gender>") + c.fill + "</Gender></Colors></Display>");
    const std::string out = drawPerson(doc, "ind00001", in(c.n));
    for (const char* p : c.present) EXPECT_TRUE(has(out, p)) << c.what << " lacks " << p << "\n" << out;
    for (const char* a : c.absent) EXPECT_FALSE(has(out, a)) << c.what << " has " << a << "\n" << out;
  }
}

// A picture replaces the quadrant fill inside the symbol only under McGoldrick with pictureMode
// set. The lookup returns a URL, which is escaped into the href, scaled to cover the symbol and
// clipped to it.
TEST(Person, PicturesInsideSymbols) {
  GenogramDocument doc = onePerson(
      "<Gender>M</Gender><Pictures Primary=\"pic00001\">pic00001</Pictures>"
      "<Display><Colors><Gender><Fill Mask=\"1\"/></Gender></Colors></Display>");
  RenderOptions opts = in(Notation::mcgoldrick);
  opts.pictureMode = true;
  // The lookup gives a URL only for pic00001, so any other picture ID finds nothing.
  opts.pictures = [](std::string_view id) -> std::optional<std::string> {
    if (id == "pic00001") return std::string("blob:pic?a=1&b=2");
    return std::nullopt;
  };
  const char* image =
      R"~(<image href="blob:pic?a=1&amp;b=2" x="-8" y="-8" width="16" height="16" preserveAspectRatio="xMidYMid slice" clip-path="url(#c_ind00001)"/>)~";
  const std::string out = drawPerson(doc, "ind00001", opts);
  EXPECT_TRUE(has(out, image)) << out;
  EXPECT_FALSE(has(out, R"(<rect clip-path)")) << "no quadrant fill over a picture";
  // The same options are changed one field at a time. NSGC shows no image even with pictureMode
  // set, and GenoPro shows none once the mode is off.
  opts.notation = Notation::nsgc;
  EXPECT_FALSE(has(drawPerson(doc, "ind00001", opts), "<image"));
  opts.notation = Notation::genopro;
  opts.pictureMode = false;
  EXPECT_FALSE(has(drawPerson(doc, "ind00001", opts), "<image"));
}

// A selected person gets the "sel" class and a 52-unit selection box before everything else. The
// 30-character annotation is cut to its first 24 characters and drawn at the right of the symbol
// at font 8.
TEST(Person, SelectionFrameAnnotationAndHitArea) {
  GenogramDocument doc = onePerson(
      "<Gender>M</Gender><Display><Annotations>abcdefghijklmnopqrstuvwxyz0123</Annotations></Display>");
  const std::string out = drawPerson(doc, "ind00001", in(Notation::mcgoldrick), {"ind00001"});
  // rfind with position 0 can only match at the start, so comparing the result with 0 checks that
  // the output begins with this prefix.
  EXPECT_EQ(out.rfind(R"(<g class="obj ind sel" data-id="ind00001"><rect class="selbox" x="-26" y="-26" width="52" height="52"/><clipPath)", 0), 0u) << out;
  EXPECT_TRUE(has(out, R"(<text x="12" y="8" font-size="8" fill="#000000" stroke="none" text-anchor="start">abcdefghijklmnopqrstuvwx</text>)"));
}

}  // namespace
}  // namespace rw
