// Number, path-data and route forms, arrow heads, colour fallback and escaping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "render/markup.h"

namespace rw {
namespace {

TEST(NumberForm, ShortestDecimalThatReadsBack) {
  struct Case {
    double v;
    const char* text;
  };
  // Both zeros print "0", and NaN and infinity also fall back to "0". Integers through 1e20 are
  // written out in full, while 1e21 switches to "e+21". Values from 1e-6 up stay plain, and
  // smaller ones use "e-7" with no plus sign.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {-42, "-42"},
      {1e15, "1000000000000000"},
      {9007199254740992.0, "9007199254740992"},
      {1e20, "100000000000000000000"},
      {1.2345678901234567e20, "123456789012345670000"},
      {1e21, "1e+21"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {4 * 0.35, "1.4"},
      {6 * 0.35, "2.0999999999999996"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {-0.5, "-0.5"},
      {123.456, "123.456"},
      {0.55228475 * 8, "4.418278"},
      {0.000001, "0.000001"},
      {0.0000015, "0.0000015"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {2.5e-10, "2.5e-10"},
      {-1.23e-18, "-1.23e-18"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.v), c.text) << c.text;
}

TEST(NumberForm, RandomValuesReadBackAndAreNoLongerThanNeeded) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 22);
  for (int i = 0; i < 20000; ++i) {
    double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    // Every third value is rounded to hundredths.
    if (i % 3 == 0) v = std::round(v * 100) / 100;  // values with few decimals, as drawings have
    const std::string s = formatNumber(v);
    ASSERT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
    // One significant digit fewer never reads back.
    std::string sig;
    for (char c : s.substr(0, s.find('e')))
      if (c >= '0' && c <= '9' && !(sig.empty() && c == '0')) sig.push_back(c);
    // Integer values are left out of the shortness check.
    if (sig.size() > 1 && v != std::floor(v)) {
      char shorter[400];
      // %.*g with one fewer significant digit gives the nearest shorter form, which must read back
      // as a different double.
      std::snprintf(shorter, sizeof shorter, "%.*g", static_cast<int>(sig.size()) - 1, v);
      EXPECT_NE(std::strtod(shorter, nullptr), v) << s << " vs " << shorter;
    }
  }
}

TEST(PathData, OneDecimalWithTiesAwayFromZero) {
  struct Case {
    std::vector<Point> points;
    const char* d;
  };
  // Exact binary ties round away from zero: 0.25 gives 0.3 and −0.25 gives −0.3. −0.01 keeps its
  // sign as "-0.0", while −0.0 prints "0.0". 1.45 is stored just below 1.45, so it gives 1.4.
  const Case cases[] = {
      {{{10, -20.5}, {30, -20.5}}, "M10.0,-20.5L30.0,-20.5"},
      {{{0.25, -0.25}}, "M0.3,-0.3"},
      {{{0.75, 10.25}}, "M0.8,10.3"},
      {{{-0.01, -0.0}}, "M-0.0,0.0"},
      {{{0.05, 0.15}}, "M0.1,0.1"},   // 0.05 lies above its decimal, 0.15 below
      {{{1.45, 2.675}}, "M1.4,2.7"},
      {{{-1234567.96, 3}, {1, 2}, {5, 6}}, "M-1234568.0,3.0L1.0,2.0L5.0,6.0"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(pathData(c.points), c.d) << c.d;
}

TEST(RouteText, IntegersWithHalvesUp) {
  // Halves round toward positive infinity: 2.5 gives 3, −2.5 gives −2 and −1.5 gives −1.
  // 0.49999999999999994 gives 0, although adding 0.5 to it in double arithmetic yields exactly 1.
  const std::vector<Point> route = {{2.5, -2.5}, {-0.4, 0.49999999999999994}, {1.5, -1.5}, {-7, 12.51}};
  EXPECT_EQ(routeText(route), "3,-2 0,0 2,-1 -7,13");
  EXPECT_EQ(routeText(std::vector<Point>{}), "");
}

TEST(ArrowHead, PointsAlongTheLastSegment) {
  struct Case {
    std::vector<Point> points;
    const char* markup;
  };
  // The tip sits on the last point, and the base is 8 back along the last segment with 4 to each
  // side. From (0,0) to (10,0), that gives the tip (10,0) and base corners (2,4) and (2,−4).
  const Case cases[] = {
      {{{0, 0}, {10, 0}}, R"(<path d="M10,0L2,4L2,-4Z" fill="#000" stroke="none"/>)"},
      {{{5, 5}, {0, 0}, {0, -10}}, R"(<path d="M0,-10L4,-2L-4,-2Z" fill="#000" stroke="none"/>)"},
      // The index person's head of the medical pedigree: up and to the right.
      {{{-20, 20}, {-9, 9}},
       R"(<path d="M-9,9L-11.82842712474619,17.48528137423857L-17.48528137423857,11.82842712474619Z" fill="#000" stroke="none"/>)"},
      // A single point (or two equal ones) gives a degenerate head on the tip.
      {{{3, 4}}, R"(<path d="M3,4L3,4L3,4Z" fill="#000" stroke="none"/>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(arrowHead(c.points, "#000"), c.markup);
}

TEST(ColorOr, TransparentIsNoneAndEmptyFallsBack) {
  EXPECT_EQ(colorOr("#123456", "#000000"), "#123456");
  // "Transparent" maps to "none", and an empty colour takes the fallback, which can itself come
  // from another colorOr call.
  EXPECT_EQ(colorOr("Transparent", "#000000"), "none");
  EXPECT_EQ(colorOr("", "#000000"), "#000000");
  EXPECT_EQ(colorOr("", colorOr("", "#FFFFFF")), "#FFFFFF");
}

TEST(EscapeMarkup, FourCharacters) {
  // Only &, <, > and the double quote are replaced; the apostrophe and non-ASCII text pass through
  // unchanged.
  EXPECT_EQ(escapeMarkup(R"(a&b<c>d"e'f)"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(escapeMarkup("Jelena Вукановић"), "Jelena Вукановић");
}

TEST(PathWriter, CommandsWithoutBlanksExceptInsideCurves) {
  PathWriter d;
  // The calls chain, and the numbers use the shortest form. Commands are written back to back, and
  // only the point pairs inside C are separated by blanks.
  d.M(3, 4).V(9).H(-0.5).L(1, 2).C(1, 2, 3, 4, 5, 6).Z();
  EXPECT_EQ(d.str(), "M3,4V9H-0.5L1,2C1,2 3,4 5,6Z");
}

}  // namespace
}  // namespace rw
