// The one base64 codec of the program: the case library's records and the files that cross
// between the desktop shell and the page.
#include "platform/base64.h"

#include <gtest/gtest.h>

namespace rw::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters byte for byte, so ASCII test words become their byte values.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Base64, RoundTripsAndRefusesMalformedText) {
  // Lengths 0 to 6 cover the empty input and each remainder modulo 3 twice; base64Length must
  // predict the encoded size for each of them.
  for (std::size_t n = 0; n < 7; ++n) {
    Bytes b;
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(0xF7 - 37 * i));
    EXPECT_EQ(base64Decode(base64Encode(b)), b) << n;
    EXPECT_EQ(base64Encode(b).size(), base64Length(n));
  }
  EXPECT_EQ(base64Encode(bytesOf("Man")), "TWFu");
  EXPECT_EQ(base64Encode(bytesOf("Ma")), "TWE=");
  EXPECT_EQ(base64Encode(bytesOf("M")), "TQ==");
  EXPECT_EQ(base64Encode(Bytes{0xFB, 0xFF, 0xBF}), "+/+/");
  EXPECT_EQ(base64Decode(""), Bytes{});
  // The decoder must refuse: a length that is not a multiple of four, padding in the middle or
  // after the end, a character outside the alphabet, padding whose unused bits are not zero, and
  // any line break or space.
  for (const char* bad : {"TWF", "TW=u", "T@Fu", "TWE==", "TWF=", "====", "TR==", "=AAA", "A===", "TQ==TWFu",
                          "TW\nFu", "TWFu "})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(Base64, PiecesOfWholeGroupsJoinIntoOneText) {
  Bytes all;
  for (int i = 0; i < 3000; ++i) all.push_back(static_cast<std::uint8_t>(i * 131 + (i >> 3)));
  std::string pieces;
  for (std::size_t at = 0; at < all.size(); at += 999) {
    // Pieces of 999 bytes are a multiple of three, so no piece adds padding; the last piece is the
    // remaining 3 bytes. The joined pieces must equal a single encoding of all the bytes.
    appendBase64(pieces, all.data() + at, std::min<std::size_t>(999, all.size() - at));
  }
  EXPECT_EQ(pieces, base64Encode(all));
  EXPECT_EQ(base64Decode(pieces), all);
}

}  // namespace
}  // namespace rw::platform
