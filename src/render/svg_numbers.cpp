#include "render/svg_numbers.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace rw {

namespace {

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from pos on; gives how many.
std::size_t digitsAt(std::string_view text, std::size_t pos) {
  std::size_t n = 0;
  while (pos + n < text.size() && isDigit(text[pos + n])) ++n;
  return n;
}

// A validated token without exponent whose digits, leading zeros aside, are at most 15 and whose
// fraction has at most 22 digits: its value is the integer of its digits, exact in a double,
// divided by a power of ten that is exact too, and so one correctly rounded division gives the
// very double strtod reads. Every number the renderer writes is such a token; others are left
// to strtod.
std::optional<double> exactDecimal(std::string_view token) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) ++i;
  std::uint64_t digits = 0;
  int significant = 0, fraction = 0;
  bool inFraction = false;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c == '.') {
      inFraction = true;
      continue;
    }
    if (!isDigit(c)) return std::nullopt;  // an exponent
    if (digits != 0 || c != '0') ++significant;
    if (significant > 15) return std::nullopt;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (inFraction && ++fraction > 22) return std::nullopt;
  }
  const double value = static_cast<double>(digits) / kPowers[fraction];
  return negative ? -value : value;
}

}  // namespace

std::optional<double> readSvgNumber(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && isSeparator(text[pos])) ++pos;
  std::size_t end = pos;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  const std::size_t whole = digitsAt(text, end);
  end += whole;
  std::size_t fraction = 0;
  if (end < text.size() && text[end] == '.') {
    fraction = digitsAt(text, end + 1);
    if (fraction > 0 || whole > 0) end += 1 + fraction;
  }
  if (whole == 0 && fraction == 0) return std::nullopt;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) ++exponent;
    const std::size_t digits = digitsAt(text, exponent);
    if (digits > 0) end = exponent + digits;
  }
  const std::string_view token = text.substr(pos, end - pos);
  pos = end;
  if (const std::optional<double> exact = exactDecimal(token)) return *exact;
  // strtod reads the validated token; the program never changes the C locale's decimal point.
  const double value = std::strtod(std::string(token).c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

std::optional<double> svgNumber(std::string_view value) {
  std::size_t pos = 0;
  while (pos < value.size() && isSeparator(value[pos]) && value[pos] != ',') ++pos;
  return readSvgNumber(value, pos);
}

std::vector<double> svgNumberList(std::string_view text) {
  std::vector<double> numbers;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (std::optional<double> n = readSvgNumber(text, pos)) {
      // A piece like "5px" or "3x" is not a number: drop it whole.
      if (pos < text.size() && !isSeparator(text[pos])) {
        while (pos < text.size() && !isSeparator(text[pos])) ++pos;
        continue;
      }
      numbers.push_back(*n);
    } else {
      while (pos < text.size() && !isSeparator(text[pos])) ++pos;
    }
  }
  return numbers;
}

}  // namespace rw
