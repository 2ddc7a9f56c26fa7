/*
 * Converts between screen pixels and drawing units: a screen point px maps to (px - canvas.left) /
 * view.s + view.x. The centring, zoom and fit methods set view.x, view.y and view.s so that a
 * chosen drawing or document point lands at a chosen place on the canvas.
 */
#include "ui/viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rw::ui {

std::string attributeNumber(double value) {
  char buffer[32];
  // %.10g drops trailing zeros and uses exponent form for very large or small values: 1.5 gives
  // "1.5", 2 gives "2".
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

WorldPoint Viewport::screenToWorld(double px, double py) const {
  return {(px - canvas.left) / view.s + view.x, (py - canvas.top) / view.s + view.y};
}

Point Viewport::centre() const {
  // y is negated because document points are drawn at (X, -Y). With view (-300, -200), scale 2 and
  // an 800x600 canvas: x = -300 + 200 = -100, y = -(-200 + 150) = 50.
  return Point{view.x + canvas.width / 2 / view.s, -(view.y + canvas.height / 2 / view.s)};
}

void Viewport::centreOn(double X, double Y) {
  view.x = X - canvas.width / 2 / view.s;
  view.y = -Y - canvas.height / 2 / view.s;
}

void Viewport::setScaleAboutCentre(double scale) {
  const Point before = centre();
  view.s = scale;
  centreOn(before.x, before.y);
}

void Viewport::zoomAbout(double factor, std::optional<std::pair<double, double>> screenPoint) {
  auto [px, py] = screenPoint.value_or(std::make_pair(canvas.left + canvas.width / 2, canvas.top + canvas.height / 2));
  const WorldPoint under = screenToWorld(px, py);
  view.s = std::clamp(view.s * factor, minimumScale, maximumScale);
  // Solves screenToWorld for view.x and view.y at the new, clamped scale, so the drawing point
  // under the screen point stays there.
  view.x = under.x - (px - canvas.left) / view.s;
  view.y = under.y - (py - canvas.top) / view.s;
}

bool Viewport::fitTo(const MapExtent& extent) {
  const double width = canvas.width, height = canvas.height;
  if (width <= 0 || height <= 0) return false;
  // The smaller ratio makes both sides fit. The space left over is split evenly to centre the
  // extent.
  view.s = std::clamp(std::min(width / extent.w, height / extent.h), minimumFitScale, maximumFitScale);
  view.x = extent.x - (width / view.s - extent.w) / 2;
  view.y = extent.y - (height / view.s - extent.h) / 2;
  return true;
}

std::optional<DrawingRect> Viewport::visibleRect() const {
  if (canvas.width <= 0 || canvas.height <= 0 || !(view.s > 0)) return std::nullopt;
  return DrawingRect{view.x, view.y, view.x + canvas.width / view.s, view.y + canvas.height / view.s};
}

std::string Viewport::worldTransform() const {
  return "scale(" + attributeNumber(view.s) + ") translate(" + attributeNumber(-view.x) + " " +
         attributeNumber(-view.y) + ")";
}

std::string Viewport::zoomText() const {
  return std::to_string(static_cast<long>(std::lround(view.s * 100))) + "%";
}

}  // namespace rw::ui
