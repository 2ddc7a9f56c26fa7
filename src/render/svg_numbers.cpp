#include "render/svg_numbers.h"

#include <cmath>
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
  // strtod reads the validated token; the program never changes the C locale's decimal point.
  const std::string token(text.substr(pos, end - pos));
  pos = end;
  const double value = std::strtod(token.c_str(), nullptr);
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
