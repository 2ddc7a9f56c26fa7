// The outline of a freehand stroke: centre-line points pulled toward each other (streamline),
// then a left and a right side at the pressure's radius, rounded corners where the stroke
// doubles back, and round or flat caps at both ends.
#include "render/stroke_outline.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

// The angle unit of caps and corners: a hair more than a half turn, so that the last point of a
// half circle falls just past the opposite side.
constexpr double kPiPrime = 3.141592653589793 + 0.0001;

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point mul(Point a, double k) { return {a.x * k, a.y * k}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double length(Point a) { return std::sqrt(a.x * a.x + a.y * a.y); }
Point perpendicular(Point a) { return {a.y, -a.x}; }
// A zero-length vector gives (0, 0) instead of dividing by zero.
Point unit(Point a) {
  const double l = length(a);
  return l == 0 ? Point{0, 0} : Point{a.x / l, a.y / l};
}
// Turns p about c by `angle` radians, counterclockwise in y-up axes.
Point rotateAbout(Point p, Point c, double angle) {
  const double s = std::sin(angle), co = std::cos(angle);
  const double px = p.x - c.x, py = p.y - c.y;
  return {c.x + px * co - py * s, c.y + px * s + py * co};
}
double squaredDistance(Point a, Point b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// A null easing acts as the identity, so t passes through unchanged.
double ease(StrokeEasing f, double t) { return f ? f(t) : t; }

// A whole taper spans at least `size`: with size 16 and a stroke 10 long it is 16, so s/ts stays
// at or below 0.625 and such a short stroke never reaches full width. A length taper of 0 or less
// gives 0, which means no taper.
double taperLength(const StrokeTaper& taper, double size, double total) {
  switch (taper.kind) {
    case StrokeTaper::Kind::whole: return std::max(size, total);
    case StrokeTaper::Kind::length: return taper.length > 0 ? taper.length : 0;
    case StrokeTaper::Kind::none: break;
  }
  return 0;
}

}  // namespace

// With size 16, thinning 0.5 and linear easing: pressure 0.5 gives 0.5·16 = 8, pressure 1 gives
// 0.75·16 = 12, and pressure 0 gives 0.25·16 = 4.
double strokeRadius(double size, double thinning, double pressure, StrokeEasing easing) {
  return size * ease(easing, 0.5 - thinning * (0.5 - pressure));
}

// r is the step as a share of `size`, capped at 1. The pressure moves toward 1 − r by a fraction
// r·0.275: from 0.5, a step of 16 at size 16 gives 0.5 − 0.5·0.275 = 0.3625, while a step of 0
// leaves it unchanged.
double simulatedPressure(double previousPressure, double distance, double size) {
  const double r = std::min(1.0, distance / size);
  return std::min(1.0, previousPressure + (std::min(1.0, 1 - r) - previousPressure) * (r * 0.275));
}

std::vector<StrokePoint> strokePoints(std::span<const StrokeInputPoint> input, const StrokeOptions& options) {
  std::vector<StrokePoint> result;
  if (input.empty()) return result;
  // The share of the way each point moves toward its input: streamline 0 gives 1 (no smoothing),
  // 0.5 gives 0.575, and 1 gives 0.15.
  const double t = 0.15 + (1 - options.streamline) * 0.85;

  // A quick flick of two points is spread over five; a tap gets a second point.
  StrokeInputPoint spread[5];
  std::span<const StrokeInputPoint> pts = input;
  // The three points between A and B, and B itself, get pressure −1, so they fall back to the
  // default pressure of 0.5 below.
  if (input.size() == 2) {
    const StrokeInputPoint A = input[0], B = input[1];
    spread[0] = A;
    for (int k = 1; k <= 4; ++k) spread[k] = {A.x + (B.x - A.x) * (k / 4.0), A.y + (B.y - A.y) * (k / 4.0), -1};
    pts = std::span<const StrokeInputPoint>(spread, 5);
  } else if (input.size() == 1) {
    spread[0] = input[0];
    spread[1] = {input[0].x + 1, input[0].y + 1, input[0].pressure};
    pts = std::span<const StrokeInputPoint>(spread, 2);
  }

  const std::size_t n = pts.size();
  result.reserve(n);
  // A first point without pressure gets 0.25; its vector is filled in after the loop.
  result.push_back({{pts[0].x, pts[0].y}, pts[0].pressure >= 0 ? pts[0].pressure : 0.25, {1, 1}, 0, 0});
  double L = 0;
  bool longEnough = false;
  for (std::size_t k = 1; k < n; ++k) {
    const Point prev = result.back().point;
    const bool lastIndex = k == n - 1;
    const Point in{pts[k].x, pts[k].y};
    // Each point moves only the fraction t from the previous smoothed point toward its input; for
    // a finished stroke the last input is used exactly, so the line ends where the pen lifted.
    const Point candidate = options.last && lastIndex ? in : add(prev, mul(sub(in, prev), t));
    // A repeated position would give a zero-length segment and a zero vector, so it is skipped.
    if (candidate == prev) continue;
    const double d = length(sub(candidate, prev));
    L += d;
    // Until the smoothed path reaches `size` in length, points are skipped but their distance
    // still counts in L; the last point is never held back this way.
    if (!longEnough && !lastIndex) {
      if (L < options.size) continue;
      longEnough = true;
    }
    result.push_back({candidate, pts[k].pressure >= 0 ? pts[k].pressure : 0.5, unit(sub(prev, candidate)), d, L});
  }
  // The first point takes the second point's direction, or (0, 0) when it stands alone.
  result[0].vector = result.size() > 1 ? result[1].vector : Point{0, 0};
  return result;
}

std::vector<Point> outlinePoints(std::span<const StrokePoint> P, const StrokeOptions& options) {
  std::vector<Point> result;
  const std::size_t n = P.size();
  const double size = options.size;
  // No points, or a size that is zero, negative or NaN, gives an empty outline.
  if (n == 0 || !(size > 0)) return result;
  const double T = P[n - 1].runningLength;
  const double ts = taperLength(options.start.taper, size, T);
  const double te = taperLength(options.end.taper, size, T);
  // Compared with squared distances; size 16 and smoothing 0.5 give 8² = 64.
  const double minSpacing = (size * options.smoothing) * (size * options.smoothing);

  // The starting pressure, settled over the first points.
  double pp = P[0].pressure;
  // Over up to ten points, each step moves `pp` halfway toward the next pressure.
  for (std::size_t i = 0; i < std::min<std::size_t>(10, n); ++i) {
    const double q = options.simulatePressure ? simulatedPressure(pp, P[i].distance, size) : P[i].pressure;
    pp = (pp + q) / 2;
  }

  double radius = strokeRadius(size, options.thinning, P[n - 1].pressure, options.easing);
  std::optional<double> firstRadius;
  Point prevVector = P[0].vector;
  Point lastL = P[0].point, lastR = P[0].point;
  bool sharp = false;
  std::vector<Point> left, right;
  left.reserve(n + 16);
  right.reserve(n + 16);

  for (std::size_t i = 0; i < n; ++i) {
    const bool last = i == n - 1;
    const Point p = P[i].point, v = P[i].vector;
    const double s = P[i].runningLength;
    double q = P[i].pressure;
    // Points within 3 units of the end, by running length, are skipped unless they are the last
    // point.
    if (!last && T - s < 3) continue;

    if (options.thinning != 0) {
      if (options.simulatePressure) q = simulatedPressure(pp, P[i].distance, size);
      radius = strokeRadius(size, options.thinning, q, options.easing);
    } else {
      radius = size / 2;
    }
    if (!firstRadius) firstRadius = radius;

    // Taper factors: with ts 20 and s 5, the start factor is ease(0.25). The smaller of the two
    // factors applies, and the radius never drops below 0.01.
    const double a = s < ts ? ease(options.start.easing, s / ts) : 1;
    const double b = T - s < te ? ease(options.end.easing, (T - s) / te) : 1;
    radius = std::max(0.01, radius * std::min(a, b));

    const Point next = last ? v : P[i + 1].vector;
    // A negative dot product means the next segment turns back by more than 90 degrees.
    const double nd = last ? 1 : dot(v, next);
    if ((dot(v, prevVector) < 0 && !sharp) || nd < 0) {
      // The stroke turns back on itself: a rounded corner on both sides.
      const Point o = mul(perpendicular(prevVector), radius);
      // Fourteen points per side sweep a half turn around p, from one side of the stroke to the
      // other.
      for (int j = 0; j <= 13; ++j) {
        const double angle = j * kPiPrime / 13;
        lastL = rotateAbout(sub(p, o), p, angle);
        lastR = rotateAbout(add(p, o), p, -angle);
        left.push_back(lastL);
        right.push_back(lastR);
      }
      // `sharp` stops the next point from drawing a second corner for the same turn.
      if (nd < 0) sharp = true;
      continue;
    }
    sharp = false;
    if (last) {
      const Point o = mul(perpendicular(v), radius);
      left.push_back(sub(p, o));
      right.push_back(add(p, o));
      continue;
    }
    // The offset direction blends the two segment vectors, weighted by nd: nd 1 gives v and nd 0
    // gives next. Left lies at p − o and right at p + o.
    const Point o = mul(perpendicular(add(next, mul(sub(v, next), nd))), radius);
    const Point l = sub(p, o), r = add(p, o);
    // Each side is thinned on its own; the first two points are always kept.
    if (i <= 1 || squaredDistance(l, lastL) > minSpacing) {
      left.push_back(l);
      lastL = l;
    }
    if (i <= 1 || squaredDistance(r, lastR) > minSpacing) {
      right.push_back(r);
      lastR = r;
    }
    // Corner points leave `pp` and `prevVector` unchanged.
    pp = q;
    prevVector = v;
  }

  const Point F = P[0].point;
  if (n == 1) {
    if ((ts == 0 && te == 0) || options.last) {
      // A dot.
      const double r = firstRadius.value_or(radius);
      const Point start = add(F, mul(Point{1, -1}, r / std::sqrt(2.0)));
      result.reserve(13);
      // Thirteen points around F at radius r, in steps of 2·kPiPrime/13.
      for (int j = 1; j <= 13; ++j) result.push_back(rotateAbout(start, F, j * 2 * kPiPrime / 13));
      return result;
    }
    result = left;
    result.insert(result.end(), right.rbegin(), right.rend());
    return result;
  }

  const Point E = P[n - 1].point;
  result.reserve(left.size() + right.size() + 29 + 13);
  result.insert(result.end(), left.begin(), left.end());

  // End cap.
  if (te > 0) {
    // With a taper the outline comes to a point at the end itself.
    result.push_back(E);
  } else {
    const Point w = perpendicular(mul(P[n - 1].vector, -1));
    const Point edge = add(E, mul(w, radius));
    if (options.end.cap) {
      // Twenty-nine points around E in steps of 3·kPiPrime/29, starting at `edge`.
      for (int j = 1; j <= 29; ++j) result.push_back(rotateAbout(edge, E, j * 3 * kPiPrime / 29));
    } else {
      result.push_back(edge);
      // A flat end runs straight across E: from the edge, through two points at 0.99 of the
      // radius, to the opposite edge.
      result.push_back(add(E, mul(w, radius * 0.99)));
      result.push_back(sub(E, mul(w, radius * 0.99)));
      result.push_back(sub(E, mul(w, radius)));
    }
  }

  // The right side is added in reverse, so the polygon goes out along the left and comes back
  // along the right.
  result.insert(result.end(), right.rbegin(), right.rend());

  // Start cap.
  if (ts == 0 && !left.empty() && !right.empty()) {
    if (options.start.cap) {
      for (int j = 1; j <= 13; ++j) result.push_back(rotateAbout(right[0], F, j * kPiPrime / 13));
    } else {
      // h is half the vector from right[0] to left[0]; the two inner points at 1.02·h make the
      // flat start slightly wider than the stroke.
      const Point h = mul(sub(left[0], right[0]), 0.5);
      result.push_back(sub(F, h));
      result.push_back(sub(F, mul(h, 1.02)));
      result.push_back(add(F, mul(h, 1.02)));
      result.push_back(add(F, h));
    }
  }
  return result;
}

std::vector<Point> strokeOutline(std::span<const StrokeInputPoint> input, const StrokeOptions& options) {
  const std::vector<StrokePoint> points = strokePoints(input, options);
  return outlinePoints(points, options);
}

}  // namespace rw
