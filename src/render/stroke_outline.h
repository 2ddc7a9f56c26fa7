#pragma once

// The outline of a freehand stroke: the closed polygon of a pen stroke whose width follows the
// pen pressure (or, for mouse and touch, a pressure estimated from the speed), with rounded ends.
// The canvas computes it on every pointer move while drawing and once more on release; the ink
// flow stores the final polygon as an ink shape, drawn filled.
//
// Pure: no state between calls, linear in the number of input points, and it allocates only its
// working and result lists.

#include <optional>
#include <span>
#include <vector>

#include "model/values.h"

namespace rw {

using StrokeEasing = double (*)(double);

inline double easeLinear(double t) { return t; }
inline double easeOutQuad(double t) { return t * (2 - t); }
inline double easeOutCubic(double t) {
  const double u = t - 1;
  return u * u * u + 1;
}

// A sampled pointer position; a missing or negative pressure means the device gave none.
struct StrokeInputPoint {
  double x = 0;
  double y = 0;
  double pressure = -1;
};

// A taper narrows the stroke to a point over a length: none, the whole stroke (at least `size`
// long), or a given length. A length of 0 tapers nothing.
struct StrokeTaper {
  enum class Kind { none, whole, length };
  Kind kind = Kind::none;
  double length = 0;
  static StrokeTaper whole() { return {Kind::whole, 0}; }
  static StrokeTaper over(double length) { return {Kind::length, length}; }
};

struct StrokeEnd {
  bool cap = true;  // a round end; false: a flat end
  StrokeTaper taper;
  StrokeEasing easing = easeLinear;  // null counts as linear
};

struct StrokeOptions {
  double size = 16;                 // nominal diameter
  double thinning = 0.5;            // how much pressure changes the width (0: constant width)
  double smoothing = 0.5;           // outline points closer than size x smoothing are dropped
  double streamline = 0.5;          // how strongly each point is pulled toward the previous one
  bool simulatePressure = true;     // estimate pressure from the distance between points
  StrokeEasing easing = easeLinear;  // applied to the pressure term of the radius (null: linear)
  StrokeEnd start{true, {}, easeOutQuad};
  StrokeEnd end{true, {}, easeOutCubic};
  bool last = false;  // the input is complete: its last point is used as it is
};

// A point of the stroke's centre line.
struct StrokePoint {
  Point point;
  double pressure = 0.5;
  Point vector;  // unit vector from this point back to the previous one
  double distance = 0;       // to the previous point
  double runningLength = 0;  // along the stroke from the first point
};

// size x easing(0.5 - thinning x (0.5 - pressure)).
double strokeRadius(double size, double thinning, double pressure, StrokeEasing easing);
// The pressure a stroke moving d units per sample is given: falls toward 0 when fast.
double simulatedPressure(double previousPressure, double distance, double size);

std::vector<StrokePoint> strokePoints(std::span<const StrokeInputPoint> input, const StrokeOptions& options);
std::vector<Point> outlinePoints(std::span<const StrokePoint> points, const StrokeOptions& options);
// The outline polygon in drawing order; empty for no input.
std::vector<Point> strokeOutline(std::span<const StrokeInputPoint> input, const StrokeOptions& options = {});

}  // namespace rw
