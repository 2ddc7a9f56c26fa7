// Legends: the objects each kind adds, where they stand, what the analysis of a GenoMap finds, and
// that the samples stay out of counts, checks and data exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/legend.h"
#include "edit/presets.h"
#include "edit/problems.h"
#include "edit/table_csv.h"
#include "model/gedcom.h"
#include "model/medical_presets.h"

namespace rw {
namespace {

// The GenoMap "Home" holds two married couples and a divorced one, an adopted child, a dead man,
// two people in illness colours and one in a condition colour, a hostile relationship and one
// without a link. "Away" holds a person of unknown gender with a relationship of its own, and a
// hyperlink, neither of which a legend of "Home" counts.
constexpr std::string_view kSmallDocument =
    "<GenoPro><GenoMaps><GenoMap Name=\"Home\"/><GenoMap Name=\"Away\"/></GenoMaps><Individuals>"
    "<Individual ID=\"ind1\"><Name><First>Ann</First></Name><Gender>F</Gender><Position>0,0</Position>"
    "<Display><Colors><Gender><Fill Mask=\"5\"><Top Left=\"#000000\"/><Bottom Left=\"#000000\"/></Fill></Gender>"
    "</Colors></Display></Individual>"
    "<Individual ID=\"ind2\"><Name><First>Bob</First></Name><Gender>M</Gender><Position>80,0</Position>"
    "<Display><Colors><Gender><Fill Mask=\"1\"><Top Left=\"#0000FE\"/></Fill></Gender></Colors></Display></Individual>"
    "<Individual ID=\"ind3\"><Name><First>Cid</First></Name><Gender>M</Gender><IsDead>Y</IsDead>"
    "<Position>0,-100</Position><Display><Colors><Gender><Fill Mask=\"5\"><Top Left=\"#000000\"/>"
    "<Bottom Left=\"#000000\"/></Fill></Gender></Colors></Display></Individual>"
    "<Individual ID=\"ind4\"><Name><First>Dee</First></Name><Gender>F</Gender><Position>80,-100</Position></Individual>"
    "<Individual ID=\"ind5\"><Gender>M</Gender><Position>200,0</Position></Individual>"
    "<Individual ID=\"ind6\"><Gender>F</Gender><Position>280,0</Position></Individual>"
    "<Individual ID=\"ind9\"><Gender>M</Gender><Position>400,0</Position></Individual>"
    "<Individual ID=\"ind10\"><Gender>F</Gender><Position>480,0</Position></Individual>"
    "<Individual ID=\"ind7\"><Position GenoMap=\"Away\">0,0</Position></Individual>"
    "<Individual ID=\"ind8\" IndividualInternalHyperlink=\"ind7\"><Position>600,0</Position></Individual>"
    "</Individuals><Families>"
    "<Family ID=\"fam1\"><Relation>Marriage</Relation><Position>40,-50</Position></Family>"
    "<Family ID=\"fam2\"><Relation>Divorce</Relation><Position>240,-50</Position></Family>"
    "<Family ID=\"fam3\"><Relation>Marriage</Relation><Position>440,-50</Position></Family>"
    "</Families><PedigreeLinks>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind1\"/>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind2\"/>"
    "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"ind3\"/>"
    "<PedigreeLink PedigreeLink=\"Adopted\" Family=\"fam1\" Individual=\"ind4\"/>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind5\"/>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind6\"/>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam3\" Individual=\"ind9\"/>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam3\" Individual=\"ind10\"/>"
    "</PedigreeLinks><EmotionalRelationships>"
    "<EmotionalRelationship EmotionalLink=\"Hostile\" Entity1=\"ind1\" Entity2=\"ind2\"/>"
    "<EmotionalRelationship Entity1=\"ind2\" Entity2=\"ind3\"/>"
    "<EmotionalRelationship EmotionalLink=\"Love\" Entity1=\"ind7\" Entity2=\"ind8\"/>"
    "</EmotionalRelationships></GenoPro>";

// Parses the fixed text again on each call, so every test case starts from an unchanged document.
GenogramDocument smallDocument() { return GenogramDocument::parse(kSmallDocument); }

// Wraps makeLegend with the product's emotional-link and relation name lists. The default x of
// 1000 lies right of every Position in kSmallDocument, whose rightmost object stands at 600.
std::vector<std::string> legend(GenogramDocument& doc, LegendKind kind, Notation notation = Notation::mcgoldrick,
                                std::string_view map = "Home", double x = 1000, double y = 0) {
  return makeLegend(doc, kind, x, y, map, emotionalLinkNames(), relationNames(), notation);
}

// Serializes an element for exact comparison. A null element gives an empty string, so a missing
// object fails the assertion instead of crashing the test.
std::string markupOf(const XmlElement* element) {
  std::string out;
  if (element) appendXml(out, *element);
  return out;
}

// Frames are the labels whose Position has z="40"; captions are the other labels.
struct Texts {
  // frameHeights runs parallel to frames and holds each frame's Height attribute in the same
  // order.
  std::vector<std::string> frames, frameHeights, captions;
};

// Splits the document's labels in document order. The Height comes from the label's Position
// element, not from its Text.
Texts legendTexts(const GenogramDocument& doc) {
  Texts texts;
  for (const XmlElement* label : doc.labels()) {
    const XmlElement* position = firstChild(label, "Position");
    if (position->attr("z") == "40") {
      texts.frames.push_back(pathText(label, "Text"));
      texts.frameHeights.emplace_back(position->attr("Height"));
    } else {
      texts.captions.push_back(pathText(label, "Text"));
    }
  }
  return texts;
}

// Counts the elements whose attribute isFlag accepts. With IsLabel, this tells legend samples
// apart from the document's own people and families.
std::size_t countIf(const std::vector<XmlElement*>& elements, std::string_view attribute) {
  std::size_t n = 0;
  for (const XmlElement* e : elements) n += isFlag(e->attr(attribute)) ? 1 : 0;
  return n;
}

// Starts from an empty document, so every individual, family and link made afterwards belongs to
// the legend, and identifiers start at 00001.
TEST(MakeLegend, CommonSymbolsStandWhereTheRulesPutThem) {
  GenogramDocument doc = GenogramDocument::parse("<GenoPro/>");
  const std::vector<std::string> ids = legend(doc, LegendKind::common, Notation::mcgoldrick, "GenoMap1", 100, 50);

  // Eleven samples: the frame is 40 + 65 x 11 = 755 wide, so the couple's middle falls on a half.
  ASSERT_EQ(doc.labels().size(), 1u);
  // The frame stands at the requested corner 100,50 and is 180 high; the sample rows below are
  // laid out from that corner.
  EXPECT_EQ(markupOf(doc.labels()[0]),
            "<Label><Position z=\"40\" Size=\"X\" Width=\"755\" Height=\"180\">100,50</Position>"
            "<Text Padding=\"10\">Genogram Symbols \xC2\xB7 McGoldrick / MFI 2023<Alignment Vertical=\"Top\"/></Text>"
            "<Display><Color Text=\"#000000\" Fill=\"#FFFFE0\" Border=\"#000000\"/><Border Width=\"T\"/></Display></Label>");
  // The couple's two parents come first, then their family, then the eleven samples in row order.
  const std::vector<std::string> expectedIds{"ind00001", "ind00002", "fam00001", "ind00003", "ind00004", "ind00005",
                                             "ind00006", "ind00007", "ind00008", "ind00009", "ind00010", "ind00011",
                                             "ind00012", "ind00013"};
  EXPECT_EQ(ids, expectedIds);

  // Traced from the frame at 100,50: samples start 45 to its right and step 65, giving 145, 210
  // and so on up to 795 = 145 + 65 x 10, all at 50 - 120 = -70. The couple's middle is 100 + 755 /
  // 2 = 477.5, with the father 40 left at 437.5 and the mother 40 right at 517.5, both at 50 - 55
  // = -5.
  struct Placed {
    const char* id;
    const char* position;
    const char* gender;
    const char* caption;
  } placed[] = {
      {"ind00001", "437.5,-5", "M", ""},           {"ind00002", "517.5,-5", "F", ""},
      {"ind00003", "145,-70", "M", "Male"},        {"ind00004", "210,-70", "F", "Female"},
      {"ind00005", "275,-70", "F", "Adopted Child"}, {"ind00006", "340,-70", "M", "Foster Child"},
      {"ind00007", "405,-70", "M", "Death"},       {"ind00008", "470,-70", "", "Unknown"},
      {"ind00009", "535,-70", "", "Nonbinary"},    {"ind00010", "600,-70", "", "Pregnancy"},
      {"ind00011", "665,-70", "", "Miscarriage"},  {"ind00012", "730,-70", "", "Termination"},
      {"ind00013", "795,-70", "M", "Stillbirth"},
  };
  // Every sample is marked IsLabel and carries its caption as the Name Display text; the couple's
  // parents have an empty caption.
  for (const Placed& p : placed) {
    const XmlElement* person = doc.byId(p.id);
    ASSERT_NE(person, nullptr) << p.id;
    EXPECT_EQ(pathText(person, "Position"), p.position) << p.id;
    EXPECT_EQ(pathText(person, "Gender"), p.gender) << p.id;
    EXPECT_EQ(pathText(person, "Name/Display"), p.caption) << p.id;
    EXPECT_EQ(person->attr("IsLabel"), "Y") << p.id;
  }
  // The couple line runs 30 below its parents, at -35, and its centre lies between the two ends.
  EXPECT_EQ(markupOf(doc.byId("fam00001")),
            "<Family ID=\"fam00001\" IsLabel=\"Y\"><Position>477.5,-35<Top><Left>437.5,-35</Left>"
            "<Right>517.5,-35</Right></Top></Position><Relation>Marriage</Relation></Family>");
  // Every sample shares this transparent label fill, which is written before its Gender.
  const std::string transparent =
      "<Display><Colors><Label><Fill Top=\"Transparent\" Bottom=\"Transparent\"/></Label></Colors>";
  // The parents have no caption text, only a two-line Display element.
  EXPECT_EQ(markupOf(doc.byId("ind00001")), "<Individual ID=\"ind00001\" IsLabel=\"Y\"><Name><Display Lines=\"2\"/>"
                                            "</Name><Position>437.5,-5</Position>" +
                                                transparent + "</Display><Gender>M</Gender></Individual>");
  // A caption is written three times: as the name text, as the Display and as the First name. The
  // death sample also adds IsDead.
  EXPECT_EQ(markupOf(doc.byId("ind00007")),
            "<Individual ID=\"ind00007\" IsLabel=\"Y\"><Name>Death<Display Lines=\"2\">Death</Display><First>Death"
            "</First></Name><Position>405,-70</Position>" +
                transparent + "</Display><Gender>M</Gender><IsDead>Y</IsDead></Individual>");
  // The samples with an empty gender in the table have no Gender element; the pregnancy sample
  // enables display flag p instead.
  EXPECT_EQ(markupOf(doc.byId("ind00010")),
            "<Individual ID=\"ind00010\" IsLabel=\"Y\"><Name>Pregnancy<Display Lines=\"2\">Pregnancy</Display>"
            "<First>Pregnancy</First></Name><Position>600,-70</Position>" +
                transparent + "<Flags Enable=\"p\"/></Display></Individual>");
  // The nonbinary and termination samples are told apart by GenderIdentity and by Death Cause, not
  // by Gender.
  EXPECT_EQ(pathText(doc.byId("ind00009"), "GenderIdentity"), "NonBinary");
  EXPECT_EQ(pathText(doc.byId("ind00012"), "Death/Cause"), "Abortion");

  // The parents' links, then each sample's link of its child kind.
  std::vector<std::string> links;
  for (const XmlElement* link : doc.links())
    links.push_back(std::string(link->attr("PedigreeLink")) + " " + std::string(link->attr("Family")) + " " +
                    std::string(link->attr("Individual")));
  // Two parent links plus one child link for each of the eleven samples gives 13. Every child
  // hangs from the one family fam00001.
  ASSERT_EQ(links.size(), 13u);
  EXPECT_EQ(links[0], "Parent fam00001 ind00001");
  EXPECT_EQ(links[1], "Parent fam00001 ind00002");
  EXPECT_EQ(links[2], "Biological fam00001 ind00003");
  EXPECT_EQ(links[4], "Adopted fam00001 ind00005");
  EXPECT_EQ(links[5], "Foster fam00001 ind00006");
  EXPECT_EQ(links[12], "Biological fam00001 ind00013");
}

// Every case runs against kSmallDocument, so counted captions such as "2 Married" or "1 Hostile"
// reflect its Home map.
TEST(MakeLegend, EachKindAddsItsSections) {
  const std::string dot = " \xC2\xB7 ";
  struct Case {
    LegendKind kind;
    Notation notation;
    std::vector<std::string> frames;
    std::vector<std::string> heights;
    std::size_t samplePeople;
    std::size_t sampleCouples;
    std::size_t relationships;
    std::vector<std::string> firstCaptions;  // the first captions, in order
  } cases[] = {
      {LegendKind::analyze, Notation::mcgoldrick,
       {"Genogram Symbols" + dot + "McGoldrick / MFI 2023", "Family Relationships",
        "Emotional Relationships" + dot + "MFI 2023 + named extensions", ""},
       {"180", "140", "120", "95"},
       // symbols: couple and 4 samples; 2 relation rows of 2; 2 emotional rows of 2; 2 presets
       2 + 4 + 4 + 4 + 2, 1 + 2, 2,
       {"2 Married", "1 Divorced", "1 Hostile", "1 Relationship", "1 Depression", "2 Physical or mental illness"}},
      {LegendKind::common, Notation::nsgc, {"Genogram Symbols" + dot + "NSGC 2022 / corrected 2025"}, {"180"},
       2 + 12, 1, 0, {}},
      {LegendKind::common, Notation::genopro, {"Genogram Symbols" + dot + "GenoPro"}, {"180"}, 2 + 11, 1, 0, {}},
      {LegendKind::family, Notation::mcgoldrick, {"Family Relationships"}, {"1390"}, 2 * 27, 27, 0,
       {"Not specified", "2 Married", "Separated"}},
      {LegendKind::emotional, Notation::mcgoldrick, {"Emotional Relationships" + dot + "MFI 2023 + named extensions"},
       {"1560"}, 2 * 38, 0, 38, {}},
      {LegendKind::emotional, Notation::genopro, {"Emotional Relationships" + dot + "GenoPro"}, {"1560"}, 2 * 38, 0,
       38, {}},
      {LegendKind::illness, Notation::mcgoldrick, {"Addictions and Illnesses"}, {"340"}, 9, 0, 0,
       {"2 Physical or mental illness", "Alcohol or drug abuse"}},
      {LegendKind::conditions, Notation::mcgoldrick, {"Medical Conditions"}, {"550"}, 15, 0, 0,
       {"Gambling", "Drug abuse", "Alcoholism", "1 Depression"}},
  };
  // Each case parses a fresh document, so legends from earlier cases never add to the counts.
  for (const Case& c : cases) {
    GenogramDocument doc = smallDocument();
    const std::size_t relationshipsBefore = doc.emotional().size();
    const std::vector<std::string> ids = legend(doc, c.kind, c.notation);
    const Texts texts = legendTexts(doc);
    const std::string what = std::to_string(static_cast<int>(c.kind)) + "/" + std::string(notationKey(c.notation));
    EXPECT_EQ(texts.frames, c.frames) << what;
    EXPECT_EQ(texts.frameHeights, c.heights) << what;
    EXPECT_EQ(countIf(doc.individuals(), "IsLabel"), c.samplePeople) << what;
    EXPECT_EQ(countIf(doc.families(), "IsLabel"), c.sampleCouples) << what;
    // For analyze, 16 sample people and 3 couples give 19 identifiers; for family, 54 people and
    // 27 couples give 81.
    EXPECT_EQ(ids.size(), c.samplePeople + c.sampleCouples) << what << ": every sample person and couple is returned";
    // Only the relationships the legend adds are counted; the document's own three are subtracted.
    EXPECT_EQ(doc.emotional().size() - relationshipsBefore, c.relationships) << what;
    ASSERT_GE(texts.captions.size(), c.firstCaptions.size()) << what;
    // Only a prefix of the captions is checked; the later captions are left free.
    for (std::size_t i = 0; i < c.firstCaptions.size(); ++i) EXPECT_EQ(texts.captions[i], c.firstCaptions[i]) << what;
    for (const std::string& id : ids) EXPECT_TRUE(doc.byId(id)) << what << ": " << id;
  }
}

// The emotional legend writes 38 captions in both notations; only the wording of some names
// differs.
TEST(MakeLegend, EmotionalCaptionsNameTheGenoProExtensionsOutsideGenoPro) {
  for (Notation notation : {Notation::mcgoldrick, Notation::genopro}) {
    GenogramDocument doc = smallDocument();
    legend(doc, LegendKind::emotional, notation);
    const std::vector<std::string> captions = legendTexts(doc).captions;
    ASSERT_EQ(captions.size(), 38u);
    // Matches against whole captions only, never against part of one.
    auto has = [&](std::string_view text) { return std::find(captions.begin(), captions.end(), text) != captions.end(); };
    // Under McGoldrick, some link names carry a "(GenoPro)" suffix; under GenoPro they stand bare.
    // In both notations, a kind found on Home is prefixed with its count.
    if (notation == Notation::mcgoldrick) {
      EXPECT_TRUE(has("Love (GenoPro)"));
      EXPECT_TRUE(has("1 Hostile")) << "the count of the map's hostile relationships";
    } else {
      EXPECT_TRUE(has("Love"));
      EXPECT_TRUE(has("1 Hostile"));
    }
  }
  // Each row joins two sample men, left to right.
  GenogramDocument doc = smallDocument();
  legend(doc, LegendKind::emotional, Notation::mcgoldrick, "Home", 0, 0);
  // kSmallDocument already holds three relationships, so index 3 is the legend's first row, which
  // uses the first name in emotionalLinkNames.
  const XmlElement* first = doc.emotional()[3];
  EXPECT_EQ(first->attr("EmotionalLink"), emotionalLinkNames()[0]);
  // With the legend at 0,0, the row's two men stand at x 25 and x 135, 110 apart, both 40 below
  // the frame's corner.
  EXPECT_EQ(pathText(doc.byId(first->attr("Entity1")), "Position"), "25,-40");
  EXPECT_EQ(pathText(doc.byId(first->attr("Entity2")), "Position"), "135,-40");
}

TEST(MakeLegend, AnalyzeCountsOnlyThePeopleOfItsGenoMap) {
  GenogramDocument doc = smallDocument();
  legend(doc, LegendKind::analyze, Notation::mcgoldrick, "Home", 0, 0);
  // Samples: Male, Female, Adopted Child (ind4), Death (ind3); the unknown gender of ind7 and the
  // Love relationship lie on "Away", and the hyperlink ind8 is no person.
  std::vector<std::string> captions;
  // Only samples with a caption are collected; the couple's parents have none.
  for (const XmlElement* person : doc.individuals())
    if (isFlag(person->attr("IsLabel")) && !pathText(person, "Name/Display").empty())
      captions.push_back(pathText(person, "Name/Display"));
  EXPECT_EQ(captions, (std::vector<std::string>{"Male", "Female", "Adopted Child", "Death"}));

  // The preset rows wear their presets, and their captions list who wears them.
  std::vector<const XmlElement*> captionLabels;
  // Preset rows are the labels that carry a Comment; frames and the other captions have none.
  for (const XmlElement* label : doc.labels())
    if (firstChild(label, "Comment")) captionLabels.push_back(label);
  ASSERT_EQ(captionLabels.size(), 2u);
  // Bob's fill equals what preset 774 writes, and Ann's and Cid's equals what 790 writes. Each
  // wearer is listed as name and identifier on a line of its own.
  EXPECT_EQ(pathText(captionLabels[0], "Comment"), "The following 1 Individual shares those colors:\nBob (ind2)");
  EXPECT_EQ(textOf(firstChild(captionLabels[1], "Comment")),
            "The following 2 Individuals share those colors:\nAnn (ind1)\nCid (ind3)");
  // Joins the raw text of the Comment's child nodes, so the last character is checked as stored.
  std::string comment;
  for (const XmlNode& node : firstChild(captionLabels[1], "Comment")->kids) comment += node.text;
  EXPECT_EQ(comment.back(), '\n') << "the list ends with a line feed";
  // Rows of the unnamed medical frame start 25 below it: the symbols (200), relations (60 + 100)
  // and emotional links (50 + 80) above it.
  EXPECT_EQ(pathText(captionLabels[0], "Position"), "55,-505");
  // wearsPreset gives a bool that adds as 0 or 1; each sample man wears exactly one of the two
  // presets.
  std::size_t wearers = 0;
  for (const XmlElement* person : doc.individuals())
    if (isFlag(person->attr("IsLabel")))
      wearers += wearsPreset(*person, *medicalPreset(774)) + wearsPreset(*person, *medicalPreset(790));
  EXPECT_EQ(wearers, 2u) << "one sample man for each preset worn";
}

TEST(MakeLegend, OnASecondGenoMapEveryObjectCarriesItsName) {
  for (std::string_view map : {"Home", "Away"}) {
    GenogramDocument doc = smallDocument();
    // These counts, taken before the legend, mark where its appended individuals and families
    // begin. Every label is the legend's, because kSmallDocument has none.
    const std::size_t individuals = doc.individuals().size(), families = doc.families().size();
    legend(doc, LegendKind::analyze, Notation::mcgoldrick, map);
    std::vector<const XmlElement*> added;
    for (std::size_t i = individuals; i < doc.individuals().size(); ++i) added.push_back(doc.individuals()[i]);
    for (std::size_t i = families; i < doc.families().size(); ++i) added.push_back(doc.families()[i]);
    for (const XmlElement* label : doc.labels()) added.push_back(label);
    ASSERT_GT(added.size(), 5u);
    for (const XmlElement* object : added)
      EXPECT_EQ(attrOf(firstChild(object, "Position"), "GenoMap"), map == "Home" ? "" : map)
          << map << ": " << markupOf(object).substr(0, 80);
  }
}

TEST(MakeLegend, AnalyzeOfAnEmptyMapStillExplainsTheSymbols) {
  GenogramDocument doc = GenogramDocument::blank();
  const std::vector<std::string> ids = legend(doc, LegendKind::analyze, Notation::mcgoldrick, "GenoMap1");
  // With no couple, relationship or preset on the map, only the symbols frame is made.
  EXPECT_EQ(legendTexts(doc).frames.size(), 1u) << "no relation, emotional or preset section";
  EXPECT_EQ(ids.size(), 5u) << "the couple and the male and female samples";
  // Nothing to list gives nothing at all.
  GenogramDocument empty = GenogramDocument::blank();
  // Empty name lists leave the emotional legend with no row, so makeLegend returns no identifiers
  // and writes nothing, not even a frame.
  EXPECT_TRUE(makeLegend(empty, LegendKind::emotional, 0, 0, "GenoMap1", {}, {}, Notation::mcgoldrick).empty());
  EXPECT_EQ(empty.toXml(), GenogramDocument::blank().toXml());
}

// Snapshots of the counts, the problem list, the GEDCOM export and the individuals table are taken
// before the legend, and each must match afterwards for every kind.
TEST(MakeLegend, SamplesStayOutOfCountsChecksAndDataExports) {
  for (LegendKind kind : {LegendKind::analyze, LegendKind::common, LegendKind::family, LegendKind::emotional,
                          LegendKind::illness, LegendKind::conditions}) {
    GenogramDocument doc = smallDocument();
    const std::size_t people = doc.people().size(), families = doc.familyCount();
    const std::vector<Problem> problems = findProblems(doc, 20000);
    const std::string gedcom = writeGedcom(doc);
    const std::string individualsCsv = tableCsv(doc, "individuals");
    legend(doc, kind, Notation::nsgc);
    EXPECT_EQ(doc.people().size(), people) << static_cast<int>(kind);
    EXPECT_EQ(doc.familyCount(), families) << static_cast<int>(kind);
    EXPECT_EQ(findProblems(doc, 20000), problems) << static_cast<int>(kind);
    EXPECT_EQ(tableCsv(doc, "individuals"), individualsCsv) << static_cast<int>(kind);
    EXPECT_EQ(writeGedcom(doc), gedcom) << static_cast<int>(kind);
  }
}

TEST(LegendKinds, NamesAreExact) {
  EXPECT_EQ(legendKind("analyze"), LegendKind::analyze);
  EXPECT_EQ(legendKind("conditions"), LegendKind::conditions);
  // Matching is case-sensitive, with no trimming and no singular forms; any other text gives a
  // false value.
  for (const char* other : {"", "Analyze", "condition", "illness "}) EXPECT_FALSE(legendKind(other)) << other;
}

}  // namespace
}  // namespace rw
