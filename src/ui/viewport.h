// The canvas's pan and zoom: which drawing point shows at the canvas's top-left corner and how
// many screen pixels a drawing unit takes, with the canvas's place in the window. Drawing
// coordinates have y pointing down; document points (X, Y) are drawn at (X, -Y).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "layout/metrics.h"
#include "model/values.h"
#include "render/renderer.h"

namespace rw::ui {

struct View {
  double x = -300, y = -200, s = 2;
};

// The canvas in the window, in screen pixels; zero while the page has not measured it.
struct CanvasBox {
  double width = 0, height = 0, left = 0, top = 0;
};

struct WorldPoint {
  double x, y;
};

class Viewport {
 public:
  static constexpr double minimumScale = 0.05, maximumScale = 8;
  static constexpr double minimumFitScale = 0.1, maximumFitScale = 3;

  View view;
  CanvasBox canvas;

  // The drawing point under a screen point.
  WorldPoint screenToWorld(double px, double py) const;
  // The canvas centre in document coordinates (y up); new objects are placed there.
  Point centre() const;
  // Scrolls so that the document point is at the canvas centre.
  void centreOn(double X, double Y);
  // Keeps the centre while the scale becomes `scale`.
  void setScaleAboutCentre(double scale);
  // Multiplies the scale (clamped) keeping the drawing point under the screen point fixed; the
  // canvas centre when no point is given.
  void zoomAbout(double factor, std::optional<std::pair<double, double>> screenPoint = std::nullopt);
  // The view that shows the whole extent, centred; false (nothing changes) while the canvas size
  // is unknown.
  bool fitTo(const MapExtent& extent);
  // The part of the drawing the canvas shows; nothing while the canvas size is unknown.
  std::optional<DrawingRect> visibleRect() const;
  // The font size (drawing units) under which a text shows smaller than legibleTextPixels: the
  // canvas leaves such texts out, as they would show as smudges and cost the most to paint.
  static constexpr double legibleTextPixels = 4;
  double smallestLegibleText() const { return legibleTextPixels / view.s; }

  // The world group's transform attribute, and the zoom button's text ("150%").
  std::string worldTransform() const;
  std::string zoomText() const;
};

// A number as markup attributes carry it (at most ten significant digits).
std::string attributeNumber(double value);

}  // namespace rw::ui
