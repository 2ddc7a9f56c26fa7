// Pointer gestures on the canvas: selecting, toggling, box selection, panning and moving the
// selection with a live preview drawn from a scratch copy of the document.
#include <algorithm>
#include <cmath>

#include "edit/move.h"
#include "model/values.h"
#include "ui/app.h"

namespace rw::ui {

namespace {

// The drawing rectangle spanned by the gesture's pointer-down point and a drawing point.
DrawingRect spanned(const Gesture& gesture, WorldPoint to) {
  return DrawingRect{std::min(gesture.wx, to.x), std::min(gesture.wy, to.y), std::max(gesture.wx, to.x),
                     std::max(gesture.wy, to.y)};
}

}  // namespace

void App::onWheel(double deltaY, double x, double y) {
  if (deltaY == 0) return;
  zoomAbout(deltaY < 0 ? 1.12 : 1 / 1.12, std::make_pair(x, y));
}

void App::onPointer(const PointerInput& input) {
  switch (input.phase) {
    case PointerPhase::down: pointerDown(input); break;
    case PointerPhase::move: pointerMove(input); break;
    case PointerPhase::up: pointerUp(input); break;
    case PointerPhase::cancel: pointerCancel(input); break;
  }
}

void App::pointerDown(const PointerInput& input) {
  pointers_.down[input.id] = {input.x, input.y};
  if (input.type != PointerType::mouse && touchMode_) setPanel(false, true);
  // A secondary press does nothing here: the context-menu request that follows it cancels a pick
  // or opens the menu (openContextMenu).
  if (input.button != 0) return;
  const WorldPoint at = screenToWorld(input.x, input.y);
  if (pick_) {  // the press answers the pick: an object completes it, the background cancels it
    if (input.obj.empty()) cancelPick();
    else completePick(input.obj, Point{at.x, -at.y});
    return;
  }
  const View& view = viewport_.view;
  if (!input.obj.empty() && findObject(document(), input.obj)) {
    if (input.shift || input.ctrl || input.meta || display_.multiSelect) {
      selection_.toggle(input.obj);
      redraw();
      return;
    }
    if (!selection_.contains(input.obj)) {
      selection_.replace({input.obj});
      redraw();
    }
    pointers_.gesture = Gesture{GestureKind::move, input.x, input.y, view.x, view.y, at.x, at.y, false, ""};
    return;
  }
  const bool box = input.shift || display_.multiSelect;
  pointers_.gesture =
      Gesture{box ? GestureKind::box : GestureKind::pan, input.x, input.y, view.x, view.y, at.x, at.y, false, ""};
  if (!box) host_.setClass("canvas", "grabbing", true);
}

void App::pointerMove(const PointerInput& input) {
  if (pointers_.down.count(input.id)) pointers_.down[input.id] = {input.x, input.y};
  if (!pointers_.gesture) return;
  Gesture& gesture = *pointers_.gesture;
  const double dx = input.x - gesture.x0, dy = input.y - gesture.y0;
  if (std::abs(dx) + std::abs(dy) > PointerState::moveThreshold) gesture.moved = true;
  switch (gesture.kind) {
    case GestureKind::pan:
      viewport_.view.x = gesture.vx - dx / viewport_.view.s;
      viewport_.view.y = gesture.vy - dy / viewport_.view.s;
      applyView();
      break;
    case GestureKind::move: previewMove(gesture, input); break;
    case GestureKind::box: showMarquee(gesture, input); break;
  }
}

void App::previewMove(Gesture& gesture, const PointerInput& input) {
  const double scale = viewport_.view.s;
  const double ox = snapToGrid((input.x - gesture.x0) / scale), oy = snapToGrid((input.y - gesture.y0) / scale);
  std::string offset = attributeNumber(ox) + "," + attributeNumber(oy);
  if (offset == gesture.last) return;
  gesture.last = std::move(offset);
  // The document does not change during the gesture: each step moves a fresh copy of it.
  GenogramDocument scratch = document().clone();
  moveObjects(scratch, selection_.keys(), ox, -oy);
  drawing_.draw(scratch, selection_.keys(), renderOptions(), viewport_.visibleRect(), host_);
}

void App::showMarquee(const Gesture& gesture, const PointerInput& input) {
  const DrawingRect box = spanned(gesture, screenToWorld(input.x, input.y));
  const View& view = viewport_.view;
  host_.setAttr("marquee", "x", attributeNumber((box.left - view.x) * view.s));
  host_.setAttr("marquee", "y", attributeNumber((box.top - view.y) * view.s));
  host_.setAttr("marquee", "width", attributeNumber((box.right - box.left) * view.s));
  host_.setAttr("marquee", "height", attributeNumber((box.bottom - box.top) * view.s));
  host_.removeAttr("marquee", "visibility");
}

void App::pointerCancel(const PointerInput& input) {
  pointers_.down.erase(input.id);
  const bool preview = pointers_.gesture && pointers_.gesture->kind == GestureKind::move;
  pointers_.gesture.reset();
  host_.setClass("canvas", "grabbing", false);
  host_.setAttr("marquee", "visibility", "hidden");
  if (preview) redraw();
}

void App::pointerUp(const PointerInput& input) {
  pointers_.down.erase(input.id);
  if (!pointers_.gesture) return;
  const Gesture gesture = std::move(*pointers_.gesture);
  pointers_.gesture.reset();
  host_.setClass("canvas", "grabbing", false);
  switch (gesture.kind) {
    case GestureKind::pan:
      if (gesture.moved) return;
      // A click on the background.
      selection_.clear();
      if (touchMode_) setPanel(true, true);
      redraw();
      return;
    case GestureKind::move: {
      if (!gesture.moved) {
        // A tap on an object shows its details in touch mode.
        if (touchMode_) {
          setPanel(true, false);
          redraw();
        }
        return;
      }
      const double scale = viewport_.view.s;
      const double ox = snapToGrid((input.x - gesture.x0) / scale), oy = snapToGrid((input.y - gesture.y0) / scale);
      if (ox == 0 && oy == 0) {
        redraw();  // drops the preview
        return;
      }
      const std::vector<std::string> keys = selection_.keys();
      change([this, &keys, ox, oy] { moveObjects(editableDocument(), keys, ox, -oy); });
      return;
    }
    case GestureKind::box: finishBox(gesture, input); return;
  }
}

void App::finishBox(const Gesture& gesture, const PointerInput& input) {
  host_.setAttr("marquee", "visibility", "hidden");
  const DrawingRect box = spanned(gesture, screenToWorld(input.x, input.y));
  const GenogramDocument& doc = document();
  const OnMap onMap(doc, doc.activeMap());
  // People by their position, families by the middle of their couple line (y up in the document).
  for (const XmlElement* person : doc.individuals()) {
    if (!onMap(person)) continue;
    const Point at = doc.pos(person);
    if (box.contains(at.x, -at.y)) selection_.add(objectKey(doc, person));
  }
  for (const XmlElement* family : doc.families()) {
    if (!onMap(family)) continue;
    const FamGeom geometry = doc.famGeom(family);
    if (box.contains((geometry.tl.x + geometry.tr.x) / 2, -geometry.c.y)) selection_.add(objectKey(doc, family));
  }
  redraw();
}

}  // namespace rw::ui
