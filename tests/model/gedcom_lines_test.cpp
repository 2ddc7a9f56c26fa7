// The GEDCOM line parser: line grammar, line ends, nesting, and text cleaning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/gedcom.h"

namespace rw {
namespace {

// A compact picture of a parsed tree: "TAG=value" per node, children in brackets.
std::string shape(const std::vector<GedcomNode>& nodes) {
  std::string out;
  for (const GedcomNode& n : nodes) {
    if (!out.empty()) out += " ";
    out += n.tag + "=" + n.value;
    if (!n.kids.empty()) out += "[" + shape(n.kids) + "]";
  }
  return out;
}

TEST(GedcomLines, LineGrammar) {
  struct Case {
    const char* line;
    const char* expected;  // shape of the result; empty when the line is skipped
  } cases[] = {
      {"0 HEAD", "HEAD="},
      {"0 @I1@ INDI", "INDI=@I1@"},
      {"0 @N1@ NOTE record text", "NOTE=@N1@"},  // a record line's value is its cross-reference
      {"1 NAME Anna /Berg/", "NAME=Anna /Berg/"},
      {"1 NAME    Anna   /Berg/   ", "NAME=Anna   /Berg/"},  // value trimmed
      {"   2 DATE 1950   ", "DATE=1950"},                    // line trimmed
      {"1\tNAME\tx", "NAME=x"},
      {"1 HUSB @I7@", "HUSB=@I7@"},
      {"0 @I1@", "@I1@="},  // a cross-reference without a tag reads as the tag
      {"0 @I1@INDI", "@I1@INDI="},
      {"0 @@ INDI", "@@=INDI"},
      {"12 DEEP value", "DEEP=value"},
      {"", ""},
      {"   ", ""},
      {"HEAD", ""},
      {"x 1 NAME", ""},
      {"1", ""},
      {"1 ", ""},
      {"-1 NAME x", ""},
      {"1NAME x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(parseGedcomLines(c.line)), c.expected) << c.line;
}

TEST(GedcomLines, MixedLineEndsParseTheSame) {
  const std::string lf = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n1 NOTE one\n2 CONT two\n0 TRLR\n";
  std::string mixed = "0 HEAD\r\n1 CHAR UTF-8\n0 @I1@ INDI\r1 NAME A /B/\r\n1 NOTE one\r2 CONT two\n0 TRLR";
  std::string cr = lf;
  for (char& ch : cr)
    if (ch == '\n') ch = '\r';
  const std::string expected = shape(parseGedcomLines(lf));
  EXPECT_EQ(expected, "HEAD=[CHAR=UTF-8] INDI=@I1@[NAME=A /B/ NOTE=one[CONT=two]] TRLR=");
  EXPECT_EQ(shape(parseGedcomLines(mixed)), expected);
  EXPECT_EQ(shape(parseGedcomLines(cr)), expected);
  // A blank line between lines (CR LF read as two ends would make one) changes nothing.
  EXPECT_EQ(shape(parseGedcomLines("0 HEAD\r\n\r\n1 CHAR UTF-8")), "HEAD=[CHAR=UTF-8]");
}

TEST(GedcomLines, LevelsBuildTheTree) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      // A line that skips levels hangs from the nearest open line of lower level.
      {"0 @I1@ INDI\n2 DATE 1950\n1 NAME X", "INDI=@I1@[DATE=1950 NAME=X]"},
      {"0 A\n1 B\n3 C\n2 D\n1 E", "A=[B=[C= D=] E=]"},
      // A first line above level 0 still becomes a record.
      {"2 LOST x\n0 TRLR", "LOST=x TRLR="},
      // Equal levels are siblings; a lower level closes everything deeper.
      {"0 A\n1 B\n2 C\n1 D\n0 E", "A=[B=[C=] D=] E="},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(parseGedcomLines(c.text)), c.expected) << c.text;
}

TEST(GedcomLines, ByteOrderMarkIsDroppedOnce) {
  EXPECT_EQ(shape(parseGedcomLines("\xEF\xBB\xBF" "0 HEAD")), "HEAD=");
  // A second mark is part of the line (and, being white space, trimmed away with it).
  EXPECT_EQ(shape(parseGedcomLines("\xEF\xBB\xBF\xEF\xBB\xBF" "0 HEAD")), "HEAD=");
}

TEST(GedcomLines, DeepNestingIsFlattened) {
  std::string text;
  for (int level = 0; level < 5000; ++level) text += std::to_string(level) + " L" + std::to_string(level) + "\n";
  std::vector<GedcomNode> records = parseGedcomLines(text);
  ASSERT_EQ(records.size(), 1u);
  std::size_t depth = 1, lines = 1;
  const GedcomNode* n = &records[0];
  while (!n->kids.empty()) {
    lines += n->kids.size();
    n = &n->kids.back();
    ++depth;
  }
  EXPECT_EQ(depth, kMaxGedcomDepth);
  EXPECT_EQ(lines, 5000u);  // nothing is lost
}

TEST(GedcomLines, LongLinesAndBinaryInput) {
  std::string name(200000, 'a');
  std::vector<GedcomNode> r = parseGedcomLines("0 @I1@ INDI\n1 NAME " + name + " /B/\n");
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].kids.size(), 1u);
  EXPECT_EQ(r[0].kids[0].value.size(), name.size() + 4);

  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919 + 13) % 256));
  std::vector<GedcomNode> b = parseGedcomLines(binary);
  std::string all = shape(b);
  // Whatever was read is valid UTF-8 without control characters.
  EXPECT_EQ(cleanGedcomText(all), all);
}

TEST(GedcomText, CleaningReplacesWhatIsNotUtf8) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain ASCII\tand tab\r\n", "plain ASCII\tand tab\r\n"},
      {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"Jos\xE9", "Jos" + fffd},                               // Latin-1 byte
      {"\xE2\x82", fffd},                                      // truncated sequence: one mark
      {"\xE2\x82" "A", fffd + "A"},
      {"\xC0\xAF", fffd + fffd},                               // overlong form
      {"\xED\xA0\x80", fffd + fffd + fffd},                    // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},         // beyond U+10FFFF
      {"\xFF\xFE", fffd + fffd},
      {std::string("a\0b\x01\x1F", 5), "a" + fffd + "b" + fffd + fffd},  // control characters
  };
  for (const Case& c : cases) EXPECT_EQ(cleanGedcomText(c.in), c.out) << c.in;

  std::vector<GedcomNode> r = parseGedcomLines("0 @I1@ INDI\n1 NAME Ren\xE9 /M\xFCller/\n");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].kids.at(0).value, "Ren" + fffd + " /M" + fffd + "ller/");
}

TEST(GedcomText, FullTextJoinsContinuations) {
  std::vector<GedcomNode> r = parseGedcomLines(
      "0 @I1@ INDI\n1 NOTE First line\n2 CONT second\n2 CONC  half\n2 SOUR @S1@\n2 CONT\n2 CONT last\n");
  ASSERT_EQ(r.size(), 1u);
  const GedcomNode* note = gedcomChild(r[0], "NOTE");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(gedcomFullText(*note), "First line\nsecondhalf\n\nlast");
  EXPECT_EQ(gedcomChild(r[0], "NAME"), nullptr);
}

TEST(GedcomName, ExtensionInAnyCase) {
  struct Case {
    const char* name;
    bool gedcom;
  } cases[] = {{"family.ged", true}, {"FAMILY.GED", true}, {"a.Ged", true}, {".ged", true},
               {"family.gedcom", false}, {"family.gno", false}, {"ged", false}, {"family.ged.gno", false}};
  for (const Case& c : cases) EXPECT_EQ(isGedcomName(c.name), c.gedcom) << c.name;
}

}  // namespace
}  // namespace rw
