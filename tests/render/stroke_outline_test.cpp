// The outline of freehand strokes: stroke points, pressure, corners, caps and dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/stroke_outline.h"

namespace rw {
namespace {

std::vector<StrokeInputPoint> line(double x0, double y0, double x1, double y1, int count, double pressure = -1) {
  std::vector<StrokeInputPoint> pts;
  for (int i = 0; i < count; ++i) {
    const double t = count == 1 ? 0 : static_cast<double>(i) / (count - 1);
    pts.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, pressure});
  }
  return pts;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Half the outline's extent across a horizontal stroke, measured near its middle.
double halfWidthAt(const std::vector<Point>& outline, double x, double band = 6) {
  double top = 0, bottom = 0;
  for (const Point& p : outline) {
    if (std::abs(p.x - x) > band) continue;
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return (bottom - top) / 2;
}

TEST(StrokeOutline, NothingForNoInputOrNoSize) {
  EXPECT_TRUE(strokeOutline({}).empty());
  StrokeOptions none;
  none.size = 0;
  const auto pts = line(0, 0, 50, 0, 10);
  EXPECT_TRUE(strokeOutline(pts, none).empty());
  EXPECT_TRUE(outlinePoints({}, {}).empty());
}

TEST(StrokeOutline, HelperFormulas) {
  struct Case {
    double size, thinning, pressure, radius;
  };
  const Case radii[] = {{16, 0.5, 0.5, 8}, {16, 0.5, 1, 12}, {16, 0.5, 0, 4}, {16, 0, 0.1, 8}, {10, 1, 0.25, 2.5}};
  for (const Case& c : radii) EXPECT_DOUBLE_EQ(strokeRadius(c.size, c.thinning, c.pressure, easeLinear), c.radius);
  EXPECT_DOUBLE_EQ(strokeRadius(16, 0.5, 0.5, nullptr), 8);  // no easing: linear
  // Simulated pressure: standing still keeps it, moving a full size per sample pulls it to 0.
  EXPECT_DOUBLE_EQ(simulatedPressure(0.5, 0, 16), 0.5);
  EXPECT_DOUBLE_EQ(simulatedPressure(0.5, 16, 16), 0.5 - 0.5 * 0.275);
  EXPECT_DOUBLE_EQ(simulatedPressure(0.5, 8, 16), 0.5 + (0.5 - 0.5) * 0.1375);
  EXPECT_DOUBLE_EQ(simulatedPressure(0.2, 4, 16), 0.2 + (0.75 - 0.2) * (0.25 * 0.275));
}

TEST(StrokePoints, TwoPointsAreSpreadOverFive) {
  StrokeOptions o;
  o.streamline = 1;  // t = 0.15
  o.size = 1;
  o.last = true;
  const std::vector<StrokeInputPoint> flick{{0, 0, 0.8}, {40, 0, 0.8}};
  const std::vector<StrokePoint> sp = strokePoints(flick, o);
  ASSERT_EQ(sp.size(), 5u);
  EXPECT_EQ(sp[0].point, (Point{0, 0}));
  EXPECT_EQ(sp[0].pressure, 0.8);
  EXPECT_DOUBLE_EQ(sp[1].point.x, 10 * 0.15);           // pulled toward the previous point
  EXPECT_EQ(sp[1].pressure, 0.5);                        // the added points carry no pressure
  EXPECT_EQ(sp[4].point, (Point{40, 0}));                // the last is used as it is
  for (std::size_t i = 1; i < sp.size(); ++i) {
    EXPECT_DOUBLE_EQ(sp[i].vector.x, -1);
    EXPECT_DOUBLE_EQ(sp[i].distance, sp[i].point.x - sp[i - 1].point.x);
    EXPECT_DOUBLE_EQ(sp[i].runningLength, sp[i].point.x);
  }
  EXPECT_EQ(sp[0].vector, sp[1].vector);
}

TEST(StrokePoints, LastOffLagsBehindAndShortTravelIsSkipped) {
  const auto pts = line(0, 0, 100, 0, 21);
  StrokeOptions drawing;  // size 16, streamline 0.5
  StrokeOptions released = drawing;
  released.last = true;
  const auto lag = strokePoints(pts, drawing), done = strokePoints(pts, released);
  EXPECT_LT(lag.back().point.x, 100);
  EXPECT_EQ(done.back().point, (Point{100, 0}));
  // The first points within `size` of travel are not stroke points.
  EXPECT_GT(lag[1].runningLength, 16 - 1e-9);

  // A short stroke within the first size of travel: only its first and last points remain.
  const auto shortStroke = line(0, 0, 4, 0, 5);
  EXPECT_EQ(strokePoints(shortStroke, released).size(), 2u);
  // Repeated positions give no new point.
  const std::vector<StrokeInputPoint> still{{5, 5}, {5, 5}, {5, 5}};
  EXPECT_EQ(strokePoints(still, released).size(), 1u);
  EXPECT_EQ(strokePoints(still, released)[0].vector, (Point{0, 0}));
  EXPECT_EQ(strokePoints(still, released)[0].pressure, 0.25);
}

TEST(StrokeOutline, TapsAreRoundDots) {
  StrokeOptions released;
  released.last = true;
  // A tap that reports the same position more than once: the 13-point dot.
  const std::vector<StrokeInputPoint> tap{{20, 30}, {20, 30}};
  const std::vector<Point> dot = strokeOutline(tap, released);
  ASSERT_EQ(dot.size(), 13u);
  const double r = strokeRadius(16, 0.5, simulatedPressure(0.25, 0, 16), easeLinear);
  for (const Point& p : dot) EXPECT_NEAR(distance(p, {20, 30}), r, 1e-9);
  // One input point gets a second one a unit away: a round blob of the same size.
  const std::vector<StrokeInputPoint> single{{20, 30}};
  const std::vector<Point> blob = strokeOutline(single, released);
  ASSERT_FALSE(blob.empty());
  for (const Point& p : blob) EXPECT_LT(distance(p, {20, 30}), 16);
  // With a taper and the stroke still being drawn, a lone point has no caps.
  StrokeOptions tapered;
  tapered.start.taper = StrokeTaper::whole();
  const std::vector<StrokePoint> one = strokePoints(tap, tapered);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(outlinePoints(one, tapered).size(), 2u);
}

TEST(StrokeOutline, WidthFollowsPressure) {
  struct Case {
    double thinning;
    bool simulate;
    double pressure;
    double halfWidth;  // measured in the middle of a straight stroke
  };
  const Case cases[] = {
      {0, true, -1, 8},        // no thinning: constant width `size`
      {0, false, 0.9, 8},
      {0.5, false, 1, 12},     // full pressure: 16 x (0.5 + 0.25)
      {0.5, false, 0, 4},
      {0.6, false, 0.75, 10.4},
  };
  const auto pts = line(0, 0, 200, 0, 101, 0);
  for (const Case& c : cases) {
    std::vector<StrokeInputPoint> input = pts;
    for (auto& p : input) p.pressure = c.pressure;
    StrokeOptions o;
    o.thinning = c.thinning;
    o.simulatePressure = c.simulate;
    o.last = true;
    EXPECT_NEAR(halfWidthAt(strokeOutline(input, o), 100), c.halfWidth, 1e-6) << c.thinning << " " << c.pressure;
  }
  // Simulated pressure: a fast stroke (far-apart samples) is thinner than a slow one.
  StrokeOptions o;
  o.last = true;
  const double fast = halfWidthAt(strokeOutline(line(0, 0, 400, 0, 21), o), 200, 20);
  const double slow = halfWidthAt(strokeOutline(line(0, 0, 400, 0, 401), o), 200, 20);
  EXPECT_LT(fast, slow);
  EXPECT_LT(fast, 8);
}

TEST(StrokeOutline, DoublingBackMakesARoundedCorner) {
  // Three stroke points: out along x, back again.
  std::vector<StrokePoint> P(3);
  P[0] = {{0, 0}, 0.5, {-1, 0}, 0, 0};
  P[1] = {{10, 0}, 0.5, {-1, 0}, 10, 10};
  P[2] = {{0, 0}, 0.5, {1, 0}, 10, 20};
  StrokeOptions o;
  o.simulatePressure = false;
  const std::vector<Point> outline = outlinePoints(P, o);
  // Left: the first point, 14 corner points, the last; the same on the right; caps of 29 and 13.
  ASSERT_EQ(outline.size(), 16u + 29 + 16 + 13);
  int aroundTurn = 0;
  for (const Point& p : outline) aroundTurn += std::abs(distance(p, {10, 0}) - 8) < 1e-9;
  EXPECT_GE(aroundTurn, 28);

  // A real stroke that turns back gets the same corner.
  std::vector<StrokeInputPoint> input = line(0, 0, 100, 0, 21);
  const auto back = line(95, 0, 0, 0, 20);
  input.insert(input.end(), back.begin(), back.end());
  StrokeOptions released;
  released.last = true;
  const auto straight = strokeOutline(line(0, 0, 100, 0, 41), released);
  EXPECT_GE(strokeOutline(input, released).size(), straight.size() + 20);
}

TEST(StrokeOutline, CapsAndTapers) {
  const auto pts = line(0, 0, 100, 0, 51);
  StrokeOptions round;
  round.last = true;
  round.thinning = 0;
  StrokeOptions flat = round;
  flat.start.cap = false;
  flat.end.cap = false;
  const std::vector<Point> r = strokeOutline(pts, round), f = strokeOutline(pts, flat);
  // Round caps reach a radius beyond the ends; flat ends stop at them.
  double minR = 1e9, maxR = -1e9, minF = 1e9, maxF = -1e9;
  for (const Point& p : r) minR = std::min(minR, p.x), maxR = std::max(maxR, p.x);
  for (const Point& p : f) minF = std::min(minF, p.x), maxF = std::max(maxF, p.x);
  EXPECT_NEAR(minR, -8, 0.1);
  EXPECT_NEAR(maxR, 108, 0.1);
  EXPECT_NEAR(minF, 0, 1e-9);
  EXPECT_NEAR(maxF, 100, 1e-9);
  EXPECT_EQ(r.size(), f.size() + (29 - 4) + (13 - 4));

  // Tapered at both ends: the outline narrows to the end points and has no caps.
  StrokeOptions tapered = round;
  tapered.start.taper = StrokeTaper::over(30);
  tapered.end.taper = StrokeTaper::whole();
  const std::vector<Point> t = strokeOutline(pts, tapered);
  ASSERT_FALSE(t.empty());
  EXPECT_NEAR(distance(t.front(), {0, 0}), 0.01, 1e-12);  // the start narrows to a point
  EXPECT_NEAR(distance(t.back(), {0, 0}), 0.01, 1e-12);
  EXPECT_TRUE(std::find(t.begin(), t.end(), Point{100, 0}) != t.end());  // the end is one point
  EXPECT_LT(halfWidthAt(t, 96, 3), halfWidthAt(t, 50) / 2);
}

TEST(StrokeOutline, LongStrokeIsLinearAndFinite) {
  struct Case {
    int count;
    bool pen;
  };
  for (const Case c : {Case{500, false}, Case{500, true}, Case{5000, true}}) {
    std::vector<StrokeInputPoint> pts;
    for (int i = 0; i < c.count; ++i)
      pts.push_back({i * 2.0, 40 * std::sin(i / 15.0), c.pen ? 0.5 + 0.4 * std::sin(i / 7.0) : -1});
    StrokeOptions o;
    o.size = 4;
    o.thinning = 0.6;
    o.smoothing = 0.5;
    o.streamline = 0.45;
    o.simulatePressure = !c.pen;
    o.last = true;
    const std::vector<Point> outline = strokeOutline(pts, o);
    EXPECT_GT(outline.size(), 50u);
    EXPECT_LE(outline.size(), 2u * c.count + 14u * 2 * c.count + 42);
    for (const Point& p : outline) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The outline stays within the stroke's reach.
    for (const Point& p : outline) {
      EXPECT_GE(p.x, -o.size);
      EXPECT_LE(p.x, 2.0 * (c.count - 1) + o.size);
    }
  }
}

}  // namespace
}  // namespace rw
