// GEDCOM import: people, names, events, notes and families read into a new document, the map
// arranged; bad input; the real GEDCOM files; export and import again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "edit/create.h"
#include "edit/gedcom_import.h"
#include "model/gedcom.h"
#include "edit_test_util.h"

namespace rw {
namespace {

// Binary mode keeps CR bytes and every encoding byte as they are, so the fixtures exercise
// line-end and charset handling. A file that cannot be opened yields an empty string, which
// ImportExportImport catches with ASSERT_FALSE.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// These are the GEDCOM files that ImportExportImport imports, exports and imports again.
const std::vector<std::string> kFixtures = {"basic.ged",   "bronte.ged",   "bach.ged",
                                            "Harry-Potter-Family-Tree.ged", "kennedy.ged",
                                            "EnglishTudorRoyalFamily.ged",  "washington.ged",
                                            "IvarKingOfDublin.ged"};

// Paths are RW_FIXTURES followed by "/gedcom/" and the file name.
std::string fixture(const std::string& name) { return readFile(std::string(RW_FIXTURES) + "/gedcom/" + name); }

using test::linkList;

// Each case wraps its lines in one INDI record and a TRLR line, then compares the parts of the
// single resulting Name element.
TEST(GedcomImport, Names) {
  struct Case {
    const char* lines;  // the NAME line and its children
    const char* first;
    const char* middle;
    const char* last;
    const char* suffix;
    const char* nick;
    const char* fullName;  // the Name element's own text
  } cases[] = {
      {"1 NAME Anna Maria /Berg/ Jr.", "Anna", "Maria", "Berg", "Jr.", "", "Anna Maria Berg Jr."},
      {"1 NAME Anna Maria /Berg/ Jr.\n2 GIVN Anne Marie Louise", "Anne", "Marie Louise", "Berg", "Jr.", "",
       "Anne Marie Louise Berg Jr."},
      {"1 NAME Anna Maria", "Anna", "Maria", "", "", "", "Anna Maria"},
      {"1 NAME /Berg/", "", "", "Berg", "", "", "Berg"},
      {"1 NAME Anna /Berg", "Anna", "", "Berg", "", "", "Anna Berg"},
      {"1 NAME Anna /Berg/\n2 SURN Bergstr\xC3\xB6m", "Anna", "", "Bergstr\xC3\xB6m", "", "", "Anna Bergstr\xC3\xB6m"},
      {"1 NAME   Anna\t Maria   Sofia  /  Berg  /", "Anna", "Maria Sofia", "Berg", "", "", "Anna Maria Sofia Berg"},
      {"1 NAME Robert /Kennedy/\n2 NICK Bobby", "Robert", "", "Kennedy", "", "Bobby", "Robert Kennedy"},
      {"1 NAME //", "", "", "", "", "", ""},
      // Only the first NAME counts.
      {"1 NAME First /One/\n1 NAME Second /Two/", "First", "", "One", "", "", "First One"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = readGedcom(std::string("0 @I1@ INDI\n") + c.lines + "\n0 TRLR\n");
    ASSERT_EQ(doc.individuals().size(), 1u) << c.lines;
    const XmlElement* p = doc.individuals()[0];
    EXPECT_EQ(pathText(p, "Name/First"), c.first) << c.lines;
    EXPECT_EQ(pathText(p, "Name/Middle"), c.middle) << c.lines;
    EXPECT_EQ(pathText(p, "Name/Last"), c.last) << c.lines;
    EXPECT_EQ(pathText(p, "Name/Suffix"), c.suffix) << c.lines;
    EXPECT_EQ(pathText(p, "Name/Nick"), c.nick) << c.lines;
    // The Name element's own text is the non-empty parts joined by single blanks. For example,
    // GIVN "Anne Marie Louise" replaces the given names of the NAME line, becoming First "Anne"
    // and Middle "Marie Louise", so the text is "Anne Marie Louise Berg Jr.".
    EXPECT_EQ(textOf(firstChild(p, "Name")), c.fullName) << c.lines;
    // Empty parts leave no elements behind.
    for (const XmlElement* part : childElements(firstChild(p, "Name"))) EXPECT_NE(textOf(part), "") << part->tag;
  }
  // A record without NAME has no Name element.
  GenogramDocument doc = readGedcom("0 @I1@ INDI\n1 SEX M\n");
  // at(0) throws rather than reading past the end if the record was not imported.
  EXPECT_EQ(firstChild(doc.individuals().at(0), "Name"), nullptr);
}

// Each case's lines are compared with the individual's serialised children, leaving out Position.
// An empty expectation means the lines leave nothing behind.
TEST(GedcomImport, SexEventsAndNotes) {
  struct Case {
    const char* lines;
    const char* expected;  // the Individual's content after the Position
  } cases[] = {
      {"1 SEX M", "<Gender>M</Gender>"},
      {"1 SEX f", "<Gender>F</Gender>"},
      {"1 SEX Female", "<Gender>F</Gender>"},
      {"1 SEX U", ""},
      {"1 SEX X", ""},
      {"1 SEX", ""},
      {"1 SEX M\n1 SEX F", "<Gender>M</Gender>"},
      {"1 BIRT\n2 DATE 12 Mar 1950\n2 PLAC Bergen", "<Birth><Date>12 Mar 1950</Date><Place>Bergen</Place></Birth>"},
      {"1 BIRT\n2 PLAC Bergen\n2 DATE 1950\n2 DATE 1951", "<Birth><Date>1950</Date><Place>Bergen</Place></Birth>"},
      {"1 BIRT", ""},
      {"1 BIRT Y", ""},
      {"1 DEAT", "<IsDead>Y</IsDead>"},
      {"1 DEAT Y", "<IsDead>Y</IsDead>"},
      {"1 DEAT\n2 DATE 1999", "<Death><Date>1999</Date></Death><IsDead>Y</IsDead>"},
      // Skipped levels: the DATE line belongs to the event above it.
      {"1 BIRT\n3 DATE 1900", "<Birth><Date>1900</Date></Birth>"},
      {"2 SEX F", "<Gender>F</Gender>"},
      {"1 NOTE first\n2 CONT second\n2 CONC  half\n2 CONT third", "<Comment>first\nsecondhalf\nthird</Comment>"},
      {"1 NOTE one\n1 NOTE @N1@\n1 NOTE two", "<Comment>one\ntwo</Comment>"},
      {"1 NOTE @N1@", ""},
  };
  // Sex is read by its first letter in either case, and only M or F is kept. The first SEX and the
  // first DATE win, and Date precedes Place whatever the line order. A BIRT with nothing under it
  // leaves no element, and a DEAT alone sets IsDead. CONT starts a new comment line, CONC appends
  // directly, and note pointers are dropped.
  for (const Case& c : cases) {
    GenogramDocument doc = readGedcom(std::string("0 @I1@ INDI\n") + c.lines + "\n");
    ASSERT_EQ(doc.individuals().size(), 1u) << c.lines;
    std::string xml;
    // Position is skipped because it comes from arranging the map, not from the case's lines.
    for (const XmlElement* e : childElements(doc.individuals()[0]))
      if (e->tag != "Position") appendXml(xml, *e);
    EXPECT_EQ(xml, c.expected) << c.lines;
  }
}

// IDs are assigned in import order. F1, F2 and F5 become fam00001 to fam00003, and I1 to I6 become
// ind00001 to ind00006. F3 names only unknown people and F4 names nobody, so neither becomes a
// family.
TEST(GedcomImport, Families) {
  GenogramDocument doc = readGedcom(
      "0 HEAD\n"
      "0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 SEX F\n"
      "0 @I3@ INDI\n1 FAMC @F1@\n"
      "0 @I4@ INDI\n1 FAMC @F1@\n2 PEDI Adopted\n1 FAMC @F2@\n2 PEDI foster\n"
      "0 @I5@ INDI\n1 FAMC @F9@\n2 PEDI adopted\n1 FAMC @F1@\n2 PEDI FOSTER\n"
      "0 @I6@ INDI\n1 FAMC @F1@\n2 PEDI birth\n"
      "0 @F1@ FAM\n1 WIFE @I2@\n1 HUSB @I1@\n1 CHIL @I3@\n1 CHIL @I4@\n1 CHIL @I5@\n1 CHIL @I6@\n"
      "1 CHIL @I404@\n1 DIV\n1 NOTE Married in Oslo\n2 CONT Divorced 1980\n"
      "0 @F2@ FAM\n1 CHIL @I4@\n"               // only children: a family without parents
      "0 @F3@ FAM\n1 HUSB @I77@\n1 WIFE @I78@\n"  // nobody known: skipped
      "0 @F4@ FAM\n"                              // nobody at all: skipped
      "0 @F5@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n1 CHIL @I1@\n1 CHIL @I3@\n1 CHIL @I3@\n"  // names repeated
      "0 TRLR\n");
  std::vector<XmlElement*> fams = doc.families();
  ASSERT_EQ(fams.size(), 3u);
  EXPECT_EQ(fams[0]->attr("ID"), "fam00001");
  // DIV makes the relation "Divorce". fams[1], which is F2, has no such line and gets "Marriage".
  EXPECT_EQ(pathText(fams[0], "Relation"), "Divorce");
  EXPECT_EQ(pathText(fams[0], "Comment"), "Married in Oslo\nDivorced 1980");
  EXPECT_EQ(pathText(fams[1], "Relation"), "Marriage");
  // The link type comes from the PEDI under the person's FAMC line, matched without regard to
  // case; "birth" becomes Biological. So Foster:fam00002:ind00004 comes from I4's second FAMC, and
  // FAMC to the missing F9 and CHIL @I404@ add nothing.
  EXPECT_EQ(linkList(doc), (std::vector<std::string>{
                               // HUSB before WIFE whatever the line order
                               "Parent:fam00001:ind00001", "Parent:fam00001:ind00002",
                               "Biological:fam00001:ind00003", "Adopted:fam00001:ind00004",
                               "Foster:fam00001:ind00005", "Biological:fam00001:ind00006",
                               "Foster:fam00002:ind00004",
                               // a person named twice in one family keeps the first role only
                               "Parent:fam00003:ind00001", "Biological:fam00003:ind00003"}));
}

// Both INDI records with cross-reference @I1@ become people: the old one ind00001, the later one
// ind00002, and I2 becomes ind00003. CHIL @I1@ links to the later record, whose FAMC gives the
// Adopted type.
TEST(GedcomImport, RepeatedCrossReferenceTakesTheLaterRecord) {
  GenogramDocument doc = readGedcom(
      "0 @I1@ INDI\n1 NAME Old /One/\n0 @I1@ INDI\n1 NAME New /One/\n1 FAMC @F1@\n2 PEDI adopted\n"
      "0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n");
  ASSERT_EQ(doc.individuals().size(), 3u);
  EXPECT_EQ(linkList(doc), (std::vector<std::string>{"Parent:fam00001:ind00003", "Adopted:fam00001:ind00002"}));
}

// The same file with LF, CRLF, CR and mixed endings must import to identical XML.
TEST(GedcomImport, LineEndsDoNotMatter) {
  const std::string lf =
      "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 NOTE a\n2 CONT b\n0 @I2@ INDI\n1 SEX M\n"
      "0 @I3@ INDI\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n0 TRLR\n";
  std::string crlf, cr, mixed;
  int n = 0;
  for (char c : lf) {
    if (c != '\n') {
      crlf += c;
      cr += c;
      mixed += c;
      continue;
    }
    crlf += "\r\n";
    cr += "\r";
    // Endings cycle by newline count: the first becomes CRLF, the second LF, the third CR, the
    // fourth CRLF again. This produces "\n\r" and "\r\r\n", each of which must count as exactly
    // two line ends.
    const int k = n++ % 3;
    mixed += k == 0 ? "\r\n" : k == 1 ? "\n" : "\r";
  }
  const std::string expected = readGedcom(lf).toXml();
  // The CONT line is joined to the comment with a bare LF, whatever ending the file used.
  EXPECT_NE(expected.find("<Comment>a\nb</Comment>"), std::string::npos);
  EXPECT_EQ(readGedcom(crlf).toXml(), expected);
  EXPECT_EQ(readGedcom(cr).toXml(), expected);
  EXPECT_EQ(readGedcom(mixed).toXml(), expected);
  // A UTF-8 byte-order mark before the first line is skipped.
  EXPECT_EQ(readGedcom("\xEF\xBB\xBF" + crlf).toXml(), expected);
}

TEST(GedcomImport, ArrangesTheMap) {
  // One person stays where it was made.
  GenogramDocument one = readGedcom("0 @I1@ INDI\n1 SEX M\n");
  // A lone person is not moved by the arrangement and stays at 0,0.
  EXPECT_EQ(formatPoint(one.pos(one.individuals()[0])), "0,0");

  // A couple with a child: parents side by side above the child, everything on the grid.
  GenogramDocument doc = readGedcom(
      "0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX F\n0 @I3@ INDI\n1 SEX F\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n");
  std::vector<XmlElement*> p = doc.individuals();
  ASSERT_EQ(p.size(), 3u);
  Point father = doc.pos(p[0]), mother = doc.pos(p[1]), child = doc.pos(p[2]);
  EXPECT_EQ(father.y, mother.y);
  EXPECT_LT(father.x, mother.x);
  // y grows upward, so the parents have the larger y, and the family's centre lies between the
  // parents' row and the child's row.
  EXPECT_GT(father.y, child.y);  // y points up
  FamGeom g = doc.famGeom(doc.families()[0]);
  EXPECT_LT(g.c.y, father.y);
  EXPECT_GT(g.c.y, child.y);
  // Every point, including the family's centre and top corners, must sit on a grid of 5; the cast
  // drops any fraction before the modulo.
  for (Point q : {father, mother, child, g.c, g.tl, g.tr}) {
    EXPECT_EQ(static_cast<long>(q.x) % 5, 0);
    EXPECT_EQ(static_cast<long>(q.y) % 5, 0);
  }
}

// Malformed input must not throw. Whatever records can be read are kept, and the result must
// serialise and reparse unchanged.
TEST(GedcomImport, BadInputImportsWhatItCan) {
  std::string binary;
  // 20000 bytes from a fixed formula, so the input is identical on every run.
  for (int i = 0; i < 20000; ++i) binary.push_back(static_cast<char>((i * 2654435761u) >> 13));
  // A name and a note tens of thousands of characters long, followed by a line whose level number
  // has 70000 digits.
  std::string longLines = "0 @I1@ INDI\n1 NAME " + std::string(50000, 'x') + " /" + std::string(30000, 'y') +
                          "/\n1 NOTE " + std::string(100000, 'z') + "\n" + std::string(70000, '1') + " X\n";
  struct Case {
    const char* what;
    std::string text;
    std::size_t people, families;
  } cases[] = {
      {"empty", "", 0, 0},
      {"only white space", " \r\n\t\n", 0, 0},
      {"not GEDCOM", "Dear diary,\nToday I met @I1@ INDI.\n", 0, 0},
      {"XML", "<?xml version=\"1.0\"?><GenoPro><Individuals/></GenoPro>", 0, 0},
      {"binary", binary, 0, 0},
      {"binary then GEDCOM", binary + "\n0 @I1@ INDI\n1 SEX M\n", 1, 0},
      {"lines thousands of characters long", longLines, 1, 0},
      {"references pointing nowhere",
       "0 @I1@ INDI\n1 FAMC @F404@\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I9@\n1 WIFE\n1 CHIL @I1@\n1 CHIL\n"
       "0 @F2@ FAM\n1 HUSB @F1@\n0 @I2@ INDI\n1 NOTE @N404@\n",
       2, 1},
      {"records without cross-references", "0 INDI\n1 NAME A /B/\n0 FAM\n1 CHIL\n", 1, 0},
      {"only a header", "0 HEAD\n1 CHAR ANSEL\n0 TRLR\n", 0, 0},
  };
  // A record after garbage is still found. In "references pointing nowhere", F1 is kept because
  // CHIL @I1@ names a known person, while F2's only member is the family @F1@. An INDI without a
  // cross-reference is still a person, but such a FAM is not a family.
  for (const Case& c : cases) {
    GenogramDocument doc = readGedcom(c.text);
    EXPECT_EQ(doc.people().size(), c.people) << c.what;
    EXPECT_EQ(doc.families().size(), c.families) << c.what;
    // What was read is a sound document: its XML reads back to the same text.
    std::string xml = doc.toXml();
    // Parsing the written XML and writing it again must give the same text.
    EXPECT_EQ(GenogramDocument::parse(xml).toXml(), xml) << c.what;
    // cleanGedcomText must find nothing to change in what the import produced.
    EXPECT_EQ(cleanGedcomText(xml), xml) << c.what;
  }
  // Without people the import is the blank document.
  EXPECT_EQ(readGedcom("0 HEAD\n0 TRLR\n").toXml(), GenogramDocument::blank().toXml());
  EXPECT_EQ(readGedcom(binary).toXml(), GenogramDocument::blank().toXml());
}

// Bytes that are not valid UTF-8, here single Latin-1 letters and the control byte 0x01, each
// become U+FFFD, written EF BF BD.
TEST(GedcomImport, NonUtf8BytesBecomeReplacementCharacters) {
  GenogramDocument doc = readGedcom("0 @I1@ INDI\n1 NAME Ren\xE9 /M\xFCller/\n1 BIRT\n2 PLAC K\xF6ln\x01\n");
  const XmlElement* p = doc.individuals().at(0);
  EXPECT_EQ(pathText(p, "Name/First"), "Ren\xEF\xBF\xBD");
  EXPECT_EQ(pathText(p, "Name/Last"), "M\xEF\xBF\xBDller");
  EXPECT_EQ(pathText(p, "Birth/Place"), "K\xEF\xBF\xBDln\xEF\xBF\xBD");
}

// The bytes of a UTF-16 text in either byte order, with or without a byte-order mark.
std::string utf16Bytes(std::u16string_view text, bool bigEndian, bool mark) {
  // Each UTF-16 code unit becomes two bytes, high byte first for big-endian; the mark 0xFEFF thus
  // comes out as FE FF or FF FE.
  std::string out;
  auto put = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  if (mark) put(0xFEFF);
  // A character outside the basic plane is already two surrogate units in the u16string, so no
  // pairing is done here.
  for (char16_t unit : text) put(unit);
  return out;
}

// All four byte orders, with or without a mark, must give the same two people.
TEST(GedcomImport, Utf16FilesAreDecoded) {
  const std::u16string text =
      u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Zo\u00EB /\u00DCnal/\r\n1 SEX F\r\n"
      u"0 @I2@ INDI\r\n1 NAME \U0001D504da /\u738B/\r\n1 NOTE lone \xD800 half\r\n0 TRLR\r\n";
  const struct {
    const char* what;
    bool bigEndian, mark;
  } cases[] = {
      {"little-endian with its mark", false, true},
      {"big-endian with its mark", true, true},
      {"little-endian without a mark", false, false},
      {"big-endian without a mark", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GenogramDocument doc = readGedcom(utf16Bytes(text, c.bigEndian, c.mark));
    ASSERT_EQ(doc.individuals().size(), 2u);
    const XmlElement* zoe = doc.individuals()[0];
    EXPECT_EQ(pathText(zoe, "Name/First"), "Zo\xC3\xAB");
    EXPECT_EQ(pathText(zoe, "Name/Last"), "\xC3\x9Cnal");
    EXPECT_EQ(pathText(zoe, "Gender"), "F");
    const XmlElement* second = doc.individuals()[1];
    // \U0001D504 is a surrogate pair in UTF-16 and must come out as one four-byte UTF-8 sequence.
    EXPECT_EQ(pathText(second, "Name/First"), "\xF0\x9D\x94\x84" "da");
    EXPECT_EQ(pathText(second, "Name/Last"), "\xE7\x8E\x8B");
    EXPECT_EQ(pathText(second, "Comment"), "lone \xEF\xBF\xBD half");  // an unpaired surrogate
  }
  // A final odd byte is a broken character, not a reason to lose the rest.
  GenogramDocument odd = readGedcom(utf16Bytes(u"0 @I1@ INDI\n1 NAME Ann /Lee/\n", false, true) + "x");
  // The trailing "x" leaves an odd number of bytes; the lines before it are still read.
  EXPECT_EQ(pathText(odd.individuals().at(0), "Name/Last"), "Lee");
}

// One of each kind of line the import does not carry into the document, and what it says.
TEST(GedcomImport, SaysWhatItLeftOut) {
  const std::string text =
      "0 HEAD\n1 SOUR Other\n1 CHAR UTF-8\n0 @SUB@ SUBM\n1 NAME Someone\n"
      "0 @I1@ INDI\n1 NAME Henry /Tudor/\n2 GIVN Henry\n2 NSFX King Henry VII\n2 SOUR @S1@\n"
      "1 NAME Harry /Tudor/\n1 SEX M\n1 TITL King of England\n1 OCCU King\n1 RELI Catholic\n"
      "1 BIRT\n2 DATE 28 JAN 1457\n2 PLAC Pembroke\n2 NOTE born in the castle\n1 BURI\n2 DATE 1509\n2 PLAC Westminster\n"
      "1 OBJE @M1@\n1 NOTE @N1@\n1 NOTE kept\n2 CONT as a comment\n1 _PPEXCLUDE Y\n1 CHAN\n2 DATE 1 JAN 2000\n"
      "1 _UID 1234\n1 RIN 7\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Elizabeth /York/ Queen\n2 NSFX Queen\n1 SEX F\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 18 JAN 1486\n2 PLAC Westminster\n1 DIV\n"
      "0 @S1@ SOUR\n1 TITL A chronicle\n0 @N1@ NOTE A note\n0 @M1@ OBJE\n1 FILE portrait.jpg\n0 TRLR\n";
  GedcomLeftOut leftOut;
  // readGedcom fills leftOut, while importing, with counts of lines it read but did not carry into
  // the document.
  GenogramDocument doc = readGedcom(text, &leftOut);
  ASSERT_EQ(doc.people().size(), 2u);
  // The inline NOTE with its CONT line is kept as the comment.
  EXPECT_EQ(pathText(doc.individuals()[0], "Comment"), "kept\nas a comment");
  // importMessage puts the people and family counts first, then each left-out kind with its count.
  EXPECT_EQ(importMessage(doc.people().size(), doc.families().size(), leftOut),
            "Imported 2 people and 1 families. Not imported: 1 title, 1 marriage date, 1 marriage place, "
            "1 other event, 1 occupation, 1 other fact, 1 other name, 1 name prefix or suffix, 1 other detail, "
            "1 source citation, 1 source, 1 note record, 1 media link, 1 other record, 1 program-specific line.");
  // Only what was left out: the same people with nothing else say only how many were imported.
  GedcomLeftOut none;
  // The same two people and family with only imported details leave nothing out. That includes a
  // bare MARR and an NSFX that repeats the suffix already on the NAME line.
  GenogramDocument plain = readGedcom(
      "0 HEAD\n0 @I1@ INDI\n1 NAME Henry /Tudor/\n1 SEX M\n1 BIRT\n2 DATE 1457\n1 DEAT Y\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Elizabeth /York/ Queen\n2 NSFX Queen\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n0 TRLR\n",
      &none);
  // describeLeftOut is streamed into the failure message to show what was counted.
  EXPECT_FALSE(none.any()) << describeLeftOut(none);
  // With nothing left out, the message is just the counts, with no "Not imported" part and no
  // final full stop.
  EXPECT_EQ(importMessage(plain.people().size(), plain.families().size(), none), "Imported 2 people and 1 families");
}

TEST(GedcomImport, LeftOutOfARealFileByKind) {
  // washington.ged: 52 titles, 68 marriage dates and 69 marriage places, counted by hand.
  GedcomLeftOut leftOut;
  readGedcom(fixture("washington.ged"), &leftOut);
  EXPECT_EQ(leftOut.count(GedcomLeftOutKind::titles), 52u);
  EXPECT_EQ(leftOut.count(GedcomLeftOutKind::marriageDates), 68u);
  EXPECT_EQ(leftOut.count(GedcomLeftOutKind::marriagePlaces), 69u);
  // The largest kinds come first.
  const std::string said = describeLeftOut(leftOut);
  // The test fixes no count for "other events", so only the order shows it is larger than 52. If
  // the phrase is missing, find returns npos and the check fails.
  EXPECT_LT(said.find("other events"), said.find("52 titles")) << said;
}

// ---- Export and import again ----

TEST(GedcomRoundTrip, CommentsAndHyperlinks) {
  // Builds a document in memory, exports it to GEDCOM and imports the export.
  GenogramDocument doc = GenogramDocument::blank();
  XmlElement& a = newIndividual(doc, "F", {0, 0});
  XmlElement& b = newIndividual(doc, "M", {100, 0});
  setNameParts(a, {{"First", "Ada"}, {"Last", "Byron"}});
  setPathText(a, "Comment", "line one\nline two\nline three");
  XmlElement& fam = newFamily(doc, {&b});
  // A duplicate symbol of Ada, linked as the family's second parent.
  XmlElement& dup = newIndividual(doc, "", {300, 0});
  // The hyperlink to Ada's ID makes dup a second symbol of her rather than a separate person.
  // Linking it as Parent makes Ada the family's second parent.
  dup.setAttr("IndividualInternalHyperlink", a.attr("ID"));
  setPedigreeLink(doc, dup, fam, "Parent");
  newChild(doc, fam, "M", "Adopted");

  const std::string text = writeGedcom(doc);
  // The export ends lines with CRLF and writes a multi-line comment as one NOTE plus a CONT for
  // each further line.
  EXPECT_NE(text.find("1 NOTE line one\r\n2 CONT line two\r\n2 CONT line three\r\n"), std::string::npos);

  GenogramDocument back = readGedcom(text);
  // The three people are Ada, the man and the adopted child.
  ASSERT_EQ(back.individuals().size(), 3u);  // the duplicate is not a person of its own
  const XmlElement* ada = back.individuals()[0];
  EXPECT_EQ(pathText(ada, "Comment"), "line one\nline two\nline three");
  EXPECT_EQ(pathText(ada, "Name/First"), "Ada");
  EXPECT_EQ(back.gender(ada), "F");
  // Ada is the family's wife in the file, so she comes after the husband.
  EXPECT_EQ(linkList(back), (std::vector<std::string>{"Parent:fam00001:ind00002", "Parent:fam00001:ind00001",
                                                      "Adopted:fam00001:ind00003"}));
}

// Counts taken from the file's lines, independently of the parser: INDI records, and FAM
// records naming at least one of them.
struct FileCounts {
  std::size_t people = 0, families = 0;
};
// Lines are split at every CR and every LF. A CRLF file therefore yields an empty line after each
// line, which matches neither pattern.
FileCounts countRecords(const std::string& text) {
  // Matches a level-0 line carrying a cross-reference and a tag; records without a
  // cross-reference, such as HEAD, do not match.
  static const std::regex record(R"(^\s*0\s+(@[^@]+@)\s+(\S+))");
  static const std::regex member(R"(^\s*1\s+(HUSB|WIFE|CHIL)\s+(@[^@]+@))");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string::npos) stop = text.size();
    lines.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  // The first pass gathers the cross-references of all INDI records, so a FAM can name a person
  // defined later in the file.
  std::set<std::string> people;
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_search(l, m, record) && m[2] == "INDI") people.insert(m[1]);
  }
  FileCounts counts;
  counts.people = 0;
  bool inFam = false, counted = false;
  // The second pass counts every INDI record, repeats included, as the importer keeps a repeated
  // cross-reference as two people. A FAM is counted once, at its first HUSB, WIFE or CHIL naming a
  // known person; F3 of the Families test, naming only @I77@ and @I78@, would not count.
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_search(l, m, record)) {
      if (m[2] == "INDI") ++counts.people;
      inFam = m[2] == "FAM";
      // counted is reset at every record so the next FAM can be counted.
      counted = false;
      continue;
    }
    if (!inFam || counted || !std::regex_search(l, m, member)) continue;
    if (people.count(m[2])) {
      ++counts.families;
      counted = true;
    }
  }
  return counts;
}

// A comment as a round trip leaves it: every line trimmed.
std::string commentOf(const XmlElement* e) {
  // Splits on LF, trims each line and rejoins with LF, so "a \n b\n" gives "a\nb\n". The final
  // empty line survives because the loop runs while start is at most the length; an empty comment
  // gives "".
  std::string comment;
  std::string raw = pathText(e, "Comment");
  std::size_t start = 0;
  while (start <= raw.size() && !raw.empty()) {
    std::size_t stop = raw.find('\n', start);
    if (stop == std::string::npos) stop = raw.size();
    if (start) comment += "\n";
    comment += std::string(trimWhiteSpace(std::string_view(raw).substr(start, stop - start)));
    start = stop + 1;
  }
  return comment;
}

// Everything the export carries of a person, normalised the way a round trip normalises it
// (dates in upper case, comment lines trimmed).
std::string coreOf(const GenogramDocument& doc, const XmlElement* p) {
  // Only ASCII letters are upper-cased, so that a change of case in dates is not counted as a
  // difference.
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  };
  const std::string comment = commentOf(p);
  // The fields are joined in a fixed order with "|", so one differing field shows directly in the
  // failure.
  return pathText(p, "Name/First") + "|" + pathText(p, "Name/Middle") + "|" + pathText(p, "Name/Last") + "|" +
         pathText(p, "Name/Nick") + "|" + doc.gender(p) + "|" + upper(pathText(p, "Birth/Date")) + "|" +
         pathText(p, "Birth/Place") + "|" + upper(pathText(p, "Death/Date")) + "|" + pathText(p, "Death/Place") +
         "|" + pathText(p, "IsDead") + "|" + comment;
}

// Each family's relation, its parents (as a set: the file orders them by role) and its
// children with their link types.
std::vector<std::string> familiesOf(const GenogramDocument& doc) {
  // Parents are sorted because the import orders them by HUSB then WIFE, while children keep link
  // order and carry their type. For example, "Marriage: ind00001 ind00002 / Biological ind00003 |
  // " describes a couple with one child and no comment.
  std::map<std::string, std::vector<std::string>> parents, children;
  for (const XmlElement* l : doc.links()) {
    std::string fam(l->attr("Family"));
    std::string ind(l->attr("Individual"));
    if (l->attr("PedigreeLink") == "Parent") parents[fam].push_back(ind);
    else children[fam].push_back(std::string(l->attr("PedigreeLink")) + " " + ind);
  }
  std::vector<std::string> out;
  for (const XmlElement* f : doc.families()) {
    std::string id(f->attr("ID"));
    // operator[] gives an empty list for a family with no parent or child links.
    std::vector<std::string> ps = parents[id];
    std::sort(ps.begin(), ps.end());
    std::string s = pathText(f, "Relation") + ":";
    for (const std::string& p : ps) s += " " + p;
    s += " /";
    for (const std::string& c : children[id]) s += " " + c;
    s += " | " + commentOf(f);
    out.push_back(s);
  }
  return out;
}

// For each fixture: import and check the counts against countRecords, export and import again
// comparing content, then check that a further round trip changes nothing.
TEST(GedcomFixtures, ImportExportImport) {
  for (const std::string& name : kFixtures) {
    SCOPED_TRACE(name);
    const std::string text = fixture(name);
    ASSERT_FALSE(text.empty());
    const FileCounts counts = countRecords(text);

    GenogramDocument first = readGedcom(text);
    EXPECT_EQ(first.people().size(), counts.people);
    EXPECT_EQ(first.families().size(), counts.families);
    // The map is arranged: people stand in more than one place.
    std::set<std::string> places;
    for (const XmlElement* p : first.people()) places.insert(formatPoint(first.pos(p)));
    // There must be more distinct positions than half the number of people, so the import did not
    // stack everyone in one spot.
    EXPECT_GT(places.size(), first.people().size() / 2);

    // Export, import again: the same people and families.
    const std::string exported = writeGedcom(first);
    GenogramDocument second = readGedcom(exported);
    ASSERT_EQ(second.people().size(), first.people().size());
    for (std::size_t i = 0; i < first.people().size(); ++i)
      ASSERT_EQ(coreOf(second, second.people()[i]), coreOf(first, first.people()[i])) << "person " << i;
    EXPECT_EQ(familiesOf(second), familiesOf(first));

    // From then on the document and the file stay exactly the same.
    const std::string again = writeGedcom(second);
    GenogramDocument third = readGedcom(again);
    EXPECT_EQ(third.toXml(), second.toXml());
    EXPECT_EQ(writeGedcom(third), again);
  }
}

}  // namespace
}  // namespace rw
