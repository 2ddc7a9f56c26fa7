// Text metrics: width tables, line heights, wrapping, years and label rectangles.

#include "layout/metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/font_tables.h"
#include "metrics_print.h"

namespace rw {
namespace {

using Lines = std::vector<std::string>;

constexpr int kKeys[8] = {6, 8, 11, 16, 22, 32, 48, 96};

TEST(FontKey, SizeNumbersMapThroughTheFixedList) {
  struct Case {
    int size;
    int key;
  };
  const Case cases[] = {{0, 6},   {1, 6},   {2, 6},   {3, 6},   {4, 8},   {5, 8},  {6, 11},
                        {7, 11},  {8, 11},  {9, 16},  {10, 16}, {11, 22}, {12, 32}, {13, 48},
                        {14, 96}, {15, 96}, {16, 11}, {-1, 11}, {100, 11}};
  for (const Case& c : cases) EXPECT_EQ(fontKeyFor(c.size), c.key) << "size " << c.size;
}

TEST(FontTables, LineHeightAndAscentPerKey) {
  const int heights[8] = {6, 10, 14, 18, 25, 36, 55, 107};
  const int ascents[8] = {5, 8, 11, 15, 20, 29, 45, 86};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(lineHeight(kKeys[k]), heights[k]) << "key " << kKeys[k];
    EXPECT_EQ(ascent(kKeys[k]), ascents[k]) << "key " << kKeys[k];
  }
}

TEST(FontTables, KeysOutsideTheTablesUseTheFormulas) {
  struct Case {
    int key;
    int height;  // round(key x 1.15)
    int asc;     // round(key x 0.9)
  };
  const Case cases[] = {{10, 12, 9}, {20, 23, 18}, {5, 6, 5}, {100, 115, 90}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(lineHeight(c.key), c.height) << "key " << c.key;
    EXPECT_EQ(ascent(c.key), c.asc) << "key " << c.key;
  }
}

TEST(FontTables, TellingRows) {
  struct Row {
    char16_t unit;
    int widths[8];
  };
  const Row rows[] = {
      {u' ', {2, 2, 3, 4, 6, 9, 13, 27}},        {u'.', {2, 2, 3, 4, 6, 9, 13, 27}},
      {u'a', {3, 4, 6, 9, 12, 17, 27, 53}},      {u'0', {3, 4, 6, 9, 12, 18, 27, 53}},
      {u'i', {1, 2, 2, 4, 5, 7, 10, 21}},        {u'm', {5, 7, 8, 13, 18, 27, 40, 82}},
      {u'W', {6, 8, 10, 15, 21, 32, 48, 95}},    {u'A', {4, 5, 8, 11, 15, 21, 32, 64}},
      {u'-', {2, 3, 4, 5, 7, 11, 16, 32}},       {u'\u2014', {6, 8, 11, 16, 22, 32, 48, 96}},
      {u'\u2026', {6, 8, 11, 16, 22, 32, 48, 96}},
  };
  for (const Row& row : rows)
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(charWidth(row.unit, kKeys[k]), row.widths[k])
          << "U+" << std::hex << static_cast<int>(row.unit) << std::dec << " key " << kKeys[k];
}

TEST(FontTables, ZeroWidthMarksAndControls) {
  const int zeroRanges[][2] = {
      {768, 879}, {1155, 1161}, {8203, 8207}, {8234, 8238}, {8298, 8303}};
  for (int key : kKeys)
    for (const auto& range : zeroRanges)
      for (int cp = range[0]; cp <= range[1]; ++cp)
        EXPECT_EQ(charWidth(static_cast<char16_t>(cp), key), 0) << cp << " key " << key;
}

TEST(FontTables, CodePointsWithoutGlyphCarryThreeQuartersOfTheKey) {
  const int expected[8] = {5, 6, 8, 12, 17, 24, 36, 72};
  for (int k = 0; k < 8; ++k)
    for (int cp = 127; cp <= 159; ++cp)
      EXPECT_EQ(charWidth(static_cast<char16_t>(cp), kKeys[k]), expected[k])
          << cp << " key " << kKeys[k];
}

TEST(FontTables, EveryTableHoldsWidthsUpTo128) {
  int largest = 0;
  for (const FontWidthTable& table : kFontWidthTables)
    for (int i = 0; i < kFontTableEntries; ++i) largest = std::max<int>(largest, table.w[i]);
  EXPECT_EQ(largest, 128);
  EXPECT_EQ(fontTableIndex(31), -1);
  EXPECT_EQ(fontTableIndex(32), 0);
  EXPECT_EQ(fontTableIndex(1327), 1295);
  EXPECT_EQ(fontTableIndex(1328), -1);
  EXPECT_EQ(fontTableIndex(7680), 1296);
  EXPECT_EQ(fontTableIndex(8192), 1552);
  EXPECT_EQ(fontTableIndex(8399), 1759);
  EXPECT_EQ(fontTableIndex(8400), -1);
}

TEST(CharWidth, OutsideTheRangesAndBelow32) {
  // round(0.556 x key), half up: 3, 4, 6, 9, 12, 18, 27, 53.
  const int fallback[8] = {3, 4, 6, 9, 12, 18, 27, 53};
  const char16_t outside[] = {u'\u4E2D', u'\u0530' /* just past Armenian */, u'\u1DFF',
                              u'\u20D0', u'\uFFFD', u'\xD83D', u'\xDE00'};
  for (int k = 0; k < 8; ++k) {
    for (char16_t unit : outside)
      EXPECT_EQ(charWidth(unit, kKeys[k]), fallback[k])
          << "U+" << std::hex << static_cast<int>(unit) << std::dec << " key " << kKeys[k];
    for (int unit = 0; unit < 32; ++unit)
      EXPECT_EQ(charWidth(static_cast<char16_t>(unit), kKeys[k]), 0) << unit;
  }
}

TEST(TextWidth, MeasuresPerUtf16Unit) {
  struct Case {
    const char* text;
    int key;
    int width;
    std::vector<int> cum;
  };
  const Case cases[] = {
      {"", 11, 0, {}},
      {"a.", 11, 9, {6, 9}},
      {"Wm", 96, 177, {95, 177}},
      {"\t\n", 11, 0, {0, 0}},
      {"\xe4\xb8\xad", 11, 6, {6}},                // U+4E2D: one unit, fallback width
      {"\xf0\x9f\x98\x80", 11, 12, {6, 12}},       // U+1F600: two units
      {"a\xf0\x9f\x98\x80" "a", 32, 70, {17, 35, 53, 70}},
      {"\xe2\x80\x94\xe2\x80\xa6", 22, 44, {22, 44}},  // em dash, ellipsis
      {"a\xcc\x81", 16, 9, {9, 9}},                // combining acute adds nothing
      {"\xff" "a", 11, 12, {6, 12}},               // an invalid byte counts as one unit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textWidth(std::string_view(c.text), c.key), c.width) << c.text;
    EXPECT_EQ(advances(std::string_view(c.text), c.key), c.cum) << c.text;
  }
  EXPECT_EQ(textWidth(std::u16string_view(u"a\U0001F600"), 11), 18);
  EXPECT_EQ(advances(std::u16string_view(u"\U0001F600."), 6), (std::vector<int>{3, 6, 8}));
}

TEST(ScaledTextWidth, UsesTheNearestKeySmallerOnTie) {
  struct Case {
    double size;
    double width;  // of "." : 2, 2, 3, 4, 6, 9, 13, 27 at the keys
  };
  const Case cases[] = {
      {27, 6 * 27.0 / 22},  // tie between 22 and 32
      {10, 3 * 10.0 / 11},
      {11, 3},
      {7, 2 * 7.0 / 6},     // tie between 6 and 8
      {200, 27 * 200.0 / 96},
      {1, 2 * 1.0 / 6},
      {0, 0},
      {-5, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(scaledTextWidth(".", c.size), c.width) << c.size;
}

TEST(YearOf, LastWholeWordOfThreeOrFourDigits) {
  struct Case {
    const char* date;
    const char* year;
  };
  const Case cases[] = {
      {"12 Mar 1950", "1950"}, {"1950-03-12", "1950"}, {"c1950", ""},
      {"about 1880", "1880"},  {"1880 or 1890", "1890"}, {"03/12/1950", "1950"},
      {"950", "950"},          {"12345", ""},             {"12", ""},
      {"1950_", ""},           {"1950s", ""},             {"(1950)", "1950"},
      {"1950 12345", "1950"},  {"", ""},                  {"Dec 5 1950", "1950"},
  };
  for (const Case& c : cases) EXPECT_EQ(yearOf(c.date), c.year) << c.date;
}

// Wrapping at key 11 unless stated; 32 is the name width limit of size M.
struct WrapCase {
  const char* text;
  int key;
  int width;
  int lineLimit;
  bool pad;
  Lines lines;
  int w;
};

void expectWrap(const WrapCase& c) {
  auto r = wrapText(c.text, c.key, c.width, c.lineLimit, c.pad);
  ASSERT_TRUE(r.has_value()) << c.text;
  EXPECT_EQ(r->lines, c.lines) << c.text << " limit " << c.lineLimit;
  EXPECT_EQ(r->w, c.w) << c.text << " limit " << c.lineLimit;
  EXPECT_EQ(r->lineH, lineHeight(c.key)) << c.text;
}

TEST(WrapText, EmptyTextGivesNothing) {
  EXPECT_FALSE(wrapText("", 11, 32, 3, true).has_value());
  EXPECT_FALSE(wrapText("", 11, 32, 0, false).has_value());
}

TEST(WrapText, LineLimitsOnFourWords) {
  // Widths at key 11: "Ann" 20, "Bea" 19, "Cora" 23, "Dorothea" 44, space 3.
  const WrapCase cases[] = {
      {"Ann Bea Cora Dorothea", 11, 32, 3, true, {"Ann Bea", "Cora", "Dorothea"}, 46},
      {"Ann Bea Cora Dorothea", 11, 32, 2, true, {"Ann Bea Cora", "Dorothea"}, 70},
      {"Ann Bea Cora Dorothea", 11, 32, 1, true, {"Ann Bea Cora Dorothea"}, 117},
      {"Ann Bea Cora Dorothea", 11, 32, 0, true, {"Ann", "Bea", "Cora", "Dorothea"}, 46},
      {"Ann Bea Cora Dorothea", 11, 32, 4, false, {"Ann", "Bea", "Cora", "Dorothea"}, 44},
      {"Ann Bea Cora Dorothea", 11, 200, 2, false, {"Ann Bea Cora Dorothea"}, 115},
  };
  for (const WrapCase& c : cases) expectWrap(c);
}

TEST(WrapText, FittingTextsAndLongWords) {
  const WrapCase cases[] = {
      // A name that fits is one line of its own width (plus 2 with padding).
      {"Ann", 11, 32, 3, true, {"Ann"}, 22},
      {"Ann", 11, 32, 3, false, {"Ann"}, 20},
      // A single word wider than the limit stays one line.
      {"Oberhollenzer", 11, 32, 3, true, {"Oberhollenzer"}, 70},
      {"Oberhollenzer", 11, 32, 0, false, {"Oberhollenzer"}, 68},
      // The width limit is at least 8.
      {"a", 11, 0, 0, false, {"a"}, 6},
      {"a a", 11, -50, 0, false, {"a", "a"}, 6},
  };
  for (const WrapCase& c : cases) expectWrap(c);
}

TEST(WrapText, BreakCharacters) {
  const WrapCase cases[] = {
      // After a hyphen only when no space lies in the overflowing stretch.
      {"Harrowgate-Pim", 11, 32, 0, false, {"Harrowgate-", "Pim"}, 62},
      {"Ann Bea-Cora", 11, 55, 0, false, {"Ann", "Bea-Cora"}, 46},
      // Box text: punctuation, slash and underscore breaks.
      {"alpha.beta/gamma_delta", 11, 30, 0, false, {"alpha.", "beta/", "gamma_", "delta"}, 40},
      // A hyphen break wins over a slash break further right.
      {"aaaa-bbbb/cccc", 11, 62, 0, false, {"aaaa-", "bbbb/cccc"}, 51},
  };
  for (const WrapCase& c : cases) expectWrap(c);
}

TEST(WrapText, LineFeeds) {
  const WrapCase cases[] = {
      // The whole text fits: one line, line feeds and all.
      {"Ann\nBea", 11, 100, 0, false, {"Ann\nBea"}, 39},
      // A line limit of 1 never wraps.
      {"Ann Bea\nCora Dorothea", 11, 32, 1, false, {"Ann Bea\nCora Dorothea"}, 112},
      // Two consecutive line feeds give a line holding only the second one.
      {"Ann\n\nBea", 11, 32, 0, false, {"Ann", "\n", "Bea"}, 20},
      // Spaces after a line feed belong to the next line.
      {"Ann Bea\n  Cora", 11, 32, 0, false, {"Ann", "Bea", "  Cora"}, 29},
      // The line feeds alone exceed the limit: the trial width grows once by the shortfall,
      // then by one, and the attempt that made three lines is returned.
      {"Ann Bea\nCora\nDorothea", 11, 32, 2, false, {"Ann Bea", "Cora", "Dorothea"}, 44},
  };
  for (const WrapCase& c : cases) expectWrap(c);
}

TEST(WrapText, CharactersOutsideThePlaneStayWhole) {
  // Each emoji is two units of 6 at key 11; lines are cut at spaces only.
  const std::string emoji = "\xf0\x9f\x98\x80";
  const std::string text = emoji + emoji + " " + emoji + emoji + emoji;
  const WrapCase c{text.c_str(), 11, 30, 0, false,
                   {emoji + emoji, emoji + emoji + emoji}, 36};
  expectWrap(c);
}

TEST(LabelRects, YearTagAndNameBlock) {
  struct Case {
    LabelRecord label;
    std::vector<IntRect> rects;
  };
  const Case cases[] = {
      // Nothing to show.
      {{7, 8, "", 3, "", ""}, {}},
      // A fitting name: one line of 20 + 2, centred, under the symbol.
      {{7, 8, "Ann", 3, "", ""}, {{-11, 12, 11, 26}}},
      {{7, 8, "Oberhollenzer", 3, "", ""}, {{-35, 12, 35, 26}}},
      {{7, 8, "Ann Bea Cora Dorothea", 3, "", ""}, {{-23, 12, 23, 54}}},
      // Only the low three bits of the line count are used: 8 acts as 0, 10 as 2.
      {{7, 8, "Ann Bea Cora Dorothea", 8, "", ""}, {{-23, 12, 23, 68}}},
      {{7, 8, "Ann Bea Cora Dorothea", 10, "", ""}, {{-35, 12, 35, 40}}},
      {{7, 8, "Ann Bea Cora Dorothea", 1, "", ""}, {{-59, 12, 58, 26}}},
      // Year tag: both years reserved on both sides; bottom = 2 - 4 - 8 - 1.
      {{7, 8, "", 3, "12 Mar 1950", ""}, {{-27, -25, 27, -11}}},
      {{7, 8, "", 3, "", "about 1999"}, {{-27, -25, 27, -11}}},
      {{7, 8, "", 3, "c1950", "unknown"}, {}},
      {{7, 8, "Ann", 3, "1950", "1999"}, {{-27, -25, 27, -11}, {-11, 12, 11, 26}}},
      // Size L: key 16, half size 12, name limit 48; "1950" is 36 and "Ann" 27 wide, line
      // height 18.
      {{9, 12, "Ann", 3, "1950", ""}, {{-40, -34, 40, -16}, {-15, 18, 14, 36}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(labelRects(c.label), c.rects) << c.label.name << " " << c.label.lines;
}

}  // namespace
}  // namespace rw
