// The notation tables and their lookups.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/vocabulary.h"
#include "render/notation.h"
#include "render_test_util.h"

namespace rw {
namespace {

using test::makeDoc;

// Checks the title of each notation and how documentNotation reads the SymbolNotation setting from
// the document-wide Display block. The cases show that the key must match exactly: "GenoPro"
// differs from the accepted "genopro" only in case and still falls back to McGoldrick, as do an
// unrecognised key and a document with no setting at all.
TEST(Notation, KeysTitlesAndTheDocumentsChoice) {
  // Asserting the size first means the three title checks below cover the whole table, so a fourth
  // notation added without a title check fails here.
  ASSERT_EQ(notationTitles.size(), 3u);
  EXPECT_EQ(notationTitle(Notation::mcgoldrick), "McGoldrick / MFI 2023 genogram");
  EXPECT_EQ(notationTitle(Notation::nsgc), "NSGC medical pedigree (2022, corrected 2025)");
  EXPECT_EQ(notationTitle(Notation::genopro), "GenoPro compatibility");
  // Each case pairs a document-wide settings fragment with the notation that documentNotation must
  // return for a document built from it.
  struct Case {
    const char* global;
    Notation expected;
  };
  // The empty fragment gives a document with no Display block at all, and McGoldrick is the
  // default. The last two rows are keys that are not accepted, and they fall back to the same
  // default rather than failing.
  const Case cases[] = {
      {"", Notation::mcgoldrick},
      {"<Display><SymbolNotation>nsgc</SymbolNotation></Display>", Notation::nsgc},
      {"<Display><SymbolNotation>genopro</SymbolNotation></Display>", Notation::genopro},
      {"<Display><SymbolNotation>GenoPro</SymbolNotation></Display>", Notation::mcgoldrick},
      {"<Display><SymbolNotation>medical</SymbolNotation></Display>", Notation::mcgoldrick},
  };
  // makeDoc gets empty individuals content, so only the global fragment varies. Streaming c.global
  // names the failing row, because the expected values repeat.
  for (const Case& c : cases) EXPECT_EQ(documentNotation(makeDoc("", c.global)), c.expected) << c.global;
  // The upper-case key is rejected here too, which matches the case-sensitive fallback seen above.
  EXPECT_FALSE(parseNotation("NSGC"));
}

// Maps pattern numbers to SVG dash-array strings and GenoPro line codes to pattern numbers. Both
// directions must agree on the same thirteen numbers, 0 through 12.
TEST(DashPatterns, NumbersAndGenoProCodes) {
  // The array is indexed by pattern number, and entry 0 is the empty string. The numbers are
  // lengths of dashes and gaps, in pairs; for example, pattern 3 is "8 3 1.5 3", a long dash and a
  // short dash, each followed by a gap of 3.
  const char* arrays[] = {"", "8 4", "1.5 3", "8 3 1.5 3", "8 3 1.5 3 1.5 3", "8 3 1.5 3 1.5 3 1.5 3", "14 5", "8 3 3 3",
                          "1.5 3 3 3", "8 3 3 3 1.5 3", "8 3 3 3 1.5 3 3 3", "8 3 3 3 1.5 3 3 3 1.5 3", "1.5 3 1.5 3 3 3"};
  // The count of 13 must match the array above. A pattern added to the renderer without a row here
  // goes unchecked.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(dashPattern(i), arrays[i]) << i;
  // Both ends out of range, 13 and -1, give the same empty string as pattern 0 instead of reading
  // past the table.
  EXPECT_EQ(dashPattern(13), "");
  EXPECT_EQ(dashPattern(-1), "");
  // Pairs a GenoPro line code with the pattern number that genoProPattern must return for it.
  struct Code {
    const char* code;
    int pattern;
  };
  // Codes 1 to 12 each appear once. The last three rows show that matching is exact: the empty
  // code, an unknown symbol and a valid code with a trailing space all give 0.
  const Code codes[] = {{"-", 1},  {".", 2},    {"-.", 3},   {"-..", 4},     {"-...", 5},       {"_", 6}, {"-*", 7},
                        {".*", 8}, {"-*.*", 9}, {"-*.*.*", 10}, {"-*.*.*.*", 11}, {"..*", 12}, {"", 0}, {"=", 0}, {"- ", 0}};
  // The code is streamed so that a failure names the offending code. The empty code prints as
  // nothing, but its row is the only one expecting 0 with no text.
  for (const Code& c : codes) EXPECT_EQ(genoProPattern(c.code), c.pattern) << c.code;
}

// Checks relationStyle for every relation name in all three notations. Each S lists
// RelationStyle's four fields in declaration order. NSGC keeps only the slash marks and sets the
// first field to 0 for every row. GenoPro draws a plain separation with a backslash, but a legal
// separation keeps "/".
TEST(RelationStyle, EveryRelationInEveryNotation) {
  using S = RelationStyle;
  // Each case holds one relation and the style expected under each notation.
  struct Case {
    const char* relation;
    S mcgoldrick, nsgc, genopro;
  };
  // The last two rows, the empty name and the unknown "Handfasting", both get Marriage's style in
  // every notation; an unknown relation is not an error. CommittedRelationship is the only row
  // whose last field differs (2), and only in GenoPro.
  const Case cases[] = {
      {"Marriage", S{0, "", false, 1}, S{0, "", false, 1}, S{0, "", false, 1}},
      {"Separation", S{0, "/", false, 1}, S{0, "/", false, 1}, S{0, "\\", false, 1}},
      {"SeparationLegal", S{0, "/", false, 1}, S{0, "/", false, 1}, S{0, "/", false, 1}},
      {"Divorce", S{0, "//", false, 1}, S{0, "//", false, 1}, S{0, "//", false, 1}},
      {"Nullity", S{0, "///", false, 1}, S{0, "///", false, 1}, S{0, "///", false, 1}},
      {"Widowed", S{0, "X", false, 1}, S{0, "X", false, 1}, S{0, "X", false, 1}},
      {"Engagement", S{6, "", false, 1}, S{0, "", false, 1}, S{6, "", false, 1}},
      {"EngagementAndCohabitation", S{6, "", true, 1}, S{0, "", false, 1}, S{6, "", true, 1}},
      {"EngagementAndSeparation", S{6, "/", false, 1}, S{0, "/", false, 1}, S{6, "\\", false, 1}},
      {"LegalCohabitation", S{3, "", true, 1}, S{0, "", false, 1}, S{3, "", true, 1}},
      {"LegalCohabitationAndSeparation", S{3, "/", false, 1}, S{0, "/", false, 1}, S{3, "\\", false, 1}},
      {"LegalCohabitationAndLegalSeparation", S{3, "/", false, 1}, S{0, "/", false, 1}, S{3, "/", false, 1}},
      {"Cohabitation", S{1, "", false, 1}, S{0, "", false, 1}, S{4, "", true, 1}},
      {"CohabitationAndSeparation", S{1, "/", false, 1}, S{0, "/", false, 1}, S{4, "\\", false, 1}},
      {"NonSentimentalCohabitation", S{10, "", true, 1}, S{0, "", false, 1}, S{10, "", true, 1}},
      {"NonSentimentalCohabitationAndSeparation", S{10, "/", false, 1}, S{0, "/", false, 1}, S{10, "\\", false, 1}},
      {"CommittedRelationship", S{1, "", false, 1}, S{0, "", false, 1}, S{1, "", false, 2}},
      {"CommittedRelationshipAndSeparation", S{1, "/", false, 1}, S{0, "/", false, 1}, S{1, "\\", false, 2}},
      {"CasualRelationship", S{1, "", false, 1}, S{0, "", false, 1}, S{2, "", false, 1}},
      {"CasualRelationshipAndSeparation", S{1, "/", false, 1}, S{0, "/", false, 1}, S{2, "\\", false, 1}},
      {"TemporaryRelation", S{9, "", false, 1}, S{0, "", false, 1}, S{9, "", false, 1}},
      {"LoveAffair", S{1, "", false, 1}, S{0, "", false, 1}, S{9, "", false, 1}},
      {"LoveAffairAndSeparation", S{1, "/", false, 1}, S{0, "/", false, 1}, S{9, "\\", false, 1}},
      {"Rape", S{8, "", false, 1}, S{0, "", false, 1}, S{8, "", false, 1}},
      {"Other", S{12, "", false, 1}, S{0, "", false, 1}, S{12, "", false, 1}},
      {"Liaison", S{1, "", false, 1}, S{0, "", false, 1}, S{1, "", false, 1}},
      {"", S{0, "", false, 1}, S{0, "", false, 1}, S{0, "", false, 1}},
      {"Handfasting", S{0, "", false, 1}, S{0, "", false, 1}, S{0, "", false, 1}},
  };
  // All three notations are checked for each row, so a change to one notation's table cannot pass
  // unnoticed.
  for (const Case& c : cases) {
    EXPECT_EQ(relationStyle(c.relation, Notation::mcgoldrick), c.mcgoldrick) << c.relation;
    EXPECT_EQ(relationStyle(c.relation, Notation::nsgc), c.nsgc) << c.relation;
    EXPECT_EQ(relationStyle(c.relation, Notation::genopro), c.genopro) << c.relation;
  }
  // The table's rows are the menu's names, in the document vocabulary's order.
  ASSERT_EQ(relationNames().size(), kRelationKeys.size());
  // Matching the keys position by position catches a reorder as well as a missing name. The size
  // assert above keeps the index in range for both sequences.
  for (std::size_t i = 0; i < kRelationKeys.size(); ++i) EXPECT_EQ(relationNames()[i], kRelationKeys[i].key);
}

// McGoldrick and NSGC share one expected colour per relation, so only GenoPro's column varies. The
// empty relation gives grey in all three, unlike any named row under the clinical notations.
TEST(RelationColor, ByNotation) {
  struct Case {
    const char* relation;
    const char* clinical;
    const char* genopro;
  };
  // "Handfasting" is not a known relation, yet under GenoPro it gets Engagement's blue rather than
  // the grey of the empty name. Under the clinical notations every named row is black.
  const Case cases[] = {
      {"Marriage", "#000000", "#000000"},   {"Widowed", "#000000", "#000000"},
      {"Separation", "#000000", "#800000"}, {"SeparationLegal", "#000000", "#800000"},
      {"Divorce", "#000000", "#800000"},    {"Nullity", "#000000", "#800000"},
      {"LoveAffair", "#000000", "#FF8CA0"}, {"LoveAffairAndSeparation", "#000000", "#FF8CA0"},
      {"Rape", "#000000", "#FF0000"},       {"Other", "#000000", "#808080"},
      {"Engagement", "#000000", "#0000FF"}, {"Handfasting", "#000000", "#0000FF"},
      {"", "#808080", "#808080"},
  };
  // The clinical column is checked twice, once for each clinical notation.
  for (const Case& c : cases) {
    EXPECT_EQ(relationColor(c.relation, Notation::mcgoldrick), c.clinical) << c.relation;
    EXPECT_EQ(relationColor(c.relation, Notation::nsgc), c.clinical) << c.relation;
    EXPECT_EQ(relationColor(c.relation, Notation::genopro), c.genopro) << c.relation;
  }
}

// Stroke width depends on symbol size and notation. Under GenoPro it grows by one per size step,
// while the clinical widths stay at 1 up to size 7 and then climb faster, reaching 9 at size 14.
TEST(StrokeWidth, BySizeAndNotation) {
  struct Case {
    int size;
    double clinical;
    double genopro;
  };
  // For example, size 9 gives 1.5 clinically and 4 under GenoPro, and size 14 gives 9 against 8.
  const Case cases[] = {{3, 1, 1}, {5, 1, 2}, {7, 1, 3}, {9, 1.5, 4}, {11, 2, 5}, {12, 3, 6}, {13, 4.5, 7}, {14, 9, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(strokeWidth(c.size, Notation::mcgoldrick), c.clinical) << c.size;
    EXPECT_EQ(strokeWidth(c.size, Notation::nsgc), c.clinical) << c.size;
    EXPECT_EQ(strokeWidth(c.size, Notation::genopro), c.genopro) << c.size;
  }
  // sizeStrokeWidth covers sizes 0 to 15. Its values agree with the GenoPro column above: table[9]
  // is 4 and table[14] is 8.
  const int table[16] = {1, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7, 8, 8};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sizeStrokeWidth(i), table[i]) << i;
}

// Checks emotionalStyle row by row, then the sizes of the clinical and full tables. Each E lists
// EmotionalStyle's eight fields in declaration order. One link can differ between notations in a
// single field, as AbuseSexual does in its boolean and HostileClose does in its last colour field.
TEST(EmotionalStyle, ClinicalRowsFirstThenTheFullTable) {
  using E = EmotionalStyle;
  // Each case fixes one link, one notation and the full style expected for that pair.
  struct Case {
    const char* link;
    Notation n;
    E style;
  };
  // Distant shows the dash difference, "6 4" under GenoPro against "3 3" clinically. Cutoff keeps
  // its "cutoff" marker everywhere but is dashed only under GenoPro. FocusedOn is "open" under
  // GenoPro and "filled" under NSGC.
  const Case cases[] = {
      {"Distant", Notation::genopro, E{1, "6 4", "", "", 0, false, "", ""}},
      {"Distant", Notation::mcgoldrick, E{1, "3 3", "", "", 0, false, "", ""}},
      {"Distant", Notation::nsgc, E{1, "3 3", "", "", 0, false, "", ""}},
      {"Cutoff", Notation::genopro, E{1, "4 3", "cutoff", "", 0, false, "", ""}},
      {"Cutoff", Notation::mcgoldrick, E{1, "", "cutoff", "", 0, false, "", ""}},
      {"CutoffRepaired", Notation::nsgc, E{1, "", "repaired", "", 0, false, "", ""}},
      {"AbuseSexual", Notation::genopro, E{2, "", "", "filled", 16, true, "", ""}},
      {"AbuseSexual", Notation::mcgoldrick, E{2, "", "", "filled", 16, false, "", ""}},
      {"FocusedOn", Notation::genopro, E{1, "", "", "open", 0, false, "", ""}},
      {"FocusedOn", Notation::nsgc, E{1, "", "", "filled", 0, false, "", ""}},
      {"HostileDistant", Notation::genopro, E{1, "6 4", "", "", 16, false, "", "#404040"}},
      {"HostileDistant", Notation::mcgoldrick, E{1, "6 4", "", "", 16, false, "", "#404040"}},
      {"HostileClose", Notation::genopro, E{2, "", "", "", 16, false, "", "#404040"}},
      {"HostileClose", Notation::mcgoldrick, E{2, "", "", "", 16, false, "", ""}},
      {"Abuse", Notation::genopro, E{1, "4 3", "", "triangle", 12, false, "", "#404040"}},
      {"Intimacy", Notation::genopro, E{3, "", "", "", 0, false, "rungs", ""}},
      {"Psyritual", Notation::mcgoldrick, E{0, "", "", "", 0, false, "rings", ""}},
      {"Love", Notation::mcgoldrick, E{1, "", "ring", "", 0, false, "", ""}},
      {"Controlling", Notation::genopro, E{1, "", "boxedCross", "open", 0, false, "", ""}},
      {"NeverMet", Notation::genopro, E{1, "", "neverMet", "", 0, false, "", ""}},
      {"Caretaker", Notation::genopro, E{1, "", "", "double", 0, false, "", ""}},
      {"Sulking", Notation::genopro, E{1, "", "question", "", 0, false, "", ""}},
      {"Sulking", Notation::mcgoldrick, E{1, "", "question", "", 0, false, "", ""}},
  };
  // notationKey gives a readable name for the failure message, because the same link appears under
  // several notations.
  for (const Case& c : cases) EXPECT_EQ(emotionalStyle(c.link, c.n), c.style) << c.link << " " << notationKey(c.n);
  // The full table has 38 rows and the clinical subset 14. emotionalColor uses the clinical subset
  // below to decide which links turn red.
  EXPECT_EQ(emotionalStyles().size(), 38u);
  EXPECT_EQ(clinicalEmotionalStyles().size(), 14u);
  // Asserting equal sizes first lets the indexed loop read both sequences without leaving either.
  ASSERT_EQ(emotionalLinkNames().size(), kEmotionalKeys.size());
  for (std::size_t i = 0; i < kEmotionalKeys.size(); ++i) EXPECT_EQ(emotionalLinkNames()[i], kEmotionalKeys[i]);
}

// Checks that GenoPro colours every emotional link through four colour groups. The clinical
// notations then override the clinical subset with red.
TEST(EmotionalColor, GenoProColoursAndRedClinicalLinks) {
  // Groups the links that share one expected GenoPro colour.
  struct Group {
    const char* colour;
    std::vector<const char*> links;
  };
  // The groups follow the link's tone: red for hostile links, green for warm links, blue for abuse
  // and dark grey for the rest.
  const Group genopro[] = {
      {"#FF0000", {"Cutoff", "Fused", "Hostile", "Violence", "Discord", "Hate", "HostileDistant", "HostileClose",
                   "HostileFused", "ViolenceDistant", "ViolenceClose", "ViolenceFused", "Distrust", "Controlling",
                   "Manipulative", "Jealous"}},
      {"#008000", {"CutoffRepaired", "Friendship", "Intimacy", "Harmony", "Love", "InLove", "Psyritual"}},
      {"#0000FF", {"Abuse", "AbusePhysical", "AbuseSexual", "AbuseEmotional", "AbuseNeglect"}},
      {"#404040", {"Plain", "Indifferent", "Distant", "FocusedOn", "FocusedOnNegatively", "Fan", "Limerence", "NeverMet",
                   "Other", "Caretaker", "Sulking"}},
  };
  // counted tracks how many listed names are vocabulary keys, so that the groups can be matched
  // against the vocabulary below.
  std::size_t counted = 0;
  for (const Group& g : genopro)
    for (const char* link : g.links) {
      EXPECT_EQ(emotionalColor(link, Notation::genopro), g.colour) << link;
      // The comparison result, true or false, adds 1 or 0.
      counted += std::find(kEmotionalKeys.begin(), kEmotionalKeys.end(), link) != kEmotionalKeys.end();
    }
  // The total must equal the vocabulary's size. A name listed here but missing from
  // kEmotionalKeys, or a key left out of every group, upsets this total.
  EXPECT_EQ(counted, kEmotionalKeys.size());
  // The clinical notations paint the McGoldrick / MFI links red and keep the rest.
  for (const EmotionalStyleRow& row : clinicalEmotionalStyles()) {
    // The clinical table's own link names drive the check, so a row added to that table is covered
    // without editing this file.
    EXPECT_EQ(emotionalColor(row.link, Notation::mcgoldrick), "#FF0000") << row.link;
    EXPECT_EQ(emotionalColor(row.link, Notation::nsgc), "#FF0000") << row.link;
  }
  // Links outside the clinical subset keep their GenoPro group colour: Love is green, Abuse is
  // blue and Sulking is grey. This holds even though emotionalStyle returns a McGoldrick style for
  // Sulking.
  EXPECT_EQ(emotionalColor("Love", Notation::mcgoldrick), "#008000");
  EXPECT_EQ(emotionalColor("Abuse", Notation::nsgc), "#0000FF");
  EXPECT_EQ(emotionalColor("Sulking", Notation::mcgoldrick), "#404040");
}

// Checks the menu lists' sizes and a few fixed positions, so that reordering a list shows up.
TEST(NameLists, MenusInOrder) {
  ASSERT_EQ(pedigreeKinds().size(), 3u);
  EXPECT_EQ(pedigreeKinds()[1], "Adopted");
  ASSERT_EQ(medicalStatuses().size(), 5u);
  // The first medical status is the empty name, which stands for no status.
  EXPECT_EQ(medicalStatuses()[0], "");
  EXPECT_EQ(medicalStatuses()[4], "PossiblyAffected");
  ASSERT_EQ(socialConnections().size(), 30u);
  EXPECT_EQ(socialConnections().front(), "Acquaintance");
  EXPECT_EQ(socialConnections().back(), "Other");
  // 38 descriptions, the same count as the full emotional style table.
  EXPECT_EQ(emotionalDescriptions().size(), 38u);
  ASSERT_EQ(relationDescriptions().size(), 20u);
  // The first relation description has the empty name. This matches relationLabel, which gives
  // "Not specified" for the empty relation.
  EXPECT_EQ(relationDescriptions()[0].name, "");
  EXPECT_EQ(pedigreeDescriptions().size(), 3u);
  // Every emotional link has its description.
  for (std::string_view link : emotionalLinkNames())
    EXPECT_TRUE(std::any_of(emotionalDescriptions().begin(), emotionalDescriptions().end(),
                            [&](const Description& d) { return d.name == link; }))
        << link;
}

// Checks relationLabel's name and text. Known relations use their own rows. Composite names ending
// in "AndSeparation" add ", then separated" to the label and a slash sentence to the text. Unknown
// names are split into words at capitals.
TEST(RelationLabel, OwnRowsSeparationsAndCustomNames) {
  struct Case {
    const char* relation;
    const char* label;
    const char* text;
  };
  // "FooAndSeparation" shows the fallback: the whole unknown name is split into words, "And
  // Separation" included, and then the separation suffix and sentence are still added.
  // "HandFasting" only gets split, with the custom-type sentence.
  const Case cases[] = {
      {"", "Not specified", "The couple's relationship has not been recorded."},
      {"Divorce", "Divorced", "The marriage ended in divorce; two slashes cross the line."},
      {"CohabitationAndSeparation", "Living together, then separated",
       "The couple shares a home without being married; a house marks the line. A slash marks the separation."},
      {"LegalCohabitationAndSeparation", "Living together with a legal agreement, then separated",
       "The couple has a legal cohabitation agreement; a house marks the line. A slash marks the separation."},
      {"LegalCohabitationAndLegalSeparation", "Cohabitation agreement ended",
       "The couple has separated and legally ended their cohabitation agreement; a slash marks the line."},
      {"EngagementAndSeparation", "Engaged, then separated",
       "The couple plans to marry; long dashes join them. A slash marks the separation."},
      {"FooAndSeparation", "Foo And Separation, then separated",
       "This file uses a custom relationship type. A slash marks the separation."},
      {"HandFasting", "Hand Fasting", "This file uses a custom relationship type."},
  };
  // LabelText is built in place from the two strings, and the extra parentheses keep its braces
  // from splitting the macro's arguments.
  for (const Case& c : cases) EXPECT_EQ(relationLabel(c.relation), (LabelText{c.label, c.text})) << c.relation;
}

// Known links use their own labels, which can differ from the key ("Psyritual" becomes
// "Spiritual"). An unknown link is split at capitals with later words in lower case, giving
// "Sulking hard".
TEST(EmotionalLabel, RowsAndSplitNames) {
  EXPECT_EQ(emotionalLabel("Psyritual"), "Spiritual");
  EXPECT_EQ(emotionalLabel("Plain"), "Relationship");
  EXPECT_EQ(emotionalLabel("Sulking"), "Sulking");
  EXPECT_EQ(emotionalLabel("SulkingHard"), "Sulking hard");
}

// Builds one document whose objects hit each branch of meaningOf: a named and an unnamed person,
// two families, two pedigree links, and emotional links that are known, non-clinical, point to a
// missing person, are unknown, or have no link type.
TEST(MeaningOf, RelationshipsFamiliesAndLinks) {
  // ind2 has no name. The third emotional link names the absent "ind404" and an empty Entity2. The
  // last has no EmotionalLink attribute. Both pedigree links attach ind2 to fam1.
  GenogramDocument doc = makeDoc(
      "<Individuals><Individual ID=\"ind1\"><Name><First>Anna</First><Last>Berg</Last></Name></Individual>"
      "<Individual ID=\"ind2\"/></Individuals>"
      "<Families><Family ID=\"fam1\"><Relation>CommittedRelationshipAndSeparation</Relation></Family>"
      "<Family ID=\"fam2\"><Relation>Divorce</Relation></Family></Families>"
      "<PedigreeLinks><PedigreeLink PedigreeLink=\"Foster\" Family=\"fam1\" Individual=\"ind2\"/>"
      "<PedigreeLink PedigreeLink=\"Step\" Family=\"fam1\" Individual=\"ind2\"/></PedigreeLinks>"
      "<EmotionalRelationships><EmotionalRelationship EmotionalLink=\"FocusedOn\" Entity1=\"ind1\" Entity2=\"ind2\"/>"
      "<EmotionalRelationship EmotionalLink=\"Love\" Entity1=\"ind1\" Entity2=\"ind2\"/>"
      "<EmotionalRelationship EmotionalLink=\"AbusePhysical\" Entity1=\"ind404\" Entity2=\"\"/>"
      "<EmotionalRelationship EmotionalLink=\"SulkingHard\" Entity1=\"ind1\" Entity2=\"ind2\"/>"
      "<EmotionalRelationship Entity1=\"ind1\" Entity2=\"ind2\"/></EmotionalRelationships>");
  // The three lists are taken in document order, and the cases below index them by that order.
  const auto emo = doc.emotional();
  const auto fams = doc.families();
  const auto links = doc.links();
  struct Case {
    const XmlElement* object;
    Notation n;
    Meaning meaning;
  };
  // The third field names the source. It is the notation's title for families, empty for pedigree
  // links, and "GenoPro extension." for a link outside the clinical set under a clinical notation,
  // such as Love under NSGC. A person with no name shows as "Unnamed", a missing ID shows as it
  // stands, and an empty ID shows as "Unknown person".
  const Case cases[] = {
      {emo[0], Notation::mcgoldrick,
       {"Focused on", "One person's attention centres on the other.",
        "McGoldrick / MFI 2023. The arrow points from Anna Berg to Unnamed."}},
      {emo[0], Notation::genopro,
       {"Focused on", "One person's attention centres on the other.",
        "GenoPro notation. The arrow points from Anna Berg to Unnamed."}},
      {emo[1], Notation::nsgc, {"Love", "Strong affection.", "GenoPro extension."}},
      {emo[2], Notation::mcgoldrick,
       {"Physical abuse", "One person physically abuses the other.",
        "McGoldrick / MFI 2023. The arrow points from ind404 to Unknown person."}},
      {emo[3], Notation::mcgoldrick, {"Sulking Hard", "", "GenoPro extension."}},
      {emo[4], Notation::genopro,
       {"Relationship", "A connection with no particular emotional quality marked.", "GenoPro notation."}},
      {fams[0], Notation::mcgoldrick,
       {"Committed relationship, then separated",
        "A committed couple relationship; an outer line encloses the dashed couple line. A slash records the "
        "separation.",
        "McGoldrick / MFI 2023 genogram"}},
      {fams[0], Notation::genopro,
       {"Committed relationship, then separated", "A committed couple who are not married. A slash marks the separation.",
        "GenoPro compatibility"}},
      {fams[1], Notation::nsgc,
       {"Divorced",
        "Divorced. A solid partner line is used in medical pedigrees; slashes record separation or divorce where "
        "applicable.",
        "NSGC medical pedigree (2022, corrected 2025)"}},
      {links[0], Notation::mcgoldrick,
       {"Foster child", "A dashed line connects the foster child to the caregiving family.", ""}},
      {links[0], Notation::genopro, {"Foster child", "A dotted line from the couple to the child.", ""}},
      {links[1], Notation::genopro, {"Step", "", ""}},
  };
  // ASSERT_TRUE ends the test if a meaning is absent, before the dereference on the next line.
  for (const Case& c : cases) {
    std::optional<Meaning> m = meaningOf(c.object, c.n, doc);
    ASSERT_TRUE(m) << c.meaning.name;
    EXPECT_EQ(*m, c.meaning) << c.meaning.name;
  }
  // An individual has no meaning, and nullptr is accepted and returns no value.
  EXPECT_FALSE(meaningOf(doc.individuals()[0], Notation::mcgoldrick, doc));
  EXPECT_FALSE(meaningOf(nullptr, Notation::mcgoldrick, doc));
}

}  // namespace
}  // namespace rw
