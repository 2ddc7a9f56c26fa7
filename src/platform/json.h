// A small JSON reader and writer for the records that cross the page/app boundary and the ones
// kept in the local stores (preferences, recovery copy, case records). Objects keep their member
// order, so records written here have their members in the order they were added.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw::json {

class Value {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Value() = default;
  static Value boolean(bool b);
  static Value number(double n);
  static Value string(std::string s);
  static Value array();
  static Value object();

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }

  bool asBool() const { return bool_; }
  double asNumber() const { return number_; }
  const std::string& asString() const { return string_; }
  // JavaScript truthiness: false, 0, "", null are false; arrays and objects are true.
  bool truthy() const;

  // Arrays.
  const std::vector<Value>& items() const { return items_; }
  Value& push(Value v);
  // Objects.
  const std::vector<std::pair<std::string, Value>>& members() const { return members_; }
  // The member's value, or a null value when absent (or when this is not an object).
  const Value& operator[](std::string_view key) const;
  bool has(std::string_view key) const;
  // Sets a member, replacing an existing one in place or appending a new one.
  Value& set(std::string key, Value v);

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Value> items_;
  std::vector<std::pair<std::string, Value>> members_;
};

// Parses one JSON text (RFC 8259, numbers read the same under every locale); throws
// std::runtime_error("Invalid JSON") on malformed input or nesting deeper than 256 levels. A
// repeated member keeps its first place and its last value, as JSON.parse does.
Value parse(std::string_view text);
// Writes compact JSON. Numbers that are whole and within 2^53 are written without a fraction.
std::string write(const Value& v);
// Appends a JSON string literal for `s`: UTF-8 kept, control characters, U+2028 and U+2029
// escaped, so the literal is also valid JavaScript.
void appendQuoted(std::string& out, std::string_view s);

// A JSON array of whole numbers from 0 to 255 (how the desktop shell hands over a file's bytes)
// read straight into bytes, without a Value per number; nothing when the text is anything else.
std::optional<std::vector<std::uint8_t>> parseByteArray(std::string_view text);

}  // namespace rw::json
