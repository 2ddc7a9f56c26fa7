// The GEDCOM writer: header and trailer, people, families, cross-references and line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/gedcom.h"

namespace rw {
namespace {

// Wraps the given markup in a GenoPro root and parses it.
GenogramDocument doc(const std::string& body) { return GenogramDocument::parse("<GenoPro>" + body + "</GenoPro>"); }

// Splits on CR LF only, so a lone CR or LF would stay inside a line and show up in the
// comparisons. Since the loop stops once start reaches the end, a final CR LF adds no empty line:
// "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find("\r\n", start);
    if (stop == std::string::npos) stop = text.size();
    out.push_back(text.substr(start, stop - start));
    start = stop + 2;
  }
  return out;
}

// The lines of the record that starts with the given level-0 line, the level-0 line included.
std::vector<std::string> record(const std::string& text, const std::string& head) {
  // When the level-0 line is absent the result is empty, which the tests use to assert that a
  // record was not written.
  std::vector<std::string> all = lines(text), out;
  auto it = std::find(all.begin(), all.end(), head);
  if (it == all.end()) return out;
  out.push_back(*it);
  // Lines are taken until the next line starting with '0', which begins the next record.
  for (++it; it != all.end() && (*it)[0] != '0'; ++it) out.push_back(*it);
  return out;
}

using Lines = std::vector<std::string>;

TEST(GedcomWriter, HeaderTrailerAndLineEnds) {
  // The blank document exports only the header and the trailer, with every line ending in CR LF.
  std::string text = writeGedcom(GenogramDocument::blank());
  EXPECT_EQ(text,
            "0 HEAD\r\n1 SOUR Rootweaver\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n"
            "0 TRLR\r\n");

  // Line breaks inside values never start lines of their own.
  text = writeGedcom(doc("<Individuals><Individual ID=\"ind1\"><Name><First>A\nB</First></Name>"
                         "<Birth><Place>Oslo\r\n0 @I9@ INDI</Place></Birth></Individual></Individuals>"));
  // Every LF must follow a CR and every CR must precede an LF, so a break inside a value cannot
  // end a line.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
    }
    if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
    }
  }
  // The LF in First becomes one space, and the CR LF in Place becomes two spaces. The "0 @I9@
  // INDI" text therefore stays inside the PLAC value instead of opening a record.
  EXPECT_EQ(record(text, "0 @I1@ INDI"),
            (Lines{"0 @I1@ INDI", "1 NAME A B //", "1 SEX U", "1 BIRT", "2 PLAC Oslo  0 @I9@ INDI"}));
}

TEST(GedcomWriter, PersonRecords) {
  struct Case {
    const char* what;
    const char* individual;  // inner XML of <Individual ID="ind00012">
    Lines expected;
  } cases[] = {
      {"full name with nick", "<Name><First>Anna</First><Middle>Maria</Middle><Last>Berg</Last><Nick>Annie</Nick></Name>",
       {"0 @I00012@ INDI", "1 NAME Anna Maria /Berg/", "2 NICK Annie", "1 SEX U"}},
      {"surname only", "<Name><Last>Berg</Last></Name><Gender>F</Gender>",
       {"0 @I00012@ INDI", "1 NAME /Berg/", "1 SEX F"}},
      {"middle name only", "<Name><Middle>Maria</Middle></Name><Gender>M</Gender>",
       {"0 @I00012@ INDI", "1 NAME Maria //", "1 SEX M"}},
      {"no name at all", "<Gender>P</Gender>", {"0 @I00012@ INDI", "1 NAME //", "1 SEX U"}},
      {"display name override",
       "<Name><Display>Grandma Jo</Display></Name><GenderIdentity>NonBinary</GenderIdentity>",
       {"0 @I00012@ INDI", "1 NAME Grandma Jo //", "1 SEX U"}},
      {"name as one text", "<Name>Old Style Name</Name>", {"0 @I00012@ INDI", "1 NAME Old Style Name //", "1 SEX U"}},
      {"dated birth in upper case, place unchanged",
       "<Gender>F</Gender><Birth><Date>12 mar 1950</Date><Place>Bergen, norway</Place></Birth>",
       {"0 @I00012@ INDI", "1 NAME //", "1 SEX F", "1 BIRT", "2 DATE 12 MAR 1950", "2 PLAC Bergen, norway"}},
      {"death place only", "<Death><Place>Oslo</Place></Death><IsDead>Y</IsDead>",
       {"0 @I00012@ INDI", "1 NAME //", "1 SEX U", "1 DEAT", "2 PLAC Oslo"}},
      {"deceased without date or place", "<IsDead>Y</IsDead>",
       {"0 @I00012@ INDI", "1 NAME //", "1 SEX U", "1 DEAT Y"}},
      {"a Death element with only a cause counts as deceased", "<Death><Cause>Stillbirth</Cause></Death>",
       {"0 @I00012@ INDI", "1 NAME //", "1 SEX U", "1 DEAT Y"}},
      {"IsDead other than Y", "<IsDead>N</IsDead>", {"0 @I00012@ INDI", "1 NAME //", "1 SEX U"}},
      {"three-line comment", "<Comment>first\r\nsecond\nthird</Comment>",
       {"0 @I00012@ INDI", "1 NAME //", "1 SEX U", "1 NOTE first", "2 CONT second", "2 CONT third"}},
      {"comment with an empty line", "<Comment>a\n\nb</Comment>",
       {"0 @I00012@ INDI", "1 NAME //", "1 SEX U", "1 NOTE a", "2 CONT", "2 CONT b"}},
      {"Latin-1 letters of a date", "<Birth><Date>1 m\xC3\xA4r 1950</Date></Birth>",
       {"0 @I00012@ INDI", "1 NAME //", "1 SEX U", "1 BIRT", "2 DATE 1 M\xC3\x84R 1950"}},
  };
  // Each case sits in an Individual whose ID ind00012 gives @I00012@. NAME is always written, with
  // the surname between slashes or "//" when there is none. Gender P gives SEX U, and a date is
  // upper-cased, ä included. A death with neither date nor place writes "DEAT Y". A comment splits
  // on CR LF or LF into NOTE and CONT lines, and an empty line becomes a bare "2 CONT".
  for (const Case& c : cases) {
    std::string text = writeGedcom(
        doc(std::string("<Individuals><Individual ID=\"ind00012\">") + c.individual + "</Individual></Individuals>"));
    EXPECT_EQ(record(text, "0 @I00012@ INDI"), c.expected) << c.what;
  }
}

TEST(GedcomWriter, OnlyPeopleAndFamiliesAreExported) {
  // ind2 is a label, ind3 is a hyperlink and fam2 is a label. The emotional relationship has no
  // GEDCOM record at all.
  std::string text = writeGedcom(doc(
      "<Individuals><Individual ID=\"ind1\"/><Individual ID=\"ind2\" IsLabel=\"Y\"/>"
      "<Individual ID=\"ind3\" IndividualInternalHyperlink=\"ind1\"/></Individuals>"
      "<Families><Family ID=\"fam1\"/><Family ID=\"fam2\" IsLabel=\"Y\"/></Families>"
      "<EmotionalRelationships><EmotionalRelationship EmotionalLink=\"Love\" Entity1=\"ind1\" Entity2=\"ind3\"/>"
      "</EmotionalRelationships>"));
  std::vector<std::string> heads;
  for (const std::string& l : lines(text))
    if (l[0] == '0') heads.push_back(l);
  // Only level-0 lines are collected, so the list shows exactly which records were written.
  EXPECT_EQ(heads, (Lines{"0 HEAD", "0 @I1@ INDI", "0 @F1@ FAM", "0 TRLR"}));
}

TEST(GedcomWriter, FamilyLinksAndChildTypes) {
  std::string text = writeGedcom(doc(
      "<Individuals>"
      "<Individual ID=\"ind1\"><Gender>M</Gender></Individual>"
      "<Individual ID=\"ind2\"><Gender>F</Gender></Individual>"
      "<Individual ID=\"ind3\"/><Individual ID=\"ind4\"/><Individual ID=\"ind5\"/>"
      "<Individual ID=\"ind6\"/><Individual ID=\"ind7\"><Gender>P</Gender></Individual>"
      "</Individuals>"
      "<Families><Family ID=\"fam1\"><Relation>Divorce</Relation><Comment>met 1970\nparted 1980</Comment></Family>"
      "<Family ID=\"fam2\"><Relation>Engagement</Relation></Family></Families>"
      "<PedigreeLinks>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind2\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind1\"/>"
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"ind3\"/>"
      "<PedigreeLink PedigreeLink=\"Adopted\" Family=\"fam1\" Individual=\"ind4\"/>"
      "<PedigreeLink PedigreeLink=\"Foster\" Family=\"fam1\" Individual=\"ind5\"/>"
      "<PedigreeLink PedigreeLink=\"StepChild\" Family=\"fam1\" Individual=\"ind6\"/>"
      "<PedigreeLink Family=\"fam1\" Individual=\"ind6\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind7\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind99\"/>"
      "</PedigreeLinks>"));
  // ind1 is a Parent of fam1, which becomes FAMS @F1@. A child's link becomes FAMC followed by a
  // PEDI line.
  EXPECT_EQ(record(text, "0 @I1@ INDI"), (Lines{"0 @I1@ INDI", "1 NAME //", "1 SEX M", "1 FAMS @F1@"}));
  EXPECT_EQ(record(text, "0 @I4@ INDI"),
            (Lines{"0 @I4@ INDI", "1 NAME //", "1 SEX U", "1 FAMC @F1@", "2 PEDI adopted"}));
  EXPECT_EQ(record(text, "0 @I5@ INDI"),
            (Lines{"0 @I5@ INDI", "1 NAME //", "1 SEX U", "1 FAMC @F1@", "2 PEDI foster"}));
  // Any other child type, and a link without a type, count as foster.
  EXPECT_EQ(record(text, "0 @I6@ INDI"), (Lines{"0 @I6@ INDI", "1 NAME //", "1 SEX U", "1 FAMC @F1@",
                                                "2 PEDI foster", "1 FAMC @F1@", "2 PEDI foster"}));
  // Spouses follow link order, each named by gender: ind2 (F) is WIFE before ind1 (M) is HUSB.
  // Every child link gives a CHIL line, so ind6's two links give two. Relation Divorce gives both
  // MARR Y and DIV Y. The two-line comment becomes NOTE and CONT.
  EXPECT_EQ(record(text, "0 @F1@ FAM"),
            (Lines{"0 @F1@ FAM", "1 WIFE @I2@", "1 HUSB @I1@", "1 CHIL @I3@", "1 CHIL @I4@", "1 CHIL @I5@",
                   "1 CHIL @I6@", "1 CHIL @I6@", "1 MARR Y", "1 DIV Y", "1 NOTE met 1970", "2 CONT parted 1980"}));
  // A pet parent is a HUSB; a parent that does not exist is named by its identifier.
  EXPECT_EQ(record(text, "0 @F2@ FAM"), (Lines{"0 @F2@ FAM", "1 HUSB @I7@", "1 HUSB @I99@"}));
}

TEST(GedcomWriter, RelationsGiveMarriageAndDivorce) {
  struct Case {
    const char* relation;  // nullptr: no Relation element
    bool marr, div;
  } cases[] = {
      {nullptr, true, false},        {"Marriage", true, false},
      {"Divorce", true, true},       {"Nullity", true, true},
      {"Separation", true, false},   {"SeparationLegal", true, false},
      {"Widowed", true, false},      {"CohabitationAndSeparation", true, false},
      {"Engagement", false, false},  {"LoveAffair", false, false},
      {"Other", false, false},
  };
  // Each case builds a lone family, with a Relation element or without one, and checks which of
  // MARR Y and DIV Y follow its head line.
  for (const Case& c : cases) {
    std::string relation = c.relation ? std::string("<Relation>") + c.relation + "</Relation>" : "";
    std::string text = writeGedcom(doc("<Families><Family ID=\"fam1\">" + relation + "</Family></Families>"));
    Lines expected{"0 @F1@ FAM"};
    if (c.marr) expected.push_back("1 MARR Y");
    if (c.div) expected.push_back("1 DIV Y");
    // No Relation, and every marriage-like relation such as Separation or Widowed, gives MARR Y.
    // Only Divorce and Nullity add DIV Y. Engagement, LoveAffair and Other give neither.
    EXPECT_EQ(record(text, "0 @F1@ FAM"), expected) << (c.relation ? c.relation : "(none)");
  }
}

TEST(GedcomWriter, HyperlinkDuplicatesStandForTheRealPerson) {
  std::string text = writeGedcom(doc(
      "<Individuals>"
      "<Individual ID=\"ind1\"><Name><First>Ada</First></Name><Gender>F</Gender></Individual>"
      "<Individual ID=\"ind2\"><Gender>M</Gender></Individual>"
      "<Individual ID=\"ind3\" IndividualInternalHyperlink=\"ind1\"/>"
      "<Individual ID=\"ind4\"/>"
      "</Individuals>"
      "<Families><Family ID=\"fam1\"/><Family ID=\"fam2\"/></Families>"
      "<PedigreeLinks>"
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"ind1\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind2\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind3\"/>"
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam2\" Individual=\"ind4\"/>"
      "</PedigreeLinks>"));
  // The duplicate's link shows under the real person's record, in document order.
  EXPECT_EQ(record(text, "0 @I1@ INDI"),
            (Lines{"0 @I1@ INDI", "1 NAME Ada //", "1 SEX F", "1 FAMC @F1@", "1 FAMS @F2@"}));
  // The hyperlink ind3 gets no record of its own.
  EXPECT_TRUE(record(text, "0 @I3@ INDI").empty());
  // The family names the real person, as WIFE from the real person's gender.
  EXPECT_EQ(record(text, "0 @F2@ FAM"),
            (Lines{"0 @F2@ FAM", "1 HUSB @I2@", "1 WIFE @I1@", "1 CHIL @I4@", "1 MARR Y"}));
}

// When an ID holds digits, the cross-reference keeps only those digits, so "ind00012" gives
// "00012" and "a1b2" gives "12". When it holds none, it keeps the ID without the space and the @
// it contained: "my fam@x" gives "myfamx". The empty ID gives "@I@".
TEST(GedcomWriter, CrossReferences) {
  struct Case {
    char letter;
    const char* id;
    const char* xref;
  } cases[] = {
      {'I', "ind00012", "@I00012@"}, {'F', "fam00003", "@F00003@"}, {'I', "a1b2", "@I12@"},
      {'I', "abc", "@Iabc@"},        {'F', "my fam@x", "@Fmyfamx@"}, {'I', "", "@I@"},
  };
  for (const Case& c : cases) EXPECT_EQ(gedcomXref(c.letter, c.id), c.xref) << c.id;

  // Identifiers that would give one cross-reference still name different records.
  std::string text = writeGedcom(doc(
      "<Individuals><Individual ID=\"ind1\"/><Individual ID=\"p1\"/></Individuals>"
      "<Families><Family ID=\"fam1\"/></Families>"
      "<PedigreeLinks><PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"p1\"/></PedigreeLinks>"));
  // ind1 and p1 both reduce to @I1@. The first in document order keeps it, and the second becomes
  // @I1_2@. The family's HUSB line uses the renamed reference, so the link still reaches p1.
  EXPECT_FALSE(record(text, "0 @I1@ INDI").empty());
  EXPECT_EQ(record(text, "0 @I1_2@ INDI"), (Lines{"0 @I1_2@ INDI", "1 NAME //", "1 SEX U", "1 FAMS @F1@"}));
  EXPECT_EQ(record(text, "0 @F1@ FAM"), (Lines{"0 @F1@ FAM", "1 HUSB @I1_2@", "1 MARR Y"}));

  // Objects sharing an identifier, or without one, still get records of their own.
  text = writeGedcom(doc(
      "<Individuals><Individual ID=\"ind1\"/><Individual ID=\"ind1\"/><Individual/><Individual/></Individuals>"
      "<Families><Family/><Family/></Families>"));
  std::vector<std::string> heads;
  for (const std::string& l : lines(text))
    if (l[0] == '0') heads.push_back(l);
  // The repeated ID gives @I1@ and then @I1_2@. The two people without an ID give @I@ and @I_2@,
  // and the two families without one give @F@ and @F_2@.
  EXPECT_EQ(heads, (Lines{"0 HEAD", "0 @I1@ INDI", "0 @I1_2@ INDI", "0 @I@ INDI", "0 @I_2@ INDI", "0 @F@ FAM",
                          "0 @F_2@ FAM", "0 TRLR"}));
}

}  // namespace
}  // namespace rw
