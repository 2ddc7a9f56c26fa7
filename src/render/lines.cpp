// Polyline helpers of the relationship lines.
#include "render/lines.h"

#include <algorithm>
#include <cmath>

#include "render/markup.h"

namespace rw {

namespace {

double distance(const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

bool isContinuation(std::string_view s, std::size_t i) {
  // A continuation byte has the bit pattern 10xxxxxx; a position past the end is never one.
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// The code point starting at i (lenient: a stray byte stands for itself).
char32_t codePointAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the number of continuation bytes: bytes C3 A9 give (0x03 << 6) | 0x29 =
  // U+00E9.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
  for (int k = 1; k <= extra; ++k) {
    // If the sequence is cut short, the lead byte alone is returned as the code point.
    if (!isContinuation(s, i + k)) return c;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  return cp;
}

// In UTF-16 the characters beyond the Basic Multilingual Plane are written with surrogates
// (D800-DFFF), which sort below U+E000-U+FFFF.
char32_t utf16Rank(char32_t cp) { return cp >= 0xE000 && cp <= 0xFFFF ? cp + 0x110000 : cp; }

}  // namespace

int boundedCount(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;  // also for not-a-number
  if (v > hi) return hi;
  // Values in range are truncated toward zero, so 7.9 gives 7.
  return static_cast<int>(v);
}

Polyline offsetPolyline(std::span<const Point> P, double d) {
  Polyline result(P.begin(), P.end());
  if (d == 0) return result;
  const std::size_t n = P.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Each normal comes from the chord between the neighbours; at the two ends the point itself
    // stands in for the missing neighbour.
    const Point& prev = P[k == 0 ? 0 : k - 1];
    const Point& next = P[std::min(n - 1, k + 1)];
    double L = distance(prev, next);
    // When the neighbours coincide, as for a single point, the differences are zero and the point
    // stays put; 1 only prevents division by zero.
    if (L == 0) L = 1;
    // The offset is d along (-dy, dx)/L, a quarter turn from the direction of travel.
    result[k] = {P[k].x - (next.y - prev.y) / L * d, P[k].y + (next.x - prev.x) / L * d};
  }
  return result;
}

Polyline shortenEnds(std::span<const Point> P, double t) {
  Polyline result(P.begin(), P.end());
  const std::size_t n = P.size();
  if (n < 2) return result;
  auto towards = [t](const Point& from, const Point& to) {
    double L = distance(from, to);
    if (L == 0) L = 1;
    // An end moves by t but at most 45% of its segment, so the two ends of a single segment never
    // cross: length 10 and t = 6 move each end 4.5.
    const double f = std::min(t / L, 0.45);
    return Point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
  };
  result[0] = towards(P[0], P[1]);
  result[n - 1] = towards(P[n - 1], P[n - 2]);
  return result;
}

Polyline smoothSamples(std::span<const Point> route) {
  const std::size_t n = route.size();
  if (n < 2) return Polyline(route.begin(), route.end());
  Polyline out;
  if (n == 2) {
    const Point A = route[0], B = route[1];
    const double L = distance(A, B);
    const double Ld = L == 0 ? 1 : L;
    // The bow bends off the midpoint by 8% of the length, capped at 18: length 100 gives 8.
    const double b = std::min(0.08 * L, 18.0);
    const Point mid{(A.x + B.x) / 2, (A.y + B.y) / 2};
    const Point c{mid.x - (B.y - A.y) / Ld * b, mid.y + (B.x - A.x) / Ld * b};
    // About one sample every 4 units: length 100 gives 25 samples and 26 points.
    const int N = boundedCount(std::ceil(L / 4), kMinBowSamples, kMaxSmoothSamples);
    out.reserve(static_cast<std::size_t>(N) + 1);
    for (int k = 0; k <= N; ++k) {
      const double t = static_cast<double>(k) / N;
      const double mt = 1 - t;
      const double wa = mt * mt, wc = 2 * mt * t, wb = t * t;
      out.push_back({wa * A.x + wc * c.x + wb * B.x, wa * A.y + wc * c.y + wb * B.y});
    }
    return out;
  }
  // The route's first point is pushed once; each segment adds samples from k = 1, so shared
  // vertices are not repeated.
  out.push_back(route[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // A Catmull-Rom segment from P1 to P2; at the route's ends the end point is used twice as its
    // missing neighbour.
    const Point P0 = route[i == 0 ? 0 : i - 1], P1 = route[i], P2 = route[i + 1], P3 = route[std::min(n - 1, i + 2)];
    const int N = boundedCount(std::ceil(distance(P1, P2) / 4), kMinCurveSamples, kMaxSmoothSamples);
    for (int k = 1; k <= N; ++k) {
      const double t = static_cast<double>(k) / N;
      const double t2 = t * t, t3 = t2 * t;
      auto axis = [&](double p0, double p1, double p2, double p3) {
        // At t = 1 this reduces to p2, so the curve passes through every route point.
        return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
      };
      out.push_back({axis(P0.x, P1.x, P2.x, P3.x), axis(P0.y, P1.y, P2.y, P3.y)});
    }
  }
  return out;
}

double polylineLength(std::span<const Point> P) {
  double total = 0;
  for (std::size_t i = 1; i < P.size(); ++i) total += distance(P[i - 1], P[i]);
  return total;
}

namespace {

// The walk of pointAtLength over segments whose lengths are given (or measured on the way).
template <class Length>
LinePoint walk(std::span<const Point> P, double s, Length&& lengthOf) {
  const std::size_t n = P.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double len = lengthOf(i);
    // Zero-length segments have no direction and are passed over.
    if (len == 0) continue;
    // The last segment takes any distance that is left, and the clamp holds the point at the
    // line's end; a negative s gives the start.
    if (s <= len || i + 2 == n) {
      const Point& a = P[i];
      const Point& b = P[i + 1];
      const double f = std::clamp(s / len, 0.0, 1.0);
      // The last two values are the segment's unit direction.
      return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, (b.x - a.x) / len, (b.y - a.y) / len};
    }
    s -= len;
  }
  // Points of total length zero give the last point, and an empty list gives the origin, both with
  // the direction (1,0).
  if (n == 0) return {0, 0, 1, 0};
  return {P[n - 1].x, P[n - 1].y, 1, 0};
}

}  // namespace

LinePoint pointAtLength(std::span<const Point> P, double s) {
  return walk(P, s, [&](std::size_t i) { return distance(P[i], P[i + 1]); });
}

// The measure holds a view of the points, so they must outlive it; fewer than two points give
// length 0.
LineMeasure::LineMeasure(std::span<const Point> P) : P_(P) {
  if (P.size() < 2) return;
  lengths_.resize(P.size() - 1);
  for (std::size_t i = 0; i + 1 < P.size(); ++i) {
    lengths_[i] = distance(P[i], P[i + 1]);
    total_ += lengths_[i];
  }
}

LinePoint LineMeasure::at(double s) const {
  return walk(P_, s, [&](std::size_t i) { return lengths_[i]; });
}

Polyline subPolyline(std::span<const Point> P, double s1, double s2) {
  Polyline out;
  const LinePoint a = pointAtLength(P, s1);
  out.push_back({a.x, a.y});
  double along = 0;
  for (std::size_t i = 1; i < P.size(); ++i) {
    along += distance(P[i - 1], P[i]);
    // Only vertices strictly between the two distances are kept; the end points come from the
    // interpolation.
    if (along > s1 && along < s2) out.push_back(P[i]);
    if (along >= s2) break;
  }
  const LinePoint b = pointAtLength(P, s2);
  out.push_back({b.x, b.y});
  return out;
}

std::string zigzagData(std::span<const Point> P, double wavelength, double side) {
  const LineMeasure measure(P);
  const double L = measure.length();
  // One wave for every wavelength, rounded and at least one, in four steps each: L = 100 and
  // wavelength 10 give 10 waves, 40 steps and 41 points.
  const int n = boundedCount(roundHalfUp(L / wavelength), 1, kMaxZigzagWaves) * 4;
  Polyline points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const LinePoint q = measure.at(L * k / n);
    // The four steps of each wave sit on the line, 4·side to the left, back on the line, and
    // 4·side to the right.
    const double s = k % 4 == 1 ? 4 * side : k % 4 == 3 ? -4 * side : 0;
    points.push_back({q.x - q.uy * s, q.y + q.ux * s});
  }
  return pathData(points);
}

int compareUtf16(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  const std::size_t common = std::min(a.size(), b.size());
  while (i < common && a[i] == b[i]) ++i;
  // When one text is a prefix of the other, the shorter one sorts first.
  if (i == a.size() || i == b.size()) return a.size() == b.size() ? 0 : (i == a.size() ? -1 : 1);
  // Back to the start of the character in which the texts differ.
  std::size_t j = i;
  while (j > 0 && (isContinuation(a, j) || isContinuation(b, j))) --j;
  const char32_t ra = utf16Rank(codePointAt(a, j)), rb = utf16Rank(codePointAt(b, j));
  if (ra != rb) return ra < rb ? -1 : 1;
  // When the ranks are equal, the differing bytes decide.
  return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
}

}  // namespace rw
