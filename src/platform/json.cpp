/*
 * Builds, parses and writes JSON values. parse runs a recursive-descent Reader over a string view
 * and reports any error by throwing std::runtime_error. write walks a Value back to compact text,
 * with appendQuoted quoting both strings and object keys. Objects keep their members as key and
 * value pairs in insertion order and look keys up linearly.
 */
#include "platform/json.h"
#include "platform/utf8.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace rw::json {

Value Value::boolean(bool b) { Value v; v.kind_ = Kind::Bool; v.bool_ = b; return v; }
Value Value::number(double n) { Value v; v.kind_ = Kind::Number; v.number_ = n; return v; }
Value Value::string(std::string s) { Value v; v.kind_ = Kind::String; v.string_ = std::move(s); return v; }
Value Value::array() { Value v; v.kind_ = Kind::Array; return v; }
Value Value::object() { Value v; v.kind_ = Kind::Object; return v; }

bool Value::truthy() const {
  switch (kind_) {
    case Kind::Null: return false;
    case Kind::Bool: return bool_;
    // NaN counts as false, like zero.
    case Kind::Number: return number_ != 0 && !std::isnan(number_);
    case Kind::String: return !string_.empty();
    default: return true;
  }
}

Value& Value::push(Value v) {
  items_.push_back(std::move(v));
  return items_.back();
}

const Value& Value::operator[](std::string_view key) const {
  // A missing key yields one shared null Value, so lookups can be chained without checks.
  static const Value none;
  for (const auto& [k, v] : members_)
    if (k == key) return v;
  return none;
}

bool Value::has(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return true;
  return false;
}

Value& Value::set(std::string key, Value v) {
  for (auto& m : members_)
    if (m.first == key) { m.second = std::move(v); return m.second; }
  members_.emplace_back(std::move(key), std::move(v));
  return members_.back().second;
}

namespace {

[[noreturn]] void fail() { throw std::runtime_error("Invalid JSON"); }

struct Reader {
  std::string_view s;
  std::size_t i = 0;

  void ws() { while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i; }
  // eat skips leading whitespace first; expect does not, so literals are matched right at i.
  bool eat(char c) { ws(); if (i < s.size() && s[i] == c) { ++i; return true; } return false; }
  // substr stops at the end of the text, so a cut-off literal compares unequal and fails.
  void expect(std::string_view word) { if (s.substr(i, word.size()) != word) fail(); i += word.size(); }

  // Reads exactly four hex digits of either case; fewer remaining characters or a non-hex
  // character fails.
  std::uint32_t hex4() {
    if (i + 4 > s.size()) fail();
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s[i++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else fail();
    }
    return v;
  }

  std::string str() {
    if (i >= s.size() || s[i] != '"') fail();
    ++i;
    std::string out;
    for (;;) {
      // The characters up to the next quote, backslash or control character in one piece.
      std::size_t plain = i;
      // Runs of ordinary bytes, UTF-8 bytes of 0x80 and above included, are appended in one call.
      while (plain < s.size() && s[plain] != '"' && s[plain] != '\\' && static_cast<unsigned char>(s[plain]) >= 0x20)
        ++plain;
      out.append(s.data() + i, plain - i);
      i = plain;
      if (i >= s.size()) fail();
      char c = s[i++];
      if (c == '"') return out;
      // A raw control character below 0x20 inside a string fails; it has to be escaped.
      if (c != '\\') fail();  // a control character
      if (i >= s.size()) fail();
      char e = s[i++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && s.substr(i, 2) == "\\u") {
            std::size_t back = i;
            i += 2;
            std::uint32_t lo = hex4();
            if (lo >= 0xDC00 && lo < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            else { i = back; cp = 0xFFFD; }
          } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
          }
          appendUtf8(out, cp);
          break;
        }
        default: fail();
      }
    }
  }

  Value value(int depth) {
    // Nesting deeper than 256 levels fails instead of recursing further.
    if (depth > 256) fail();
    ws();
    if (i >= s.size()) fail();
    char c = s[i];
    if (c == '{') {
      ++i;
      Value o = Value::object();
      if (eat('}')) return o;
      do {
        ws();
        std::string k = str();
        if (!eat(':')) fail();
        o.set(std::move(k), value(depth + 1));
      } while (eat(','));
      if (!eat('}')) fail();
      return o;
    }
    if (c == '[') {
      ++i;
      Value a = Value::array();
      if (eat(']')) return a;
      do { a.push(value(depth + 1)); } while (eat(','));
      if (!eat(']')) fail();
      return a;
    }
    if (c == '"') return Value::string(str());
    if (c == 't') { expect("true"); return Value::boolean(true); }
    if (c == 'f') { expect("false"); return Value::boolean(false); }
    if (c == 'n') { expect("null"); return Value(); }
    std::size_t start = i;
    if (s[i] == '-') ++i;
    // The token is gathered loosely from number characters, and strtod must then consume all of
    // it, so a token like "1-2" fails.
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                            s[i] == '+' || s[i] == '-'))
      ++i;
    // A character that starts no value leaves the token empty and fails here.
    if (i == start) fail();
    std::string num(s.substr(start, i - start));
    char* end = nullptr;
    double d = std::strtod(num.c_str(), &end);
    if (end != num.c_str() + num.size()) fail();
    return Value::number(d);
  }
};

void writeTo(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: out += "null"; break;
    case Value::Kind::Bool: out += v.asBool() ? "true" : "false"; break;
    case Value::Kind::Number: {
      double d = v.asNumber();
      // Infinity and NaN have no JSON form and are written as null.
      if (!std::isfinite(d)) { out += "null"; break; }
      char buf[32];
      // Whole numbers below 2^53 in magnitude are written with no exponent or fraction, so 1e15
      // becomes 1000000000000000. Other values use 17 significant digits, enough to read back the
      // same double.
      if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
        std::snprintf(buf, sizeof buf, "%.0f", d);
      else
        std::snprintf(buf, sizeof buf, "%.17g", d);
      out += buf;
      break;
    }
    case Value::Kind::String: appendQuoted(out, v.asString()); break;
    case Value::Kind::Array: {
      out += '[';
      bool first = true;
      for (const auto& item : v.items()) {
        if (!first) out += ',';
        first = false;
        writeTo(out, item);
      }
      out += ']';
      break;
    }
    case Value::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [k, item] : v.members()) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, k);
        out += ':';
        writeTo(out, item);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

Value parse(std::string_view text) {
  Reader r{text};
  Value v = r.value(0);
  r.ws();
  // Only whitespace may follow the single top-level value.
  if (r.i != text.size()) fail();
  return v;
}

std::string write(const Value& v) {
  std::string out;
  writeTo(out, v);
  return out;
}

void appendQuoted(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // the first character not written yet
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes of 0x20 and above, other than quote and backslash, stay in the pending run and are
    // copied in bulk.
    if (u >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += hex[u >> 4];
        out += hex[u & 15];
    }
  }
  out.append(s.data() + plain, s.size() - plain);
  out += '"';
}

}  // namespace rw::json
