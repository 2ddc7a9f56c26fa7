// Touch gestures on the canvas: two pointers pinch to zoom and pan, a finger or pen held still
// opens the context menu, two taps soon and near each other activate what they touched, and a
// tap on a line says what the line means.
#include <cmath>

#include "render/notation.h"
#include "ui/app.h"

namespace rw::ui {

namespace {

// The two pointers' distance (never 0) and midpoint.
Pinch measure(const std::map<int, std::pair<double, double>>& down) {
  const auto& a = down.begin()->second;
  const auto& b = std::next(down.begin())->second;
  const double distance = std::hypot(b.first - a.first, b.second - a.second);
  return Pinch{distance > 0 ? distance : 1, (a.first + b.first) / 2, (a.second + b.second) / 2};
}

}  // namespace

void App::startPinch() {
  // A second finger ends whatever the first one started.
  const bool drawAgain = previewShowing() || pointers_.eraseSet;
  dropGesture();
  discardStroke();
  pointers_.eraseSet.reset();
  erasable_.clear();
  if (drawAgain) redraw();
  pointers_.pinch = measure(pointers_.down);
}

void App::pinchTo() {
  const Pinch before = *pointers_.pinch;
  const Pinch now = measure(pointers_.down);
  viewport_.zoomAbout(now.distance / before.distance, std::make_pair(now.mx, now.my));
  View& view = viewport_.view;
  view.x -= (now.mx - before.mx) / view.s;
  view.y -= (now.my - before.my) / view.s;
  applyView();
  pointers_.pinch = now;
}

void App::startLongPress(const PointerInput& input) {
  if (pointers_.longPress) {  // a second finger cancels the first one's long press
    cancelLongPress();
    return;
  }
  pointers_.longPress = LongPress{input.id, input.x, input.y, input.time, input.obj};
  host_.startTimer(Timer::longPress, PointerState::longPressMilliseconds);
}

void App::followLongPress(const PointerInput& input) {
  const std::optional<LongPress>& press = pointers_.longPress;
  if (press && press->pointer == input.id &&
      std::hypot(input.x - press->x0, input.y - press->y0) > PointerState::longPressTravel)
    cancelLongPress();
}

void App::cancelLongPress() {
  if (!pointers_.longPress) return;
  pointers_.longPress.reset();
  host_.cancelTimer(Timer::longPress);
}

void App::fireLongPress() {
  if (!pointers_.longPress) return;
  const LongPress press = std::move(*pointers_.longPress);
  pointers_.longPress.reset();
  // The platform's own request for the same press arrives later and is not answered again.
  pointers_.longPressFired = press.time + PointerState::longPressMilliseconds;
  if (ink_.on()) return;
  const bool drawAgain = previewShowing();
  dropGesture();
  if (drawAgain) redraw();
  openContextMenu(press.obj, press.x0, press.y0);
}

bool App::answerTap(const Gesture& gesture, const PointerInput& input) {
  const std::optional<Tap> previous = pointers_.lastTap;
  if (previous && input.time - previous->time < PointerState::doubleTapMilliseconds &&
      std::hypot(input.x - previous->x, input.y - previous->y) < PointerState::doubleTapDistance) {
    pointers_.lastTap.reset();
    doubleActivate(gesture.obj, gesture.pressed);
    return true;
  }
  pointers_.lastTap = Tap{input.time, input.x, input.y};
  return false;
}

void App::showMeaning(const std::string& key) {
  const GenogramDocument& doc = document();
  const std::optional<Meaning> meaning = meaningOf(findObject(doc, key).object, documentNotation(doc), doc);
  if (!meaning) return;
  std::string text = meaning->name + ": " + meaning->text;
  if (!meaning->note.empty()) text += " " + meaning->note;
  toast(text);
}

}  // namespace rw::ui
