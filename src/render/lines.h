#pragma once

// Polyline helpers of the relationship lines: offsetting sideways, pulling back the ends,
// cutting at an entity's outline, smoothing, measuring along a line and zigzags.
//
// Points are in drawing coordinates (y down). Every loop that a route's length or shape could
// make unbounded is capped: smoothing samples, zigzag steps, repeats along a line and the
// bisection of a cut.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/values.h"

namespace rw {

using Polyline = std::vector<Point>;

// Caps that keep a very long or degenerate route from producing unbounded markup.
inline constexpr int kMaxSmoothSamples = 4096;  // per smoothed segment
inline constexpr int kMinBowSamples = 8;        // a two-point route bowed into a curve
inline constexpr int kMinCurveSamples = 6;      // per Catmull-Rom segment
inline constexpr int kMaxRepeats = 2048;        // rungs or rings along one line
inline constexpr int kMaxZigzagWaves = 2048;    // each wave is four steps
inline constexpr int kClipSteps = 20;           // bisection steps of one cut

// A count from a measured value: v clamped to [lo, hi]; lo when v is not a number.
int boundedCount(double v, int lo, int hi);

// A point on a polyline with the unit direction of the segment it lies on.
struct LinePoint {
  double x = 0;
  double y = 0;
  double ux = 1;
  double uy = 0;
};

// Each point moved by d along the normal of the chord from its predecessor to its successor;
// a positive d moves a left-to-right line downwards. d = 0 returns the points unchanged.
Polyline offsetPolyline(std::span<const Point> P, double d);

// The first point moved towards the second by min(t / L, 0.45) of their distance L, the last
// point towards the one before it in the same way.
Polyline shortenEnds(std::span<const Point> P, double t);

// Cuts the start of a polyline where it leaves a region: empty when every point is inside, the
// polyline unchanged when the first point is outside, otherwise the boundary point found by
// bisecting the first segment that leaves (kClipSteps steps) followed by the rest.
template <class Inside>
Polyline clipAtBoundary(std::span<const Point> P, Inside&& inside) {
  std::size_t k = 0;
  while (k < P.size() && inside(P[k])) ++k;
  if (k == P.size()) return {};
  if (k == 0) return Polyline(P.begin(), P.end());
  Point in = P[k - 1], outside = P[k];
  for (int step = 0; step < kClipSteps; ++step) {
    const Point mid{(in.x + outside.x) / 2, (in.y + outside.y) / 2};
    if (inside(mid))
      in = mid;
    else
      outside = mid;
  }
  Polyline result;
  result.reserve(P.size() - k + 1);
  result.push_back(outside);
  result.insert(result.end(), P.begin() + static_cast<std::ptrdiff_t>(k), P.end());
  return result;
}

// Samples of a smooth curve through a route: a two-point route bows to one side as a quadratic
// curve whose control point lies min(0.08 L, 18) off the middle; a longer route is a uniform
// Catmull-Rom curve through all its points.
Polyline smoothSamples(std::span<const Point> route);

double polylineLength(std::span<const Point> P);
// The point at distance s along P, walking the segments in order and skipping those of length 0;
// the last point with direction (1, 0) when no segment has a length ((0, 0) for no points).
LinePoint pointAtLength(std::span<const Point> P, double s);
// pointAtLength for many distances along one polyline: its segment lengths are measured once,
// and each query walks them exactly as pointAtLength does, with the same results.
class LineMeasure {
 public:
  explicit LineMeasure(std::span<const Point> P);
  LinePoint at(double s) const;
  // The sum of the segment lengths, as polylineLength adds them.
  double length() const { return total_; }

 private:
  std::span<const Point> P_;
  std::vector<double> lengths_;
  double total_ = 0;
};
// The part of P between the distances s1 and s2.
Polyline subPolyline(std::span<const Point> P, double s1, double s2);

// Path data of a zigzag of amplitude 4 along P, about `wavelength` long per wave; side -1
// mirrors it.
std::string zigzagData(std::span<const Point> P, double wavelength = 16, double side = 1);

// Orders two texts by their UTF-16 code units (UTF-8 in, as stored): negative, 0 or positive.
int compareUtf16(std::string_view a, std::string_view b);

}  // namespace rw
