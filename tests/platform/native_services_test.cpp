// The native DEFLATE, collation and local time services against known streams, orderings and
// times.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "platform/native/icu_collation.h"
#include "platform/native/icu_local_time.h"
#include "platform/native/native_services.h"
#include "platform/native/zlib_deflate.h"

namespace rw::platform {
namespace {

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The outcome as text: the bytes, or "error: " and the message.
std::string inflate(Bytes in, std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  // The limit defaults to the largest size_t, which means no limit. Success and failure both
  // become one string, so each case compares with a single EXPECT_EQ, and this preset text remains
  // if the callback never runs.
  std::string result = "(no completion)";
  ZlibDeflate().inflateRaw(std::move(in), limit, [&](Outcome<Bytes> o) {
    result = o.ok ? std::string(o.value.begin(), o.value.end()) : "error: " + o.error;
  });
  return result;
}

TEST(NativeDeflate, InflatesStreamsOfOtherCompressors) {
  const struct {
    const char* name;
    Bytes stream;
    std::string result;
  } cases[] = {
      {"compressed by zlib at level 9",
       {0x0b, 0xca, 0xcf, 0x2f, 0x29, 0x4f, 0x4d, 0x2c, 0x4b, 0x2d, 0x52, 0x08, 0xc2, 0xc6, 0x04, 0x00},
       "Rootweaver Rootweaver Rootweaver"},
      {"one stored block", {0x01, 0x03, 0x00, 0xfc, 0xff, 0x61, 0x62, 0x63}, "abc"},
      {"empty final fixed block", {0x03, 0x00}, ""},
      {"bytes after the end of the stream are ignored", {0x01, 0x03, 0x00, 0xfc, 0xff, 0x61, 0x62, 0x63, 0x99}, "abc"},
      {"no data", {}, "error: The compressed data is incomplete"},
      {"stored block cut short", {0x01, 0x03, 0x00, 0xfc, 0xff, 0x61}, "error: The compressed data is incomplete"},
      {"stored block with a wrong length check", {0x01, 0x03, 0x00, 0xfc, 0xfe, 0x61, 0x62, 0x63},
       "error: The compressed data is damaged"},
      {"reserved block type", {0xff, 0xff}, "error: The compressed data is damaged"},
      {"zlib wrapper is not raw DEFLATE", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01},
       "error: The compressed data is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inflate(c.stream), c.result);
  }
}

TEST(NativeDeflate, RoundTrips) {
  // A fixed seed gives the same pseudo-random bytes on every run. Such bytes barely compress,
  // unlike the repeated text below.
  std::mt19937 rng(7);
  std::string random(300000, '\0');
  for (char& ch : random) ch = static_cast<char>(rng());
  // The repeated XML line grows past 3,000,000 bytes.
  std::string text;
  while (text.size() < 3000000) text += "<Individual ID=\"ind00001\"><Name>Anna</Name></Individual>\n";
  ZlibDeflate z;
  // The empty and one-byte inputs cover the smallest streams.
  for (const std::string& s : {std::string(), std::string("x"), random, text}) {
    Bytes packed = await<Bytes>([&](auto done) { z.deflateRaw(bytesOf(s), done); });
    if (s == text) {
      // Repetitive text must shrink below a twentieth of its size, for example 3,000,000 bytes to
      // under 150,000.
      EXPECT_LT(packed.size(), s.size() / 20);
    }
    EXPECT_EQ(inflate(packed), s);
  }
}

TEST(NativeDeflate, RefusesOutputBeyondTheLimit) {
  ZlibDeflate z;
  // 3 << 20 is 3,145,728 bytes.
  const std::string zeros(3 << 20, '\0');  // inflates in several pieces
  const Bytes packed = await<Bytes>([&](auto done) { z.deflateRaw(bytesOf(zeros), done); });
  const std::string refused = "error: " + std::string(kInflateLimitMessage);
  const struct {
    std::size_t limit;
    bool whole;
  } cases[] = {
      {zeros.size(), true},       {zeros.size() + 1, true}, {zeros.size() - 1, false},
      {1 << 20, false},           {0, false},
  };
  // The limit is inclusive: exactly the size, or one more, passes, while one less, 1 MiB or 0 is
  // refused with kInflateLimitMessage.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    const std::string result = inflate(packed, c.limit);
    // EXPECT_TRUE with == keeps a failure from printing megabytes, so only the first 80 characters
    // are shown.
    if (c.whole) EXPECT_TRUE(result == zeros) << result.substr(0, 80);
    else EXPECT_EQ(result, refused);
  }
  EXPECT_EQ(inflate({0x03, 0x00}, 0), "") << "an empty stream fits any limit";
}

TEST(NativeCollation, ComparesAsEnglishWithPunctuationIgnored) {
  IcuCollation c;
  // Lowercase sorts before uppercase only as a tie-break, since "abc" still precedes "ABD".
  // Hyphens and spaces are ignored, é falls between e and f, and the numeric option compares digit
  // runs by value, so x09 equals x9.
  const struct {
    const char* a;
    const char* b;
    bool numeric;
    int sign;
  } cases[] = {
      {"a", "A", false, -1},         {"A", "a", false, 1},           {"abc", "ABD", false, -1},
      {"co-op", "coop", false, 0},   {"Anna Berg", "AnnaBerg", false, 0}, {"e", "é", false, -1},
      {"é", "f", false, -1},         {"x10", "x9", false, -1},       {"x10", "x9", true, 1},
      {"x09", "x9", true, 0},        {"Ångström", "Angstrom", false, 1}, {"", "a", false, -1},
  };
  // compare may return any negative or positive number, so only its sign is checked.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& t : cases)
    EXPECT_EQ(sign(c.compare(t.a, t.b, {t.numeric})), t.sign) << t.a << " vs " << t.b << " numeric " << t.numeric;
}

TEST(NativeCollation, RanksAWholeList) {
  IcuCollation c;
  std::vector<std::string> texts{"b", "B", "a", "a.", "item10", "item9", "", "Émile"};
  // Ranks are dense and equal texts share one: "a" and "a." both get 1 and "" gets 0. The sorted
  // order "", a, b, B, Émile, item10, item9 runs from 0 to 6, and the numeric option swaps item9
  // and item10.
  EXPECT_EQ(c.ranks(texts, {}), (std::vector<int>{2, 3, 1, 1, 5, 6, 0, 4}));
  EXPECT_EQ(c.ranks(texts, {true}), (std::vector<int>{2, 3, 1, 1, 6, 5, 0, 4}));
  EXPECT_TRUE(c.ranks({}, {}).empty());
}

TEST(NativeLocalTime, WritesAGivenUtcTimeAsALocalOneAndLeavesOtherTextsAlone) {
  IcuLocalTime clock;
  // Only text of the exact form date, T, time with a three-digit fraction or none, and a final Z
  // is converted. Anything else, as the loop below shows, comes back as given.
  const std::string march = clock.format("2025-03-14T09:26:53.589Z");
  EXPECT_NE(march, "2025-03-14T09:26:53.589Z");
  EXPECT_NE(march.find("2025"), std::string::npos) << march;
  EXPECT_NE(clock.format("2025-03-15T09:26:53Z"), march) << "another day, another text";
  // A .000 fraction reads the same as no fraction.
  EXPECT_EQ(clock.format("2025-03-14T09:26:53.000Z"), clock.format("2025-03-14T09:26:53Z"));
  for (const char* other : {"", "yesterday", "2025-13-01T00:00:00.000Z", "2025-03-14T09:26:53.589",
                            "2025-03-14 09:26:53.589Z", "2025-03-14T09:26:53.5Z", "2025-03-14T09:26:53.589Zx"})
    EXPECT_EQ(clock.format(other), other);
}

TEST(NativeServices, InstallsDeflateAndCollation) {
  installNativeServices();
  ASSERT_NE(services().deflate, nullptr);
  ASSERT_NE(services().collation, nullptr);
  EXPECT_LT(services().collation->compare("a", "b", {}), 0);
}

}  // namespace
}  // namespace rw::platform
