/*
 * Reads one JSON text into a tree of MessageValue nodes and gives its contents back as numbers,
 * bytes or object members. MessageParser walks the text with one forward position and picks a
 * reader by the first character of each value. It recurses into arrays and objects with a depth
 * count and, as a friend, fills MessageValue's private fields directly. Each array is first tried
 * as a plain byte list; if that fails, the general reader rereads it from its '['. parseMessage
 * gives a value only when the whole text was consumed.
 */
#include "shell/message_json.h"
#include "platform/utf8.h"

#include <charconv>

namespace rw::shell {

// Copies the elements out. A byte array is expanded into one Number node per byte, so [7,200] read
// by the fast path gives the numbers 7 and 200. Any kind other than an array gives an empty list.
std::vector<MessageValue> MessageValue::items() const {
  if (kind_ == Kind::Array) return items_;
  std::vector<MessageValue> out;
  if (kind_ != Kind::Bytes) return out;
  out.resize(bytes_.size());
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    out[i].kind_ = Kind::Number;
    out[i].number_ = bytes_[i];
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> MessageValue::takeBytes() {
  if (kind_ == Kind::Bytes) return std::move(bytes_);
  if (kind_ != Kind::Array) return std::nullopt;
  // Only reached for arrays the fast path did not take, for example [1.0] or [1e2].
  std::vector<std::uint8_t> out;
  out.reserve(items_.size());
  for (const MessageValue& v : items_) {
    // Each element must be a whole number in 0..255: [1.0] and [1e2] give bytes 1 and 100, while
    // [1.5], [256] or a nested array give nothing. The range test comes first, so the int cast
    // only sees values that fit.
    if (v.kind_ != Kind::Number || v.number_ < 0 || v.number_ > 255 ||
        v.number_ != static_cast<double>(static_cast<int>(v.number_))) {
      return std::nullopt;
    }
    out.push_back(static_cast<std::uint8_t>(v.number_));
  }
  return out;
}

const MessageValue* MessageValue::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const auto& [name, value] : members_) {
    if (name == key) return &value;
  }
  return nullptr;
}

MessageValue* MessageValue::find(std::string_view key) {
  return const_cast<MessageValue*>(static_cast<const MessageValue*>(this)->find(key));
}

class MessageParser {
 public:
  explicit MessageParser(std::string_view text) : s_(text) {}

  // Whitespace after the value is allowed and anything else fails, so '1 2' or '{} x' is refused.
  bool parseDocument(MessageValue& out) {
    if (!parseValue(out, 0)) return false;
    skipSpace();
    return pos_ == s_.size();
  }

 private:
  // Depth counts enclosing arrays and objects. A value under more than 64 of them fails, which
  // bounds the recursion through parseValue.
  static constexpr int kMaxDepth = 64;

  void skipSpace() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool parseValue(MessageValue& out, int depth) {
    if (depth > kMaxDepth) return false;
    skipSpace();
    if (pos_ >= s_.size()) return false;
    switch (s_[pos_]) {
      case 'n': out.kind_ = MessageValue::Kind::Null; return literal("null");
      case 't': out.kind_ = MessageValue::Kind::Bool; out.bool_ = true; return literal("true");
      case 'f': out.kind_ = MessageValue::Kind::Bool; out.bool_ = false; return literal("false");
      case '"': out.kind_ = MessageValue::Kind::String; return parseString(out.string_);
      case '[': return parseArray(out, depth);
      case '{': return parseObject(out, depth);
      default: out.kind_ = MessageValue::Kind::Number; return parseNumber(out.number_);
    }
  }

  // Checks the JSON number grammar by hand before converting, because from_chars alone would also
  // take forms JSON forbids, such as 'inf' or '.5'.
  bool parseNumber(double& out) {
    const std::size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    if (pos_ >= s_.size()) return false;
    if (s_[pos_] == '0') {
      ++pos_;
    } else if (s_[pos_] >= '1' && s_[pos_] <= '9') {
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    } else {
      return false;
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      const std::size_t digits = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      if (pos_ == digits) return false;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      const std::size_t digits = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      if (pos_ == digits) return false;
    }
    // from_chars does not depend on the locale, unlike strtod.
    const auto result = std::from_chars(s_.data() + start, s_.data() + pos_, out);
    // A number beyond the range of a double still counts as well formed, so '1e999' does not fail
    // the message.
    return result.ec == std::errc() || result.ec == std::errc::result_out_of_range;
  }

  // Reads exactly four hex digits of either case, so '00e9' gives 0xE9. Fewer than four characters
  // left fails.
  bool hex4(std::uint32_t& out) {
    if (pos_ + 4 > s_.size()) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // Called with pos_ on the opening quote, and appends the decoded text to out. Plain characters
  // are copied a run at a time, and bytes from 0x80 up are copied as they are.
  bool parseString(std::string& out) {
    ++pos_;  // opening quote
    for (;;) {
      const std::size_t run = pos_;
      while (pos_ < s_.size() && s_[pos_] != '"' && s_[pos_] != '\\' &&
             static_cast<unsigned char>(s_[pos_]) >= 0x20) {
        ++pos_;
      }
      out.append(s_.data() + run, pos_ - run);
      if (pos_ >= s_.size()) return false;
      const char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') return false;  // raw control character
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF && s_.substr(pos_, 2) == "\\u") {
            // Remembers where the second escape starts, so it can be reread on its own when it is
            // not a low surrogate; the lone high surrogate then turns into U+FFFD.
            const std::size_t save = pos_;
            pos_ += 2;
            std::uint32_t low = 0;
            if (!hex4(low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = save;  // the next escape stands on its own
            }
          }
          // A lone surrogate has no UTF-8 form.
          if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
          appendUtf8(out, cp);
          break;
        }
        default: return false;
      }
    }
  }

  // Fast path: an array of integers 0..255 separated by commas. Gives false (with the position
  // unchanged) when the array holds anything else, so the general reader takes over.
  bool parseByteArray(MessageValue& out) {
    // Remembers the '[' so that the general reader can start over from it when any element is not
    // a plain integer 0..255.
    const std::size_t start = pos_;
    std::vector<std::uint8_t> bytes;
    ++pos_;  // '['
    skipSpace();
    // Every empty array, with or without spaces inside, ends here as an empty Bytes value, so the
    // general reader never sees one.
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      out.kind_ = MessageValue::Kind::Bytes;
      return true;
    }
    for (;;) {
      skipSpace();
      unsigned value = 0;
      const std::size_t digits = pos_;
      // At most four digits are read, which keeps value from overflowing while still catching a
      // fourth digit: '1000' has count 4 and is refused.
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && pos_ - digits < 4) {
        value = value * 10 + static_cast<unsigned>(s_[pos_] - '0');
        ++pos_;
      }
      const std::size_t count = pos_ - digits;
      const bool leadingZero = count > 1 && s_[digits] == '0';
      // '0' is a byte but '00' and '007' are not, and '256' does not fit. Each sends the array to
      // the general reader, which for '007' then fails at the second '0'.
      if (count == 0 || count > 3 || leadingZero || value > 255) break;
      bytes.push_back(static_cast<std::uint8_t>(value));
      skipSpace();
      if (pos_ >= s_.size()) break;
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == ']') {
        ++pos_;
        out.kind_ = MessageValue::Kind::Bytes;
        out.bytes_ = std::move(bytes);
        return true;
      }
      break;
    }
    pos_ = start;
    return false;
  }

  bool parseArray(MessageValue& out, int depth) {
    if (parseByteArray(out)) return true;
    out.kind_ = MessageValue::Kind::Array;
    ++pos_;  // '['
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      MessageValue item;
      if (!parseValue(item, depth + 1)) return false;
      out.items_.push_back(std::move(item));
      skipSpace();
      if (pos_ >= s_.size()) return false;
      const char c = s_[pos_++];
      if (c == ']') return true;
      // Missing and trailing commas fail: in '[1,]' the ']' is read as the start of a value and
      // refused as a number.
      if (c != ',') return false;
    }
  }

  bool parseObject(MessageValue& out, int depth) {
    // The kind is set first because find only searches objects; without it the repeated-key test
    // below would never match.
    out.kind_ = MessageValue::Kind::Object;
    ++pos_;  // '{'
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '"') return false;
      std::string key;
      if (!parseString(key)) return false;
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return false;
      ++pos_;
      MessageValue value;
      if (!parseValue(value, depth + 1)) return false;
      // A repeated key keeps its last value, as JSON.parse does.
      if (MessageValue* existing = out.find(key)) {
        *existing = std::move(value);
      } else {
        // A repeated key keeps the place where it first appeared: {"a":1,"b":2,"a":3} gives a=3
        // and then b=2.
        out.members_.emplace_back(std::move(key), std::move(value));
      }
      skipSpace();
      if (pos_ >= s_.size()) return false;
      const char c = s_[pos_++];
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

std::optional<MessageValue> parseMessage(std::string_view text) {
  MessageValue value;
  MessageParser parser(text);
  if (!parser.parseDocument(value)) return std::nullopt;
  return value;
}

}  // namespace rw::shell
