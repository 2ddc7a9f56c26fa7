// Couple lines, marks and signs, drops, child lines, twin forks, family-line options and captions.
#include <gtest/gtest.h>

#include "render/renderer.h"
#include "render_test_util.h"

namespace rw {
namespace {

using test::drawFamily;
using test::has;
using test::in;
using test::makeDoc;

// Two parents at (0, 100) and (100, 100), a couple line from x 0 to 100 at y 50, and children.
struct Couple {
  std::string relation;           // Relation element text, none when empty
  std::string familyExtra;        // more children of the Family element
  std::string geometryExtra;      // more children of its Position
  // The default child is c1, standing under the middle of the couple line.
  std::string children = "<Individual ID=\"c1\"><Gender>M</Gender><Position>50,0</Position></Individual>";
  // These links follow the two Parent links, so the first of them is drawn as PedigreeLinks#2.
  std::string links = "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"c1\"/>";
  std::string more;               // further collections

  // Relation is left out when empty. The Top Left and Right points set the ends of the couple
  // line, geometryExtra follows Top inside Position, and more is appended after PedigreeLinks.
  GenogramDocument doc() const {
    std::string fam = "<Family ID=\"fam1\">";
    if (!relation.empty()) fam += "<Relation>" + relation + "</Relation>";
    fam += familyExtra + "<Position>50,50<Top><Left>0,50</Left><Right>100,50</Right></Top>" + geometryExtra +
           "</Position></Family>";
    return makeDoc("<Individuals><Individual ID=\"p1\"><Gender>M</Gender><Position>0,100</Position></Individual>"
                   "<Individual ID=\"p2\"><Gender>F</Gender><Position>100,100</Position></Individual>" +
                   children + "</Individuals><Families>" + fam +
                   "</Families><PedigreeLinks><PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"p1\"/>"
                   "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"p2\"/>" +
                   links + "</PedigreeLinks>" + more);
  }
};

// One case: the notation to draw in, plus text fragments that must, or must not, appear in the
// output.
struct Expect {
  const char* what;
  Couple couple;
  Notation n;
  std::vector<const char*> present;
  std::vector<const char*> absent = {};
};

// Draws only fam1, with the given selection, and prints the whole output on each failed fragment.
void check(const Expect& c, const std::unordered_set<std::string>& sel = {}) {
  const GenogramDocument doc = c.couple.doc();
  const std::string out = drawFamily(doc, "fam1", in(c.n), sel);
  for (const char* p : c.present) EXPECT_TRUE(has(out, p)) << c.what << " lacks " << p << "\n" << out;
  for (const char* a : c.absent) EXPECT_FALSE(has(out, a)) << c.what << " has " << a << "\n" << out;
}

TEST(Family, MarriedCoupleWithOneChild) {
  Couple c;
  c.relation = "Marriage";
  // Document y is negated: the couple line at 50 is drawn at -50, the parents at 100 are joined
  // from -92, and the child at 0 is reached at -8, so each line stops 8 short of the person. The
  // hit rectangle pads the line by 6 on every side: x -6, width 112, y -56, height 12.
  EXPECT_EQ(drawFamily(c.doc(), "fam1", in(Notation::mcgoldrick)),
            R"(<g class="obj fam" data-id="fam1" stroke="#000000" stroke-width="1" fill="none" stroke-linecap="square" stroke-linejoin="miter">)"
            R"(<rect class="hit" x="-6" y="-56" width="112" height="12"/>)"
            R"(<path d="M0,-92V-50"/><path d="M100,-92V-50"/>)"
            R"(<path d="M0,-50H100"/>)"
            R"(<g class="obj ped" data-id="PedigreeLinks#2" data-route="50,-50 50,-8">)"
            R"(<path class="hit" d="M50.0,-50.0L50.0,-8.0"/><path d="M50.0,-50.0L50.0,-8.0" stroke="#000"/></g></g>)");
  // When selected, the family and the child group gain the class sel, the width is 3, and the
  // child line takes var(--sel) instead of #000.
  EXPECT_EQ(drawFamily(c.doc(), "fam1", in(Notation::genopro), {"fam1", "PedigreeLinks#2"}),
            R"(<g class="obj fam sel" data-id="fam1" stroke="#000000" stroke-width="3" fill="none" stroke-linecap="square" stroke-linejoin="miter">)"
            R"(<rect class="hit" x="-6" y="-56" width="112" height="12"/>)"
            R"(<path d="M0,-92V-50"/><path d="M100,-92V-50"/>)"
            R"(<path d="M0,-50H100"/>)"
            R"(<g class="obj ped sel" data-id="PedigreeLinks#2" data-route="50,-50 50,-8">)"
            R"~(<path class="hit" d="M50.0,-50.0L50.0,-8.0"/><path d="M50.0,-50.0L50.0,-8.0" stroke="var(--sel)"/></g></g>)~");
}

TEST(Family, RelationLinesMarksAndSigns) {
  // A default couple with only the relation changed.
  auto with = [](const char* relation) {
    Couple c;
    c.relation = relation;
    return c;
  };
  // Genopro marks are #800000 at width 2 and 6 across; McGoldrick and NSGC marks are #FF0000 at
  // width 1 and 4 across. A divorce is two slashes, a nullity three, widowed a cross, and a
  // separation one, which leans back in genopro. A committed relationship is two dashed lines in
  // genopro, one dashed line plus a bracket from -4 to 104 in McGoldrick, and a plain line in
  // NSGC.
  const Expect cases[] = {
      {"divorce genopro", with("Divorce"), Notation::genopro,
       {R"(stroke="#800000" stroke-width="3")", R"(<path d="M51,-53L45,-47M55,-53L49,-47" stroke="#800000" stroke-width="2"/>)"}},
      {"divorce mcgoldrick", with("Divorce"), Notation::mcgoldrick,
       {R"(<path d="M51,-52L47,-48M53,-52L49,-48" stroke="#FF0000" stroke-width="1"/>)"}},
      {"separation genopro leans back", with("Separation"), Notation::genopro,
       {R"(<path d="M47,-53L53,-47" stroke="#800000" stroke-width="2"/>)"}},
      {"separation nsgc is a slash", with("Separation"), Notation::nsgc,
       {R"(<path d="M52,-52L48,-48" stroke="#FF0000" stroke-width="1"/>)"}},
      {"nullity", with("Nullity"), Notation::genopro,
       {R"(<path d="M47,-53L41,-47M53,-53L47,-47M59,-53L53,-47" stroke="#800000" stroke-width="2"/>)"}},
      {"widowed", with("Widowed"), Notation::genopro,
       {R"(<path d="M53,-53L47,-47M47,-53L53,-47" stroke="#000000" stroke-width="2"/>)"}},
      {"committed genopro", with("CommittedRelationship"), Notation::genopro,
       {R"(<path d="M0,-52H100" stroke-dasharray="8 4" stroke-linecap="butt"/><path d="M0,-48H100" stroke-dasharray="8 4" stroke-linecap="butt"/>)",
        R"(stroke="#0000FF")"},
       {"M-4,-60"}},
      {"committed mcgoldrick", with("CommittedRelationship"), Notation::mcgoldrick,
       {R"(<path d="M0,-50H100" stroke-dasharray="8 4" stroke-linecap="butt"/><path d="M-4,-60V-45H104V-60"/>)"},
       {"M0,-52H100"}},
      {"committed nsgc", with("CommittedRelationship"), Notation::nsgc, {R"(<path d="M0,-50H100"/>)"},
       {"stroke-dasharray", "M-4,-60"}},
      {"engagement and cohabitation mcgoldrick", with("EngagementAndCohabitation"), Notation::mcgoldrick,
       {R"(<path d="M0,-50H100" stroke-dasharray="14 5" stroke-linecap="butt"/>)",
        R"(<path d="M47,-54V-58L50,-60L53,-58V-54Z" stroke-width="1"/>)"}},
      {"engagement and cohabitation nsgc", with("EngagementAndCohabitation"), Notation::nsgc, {R"(<path d="M0,-50H100"/>)"},
       {"stroke-dasharray", "Z\" stroke-width=\"1\""}},
      {"cohabitation house genopro", with("Cohabitation"), Notation::genopro,
       {R"(<path d="M0,-50H100" stroke-dasharray="8 3 1.5 3 1.5 3" stroke-linecap="butt"/>)",
        R"(<path d="M45,-55V-61L50,-64L55,-61V-55Z" stroke-width="1"/>)"}},
      {"cohabitation mcgoldrick", with("Cohabitation"), Notation::mcgoldrick,
       {R"(<path d="M0,-50H100" stroke-dasharray="8 4" stroke-linecap="butt"/>)"}, {"Z\" stroke-width=\"1\""}},
      {"love affair mcgoldrick", with("LoveAffairAndSeparation"), Notation::mcgoldrick,
       {R"(<path d="M46,-55L50,-63L54,-55Z" fill="#FF0000" stroke="none"/>)", R"(<path d="M52,-52L48,-48" stroke="#FF0000")"}},
      {"love affair genopro", with("LoveAffair"), Notation::genopro,
       {R"(stroke="#FF8CA0")", R"(stroke-dasharray="8 3 3 3 1.5 3")"}, {"fill=\"#FF0000\""}},
      {"unset relation is grey", with(""), Notation::mcgoldrick, {R"(data-id="fam1" stroke="#808080")"}},
      {"unknown relation genopro", with("Handfasting"), Notation::genopro, {R"(data-id="fam1" stroke="#0000FF")", R"(<path d="M0,-50H100"/>)"}},
  };
  // Among the last cases, an empty relation gives a grey family and an unknown one a blue plain
  // line.
  for (const Expect& c : cases) check(c);
}

TEST(Family, ColoursDropsAndLengthening) {
  Couple coloured;
  coloured.relation = "Divorce";
  // The Display Color replaces the relation colour of the line and of the genopro marks, but
  // McGoldrick's marks stay #FF0000.
  coloured.familyExtra = "<Display Color=\"#123456\"/>";
  Couple wide;
  // The children at -40 and 130 lie beyond both ends of the line. The line is therefore lengthened
  // in black from -40 to 0 and from 100 to 130, and the first child's drop starts at -40. The
  // first link has no kind attribute.
  wide.children = "<Individual ID=\"c1\"><Position>-40,0</Position></Individual><Individual ID=\"c2\"><Position>130,0</Position></Individual>";
  wide.links = "<PedigreeLink Family=\"fam1\" Individual=\"c1\"/><PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"c2\"/>";
  Couple below;  // a parent drawn below the couple line, a child on another GenoMap
  // The only child is on GenoMap Other, so the couple line is drawn with no child group and no
  // black extension.
  below.children = "<Individual ID=\"c1\"><Position GenoMap=\"Other\">50,0</Position></Individual>";
  Couple parentBelow;
  parentBelow.children = "<Individual ID=\"c1\"><Position>50,0</Position></Individual>";
  parentBelow.more = "";
  const Expect cases[] = {
      {"family colour", coloured, Notation::genopro,
       {R"(data-id="fam1" stroke="#123456")", R"(stroke="#123456" stroke-width="2"/>)"}},
      {"family colour, clinical marks stay red", coloured, Notation::mcgoldrick, {R"(stroke="#FF0000" stroke-width="1"/>)"}},
      {"lengthened both ways in black", wide, Notation::mcgoldrick,
       {R"(<path d="M-40,-50H0" stroke="#000"/>)", R"(<path d="M100,-50H130" stroke="#000"/>)",
        R"(data-id="PedigreeLinks#2" data-route="-40,-50 -40,-8")"}},
      {"child elsewhere draws nothing", below, Notation::mcgoldrick, {R"(<path d="M0,-50H100"/>)"}, {"obj ped", R"(stroke="#000")"}},
  };
  for (const Expect& c : cases) check(c);

  // A parent below the line hangs up to it.
  GenogramDocument doc = makeDoc(
      "<Individuals><Individual ID=\"p1\"><Position>0,0</Position></Individual></Individuals>"
      "<Families><Family ID=\"fam1\"><Position>50,50</Position></Family></Families>"
      "<PedigreeLinks><PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"p1\"/></PedigreeLinks>");
  // With no Top, the line spans 30 on either side of the family's x of 50, from 20 to 80, and the
  // parent at y 0 is joined from -8 up to -50.
  const std::string out = drawFamily(doc, "fam1", in(Notation::mcgoldrick));
  EXPECT_TRUE(has(out, R"(<path d="M0,-8V-50"/><path d="M20,-50H80"/>)")) << out;
}

TEST(Family, ChildLinesByKind) {
  struct Kind {
    const char* kind;
    const char* mcgoldrick;
    const char* nsgc;
    const char* genopro;
  };
  // McGoldrick draws adopted and foster lines red, while NSGC and genopro keep them black.
  // Genopro's foster dashes are 1.5 3 rather than 3 3. An empty kind draws like Biological.
  const Kind kinds[] = {
      {"Biological", R"(stroke="#000"/>)", R"(stroke="#000"/>)", R"(stroke="#000"/>)"},
      {"Adopted", R"(stroke="#FF0000" stroke-dasharray="6 3" stroke-linecap="butt"/>)",
       R"(stroke="#000" stroke-dasharray="6 3" stroke-linecap="butt"/>)", R"(stroke="#000" stroke-dasharray="6 3" stroke-linecap="butt"/>)"},
      {"Foster", R"(stroke="#FF0000" stroke-dasharray="3 3" stroke-linecap="butt"/>)",
       R"(stroke="#000" stroke-dasharray="3 3" stroke-linecap="butt"/>)", R"(stroke="#000" stroke-dasharray="1.5 3" stroke-linecap="butt"/>)"},
      {"", R"(stroke="#000"/>)", R"(stroke="#000"/>)", R"(stroke="#000"/>)"},
  };
  for (const Kind& k : kinds) {
    Couple c;
    c.links = std::string("<PedigreeLink PedigreeLink=\"") + k.kind + "\" Family=\"fam1\" Individual=\"c1\"/>";
    // The child line from the couple line at x 50 down to the child; each notation's expected
    // stroke attributes follow it.
    const std::string line = R"(<path d="M50.0,-50.0L50.0,-8.0" )";
    check({k.kind, c, Notation::mcgoldrick, {(line + k.mcgoldrick).c_str()}});
    check({k.kind, c, Notation::nsgc, {(line + k.nsgc).c_str()}});
    check({k.kind, c, Notation::genopro, {(line + k.genopro).c_str()}});
  }
  Couple own;
  own.links = "<PedigreeLink PedigreeLink=\"Adopted\" Family=\"fam1\" Individual=\"c1\"><Display Color=\"#00AA00\"/></PedigreeLink>";
  // The link's own Display Color replaces McGoldrick's red but keeps the dashes; when selected,
  // var(--sel) takes its place.
  check({"own colour", own, Notation::mcgoldrick, {R"(stroke="#00AA00" stroke-dasharray="6 3")"}});
  check({"selected", own, Notation::mcgoldrick, {R"(<g class="obj ped sel")", R"~(stroke="var(--sel)" stroke-dasharray="6 3")~"}},
        {"PedigreeLinks#2"});
}

TEST(Family, BendsAndTheChildrensBar) {
  Couple bent;
  bent.links =
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"c1\"><Position><Points>30,20, 70,20</Points></Position></PedigreeLink>";
  // The bend points are negated like positions. The route starts on the couple line above the
  // first bend (30,-50) and ends at the child (50,-8).
  check({"bends", bent, Notation::mcgoldrick,
         {R"(data-route="30,-50 30,-20 70,-20 50,-8"><path class="hit" d="M30.0,-50.0L30.0,-20.0L70.0,-20.0L50.0,-8.0"/>)"}});

  Couple bar;
  bar.children = "<Individual ID=\"c1\"><Position>-40,0</Position></Individual>";
  // The bar runs from -40 to 120 whichever side is named Left, with a drop from 50,-50 down to the
  // bar at -30.
  bar.geometryExtra = "<Bottom>50,30<Left>120,30</Left><Right>-40,30</Right></Bottom>";
  bar.familyExtra = "<FamilyLine>NoMoreChildren</FamilyLine>";
  // The child line starts on the bar, and the couple line is not lengthened toward the child at
  // -40. The NoMoreChildren square has its left edge 8 short of the bar's right end and sits 3
  // below the bar.
  check({"bar", bar, Notation::genopro,
         {R"(<path d="M50,-50V-30M-40,-30H120" stroke="#000"/>)", R"(data-route="-40,-30 -40,-8")",
          R"(<rect x="112" y="-27" width="5" height="5" fill="#808080" stroke="none"/>)"},
         {R"(H0" stroke="#000")"}});
  Couple barNoDrop = bar;
  // Without a centre point, the drop comes from the family's x of 50 down to the bar at -20.
  barNoDrop.geometryExtra = "<Bottom><Left>0,20</Left><Right>100,20</Right></Bottom>";
  check({"bar drops from the centre", barNoDrop, Notation::genopro, {R"(<path d="M50,-50V-20M0,-20H100" stroke="#000"/>)"}});
}

TEST(Family, TwinForks) {
  const std::string twinsPeople =
      "<Individual ID=\"c1\"><Position>50,0</Position></Individual><Individual ID=\"c2\"><Position>90,0</Position></Individual>"
      "<Individual ID=\"c3\"><Position>-20,0</Position></Individual>";
  // c1 and c2 share Twin twin1, while c3 sits between them in the link list. c3's link is
  // therefore PedigreeLinks#3, and the twin links #2 and #4 are drawn only as the fork.
  auto twins = [&](const char* kind, const char* record) {
    Couple c;
    c.children = twinsPeople;
    c.links = std::string("<PedigreeLink PedigreeLink=\"") + kind + "\" Family=\"fam1\" Individual=\"c1\" Twin=\"twin1\"/>" +
              "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"c3\"/>" +
              "<PedigreeLink PedigreeLink=\"" + kind + "\" Family=\"fam1\" Individual=\"c2\" Twin=\"twin1\"/>";
    c.more = std::string("<Twins>") + record + "</Twins>";
    return c;
  };
  // The fork is a stem from the couple line at the twin position 70 down to -43.7, then a branch
  // to each twin at -8.
  const char* fork =
      R"(<path d="M70,-50V-43.7" stroke="#000"/><path d="M70,-43.7L50,-8" stroke="#000"/><path d="M70,-43.7L90,-8" stroke="#000"/>)";
  // Identical twins add a bar halfway down the branches, at (-43.7 + -8) / 2 = -25.85, running
  // from x (70 + 50) / 2 = 60 to (70 + 90) / 2 = 80.
  check({"identical", twins("Biological", R"(<Twin ID="twin1" TwinLink="Identical"><Position>70</Position></Twin>)"),
         Notation::mcgoldrick,
         {fork, R"(<path d="M60,-25.85L80,-25.85" stroke="#000"/>)", R"(data-id="PedigreeLinks#3")"},
         {"PedigreeLinks#2", "PedigreeLinks#4"}});
  // Fraternal twins get no bar, and the fork ignores the Adopted dashes and red.
  check({"fraternal adopted twins stay solid and black",
         twins("Adopted", R"(<Twin ID="twin1" TwinLink="Fraternal"><Position>70</Position></Twin>)"), Notation::mcgoldrick,
         {fork},
         {"6 3", "-25.85"}});
  // A record without a Position puts the fork at x 0, so the bar runs from 25 to 45, halfway to
  // each twin.
  check({"record without position", twins("Biological", R"(<Twin ID="twin1" TwinLink="Identical"/>)"), Notation::mcgoldrick,
         {R"(<path d="M0,-50V-43.7" stroke="#000"/><path d="M0,-43.7L50,-8" stroke="#000"/>)",
          R"(<path d="M25,-25.85L45,-25.85" stroke="#000"/>)"}});
  // With no record, or with a position that is not a number, the fork stands at 50, the first
  // twin's x.
  check({"no record", twins("Biological", ""), Notation::mcgoldrick,
         {R"(<path d="M50,-50V-43.7" stroke="#000"/>)"}});
  check({"unreadable position", twins("Biological", R"(<Twin ID="twin1"><Position>x</Position></Twin>)"), Notation::mcgoldrick,
         {R"(<path d="M50,-50V-43.7" stroke="#000"/>)"}});
}

TEST(Family, DatedMarksOptionsAndCaptions) {
  // The numbers after the letters in the Relationships text place marks along the couple line.
  auto dated = [](const char* text, const char* relation = "") {
    Couple c;
    c.relation = relation;
    c.familyExtra = std::string("<Relationships>") + text + "</Relationships>";
    return c;
  };
  // Worked: s12.5 gives one slash centred at 13, and d30 a pair at 29 and 31. r10 gives a cross at
  // 10, and m20.4 slashes at 18 and 22 with a backslash at 20. s500 is held at the line's end,
  // 100. Text with nothing readable leaves an empty path.
  const Expect cases[] = {
      {"separation and divorce", dated("s12.5d30"), Notation::mcgoldrick,
       {R"(<path d="M15,-52L11,-48M31,-52L27,-48M33,-52L29,-48" stroke-width="1"/>)"}},
      {"repaired ones add a backslash", dated("r10m20.4"), Notation::genopro,
       {R"(<path d="M13,-53L7,-47M7,-53L13,-47M21,-53L15,-47M25,-53L19,-47M17,-53L23,-47" stroke-width="2"/>)"}},
      {"beyond the line", dated("s500"), Notation::mcgoldrick, {R"(<path d="M102,-52L98,-48" stroke-width="1"/>)"}},
      {"nothing readable", dated("x12 s"), Notation::mcgoldrick, {R"(<path d="" stroke-width="1"/>)"}},
  };
  for (const Expect& c : cases) check(c);

  auto option = [](const char* line) {
    Couple c;
    c.familyExtra = std::string("<FamilyLine>") + line + "</FamilyLine>";
    return c;
  };
  // Each family-line option draws its sign below the couple line, near its right end: a grey
  // square, a plus, or a cross.
  check({"no more children", option("NoMoreChildren"), Notation::mcgoldrick,
         {R"(<rect x="92" y="-47" width="5" height="5" fill="#808080" stroke="none"/>)"}});
  check({"possibly more", option("PossiblyMoreChildren"), Notation::mcgoldrick,
         {R"(<path d="M94,-47V-40M91,-44H97" stroke-width="1"/>)"}});
  check({"to be completed", option("ToBeCompleted"), Notation::mcgoldrick,
         {R"(<path d="M91,-47L97,-41M97,-47L91,-41" stroke-width="1"/>)"}});

  auto caption = [](const char* relation) {
    Couple c;
    c.relation = relation;
    c.familyExtra = "<DisplayText>Wed &amp; 1970</DisplayText>";
    return c;
  };
  // The caption is decoded and escaped again, then centred at the family's x of 50 and 6 above the
  // line. It rises to -59 over the genopro committed lines and to -63 over the house.
  check({"caption", caption("Marriage"), Notation::mcgoldrick,
         {R"(<text x="50" y="-56" font-size="11" fill="#000" stroke="none" text-anchor="middle">Wed &amp; 1970</text></g>)"}});
  check({"caption over a committed relationship", caption("CommittedRelationship"), Notation::genopro, {R"(<text x="50" y="-59")"}});
  check({"caption over a house", caption("Cohabitation"), Notation::genopro, {R"(<text x="50" y="-63")"}});
}

TEST(Family, CaptionGapBySize) {
  struct Case {
    const char* size;
    const char* relation;
    const char* text;
  };
  // Size T: key 6 (line 6, ascent 5); S: key 8 (10, 8); L: key 16 (18, 15); X: key 22 (25, 20).
  const Case cases[] = {
      {"T", "Marriage", R"(<text x="50" y="-55" font-size="6")"},
      {"S", "Marriage", R"(<text x="50" y="-55" font-size="8")"},
      {"L", "Marriage", R"(<text x="50" y="-56" font-size="16")"},
      {"X", "Marriage", R"(<text x="50" y="-60" font-size="22")"},
      {"T", "Cohabitation", R"(<text x="50" y="-59" font-size="6")"},
      {"S", "Cohabitation", R"(<text x="50" y="-62" font-size="8")"},
      {"X", "Cohabitation", R"(<text x="50" y="-65" font-size="22")"},
  };
  // The Size attribute of Position picks the caption's font size. The baseline rises more for the
  // larger sizes, and it starts higher over the cohabitation house than over a marriage line.
  for (const Case& c : cases) {
    GenogramDocument doc = makeDoc(std::string("<Families><Family ID=\"fam1\"><Relation>") + c.relation +
                                   "</Relation><DisplayText>Hi</DisplayText><Position Size=\"" + c.size +
                                   "\">50,50<Top><Left>0,50</Left><Right>100,50</Right></Top></Position></Family></Families>");
    const std::string out = drawFamily(doc, "fam1", in(Notation::genopro));
    EXPECT_TRUE(has(out, c.text)) << c.size << " " << c.relation << "\n" << out;
  }
}

}  // namespace
}  // namespace rw
