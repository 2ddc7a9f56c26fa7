// Pointer gestures on the canvas: selecting, toggling, box selection, panning and moving the
// selection with a live preview drawn from the document as each step changes it. The pointer's
// dispatch lives here; touch gestures, handles and ink have files of their own (canvas_*.cpp).
#include <algorithm>
#include <cmath>

#include "edit/move.h"
#include "model/values.h"
#include "model/xml_journal.h"
#include "ui/app.h"

namespace rw::ui {

namespace {

// The drawing rectangle spanned by the gesture's pointer-down point and a drawing point.
DrawingRect spanned(const Gesture& gesture, WorldPoint to) {
  return DrawingRect{std::min(gesture.wx, to.x), std::min(gesture.wy, to.y), std::max(gesture.wx, to.x),
                     std::max(gesture.wy, to.y)};
}

bool located(const PointerInput& input) { return std::isfinite(input.x) && std::isfinite(input.y); }

}  // namespace

void App::onWheel(double deltaY, double x, double y) {
  if (deltaY == 0 || !std::isfinite(deltaY) || !std::isfinite(x) || !std::isfinite(y)) return;
  zoomAbout(deltaY < 0 ? 1.12 : 1 / 1.12, std::make_pair(x, y));
}

void App::onPointer(const PointerInput& input) {
  if (!located(input)) {
    // A lift or cancel without a point still ends what the pointer did, where it was last seen;
    // anything else without a point is ignored.
    const auto known = pointers_.down.find(input.id);
    if ((input.phase != PointerPhase::up && input.phase != PointerPhase::cancel) || known == pointers_.down.end())
      return;
    PointerInput at = input;
    at.x = known->second.first;
    at.y = known->second.second;
    at.samples.clear();
    return onPointer(at);
  }
  switch (input.phase) {
    case PointerPhase::down: pointerDown(input); break;
    case PointerPhase::move: pointerMove(input); break;
    case PointerPhase::up: pointerUp(input); break;
    case PointerPhase::cancel: pointerCancel(input); break;
    case PointerPhase::doubleClick: onDoubleClick(input); break;
    case PointerPhase::contextMenu: onContextMenuRequest(input); break;
  }
}

void App::pointerDown(const PointerInput& input) {
  if (pointers_.pinch) return;  // two pointers pinch; more join nothing
  pointers_.down[input.id] = {input.x, input.y};
  if (input.type != PointerType::mouse) {
    pointers_.lastTouch = input.time;
    if (touchMode_) setPanel(false, true);
    startLongPress(input);
  }
  if (pointers_.down.size() == 2) return startPinch();
  if (inkPointerDown(input)) return;
  // Drawing and erasing see no objects under the pointer; only Move or edit does.
  const bool objectsShown = !ink_.on() || ink_.is(InkTool::move);
  const std::string obj = objectsShown ? input.obj : std::string();
  const std::optional<HandleRef> handle = objectsShown ? input.handle : std::nullopt;
  const WorldPoint at = screenToWorld(input.x, input.y);
  if (pick_ && input.button == 0) {  // the press answers the pick: an object completes it, else it ends
    if (obj.empty()) cancelPick();
    else completePick(obj, Point{at.x, -at.y});
    return;
  }
  if (input.button != 0) return;  // the context menu follows
  const View& view = viewport_.view;
  Gesture gesture;
  gesture.x0 = input.x;
  gesture.y0 = input.y;
  gesture.vx = view.x;
  gesture.vy = view.y;
  gesture.wx = at.x;
  gesture.wy = at.y;
  gesture.type = input.type;
  gesture.obj = obj;
  gesture.pressed = handle;
  drawing_.endSteps();  // a new gesture: a preview's steps are prepared afresh
  if (handle) {
    gesture.kind = GestureKind::bend;
    gesture.handle = *handle;
    pointers_.gesture = std::move(gesture);
    return;
  }
  if (!obj.empty() && findObject(document(), obj)) {
    if (input.shift || input.ctrl || input.meta || display_.multiSelect) {
      selection_.toggle(obj);
      redraw();
      return;
    }
    if (!selection_.contains(obj)) {
      selection_.replace({obj});
      redraw();
    }
    gesture.kind = GestureKind::move;
    pointers_.gesture = std::move(gesture);
    return;
  }
  const bool box = input.shift || display_.multiSelect;
  gesture.kind = box ? GestureKind::box : GestureKind::pan;
  pointers_.gesture = std::move(gesture);
  if (!box) host_.setClass("canvas", "grabbing", true);
}

void App::pointerMove(const PointerInput& input) {
  if (auto known = pointers_.down.find(input.id); known != pointers_.down.end()) known->second = {input.x, input.y};
  followLongPress(input);
  if (pointers_.pinch) {
    if (pointers_.down.size() == 2) pinchTo();
    return;
  }
  if (pointers_.liveStroke) return extendStroke(input);
  if (pointers_.eraseSet) return eraseAlong(input);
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
    case GestureKind::bend: previewBend(gesture, input); break;
  }
}

void App::previewMove(Gesture& gesture, const PointerInput& input) {
  if (!gesture.moved) return;  // a click that trembles shows no preview
  const double scale = viewport_.view.s;
  const double ox = snapToGrid((input.x - gesture.x0) / scale), oy = snapToGrid((input.y - gesture.y0) / scale);
  std::string offset = attributeNumber(ox) + "," + attributeNumber(oy);
  if (offset == gesture.last) return;
  gesture.last = std::move(offset);
  const std::vector<std::string> keys = selection_.keys();
  drawPreviewStep(DrawingView::Under::follows, [&](GenogramDocument& doc) { moveObjects(doc, keys, ox, -oy); });
}

void App::drawPreviewStep(DrawingView::Under under, const std::function<void(GenogramDocument&)>& edit) {
  // The document does not change during the gesture: each step edits it, draws the result and
  // takes the edit back, which costs what the edit touched.
  GenogramDocument& doc = session_.document();
  if (!doc.root) return;
  const std::vector<std::string> keys = selection_.keys();
  drawing_.startSteps(doc, keys, canvasRenderOptions(), viewport_.visibleRect(), under);
  XmlJournal changes(*doc.root);
  struct TakenBack {
    XmlJournal& changes;
    ~TakenBack() {
      changes.stop();
      changes.swap();
    }
  } takenBack{changes};
  changes.record();
  edit(doc);
  changes.stop();
  if (!drawing_.drawStep(doc, changes, keys, host_)) drawWorld(doc, false);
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

bool App::previewShowing() const {
  const std::optional<Gesture>& gesture = pointers_.gesture;
  return gesture && (gesture->kind == GestureKind::move || gesture->kind == GestureKind::bend) && !gesture->last.empty();
}

void App::dropGesture() {
  pointers_.gesture.reset();
  host_.setClass("canvas", "grabbing", false);
  host_.setAttr("marquee", "visibility", "hidden");
}

void App::pointerCancel(const PointerInput& input) {
  pointers_.down.erase(input.id);
  if (pointers_.down.size() < 2) pointers_.pinch.reset();
  if (pointers_.longPress && pointers_.longPress->pointer == input.id) cancelLongPress();
  discardStroke();
  const bool drawAgain = previewShowing() || pointers_.eraseSet;
  dropGesture();
  pointers_.eraseSet.reset();
  erasable_.clear();
  if (drawAgain) redraw();
}

void App::pointerUp(const PointerInput& input) {
  pointers_.down.erase(input.id);
  if (pointers_.down.size() < 2) pointers_.pinch.reset();
  if (pointers_.longPress && pointers_.longPress->pointer == input.id) cancelLongPress();
  if (pointers_.liveStroke) return finishStroke();
  if (pointers_.eraseSet) return finishErase();
  if (!pointers_.gesture) return;
  const Gesture gesture = std::move(*pointers_.gesture);
  pointers_.gesture.reset();
  host_.setClass("canvas", "grabbing", false);
  if (touchMode_ && gesture.kind == GestureKind::move && !gesture.moved && selection_.size() == 1) {
    // A tap on an object says what it means and shows its details.
    showMeaning(selection_.keys()[0]);
    setPanel(true, false);
    redraw();
  }
  if (input.type != PointerType::mouse && !gesture.moved && answerTap(gesture, input)) return;
  switch (gesture.kind) {
    case GestureKind::pan:
      if (gesture.moved) return;
      // A click on the background.
      selection_.clear();
      if (touchMode_) setPanel(true, true);
      redraw();
      return;
    case GestureKind::move: {
      if (!gesture.moved) return;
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
    case GestureKind::bend: finishBend(gesture, input); return;
  }
}

void App::finishBox(const Gesture& gesture, const PointerInput& input) {
  host_.setAttr("marquee", "visibility", "hidden");
  const DrawingRect box = spanned(gesture, screenToWorld(input.x, input.y));
  const GenogramDocument& doc = document();
  const OnMap onMap(doc, doc.activeMap());
  // People by their position, families by the middle of their couple line (y up in the document),
  // ink by the whole of its outline.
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
  for (DrawnInk& ink : drawnInk(doc)) {
    const DrawingRect& b = ink.bounds;
    if (box.contains(b.left, b.top) && box.contains(b.right, b.bottom)) selection_.add(std::move(ink.key));
  }
  redraw();
}

void App::onDoubleClick(const PointerInput& input) {
  if (pointers_.lastTouch && input.time - *pointers_.lastTouch < PointerState::touchEchoMilliseconds) return;
  if (ink_.on() && !ink_.is(InkTool::move)) return;  // drawing and erasing see no objects
  doubleActivate(input.obj, input.handle);
}

}  // namespace rw::ui
