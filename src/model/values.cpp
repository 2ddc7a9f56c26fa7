/*
 * Converts document values between text and numbers: integers and points as attributes store them,
 * comma-separated point and id lists, grid snapping, sort keys for free-form dates, name formats,
 * text comparison and ranking, and lower-casing. Parsers read digits by hand and skip what they
 * cannot read instead of failing. Formatters round half up and never write a negative zero. White
 * space is measured by whiteSpaceAt, and text order comes from the platform's collator when one is
 * installed, byte order otherwise.
 */
#include "model/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/xml.h"
#include "platform/services.h"
#include "platform/utf8.h"

namespace rw {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII only: the bytes of a non-ASCII UTF-8 letter end a word.
bool isWordChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Non-finite values and both zeros give "0". Whole values under 1e15 convert exactly through long
// long; any other value is rounded by printf's "%.0f", not by roundHalfUp.
std::string formatInteger(double v) {
  if (!std::isfinite(v) || v == 0) return "0";
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
    // Whole numbers (every coordinate an arrangement writes) without the cost of printf.
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(v));
    return std::string(digits, end.ptr);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// Zero-pads on the left and never cuts: ("7", 2) gives "07", ("12345", 4) gives "12345".
void appendPadded(std::string& out, std::string_view digits, std::size_t width) {
  for (std::size_t i = digits.size(); i < width; ++i) out.push_back('0');
  out.append(digits);
}

// Replaces every run of white space by one blank and trims both ends.
std::string collapseWhiteSpace(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const char* p = s.data();
  const char* end = p + s.size();
  // Set only once something has been written, so leading white space is dropped; a blank is
  // written only before the next character, so trailing white space never is: "  a \t b  " gives
  // "a b".
  bool pendingBlank = false;
  while (p < end) {
    std::size_t n = whiteSpaceAt(p, end);
    if (n) {
      pendingBlank = !out.empty();
      p += n;
      continue;
    }
    if (pendingBlank) out.push_back(' ');
    pendingBlank = false;
    out.push_back(*p++);
  }
  return out;
}

// Removes every bracket pair (open, close) that holds nothing or only white space.
std::string removeEmptyBrackets(std::string_view s, char open, char close) {
  std::string out;
  out.reserve(s.size());
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    if (*p == open) {
      const char* q = p + 1;
      std::size_t n;
      while ((n = whiteSpaceAt(q, end)) != 0) q += n;
      // Only white space may stand between the brackets: "Ann ( ) Lee" gives "Ann  Lee", the
      // doubled blank left for collapseWhiteSpace.
      if (q < end && *q == close) {
        p = q + 1;
        continue;
      }
    }
    out.push_back(*p++);
  }
  return out;
}

}  // namespace

// Skips leading white space, takes one optional sign, then digits up to the first other character:
// "12.7px" reads 12, "-0" reads 0. Without a digit it returns false and leaves value untouched.
// Digits accumulate in a double, so a very long run loses precision instead of overflowing.
bool readLeadingInt(std::string_view text, double& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  std::size_t n;
  while ((n = whiteSpaceAt(p, end)) != 0) p += n;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p >= end || !isDigit(*p)) return false;
  double v = 0;
  while (p < end && isDigit(*p)) v = v * 10 + (*p++ - '0');
  value = negative ? -v : v;
  if (value == 0) value = 0;  // no negative zero
  return true;
}

// Only the text before the first comma is x and the text up to a second comma is y, so "1,2,3"
// gives (1, 2); a part that does not read leaves that coordinate as Point starts it.
Point parsePoint(std::string_view text) {
  Point pt;
  std::size_t comma = text.find(',');
  double v;
  if (readLeadingInt(text.substr(0, comma), v)) pt.x = v;
  if (comma != std::string_view::npos) {
    std::string_view rest = text.substr(comma + 1);
    if (readLeadingInt(rest.substr(0, rest.find(',')), v)) pt.y = v;
  }
  return pt;
}

// Floor, then up by one at a fraction of one half or more: 2.5 gives 3, -2.5 gives -2 (floor -3,
// fraction 0.5), and -0.4 gives 0 rather than -0; non-finite values give 0.
double roundHalfUp(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::floor(v);
  if (v - r >= 0.5) r += 1;
  return r == 0 ? 0 : r;
}

std::string formatPoint(Point p) {
  const double x = roundHalfUp(p.x), y = roundHalfUp(p.y);
  // Both whole numbers of an arrangement written into one buffer; others through formatInteger.
  if (std::fabs(x) < 1e15 && std::fabs(y) < 1e15) {
    char text[48];
    // x goes into the first 24 bytes, room for any long long and the comma, y into the rest; (2.5,
    // -0.4) gives "3,0".
    char* end = std::to_chars(text, text + 24, static_cast<long long>(x)).ptr;
    *end++ = ',';
    end = std::to_chars(end, text + sizeof text, static_cast<long long>(y)).ptr;
    return std::string(text, end);
  }
  return formatInteger(x) + "," + formatInteger(y);
}

std::vector<Point> parsePoints(std::string_view text) {
  std::vector<Point> points;
  const char* p = text.data();
  const char* end = p + text.size();
  // Reads an optionally signed integer at q; on success moves q past it.
  auto number = [end](const char*& q, double& v) {
    const char* r = q;
    bool negative = false;
    // No white space may stand between the sign and the digits.
    if (r < end && (*r == '-' || *r == '+')) negative = *r++ == '-';
    if (r >= end || !isDigit(*r)) return false;
    double x = 0;
    while (r < end && isDigit(*r)) x = x * 10 + (*r++ - '0');
    v = negative ? -x : x;
    if (v == 0) v = 0;
    q = r;
    return true;
  };
  // Looks for an integer, optional white space, a comma, optional white space and an integer;
  // anything else is skipped, and no separator is needed between pairs: "10,20 30 , 40" and
  // "1,2,3,4" both give two points.
  while (p < end) {
    const char* q = p;
    double x, y;
    if (number(q, x)) {
      const char* firstEnd = q;
      std::size_t n;
      while ((n = whiteSpaceAt(q, end)) != 0) q += n;
      if (q < end && *q == ',') {
        ++q;
        while ((n = whiteSpaceAt(q, end)) != 0) q += n;
        if (number(q, y)) {
          points.push_back({x, y});
          p = q;
          continue;
        }
      }
      // No pair starts anywhere inside this first number either: resume after it.
      p = firstEnd;
      continue;
    }
    ++p;
  }
  return points;
}

// Writes ", " between points, each rounded by formatPoint; parsePoints reads the result back.
std::string formatPoints(const std::vector<Point>& points) {
  std::string out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i) out += ", ";
    out += formatPoint(points[i]);
  }
  return out;
}

std::vector<std::string> parseIdList(std::string_view text) {
  std::vector<std::string> ids;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // Commas and white space both separate, empty items are dropped and duplicates kept: "a,,b  c,
    // a" gives a, b, c, a.
    std::size_t n = *p == ',' ? 1 : whiteSpaceAt(p, end);
    if (n) {
      p += n;
      continue;
    }
    const char* start = p;
    while (p < end && *p != ',' && whiteSpaceAt(p, end) == 0) ++p;
    ids.emplace_back(start, p);
  }
  return ids;
}

std::string formatIdList(const std::vector<std::string>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ", ";
    out += ids[i];
  }
  return out;
}

// Rounds to a multiple of 5 by magnitude, with the step at 3 past each multiple: 2.9 gives 0, 3
// gives 5, 7.9 gives 5, 8 gives 10, and -3 gives -5; NaN and negative zero give 0.
double snapToGrid(double v) {
  double r;
  if (v >= 0) r = std::trunc((2 + v) / 5) * 5;
  else r = std::trunc((v - 2) / 5) * 5;
  if (std::isnan(r) || r == 0) return 0;
  return r;
}

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The month (1 to 12) whose three-letter abbreviation ("jan" ... "dec") the lower-case letters
// a, b, c spell, 0 for none.
int monthSpelled(char a, char b, char c) {
  switch (a) {
    case 'j': return b == 'a' && c == 'n' ? 1 : b == 'u' && c == 'n' ? 6 : b == 'u' && c == 'l' ? 7 : 0;
    case 'f': return b == 'e' && c == 'b' ? 2 : 0;
    case 'm': return b == 'a' && c == 'r' ? 3 : b == 'a' && c == 'y' ? 5 : 0;
    case 'a': return b == 'p' && c == 'r' ? 4 : b == 'u' && c == 'g' ? 8 : 0;
    case 's': return b == 'e' && c == 'p' ? 9 : 0;
    case 'o': return b == 'c' && c == 't' ? 10 : 0;
    case 'n': return b == 'o' && c == 'v' ? 11 : 0;
    case 'd': return b == 'e' && c == 'c' ? 12 : 0;
    default: return 0;
  }
}

// The earliest month of the year (1 to 12) whose three-letter abbreviation (any case) occurs
// anywhere in the text, 0 for none: one pass over the text.
int firstMonthNamed(std::string_view t) {
  int month = 0;
  // Stops as soon as January is found, since nothing is earlier. In "12 Mar 1990 to Dec" both Mar
  // and Dec are found and 3 wins.
  for (std::size_t p = 0; p + 3 <= t.size() && month != 1; ++p) {
    const int here = monthSpelled(lowerAscii(t[p]), lowerAscii(t[p + 1]), lowerAscii(t[p + 2]));
    if (here && (!month || here < month)) month = here;
  }
  return month;
}

}  // namespace

// Builds four year digits, two month digits and two day digits so that dates sort as text, with 00
// for an unknown month or day, and an empty key when no year is found.
std::string dateSortKey(std::string_view date) {
  std::string_view t = trimWhiteSpace(date);
  if (t.empty()) return {};

  // A whole ISO-like date: year of 3-4 digits, month and day of 1-2 digits.
  {
    auto digits = [&](std::size_t& i, std::size_t lo, std::size_t hi, std::string_view& out) {
      std::size_t s = i;
      while (i < t.size() && isDigit(t[i])) ++i;
      std::size_t len = i - s;
      out = t.substr(s, len);
      return len >= lo && len <= hi;
    };
    std::size_t i = 0;
    std::string_view y, m, d;
    // Taken only when the whole text is the date: "1990-3-7" gives "19900307", "990-12-1" gives
    // "09901201", and any trailing character sends it to the looser rules below.
    if (digits(i, 3, 4, y) && i < t.size() && t[i] == '-' && digits(++i, 1, 2, m) && i < t.size() &&
        t[i] == '-' && digits(++i, 1, 2, d) && i == t.size()) {
      std::string key;
      appendPadded(key, y, 4);
      appendPadded(key, m, 2);
      appendPadded(key, d, 2);
      return key;
    }
  }

  // The year: the last run of exactly 3 or 4 digits standing as a whole word.
  std::string_view year;
  // Each word of ASCII letters, digits and underscores is tested and the last match wins: "1990 to
  // 1995" takes 1995, while "19900" or "1990s" is no year.
  for (std::size_t i = 0; i < t.size();) {
    if (!isWordChar(t[i])) {
      ++i;
      continue;
    }
    std::size_t s = i;
    bool allDigits = true;
    for (; i < t.size() && isWordChar(t[i]); ++i)
      if (!isDigit(t[i])) allDigits = false;
    if (allDigits && (i - s == 3 || i - s == 4)) year = t.substr(s, i - s);
  }
  if (year.empty()) return {};

  const int month = firstMonthNamed(t);

  std::string_view day;
  {
    // A day is one or two digits at the very start followed by white space; the count stops at 3
    // so a longer run is refused: "7 Mar 1990" gives "19900307", "7-Mar-1990" gives "19900300" and
    // "1990" alone "19900000".
    std::size_t i = 0;
    while (i < t.size() && i < 3 && isDigit(t[i])) ++i;
    if (i >= 1 && i <= 2 && whiteSpaceAt(t.data() + i, t.data() + t.size())) day = t.substr(0, i);
  }

  std::string key;
  appendPadded(key, year, 4);
  char mm[3] = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), 0};
  key += mm;
  appendPadded(key, day.empty() ? std::string_view("0") : day, 2);
  return key;
}

std::string formatName(std::string_view format, const XmlElement* name) {
  if (format == "Custom") return {};
  std::string out;
  out.reserve(format.size() + 32);
  for (std::size_t i = 0; i < format.size();) {
    // %L2 is tried before %L; an unknown code or a lone trailing % is copied as written. With "%L,
    // %F (%N)", Last "Lee", First "Ann" and an empty Nick, "Lee, Ann ()" loses its empty brackets
    // and trailing blank to become "Lee, Ann".
    if (format[i] == '%' && i + 1 < format.size()) {
      const char* child = nullptr;
      std::size_t len = 2;
      switch (format[i + 1]) {
        case 'L':
          if (i + 2 < format.size() && format[i + 2] == '2') {
            child = "Last2";
            len = 3;
          } else {
            child = "Last";
          }
          break;
        case 'F': child = "First"; break;
        case 'M': child = "Middle"; break;
        case 'N': child = "Nick"; break;
        case 'T': child = "Title"; break;
        case 'S': child = "Suffix"; break;
        default: break;
      }
      if (child) {
        out += textOf(firstChild(name, child));
        i += len;
        continue;
      }
    }
    out.push_back(format[i++]);
  }
  out = removeEmptyBrackets(out, '(', ')');
  out = removeEmptyBrackets(out, '[', ']');
  return collapseWhiteSpace(out);
}

int compareText(std::string_view a, std::string_view b) {
  // Equal texts compare 0 before anything else, and an empty text sorts after every non-empty one;
  // the collator gets default options.
  if (a == b) return 0;
  if (a.empty()) return 1;
  if (b.empty()) return -1;
  auto& collation = platform::services().collation;
  if (!collation) return a < b ? -1 : 1;  // no collator installed: byte order
  return collation->compare(a, b, {});
}

// Equal texts share a rank and every empty text gets one more than the highest, so the fallback
// turns {"b", "", "a", "b"} into {1, 2, 0, 1}, and all-empty input into all zeros. The collator
// must return one rank per text it is given, in that order.
std::vector<int> compareTextRanks(const std::vector<std::string>& texts) {
  std::vector<std::string> nonEmpty;
  std::vector<std::size_t> where;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty()) {
      nonEmpty.push_back(texts[i]);
      where.push_back(i);
    }
  }
  std::vector<int> ranks(texts.size(), 0);
  int top = -1;
  if (!nonEmpty.empty()) {
    std::vector<int> r;
    if (auto& collation = platform::services().collation) {
      r = collation->ranks(nonEmpty, {});
    } else {
      std::vector<std::string> sorted = nonEmpty;
      std::sort(sorted.begin(), sorted.end());
      sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
      for (const std::string& t : nonEmpty)
        r.push_back(static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), t) - sorted.begin()));
    }
    for (std::size_t i = 0; i < r.size(); ++i) {
      ranks[where[i]] = r[i];
      if (r[i] > top) top = r[i];
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i].empty()) ranks[i] = top + 1;
  return ranks;
}

// Only A to Z change; every other byte, UTF-8 included, is copied.
std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return asciiLower(s.substr(s.size() - suffix.size())) == asciiLower(suffix);
}

}  // namespace rw

namespace rw {

namespace {

// A run of capitals and how each becomes lower case: by adding `delta` to every code point of
// the run, or (alternating) only to those whose parity is `parity`.
struct CaseRange {
  char32_t first, last;
  int delta;
  int parity;  // -1: every code point; 0 or 1: only even or odd ones
};

// Ranges are ascending and do not overlap; lowerCodePoint relies on that to stop at the first
// range that starts above c. With parity 0 and delta 1, 0x100 becomes 0x101 while 0x101 is
// returned unchanged.
constexpr CaseRange kCaseRanges[] = {
    {0x41, 0x5A, 32, -1},      {0xC0, 0xD6, 32, -1},      {0xD8, 0xDE, 32, -1},      {0x100, 0x12F, 1, 0},
    {0x130, 0x130, -199, -1},  {0x132, 0x137, 1, 0},      {0x139, 0x148, 1, 1},      {0x14A, 0x177, 1, 0},
    {0x178, 0x178, -121, -1},  {0x179, 0x17E, 1, 1},      {0x1C4, 0x1C4, 2, -1},     {0x1C5, 0x1C5, 1, -1},
    {0x1C7, 0x1C7, 2, -1},     {0x1C8, 0x1C8, 1, -1},     {0x1CA, 0x1CA, 2, -1},     {0x1CB, 0x1CB, 1, -1},
    {0x1CD, 0x1DC, 1, 1},      {0x1DE, 0x1EF, 1, 0},
    {0x1F8, 0x21F, 1, 0},      {0x222, 0x233, 1, 0},      {0x386, 0x386, 38, -1},    {0x388, 0x38A, 37, -1},
    {0x38C, 0x38C, 64, -1},    {0x38E, 0x38F, 63, -1},    {0x391, 0x3A1, 32, -1},    {0x3A3, 0x3AB, 32, -1},
    {0x400, 0x40F, 80, -1},    {0x410, 0x42F, 32, -1},    {0x460, 0x481, 1, 0},      {0x48A, 0x4BF, 1, 0},
    {0x4C0, 0x4C0, 15, -1},    {0x4C1, 0x4CE, 1, 1},      {0x4D0, 0x52F, 1, 0},      {0x531, 0x556, 48, -1},
    {0x1E00, 0x1E95, 1, 0},    {0x1EA0, 0x1EFF, 1, 0},
};

char32_t lowerCodePoint(char32_t c) {
  for (const CaseRange& r : kCaseRanges) {
    if (c < r.first) return c;
    if (c > r.last) continue;
    if (r.parity >= 0 && static_cast<int>(c & 1) != r.parity) return c;
    return static_cast<char32_t>(static_cast<int>(c) + r.delta);
  }
  return c;
}

}  // namespace

std::string lowerCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      out.push_back(lead >= 'A' && lead <= 'Z' ? static_cast<char>(lead + 32) : static_cast<char>(lead));
      ++i;
      continue;
    }
    // Two- and three-byte sequences cover every letter with a case mapping here; anything else
    // (longer or invalid sequences) is copied byte by byte.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : 1;
    // A truncated sequence or a bad continuation byte is copied one byte at a time, as is each
    // byte of a four-byte sequence.
    bool valid = length > 1 && i + length <= s.size();
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out.push_back(s[i++]);
      continue;
    }
    char32_t c = length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    const char32_t lower = lowerCodePoint(c);
    // An unchanged code point keeps its original bytes, so text without capitals is copied
    // exactly.
    if (lower == c)
      out.append(s.substr(i, length));
    else
      appendUtf8(out, lower);
    i += length;
  }
  return out;
}

// Stops at the first "\n" and drops one "\r" before it, so "a\r\nb" gives "a"; text without a
// newline is returned whole.
std::string firstLine(std::string_view s) {
  std::string_view line = s.substr(0, s.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

}  // namespace rw
