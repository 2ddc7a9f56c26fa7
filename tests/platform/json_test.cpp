// The JSON reader and writer where they meet text from outside: the desktop shell reads the page's
// messages with them, and writes the texts it hands the page and evaluates in it.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace rw::json {
namespace {

TEST(JsonReader, ReadsObjectsStringsAndScalars) {
  const Value v = parse(
      R"({"command":"write_file","args":{"path":"/t/a \"b\".gno","bytes":"UEs=",)"
      R"("flag":true,"none":null,"n":-12.5e1,"z":0,"e":1E+2,"s":"\u00e9\ud83d\ude00\ud800x\/"},"command":"read_file"})");
  EXPECT_EQ(v["command"].asString(), "read_file") << "a repeated member keeps its last value";
  // members() keeps the order in which keys were first seen, so the later "command" replaces the
  // value in place instead of moving to the end.
  EXPECT_EQ(v.members().front().first, "command") << "and its first place";
  const Value& args = v["args"];
  ASSERT_TRUE(args.isObject());
  EXPECT_EQ(args["path"].asString(), "/t/a \"b\".gno");
  EXPECT_EQ(args["bytes"].asString(), "UEs=");
  EXPECT_TRUE(args["flag"].isBool() && args["flag"].asBool());
  EXPECT_TRUE(args["none"].isNull() && args.has("none"));
  // The exponent applies after the sign and fraction: -12.5 times 10 is -125.
  EXPECT_EQ(args["n"].asNumber(), -125.0);
  EXPECT_EQ(args["z"].asNumber(), 0.0);
  EXPECT_EQ(args["e"].asNumber(), 100.0);
  EXPECT_EQ(args["s"].asString(), "\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBDx/");
  EXPECT_TRUE(args["missing"].isNull());
  // Indexing a non-object yields null instead of throwing, so a chain of lookups needs no type
  // check at each step.
  EXPECT_TRUE(args["path"]["x"].isNull());
}

TEST(JsonReader, RefusesWhatIsNotJson) {
  const std::string tooDeep = std::string(300, '[') + std::string(300, ']');
  const std::string cases[] = {
      "", "{", "}", "{\"a\":}", "{\"a\" 1}", "{a:1}", "[1,]", "[,1]", "[01]", "[-01]", "tru", "nul",
      "\"\\x\"", "\"a\nb\"", "\"open", "1.", ".5", "-", "+1", "1e", "1e+", "--1", "0x10", "1.2.3", "Infinity",
      "NaN", "{} x", "[1] [2]", "\"\\ud83d\\u00\"", tooDeep,
  };
  for (const std::string& text : cases) EXPECT_THROW(parse(text), std::runtime_error) << text;
  EXPECT_NO_THROW(parse(std::string(250, '[') + std::string(250, ']')));
}

// Overflow and underflow are not errors: out-of-range exponents give HUGE_VAL or its negative, or
// zero.
TEST(JsonReader, NumbersBeyondDoubleBecomeInfinityOrZero) {
  EXPECT_EQ(parse("1e400").asNumber(), HUGE_VAL);
  EXPECT_EQ(parse("-1e400").asNumber(), -HUGE_VAL);
  EXPECT_EQ(parse("1e-400").asNumber(), 0.0);
}

// U+2028 and U+2029 are legal raw in JSON but end a string literal in older JavaScript, so they
// are escaped, while other non-ASCII text stays raw UTF-8.
TEST(JsonWriter, QuotesSoThatTheTextIsAlsoJavaScript) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"Family.gno", R"("Family.gno")"},
      {"a\"b\\c.gno", R"("a\"b\\c.gno")"},
      {"tab\there\n.gno", R"("tab\there\n.gno")"},
      {std::string("\x01\x1F", 2), R"("\u0001\u001f")"},
      {"\xC3\xA9\xE2\x80\xA8\xE2\x80\xA9\xE2\x82\xAC", "\"\xC3\xA9\\u2028\\u2029\xE2\x82\xAC\""},  // U+2028, U+2029 escaped; the euro sign kept
  };
  for (const Case& c : cases) {
    std::string out;
    appendQuoted(out, c.text);
    EXPECT_EQ(out, c.quoted);
    // Every quoted text must parse back to the original, so the writer and the reader agree.
    EXPECT_EQ(parse(out).asString(), c.text);
  }
}

TEST(JsonReader, LongStringsReadWhole) {
  std::string payload(3 << 20, 'A');
  // Every seventh byte becomes one of six characters chosen by i % 6: i 7 gives '/'. A lost or
  // repeated chunk would therefore show.
  for (std::size_t i = 0; i < payload.size(); i += 7) payload[i] = "+/09az"[i % 6];
  std::string text = "{\"bytes\":";
  appendQuoted(text, payload);
  text += "}";
  EXPECT_EQ(parse(text)["bytes"].asString(), payload);
}

}  // namespace
}  // namespace rw::json
