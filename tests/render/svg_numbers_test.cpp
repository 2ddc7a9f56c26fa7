// The numbers of picture markup as the EMF writer reads them: every token gives the very double
// strtod gives, whether it takes the exact decimal path or falls back to strtod.
#include "render/svg_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace rw {
namespace {

// The bits, so that -0 and 0 differ.
std::uint64_t bitsOf(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

void expectAsStrtod(const std::string& token) {
  std::size_t pos = 0;
  const std::optional<double> read = readSvgNumber(token, pos);
  ASSERT_TRUE(read.has_value()) << token;
  EXPECT_EQ(pos, token.size()) << token;
  EXPECT_EQ(bitsOf(*read), bitsOf(std::strtod(token.c_str(), nullptr))) << token;
}

TEST(SvgNumbers, EveryTokenReadsAsStrtodReadsIt) {
  // Edges of the exact path: 15 and 16 significant digits, 22 and 23 fraction digits, leading
  // and trailing zeros, signs, halves that round, values that are not exact in binary.
  for (const char* token : {"0", "-0", "+0", "0.0", "-0.0", ".5", "5.", "-.5", "0.1", "0.2", "0.3", "-40",
                            "123.5", "1.1", "2.675", "999999999999999", "9999999999999999", "0.999999999999999",
                            "123456789012345", "1234567890123456", "0.0000000000000000000001",
                            "0.00000000000000000000001", "1.0000000000000000000000", "3.141592653589793",
                            "4503599627370497.5", "00000000000000000012.5", "1e3", "-2.5E-3", "7e+2"}) {
    expectAsStrtod(token);
  }
  // Numbers as the renderer writes them (shortest round trip) and as people type them.
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> coordinate(-200000, 200000);
  for (int k = 0; k < 20000; ++k) {
    const double v = coordinate(random);
    char text[40];
    for (int precision : {1, 3, 6, 9, 12, 15, 17}) {
      std::snprintf(text, sizeof text, "%.*f", precision, v);
      expectAsStrtod(text);
    }
    std::snprintf(text, sizeof text, "%.17g", v / 1e7);
    expectAsStrtod(text);
  }
}

TEST(SvgNumbers, ListsAndAttributes) {
  EXPECT_EQ(svgNumberList("0 0 3507 1552"), (std::vector<double>{0, 0, 3507, 1552}));
  EXPECT_EQ(svgNumberList("4,2.5 -1.25,,7"), (std::vector<double>{4, 2.5, -1.25, 7}));
  EXPECT_EQ(svgNumberList("5px 3 x 2"), (std::vector<double>{3, 2}));
  EXPECT_EQ(svgNumber(" 11"), 11);
  EXPECT_EQ(svgNumber("none"), std::nullopt);
}

}  // namespace
}  // namespace rw
