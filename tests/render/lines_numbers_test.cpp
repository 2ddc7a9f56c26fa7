// The number forms that relationship lines write most: path data with one decimal (rounded from
// the exact binary value) and the shortest form of computed values (circle centres and radii),
// checked against printf and strtod on many values near the hard cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "render/markup.h"

namespace rw {
namespace {

// printf rounds the exact binary value correctly; its tie rule only matters for exact ties at the
// hundredths, the odd multiples of 1/4, which go away from zero.
std::string referenceOneDecimal(double v) {
  const double a = std::fabs(v);
  char buf[400];
  const double quarters = a * 4;
  if (quarters < 9007199254740992.0 && std::floor(quarters) == quarters && std::fmod(quarters, 2) == 1)
    std::snprintf(buf, sizeof buf, "%.1Lf", static_cast<long double>(a) + 0.05L);  // 64-bit mantissa: exact enough
  else
    std::snprintf(buf, sizeof buf, "%.1f", a);
  return (v < 0 ? "-" : "") + std::string(buf);
}

std::string oneDecimal(double v) {
  std::string s;
  appendOneDecimal(s, v);
  return s;
}

TEST(NumberForms, OneDecimalMatchesExactRounding) {
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 16);
  std::uniform_int_distribution<long long> tenths(-100000000000LL, 100000000000LL);
  for (int i = 0; i < 60000; ++i) {
    const double v = unit(rng) * std::pow(10.0, exponent(rng));
    ASSERT_EQ(oneDecimal(v), referenceOneDecimal(v)) << v;
    // Values within a few ulps of a hundredths tie and of a tenth.
    const double tie = (static_cast<double>(tenths(rng)) + 0.5) / 10;
    const double tenth = static_cast<double>(tenths(rng)) / 10;
    for (double base : {tie, tenth}) {
      double x = base;
      for (int k = 0; k < 3; ++k) x = std::nextafter(x, -1e300);
      for (int k = 0; k < 7; ++k, x = std::nextafter(x, 1e300)) ASSERT_EQ(oneDecimal(x), referenceOneDecimal(x)) << x;
    }
  }
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0.25, "0.3"}, {-0.25, "-0.3"}, {0.75, "0.8"}, {2.25, "2.3"}, {0.05, "0.1"}, {0.15, "0.1"},
      {-0.04, "-0.0"}, {1e14 + 0.25, "100000000000000.3"}, {1e14 - 0.25, "99999999999999.8"},
  };
  for (const auto& c : cases) EXPECT_EQ(oneDecimal(c.v), c.text) << c.v;
}

// The significant digits of a number form, without trailing zeros.
std::string significant(const std::string& s) {
  std::string digits;
  for (char c : s.substr(0, s.find('e')))
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits.push_back(c);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

// The digits of the first precision, counted up from one, whose correctly rounded form reads
// back.
std::string referenceShortest(double v) {
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
    if (std::strtod(buf, nullptr) == std::fabs(v)) break;
  }
  return significant(buf);
}

TEST(NumberForms, ShortestFormIsTheClosestOfTheFewestDigits) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 22);
  std::uniform_int_distribution<long long> digits(1, 999999999999LL);
  std::uniform_int_distribution<int> scale(0, 12);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    double values[] = {
        unit(rng) * std::pow(10.0, exponent(rng)),                                // computed values
        static_cast<double>(digits(rng)) / std::pow(10.0, scale(rng)),            // short decimals
        (static_cast<double>(digits(rng)) + 0.5) / std::pow(10.0, scale(rng)),    // ties in the digits
        std::nextafter(static_cast<double>(digits(rng)) / 1000, 1e300),
    };
    double raw;
    std::uint64_t b = bits(rng) & 0x7FEFFFFFFFFFFFFFULL;
    std::memcpy(&raw, &b, sizeof raw);
    for (double v : values) {
      if (v == 0 || !std::isfinite(v)) continue;
      const std::string s = formatNumber(v);
      ASSERT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
      ASSERT_EQ(significant(s), referenceShortest(v)) << s;
    }
    if (raw != 0 && std::isfinite(raw)) {
      const std::string s = formatNumber(raw);
      ASSERT_EQ(std::strtod(s.c_str(), nullptr), raw) << s;
      ASSERT_EQ(significant(s), referenceShortest(raw)) << s;
    }
  }
}

TEST(NumberForms, ShortestFormNearPowersOfTwo) {
  // Powers of two and their neighbours, where the read-back interval is lopsided.
  for (int e = -40; e <= 70; ++e) {
    const double p = std::ldexp(1.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 3 * p, p / 3}) {
      const std::string s = formatNumber(v);
      ASSERT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
      // No form with one significant digit fewer reads back.
      std::string digits;
      for (char c : s.substr(0, s.find('e')))
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits.push_back(c);
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
      if (digits.size() > 1) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2, v);
        EXPECT_NE(std::strtod(shorter, nullptr), v) << s << " vs " << shorter;
      }
    }
  }
  EXPECT_EQ(formatNumber(100.0 / 26), "3.8461538461538463");
  EXPECT_EQ(formatNumber(9007199254740993.0), "9007199254740992");
  EXPECT_EQ(formatNumber(0.1 + 0.7), "0.7999999999999999");
  EXPECT_EQ(formatNumber(5e-324), "5e-324");
}

}  // namespace
}  // namespace rw
