// Pointer input on the canvas and the gestures it drives. The page reports kinds as names; they
// become these enums where the input enters the app.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/handles.h"
#include "model/document.h"
#include "render/stroke_outline.h"

namespace rw::ui {

// Besides the pointer's own phases: the platform's double-click and its context-menu request on
// the canvas, which the page forwards the same way.
enum class PointerPhase { down, move, up, cancel, doubleClick, contextMenu };
enum class PointerType { mouse, pen, touch };

std::optional<PointerPhase> pointerPhaseNamed(std::string_view name);
// "pen" and "touch"; anything else counts as a mouse.
PointerType pointerTypeNamed(std::string_view name);

// One sample of a pointer's travel: screen point and pressure (negative: the device gave none).
struct PointerSample {
  double x = 0, y = 0;
  double pressure = -1;
};

// One pointer event on the canvas, as the page reports it.
struct PointerInput {
  PointerPhase phase = PointerPhase::down;
  int id = 0;                            // the pointer's id
  PointerType type = PointerType::mouse;
  int button = 0;                        // 0 primary, 2 secondary
  double x = 0, y = 0;                   // screen point; not finite when the page gave none
  double pressure = -1;                  // 0 to 1; negative when the device gave none
  double time = 0;                       // the event's time stamp, in milliseconds
  bool shift = false, ctrl = false, meta = false;
  std::string obj;                       // data-id of the object group under the pointer, if any
  std::optional<HandleRef> handle;       // the editing handle under the pointer, if any
  // A move's coalesced samples, oldest first, the event's own point last; empty when the page
  // gave none (the event's point is then the only sample).
  std::vector<PointerSample> samples;
};

// The pointer event in the page's JSON form ({"type","id","kind","button","x","y","pressure","t",
// "shift","ctrl","meta","obj","handle":{field: number},"samples":[[x,y,pressure],...]}); nothing
// for an unreadable text or an unknown type. A missing or non-finite coordinate is read as not a
// number, a missing or non-finite pressure as none; samples without finite coordinates are left
// out.
std::optional<PointerInput> readPointerInput(std::string_view json);

enum class GestureKind {
  pan,   // drag on the background: the view follows
  move,  // drag on the selection: a preview of the moved selection, one change on release
  box,   // Shift+drag on the background: a marquee that adds what it spans to the selection
  bend,  // drag of an editing handle: a preview of the edited object, one change on release
};

// A pointer gesture in progress.
struct Gesture {
  GestureKind kind = GestureKind::pan;
  double x0 = 0, y0 = 0;  // screen point of pointer-down
  double vx = 0, vy = 0;  // the view's x and y then
  double wx = 0, wy = 0;  // drawing point of pointer-down
  bool moved = false;     // the pointer travelled more than the threshold
  std::string last;       // the last previewed offset (move) or point (bend), as text
  HandleRef handle;       // bend: the handle taken
  PointerType type = PointerType::mouse;
  std::string obj;                   // the object pressed, if any
  std::optional<HandleRef> pressed;  // the handle pressed, if any
};

// Two pointers down: their distance (never 0) and midpoint.
struct Pinch {
  double distance = 1;
  double mx = 0, my = 0;
};

// A tap of a finger or pen: when and where it was lifted.
struct Tap {
  double time = 0;
  double x = 0, y = 0;
};

// The long press a finger or pen started: where and on what it went down.
struct LongPress {
  int pointer = 0;
  double x0 = 0, y0 = 0;
  double time = 0;
  std::string obj;
};

// The stroke being drawn with the ink tool: its samples in drawing coordinates.
struct LiveStroke {
  std::vector<StrokeInputPoint> points;
  bool pen = false;  // drawn with a pen: its pressure is used, not simulated
};

// The pointers that are down, by id, with their last screen point; the gesture they drive and the
// touch gestures' memory.
struct PointerState {
  static constexpr double moveThreshold = 3;         // screen pixels, |dx| + |dy|
  static constexpr int longPressMilliseconds = 500;
  static constexpr double longPressTravel = 10;      // screen pixels that cancel a long press
  static constexpr double doubleTapMilliseconds = 350;
  static constexpr double doubleTapDistance = 30;    // screen pixels
  // A mouse double-click this soon after a finger or pen went down is the platform's echo of taps.
  static constexpr double touchEchoMilliseconds = 1000;
  // The platform's own context-menu request this soon after a long press opened the menu.
  static constexpr double contextEchoMilliseconds = 1000;

  std::optional<Gesture> gesture;
  std::map<int, std::pair<double, double>> down;
  std::optional<Pinch> pinch;
  std::optional<double> lastTouch;   // time of the last pointer-down that was not a mouse
  std::optional<Tap> lastTap;
  std::optional<LongPress> longPress;  // its timer runs
  std::optional<double> longPressFired;  // when the last long press opened the menu
  std::optional<LiveStroke> liveStroke;
  std::optional<std::vector<std::string>> eraseSet;  // ink erased by the drag, in the order met
};

}  // namespace rw::ui
