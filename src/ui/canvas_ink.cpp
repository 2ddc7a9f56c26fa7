// Freehand ink on the canvas: the pen draws a live stroke from every sample of the pointer's
// travel and stores it as an ink shape on release; the eraser fades every stroke it passes over
// and deletes them together on release. A finger after a pen has touched the canvas pans, so a
// hand resting on a tablet does not draw.
#include <array>
#include <utility>

#include "edit/delete.h"
#include "edit/ink.h"
#include "ui/app.h"

namespace rw::ui {

namespace {

// Where the eraser looks around the pointer, in screen pixels: the point and eight around it.
constexpr std::array<std::pair<double, double>, 9> kEraserOffsets{{
    {0, 0}, {10, 0}, {-10, 0}, {0, 10}, {0, -10}, {7, 7}, {-7, 7}, {7, -7}, {-7, -7}}};

double pressureOf(double reported) { return reported >= 0 ? reported : 0.5; }

}  // namespace

bool App::inkPointerDown(const PointerInput& input) {
  if (!ink_.on() || input.button != 0) return false;
  if (input.type == PointerType::pen) ink_.penSeen = true;
  if (ink_.is(InkTool::erase)) {
    erasable_ = drawnInk(document());
    pointers_.eraseSet.emplace();
    eraseAt(input.x, input.y);
    return true;
  }
  const bool palm = ink_.penSeen && input.type == PointerType::touch;
  if (!ink_.is(InkTool::pen) || palm) return false;
  const WorldPoint at = screenToWorld(input.x, input.y);
  pointers_.liveStroke = LiveStroke{{StrokeInputPoint{at.x, at.y, pressureOf(input.pressure)}},
                                    input.type == PointerType::pen};
  drawLiveStroke(false);
  return true;
}

void App::extendStroke(const PointerInput& input) {
  std::vector<StrokeInputPoint>& points = pointers_.liveStroke->points;
  const auto add = [&](double x, double y, double pressure) {
    const WorldPoint at = screenToWorld(x, y);
    points.push_back({at.x, at.y, pressureOf(pressure)});
  };
  if (input.samples.empty()) add(input.x, input.y, input.pressure);
  for (const PointerSample& sample : input.samples) add(sample.x, sample.y, sample.pressure);
  drawLiveStroke(false);
}

void App::drawLiveStroke(bool last) {
  const LiveStroke& stroke = *pointers_.liveStroke;
  const std::vector<Point> outline =
      strokeOutline(stroke.points, liveStrokeOptions(viewport_.view.s, stroke.pen, last));
  drawing_.showLiveStroke(strokePathData(outline), ink_.colour, host_);
}

void App::finishStroke() {
  const LiveStroke stroke = std::move(*pointers_.liveStroke);
  pointers_.liveStroke.reset();
  drawing_.removeLiveStroke(host_);
  const std::vector<Point> outline = strokeOutline(stroke.points, liveStrokeOptions(viewport_.view.s, stroke.pen, true));
  if (inkPolygon(outline).empty()) return;  // a stroke of fewer than three points stores nothing
  change([&] {
    GenogramDocument& doc = editableDocument();
    if (const XmlElement* shape = newInkShape(doc, outline, ink_.colour)) selection_.replace({objectKey(doc, shape)});
  });
}

void App::discardStroke() {
  if (!pointers_.liveStroke) return;
  pointers_.liveStroke.reset();
  drawing_.removeLiveStroke(host_);
}

void App::eraseAlong(const PointerInput& input) {
  if (input.samples.empty()) eraseAt(input.x, input.y);
  for (const PointerSample& sample : input.samples) eraseAt(sample.x, sample.y);
}

void App::eraseAt(double screenX, double screenY) {
  std::vector<std::string>& erased = *pointers_.eraseSet;
  for (const auto& [dx, dy] : kEraserOffsets) {
    const WorldPoint at = screenToWorld(screenX + dx, screenY + dy);
    // What is erased leaves the candidates, so each stroke is found once.
    for (std::size_t i = 0; i < erasable_.size();) {
      if (!touchesInk(erasable_[i], at.x, at.y)) {
        ++i;
        continue;
      }
      drawing_.fade(erasable_[i].key, host_);
      erased.push_back(std::move(erasable_[i].key));
      erasable_.erase(erasable_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void App::finishErase() {
  const std::vector<std::string> erased = std::move(*pointers_.eraseSet);
  pointers_.eraseSet.reset();
  erasable_.clear();
  if (erased.empty()) return redraw();
  change([&] {
    deleteObjects(editableDocument(), erased);
    selection_.clear();  // the keys of the strokes after the erased ones have changed
  });
}

}  // namespace rw::ui
