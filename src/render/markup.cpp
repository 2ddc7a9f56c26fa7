// Number forms and small markup helpers shared by every drawing operation. The number routine is
// written against snprintf and strtod only, so the native and the WebAssembly builds (whose C++
// library has no floating-point to_chars) write the same characters.
#include "render/markup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rw {

namespace {

// Appends the decimal digits of a non-negative integer below 2^63.
void appendUnsigned(std::string& out, unsigned long long v) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out.push_back(buf[--n]);
}

// Digits and decimal exponent of the shortest round-tripping form of a finite, positive value:
// value = 0.d1d2d3... x 10^point.
struct Shortest {
  char digits[24];
  int count = 0;
  int point = 0;
};

// The correctly rounded form of a positive value with some significant digits:
// value = d1.d2d3... x 10^exponent.
struct Digits {
  char d[24];
  int count = 0;
  int exponent = 0;
};

Digits printed(double v, int precision) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
  // buf is "d.ddddde[+-]xx" (or "de[+-]xx" at precision 1).
  Digits r;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') r.d[r.count++] = *p;
  r.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  return r;
}

bool readsBack(const Digits& x, double v) {
  char buf[48];
  int n = 0;
  buf[n++] = x.d[0];
  if (x.count > 1) {
    buf[n++] = '.';
    for (int i = 1; i < x.count; ++i) buf[n++] = x.d[i];
  }
  std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "e%d", x.exponent);
  return std::strtod(buf, nullptr) == v;
}

// The 17-digit form rounded to fewer digits. Rounding twice gives the correctly rounded form
// except where the 17 digits end in an exact tie at that position; printf is asked then.
Digits rounded(const Digits& all, int precision, double v) {
  if (precision >= all.count) return all;
  const char next = all.d[precision];
  bool rest = false;
  for (int i = precision + 1; i < all.count; ++i) rest = rest || all.d[i] != '0';
  if (next == '5' && !rest) return printed(v, precision);
  Digits r = all;
  r.count = precision;
  if (next >= '5') {
    int i = precision - 1;
    while (i >= 0 && r.d[i] == '9') r.d[i--] = '0';
    if (i >= 0) {
      ++r.d[i];
    } else {
      r.d[0] = '1';
      ++r.exponent;
    }
  }
  return r;
}

Shortest shortestDigits(double v) {
  Digits best;
  int mantissaExponent = 0;
  if (std::frexp(v, &mantissaExponent) == 0.5) {
    // A power of two reads back from an interval twice as wide above it as below it, so a
    // longer form is not always as good as a shorter one: try every precision in turn.
    for (int precision = 1; precision <= 17; ++precision) {
      best = printed(v, precision);
      if (precision == 17 || readsBack(best, v)) break;
    }
  } else {
    // Elsewhere the interval is symmetric: the correctly rounded form with one more digit is at
    // least as close, so the precisions that read back are all those from the shortest on.
    // Computed values mostly need 16 or 17 digits, so those are tried first, then a binary
    // search runs below 15. All forms are rounded from one printing with 17 digits.
    const Digits all = printed(v, 17);
    best = all;
    Digits candidate = rounded(all, 16, v);
    if (readsBack(candidate, v)) {
      best = candidate;
      candidate = rounded(all, 15, v);
      if (readsBack(candidate, v)) {
        best = candidate;
        int lo = 1, hi = 15;
        while (lo < hi) {
          const int mid = (lo + hi) / 2;
          candidate = rounded(all, mid, v);
          if (readsBack(candidate, v)) {
            hi = mid;
            best = candidate;
          } else {
            lo = mid + 1;
          }
        }
      }
    }
  }
  Shortest s;
  s.count = best.count;
  for (int i = 0; i < best.count; ++i) s.digits[i] = best.d[i];
  while (s.count > 1 && s.digits[s.count - 1] == '0') --s.count;
  s.point = best.exponent + 1;
  return s;
}

}  // namespace

void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v) || v == 0) {
    out.push_back('0');
    return;
  }
  double a = std::fabs(v);
  // Fast paths: whole numbers and values with one decimal, the common cases of a drawing.
  if (a < 1e15) {
    double whole = std::floor(a);
    if (whole == a) {
      if (v < 0) out.push_back('-');
      appendUnsigned(out, static_cast<unsigned long long>(a));
      return;
    }
    double tenths = std::round(a * 10);
    if (tenths / 10 == a) {
      // The decimal k/10 reads back to a (division is correctly rounded), and no shorter form
      // exists since a is not whole.
      auto k = static_cast<unsigned long long>(tenths);
      if (v < 0) out.push_back('-');
      appendUnsigned(out, k / 10);
      out.push_back('.');
      out.push_back(static_cast<char>('0' + k % 10));
      return;
    }
  }
  Shortest s = shortestDigits(a);
  if (v < 0) out.push_back('-');
  const int k = s.count;
  const int n = s.point;
  if (k <= n && n <= 21) {
    out.append(s.digits, static_cast<std::size_t>(k));
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(s.digits, static_cast<std::size_t>(n));
    out.push_back('.');
    out.append(s.digits + n, static_cast<std::size_t>(k - n));
  } else if (-6 < n && n <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(s.digits, static_cast<std::size_t>(k));
  } else {
    out.push_back(s.digits[0]);
    if (k > 1) {
      out.push_back('.');
      out.append(s.digits + 1, static_cast<std::size_t>(k - 1));
    }
    out.push_back('e');
    int e = n - 1;
    out.push_back(e < 0 ? '-' : '+');
    appendUnsigned(out, static_cast<unsigned long long>(e < 0 ? -e : e));
  }
}

std::string formatNumber(double v) {
  std::string s;
  appendNumber(s, v);
  return s;
}

void appendOneDecimal(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out.append("0.0");
    return;
  }
  const bool negative = v < 0;
  const double a = std::fabs(v);
  if (a < 1e14) {
    // Below 1e14 an ulp is under 0.02, so a value that is a whole number of tenths as a double
    // division gives is also nearest to that tenth. Any other value is rounded by the sign of
    // the exact a x 10 - (n + 0.5), n + 0.5 being exact here: one fused multiply-add rounds that
    // difference once, which never changes its sign, and a difference of exactly 0 is a tie,
    // rounded away from zero. Where the floor of the rounded product is one off the exact one
    // (the exact product within half an ulp of an integer) this choice is still right.
    double k = std::round(a * 10);
    if (k / 10 != a) {
      const double n = std::floor(a * 10);
      k = std::fma(a, 10, -(n + 0.5)) >= 0 ? n + 1 : n;
    }
    const auto tenths = static_cast<unsigned long long>(k);
    if (negative) out.push_back('-');
    appendUnsigned(out, tenths / 10);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + tenths % 10));
    return;
  }
  char buf[400];
  // An exact tie at the hundredths lies halfway between two tenths; the binary values that do
  // are exactly the odd multiples of 1/4, and they round away from zero. Every other value is
  // rounded correctly by printf whatever its tie rule.
  const double quarters = a * 4;
  if (quarters < 9007199254740992.0 && std::floor(quarters) == quarters && std::fmod(quarters, 2) == 1) {
    // The fraction is .25 or .75 (a is below 2^51, so the whole part is exact): .3 or .8.
    const double whole = std::floor(a);
    if (negative) out.push_back('-');
    appendUnsigned(out, static_cast<unsigned long long>(whole));
    out.append(a - whole == 0.25 ? ".3" : ".8");
    return;
  }
  std::snprintf(buf, sizeof buf, "%.1f", a);
  if (negative) out.push_back('-');
  out.append(buf);
}

void appendRounded(std::string& out, double v) {
  double r = roundHalfUp(v);
  if (r < 0) {
    out.push_back('-');
    r = -r;
  }
  if (r < 9.2e18) {
    appendUnsigned(out, static_cast<unsigned long long>(r));
  } else {
    appendNumber(out, r);
  }
}

std::string routeText(std::span<const Point> points) {
  std::string s;
  s.reserve(points.size() * 10);
  bool first = true;
  for (const Point& p : points) {
    if (!first) s.push_back(' ');
    first = false;
    appendRounded(s, p.x);
    s.push_back(',');
    appendRounded(s, p.y);
  }
  return s;
}

std::string pathData(std::span<const Point> points) {
  std::string s;
  s.reserve(points.size() * 14);
  bool first = true;
  for (const Point& p : points) {
    s.push_back(first ? 'M' : 'L');
    first = false;
    appendOneDecimal(s, p.x);
    s.push_back(',');
    appendOneDecimal(s, p.y);
  }
  return s;
}

void appendArrowHead(std::string& out, std::span<const Point> points, std::string_view colour) {
  if (points.empty()) return;
  const Point tip = points.back();
  const Point from = points.size() > 1 ? points[points.size() - 2] : tip;
  double dx = tip.x - from.x;
  double dy = tip.y - from.y;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) len = 1;
  const double a = dx / len;
  const double o = dy / len;
  PathWriter d;
  d.M(tip.x, tip.y)
      .L(tip.x - 8 * a - 4 * o, tip.y - 8 * o + 4 * a)
      .L(tip.x - 8 * a + 4 * o, tip.y - 8 * o - 4 * a)
      .Z();
  MarkupWriter(out).open("path").raw("d", d.str()).text("fill", colour).raw("stroke", "none").end();
}

std::string arrowHead(std::span<const Point> points, std::string_view colour) {
  std::string s;
  appendArrowHead(s, points, colour);
  return s;
}

std::string_view colorOr(std::string_view value, std::string_view fallback) {
  if (value.empty()) return fallback;
  if (value == "Transparent") return "none";
  return value;
}

void appendEscaped(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* rep = nullptr;
    switch (text[i]) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"': rep = "&quot;"; break;
      default: continue;
    }
    out.append(text.substr(start, i - start));
    out.append(rep);
    start = i + 1;
  }
  out.append(text.substr(start));
}

std::string escapeMarkup(std::string_view text) {
  std::string s;
  appendEscaped(s, text);
  return s;
}

}  // namespace rw
