/*
 * Tests the JSON reader and writer through parse, write, appendQuoted and parseByteArray. Text
 * parsed, written and parsed again keeps its kind, its text and its member order. Escapes and
 * surrogate pairs come out as UTF-8, and truthiness matches JavaScript's. Malformed text throws
 * std::runtime_error, and lookups of missing members give null. parseByteArray gives a value only
 * for a strict array of integers from 0 to 255.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rw::json {
namespace {

TEST(Json, RoundTripsKeepMemberOrder) {
  const char* texts[] = {
      R"({"xml":"<GenoPro/>","name":"Untitled.gno"})",
      R"({"b":1,"a":[true,false,null],"c":{"z":-2.5,"y":"\u00e9"}})",
      R"([])",
      R"("line\nbreak \"quoted\" \\ tab\t")",
  };
  for (const char* t : texts) {
    Value v = parse(t);
    EXPECT_EQ(parse(write(v)).kind(), v.kind()) << t;
    // The second write must equal the first, so written text is stable after one pass; comparing
    // only kinds would miss reordered or re-escaped members.
    EXPECT_EQ(write(parse(write(v))), write(v)) << t;
  }
  // Members keep their input order rather than being sorted by key.
  EXPECT_EQ(write(parse(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");
}

TEST(Json, StringsAndNumbers) {
  EXPECT_EQ(parse(R"("\u00e9\ud83d\ude00")").asString(), "\xC3\xA9\xF0\x9F\x98\x80");
  // A high surrogate followed by an ordinary character cannot pair, so it is replaced and the
  // following character is kept.
  EXPECT_EQ(parse(R"("\ud800x")").asString(), "\xEF\xBF\xBDx") << "a lone surrogate becomes U+FFFD";
  EXPECT_EQ(parse("255").asNumber(), 255);
  EXPECT_EQ(write(Value::number(1.5)), "1.5");
  // A whole number this large must still be written in plain digits, not in exponent form.
  EXPECT_EQ(write(Value::number(600000)), "600000");
  std::string out;
  appendQuoted(out, std::string("a\x01" "b", 3));
  EXPECT_EQ(out, R"("a\u0001b")");
}

TEST(Json, TruthinessFollowsJavaScript) {
  struct Case { const char* text; bool truthy; } cases[] = {
      {"null", false}, {"false", false}, {"0", false}, {"\"\"", false},
      {"true", true}, {"1", true}, {"\"dark\"", true}, {"[]", true}, {"{}", true},
  };
  // Only null, false, 0 and the empty string are falsy; empty arrays and objects count as true.
  for (const auto& c : cases) EXPECT_EQ(parse(c.text).truthy(), c.truthy) << c.text;
}

TEST(Json, MalformedTextsAreRejected) {
  // Each text breaks one rule: empty input, unclosed object, trailing commas, missing colon,
  // cut-off literal, unterminated string, trailing content, a raw control byte inside a string, or
  // a leading zero.
  const char* bad[] = {"", "{", "[1,]", "{\"a\" 1}", "tru", "\"open", "1 2", "{\"a\":1,}", "\"\x01\"", "01x"};
  for (const char* t : bad) EXPECT_THROW(parse(t), std::runtime_error) << t;
  std::string deep(1000, '[');
  // Nesting 1000 deep that is never closed must end in std::runtime_error, not in any other
  // failure.
  EXPECT_THROW(parse(deep), std::runtime_error);
}

TEST(Json, MissingMembersReadAsNull) {
  Value v = parse(R"({"a":{"b":2}})");
  EXPECT_TRUE(v["missing"].isNull());
  // A lookup on a null result gives null again, so several levels can be indexed without a check
  // at each one.
  EXPECT_TRUE(v["a"]["missing"]["deeper"].isNull());
  // Looking up a key on an array gives null rather than throwing.
  EXPECT_TRUE(parse("[1]")["a"].isNull());
}

TEST(Json, ByteArraysAsTheShellSendsThem) {
  using Bytes = std::vector<std::uint8_t>;
  const struct {
    const char* text;
    // std::nullopt marks a text that must be refused.
    std::optional<Bytes> bytes;
  } cases[] = {
      {"[]", Bytes{}},
      {" [ 0 , 255,\n7 ] ", Bytes{0, 255, 7}},
      {"[137,80,78,71]", Bytes{137, 80, 78, 71}},
      {"[256]", std::nullopt},
      {"[-1]", std::nullopt},
      {"[1.5]", std::nullopt},
      {"[01]", std::nullopt},
      {"[1000]", std::nullopt},
      {"[1,]", std::nullopt},
      {"[1 2]", std::nullopt},
      {"[1]x", std::nullopt},
      {"[\"1\"]", std::nullopt},
      {"{}", std::nullopt},
      {"", std::nullopt},
      {"[1", std::nullopt},
  };
  // Accepted arrays may hold any whitespace. Signs, fractions, leading zeros, values above 255,
  // strings, trailing commas, missing commas, trailing text, objects, empty input and unclosed
  // arrays are all refused.
  for (const auto& c : cases) EXPECT_EQ(parseByteArray(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace rw::json
