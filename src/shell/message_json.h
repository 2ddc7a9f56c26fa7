// Reader for the JSON messages the page posts to the shell. Arrays made only of integers from 0 to
// 255 are kept as bytes (one byte per element instead of one node), because a file written from
// the page arrives as such an array and may hold millions of elements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw::shell {

class MessageValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object, Bytes };

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isString() const { return kind_ == Kind::String; }
  bool isObject() const { return kind_ == Kind::Object; }
  // Byte arrays are arrays too.
  bool isArray() const { return kind_ == Kind::Array || kind_ == Kind::Bytes; }

  bool asBool() const { return bool_; }
  double asNumber() const { return number_; }
  const std::string& asString() const { return string_; }

  // The elements of an array (byte arrays give one number per byte).
  std::vector<MessageValue> items() const;
  // The bytes of an array whose elements are all integers from 0 to 255; nothing otherwise.
  std::optional<std::vector<std::uint8_t>> takeBytes();

  // The member of an object, or nullptr when absent or when this is not an object.
  const MessageValue* find(std::string_view key) const;
  MessageValue* find(std::string_view key);

 private:
  friend class MessageParser;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<MessageValue> items_;
  std::vector<std::pair<std::string, MessageValue>> members_;
  std::vector<std::uint8_t> bytes_;
};

// Parses one JSON text; nothing when it is malformed or nested more than 64 levels deep.
std::optional<MessageValue> parseMessage(std::string_view text);

}  // namespace rw::shell
