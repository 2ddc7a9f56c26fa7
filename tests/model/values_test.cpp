/*
 * Table-driven checks of the model's value helpers: point and point-list parsing and rounding, ID
 * lists, grid snapping, size codes and vocabulary numbers, date sort keys, name formats, text
 * ordering, lower-casing and first lines. Each case array pairs an input with its expected result,
 * and the streamed message names the input that failed.
 */
#include "model/values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/vocabulary.h"
#include "model/xml.h"

namespace rw {
namespace {

TEST(Values, ParsePoint) {
  struct Case {
    const char* text;
    Point p;
  } cases[] = {
      {"12,34", {12, 34}},  {" -5, +7", {-5, 7}}, {"12.7,-3.9", {12, -3}}, {"x,5", {0, 5}},
      {"", {0, 0}},         {"7", {7, 0}},        {"1,2,3", {1, 2}},      {"4,", {4, 0}},
      {",9", {0, 9}},       {"3x,4y", {3, 4}},    {"- 3,4", {0, 4}},      {"\n\t8 ,\xC2\xA0" "9", {8, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(parsePoint(c.text), c.p) << c.text;
}

TEST(Values, FormatPointRoundsHalvesUp) {
  struct Case {
    Point p;
    const char* text;
  } cases[] = {
      {{2.5, -2.5}, "3,-2"},    {{-0.4, 0.49}, "0,0"},  {{-0.5, 0.5}, "0,1"},
      {{1000, -7}, "1000,-7"},  {{-2.6, 2.4}, "-3,2"},  {{0.49999999999999994, -1.5}, "0,-1"},
      {{NAN, INFINITY}, "0,0"}, {{123456789, 0}, "123456789,0"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatPoint(c.p), c.text);
}

// An unpaired trailing number is dropped ("1,2,3"), spaces alone may separate pairs, and an empty
// field between commas yields no points at all; formatting rounds (4.5 gives 5) and joins pairs
// with ", ".
TEST(Values, ParsePoints) {
  struct Case {
    const char* text;
    std::vector<Point> points;
  } cases[] = {
      {"10,20, 30,40", {{10, 20}, {30, 40}}},
      {"1 , 2,-3,4", {{1, 2}, {-3, 4}}},
      {"a1,2b", {{1, 2}}},
      {"1,2,3", {{1, 2}}},
      {"", {}},
      {"5-6,7", {{-6, 7}}},
      {"1,,2", {}},
      {"+1,-2 -3,+4", {{1, -2}, {-3, 4}}},
  };
  for (const auto& c : cases) EXPECT_EQ(parsePoints(c.text), c.points) << c.text;
  EXPECT_EQ(formatPoints({{1, 2}, {-3, 4.5}}), "1,2, -3,5");
}

// IDs split on commas and whitespace with empty pieces dropped; formatting joins with ", ".
TEST(Values, IdLists) {
  EXPECT_EQ(parseIdList(" fam1, fam2,,fam3\n fam4 "), (std::vector<std::string>{"fam1", "fam2", "fam3", "fam4"}));
  EXPECT_TRUE(parseIdList(" , ").empty());
  EXPECT_EQ(formatIdList({"a", "b"}), "a, b");
}

// Values snap to multiples of 5 and exact halves go toward zero (12.5 gives 10, -2.5 gives 0); NaN
// gives 0 and the result is never negative zero.
TEST(Values, SnapToGrid) {
  struct Case {
    double v;
    double snapped;
  } cases[] = {
      {0, 0},  {2, 0},  {3, 5},     {7, 5},    {8, 10},   {-2, 0},       {-3, -5}, {-8, -10},
      {2.9, 0}, {-2.9, 0}, {-2.5, 0}, {12.5, 10}, {-0.0, 0}, {1000003, 1000005},
  };
  for (const auto& c : cases) EXPECT_EQ(snapToGrid(c.v), c.snapped) << c.v;
  EXPECT_EQ(snapToGrid(NAN), 0);
  EXPECT_FALSE(std::signbit(snapToGrid(-1)));
}

// Sizes T to XXXX give 3, 5, 7, 9, 11, 12, 13, 14; empty and lower-case codes fall back to M's 7.
// Relation keys are case-sensitive with 0 for unknown, and the key at index 11 is number 13, so
// numbers are not index plus one.
TEST(Values, SizesAndEnumerations) {
  struct Case {
    const char* code;
    int number;
    int half;
  } cases[] = {
      {"T", 3, 4},   {"S", 5, 6},     {"M", 7, 8},       {"L", 9, 12},  {"X", 11, 16},
      {"XX", 12, 24}, {"XXX", 13, 36}, {"XXXX", 14, 72}, {"", 7, 8},     {"m", 7, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sizeNumber(c.code), c.number) << c.code;
    EXPECT_EQ(halfSize(sizeNumber(c.code)), c.half) << c.code;
  }
  EXPECT_EQ(halfSize(4), 8);
  EXPECT_EQ(relationNumber("Marriage"), 1);
  EXPECT_EQ(relationNumber("LegalCohabitationAndLegalSeparation"), 13);
  EXPECT_EQ(relationNumber("Liaison"), 31);
  EXPECT_EQ(relationNumber("marriage"), 0);
  EXPECT_EQ(relationNumber(""), 0);
  EXPECT_EQ(kRelationKeys[11].key, "LegalCohabitationAndLegalSeparation");
  EXPECT_EQ(kRelationKeys[12].key, "Cohabitation");
  EXPECT_EQ(linkTypeNumber("Parent"), 1);
  EXPECT_EQ(linkTypeNumber("Foster"), 4);
  EXPECT_EQ(linkTypeNumber("Step"), 2);
  EXPECT_EQ(kEmotionalKeys.front(), "Plain");
  EXPECT_EQ(kEmotionalKeys.back(), "Caretaker");
  EXPECT_EQ(kSocialKeys.back(), "Other");
  EXPECT_EQ(collectionOfElement("SocialEntity")->idPrefix, "entity");
  EXPECT_EQ(collectionInfo("Secrets")->element, "Secret");
}

// Keys are YYYYMMDD with zeros for missing parts. A year has three or four digits ("950" gives
// 0950; "12345" and "1950s" none). Months are found inside words ("Summary" holds "mar"), a day
// counts only beside a month name or in the ISO form, "03/12/1950" keeps just the year, and
// out-of-range ISO parts are kept unchecked.
TEST(Values, DateSortKey) {
  struct Case {
    const char* date;
    const char* key;
  } cases[] = {
      {"1950-3-7", "19500307"},     {"950-03-07", "09500307"},   {"12 Mar 1950", "19500312"},
      {"about 1880", "18800000"},   {"03/12/1950", "19500000"},  {"1950-13-45", "19501345"},
      {"Dec 5 1950", "19501200"},   {"", ""},                    {" \n ", ""},
      {"no year", ""},              {"1950s", ""},               {"~1148", "11480000"},
      {"5 December 1950", "19501205"}, {"1 Summary 1990", "19900301"}, {"123 1950", "19500000"},
      {"5\tMAY 812", "08120505"},   {"1949 or 1950", "19500000"}, {"12345", ""},
      {"  7 Jun 2001  ", "20010607"}, {"1950-3-7x", "19500000"},
      // Of several month names, the one earliest in the year counts, wherever it stands.
      {"Dec 1950 or Mar 1951", "19510300"}, {"2 NOVEMBER or 3 jan 1870", "18700102"}, {"xoctx 1700", "17001000"},
  };
  for (const auto& c : cases) EXPECT_EQ(dateSortKey(c.date), c.key) << c.date;
}

// Placeholders take child texts; a bracketed or parenthesized group left empty vanishes, and a
// blank Middle leaves no double space. Inserted text is not expanded again, unknown codes and %%
// stay as written, and a format without placeholders or a null name gives "".
TEST(Values, FormatName) {
  auto name = parseXml(
      "<Name>Full text<First>Anna</First><Middle> </Middle><Last>Berg</Last><Last2>Lind</Last2>"
      "<Nick>%L</Nick><Title>Dr</Title><Suffix>Jr</Suffix></Name>");
  auto plain = parseXml("<Name><First>Anna</First><Last>Berg</Last></Name>");
  struct Case {
    const XmlElement* name;
    const char* format;
    const char* text;
  } cases[] = {
      {plain.get(), "%F %M %L (%L2)", "Anna Berg"},
      {name.get(), "%F %M %L (%L2)", "Anna Berg (Lind)"},
      {name.get(), "%T %F (%N) %M %L (%L2) %S", "Dr Anna (%L) Berg (Lind) Jr"},
      {name.get(), "%L2,%L", "Lind,Berg"},
      {plain.get(), "[%N] %F ( ) %L [ ]", "Anna Berg"},
      {plain.get(), "%X %F%%", "%X Anna%%"},
      {name.get(), "Custom", ""},
      {nullptr, "%F %L", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(formatName(c.format, c.name), c.text) << c.format;
}

// Letters compare first regardless of case, accents and digits as plain characters; at equal
// letters lower case sorts first, hyphens and apostrophes are ignored, and empty sorts last. Ranks
// are dense, with equal strings ("a", "a-") sharing one.
TEST(Values, CompareText) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"anna", "Anna", -1},  {"Anna", "anna", 1},     {"Mary-Ann", "MaryAnn", 0}, {"O'Neil", "ONeil", 0},
      {"", "a", 1},          {"a", "", -1},           {"", "", 0},                {"Emile", "Émile", -1},
      {"Berg", "berg", 1},   {"apple", "Banana", -1}, {"Zoe", "zoë", -1},           {"x10", "x9", -1},
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases) EXPECT_EQ(sign(compareText(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
  std::vector<int> ranks = compareTextRanks({"b", "", "A", "a", "a-", "B"});
  EXPECT_EQ(ranks, (std::vector<int>{2, 4, 1, 0, 0, 3}));
}

// Single code points with a simple case mapping are lowered, title-case letters included (ǅ gives
// ǆ).
TEST(Values, LowerCaseBeyondAscii) {
  struct Case {
    const char* text;
    const char* lower;
  } cases[] = {
      {"HANNA Berg", "hanna berg"},
      {"ÀÉÎÕÜ Ø ×", "àéîõü ø ×"},           // the multiplication sign is no letter
      {"ŁÓDŹ ŽIŽKA ĞİŞ Ÿ", "łódź žižka ğiş ÿ"},
      {"ǅ Ǆ Ș Ț", "ǆ ǆ ș ț"},
      {"ΆΘΗΝΑ ΈΣΩ Ό", "άθηνα έσω ό"},
      {"МОСКВА ЁЖ Ѣ Ґ Ӂ Ӏ", "москва ёж ѣ ґ ӂ ӏ"},
      {"ԱՐԱՄ", "արամ"},
      {"ẠẢ Ệ Ỹ", "ạả ệ ỹ"},
      {"王 ß ῼ 𝐀", "王 ß ῼ 𝐀"},          // no case, or no simple one-to-one mapping here
      {"A\xC3 B\xFF", "a\xC3 b\xFF"},  // invalid UTF-8 stays as it is
  };
  for (const Case& c : cases) EXPECT_EQ(lowerCase(c.text), c.lower) << c.text;
}

// Cuts at the first newline and drops a carriage return before it; a leading newline gives "".
TEST(Values, FirstLine) {
  EXPECT_EQ(firstLine("one\r\ntwo"), "one");
  EXPECT_EQ(firstLine("one\ntwo\nthree"), "one");
  EXPECT_EQ(firstLine("only"), "only");
  EXPECT_EQ(firstLine("\nafter"), "");
}

}  // namespace
}  // namespace rw
