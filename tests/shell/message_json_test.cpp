/*
 * Tests parseMessage, which turns JSON message text into a MessageValue tree, or nothing when the
 * text is malformed. The tree is read with isArray, items and find. find returns a pointer to a
 * member, or nullptr for a missing key or a value that is not an object. Leaf values are read with
 * asString, asBool and asNumber. takeBytes turns an array into bytes only when every item is a
 * whole number from 0 to 255.
 */
#include "shell/message_json.h"

#include <gtest/gtest.h>

#include <string>

namespace rw::shell {
namespace {

TEST(MessageJson, ByteArraysComeOutAsBytes) {
  struct Case {
    const char* text;
    std::optional<std::vector<std::uint8_t>> bytes;
    std::size_t items;
  };
  // Items are counted whatever their type, so "[[1]]" has one item and "[1,\"a\"]" has two.
  // takeBytes fails on any item out of range, fractional, or not a number. Spellings such as 1.0
  // and 2e0 pass because their value is whole.
  const Case cases[] = {
      {"[]", std::vector<std::uint8_t>{}, 0},
      {"[0,1,255]", std::vector<std::uint8_t>{0, 1, 255}, 3},
      {" [ 7 , 8 ] ", std::vector<std::uint8_t>{7, 8}, 2},
      {"[1.0,2e0]", std::vector<std::uint8_t>{1, 2}, 2},  // whole numbers in other spellings
      {"[256]", std::nullopt, 1},
      {"[-1]", std::nullopt, 1},
      {"[1.5]", std::nullopt, 1},
      {"[1,\"a\"]", std::nullopt, 2},
      {"[[1]]", std::nullopt, 1},
      {"[1000]", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    std::optional<MessageValue> v = parseMessage(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_TRUE(v->isArray()) << c.text;
    EXPECT_EQ(v->items().size(), c.items) << c.text;
    EXPECT_EQ(v->takeBytes(), c.bytes) << c.text;
  }
}

TEST(MessageJson, ReadsObjectsStringsAndScalars) {
  std::optional<MessageValue> v = parseMessage(
      R"({"command":"write_file","args":{"path":"/t/a \"b\".gno","bytes":[80,75],)"
      R"("flag":true,"none":null,"n":-12.5e1,"s":"\u00e9\ud83d\ude00\ud800x\/"},"command":"read_file"})");
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->find("command"));
  EXPECT_EQ(v->find("command")->asString(), "read_file");  // a repeated key keeps the last value
  MessageValue* args = v->find("args");
  ASSERT_TRUE(args && args->isObject());
  EXPECT_EQ(args->find("path")->asString(), "/t/a \"b\".gno");
  EXPECT_EQ(args->find("bytes")->takeBytes(), (std::vector<std::uint8_t>{80, 75}));
  EXPECT_TRUE(args->find("flag")->isBool() && args->find("flag")->asBool());
  EXPECT_TRUE(args->find("none")->isNull());
  // -12.5e1 is -12.5 times 10, which is -125.
  EXPECT_EQ(args->find("n")->asNumber(), -125.0);
  EXPECT_EQ(args->find("s")->asString(), "\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBDx/");
  EXPECT_EQ(args->find("missing"), nullptr);
  // find on a string value gives nullptr instead of failing.
  EXPECT_EQ(args->find("path")->find("x"), nullptr);
}

TEST(MessageJson, RejectsMalformedText) {
  // A hundred nested, balanced arrays are rejected, so nesting is capped at or below that depth.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const std::string cases[] = {
      "", "{", "}", "{\"a\":}", "{\"a\" 1}", "{a:1}", "[1,]", "[,1]", "[01]", "tru", "nul",
      "\"\\x\"", "\"a\nb\"", "\"open", "1.", "-", "1e", "{} x", "[1] [2]", "\"\\ud83d\\u00\"",
      deep,
  };
  for (const std::string& text : cases) EXPECT_FALSE(parseMessage(text)) << text;
}

TEST(MessageJson, LargeByteArrayKeepsEveryValue) {
  std::string text = "{\"bytes\":[";
  std::vector<std::uint8_t> expected;
  for (int i = 0; i < 1000000; ++i) {
    if (i) text.push_back(',');
    // For example, i = 300 gives 9300 ^ 1 = 9301, which is 85 as a byte.
    const auto b = static_cast<std::uint8_t>((i * 31) ^ (i >> 8));
    text += std::to_string(b);
    expected.push_back(b);
  }
  text += "]}";
  std::optional<MessageValue> v = parseMessage(text);
  ASSERT_TRUE(v);
  // The million values must survive the parse unchanged and in order.
  EXPECT_EQ(v->find("bytes")->takeBytes(), expected);
}

}  // namespace
}  // namespace rw::shell
