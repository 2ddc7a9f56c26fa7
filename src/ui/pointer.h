// Pointer input on the canvas and the gesture it drives. The page reports kinds as names; they
// become these enums where the input enters the app.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rw::ui {

enum class PointerPhase { down, move, up, cancel };
enum class PointerType { mouse, pen, touch };

std::optional<PointerPhase> pointerPhaseNamed(std::string_view name);
// "pen" and "touch"; anything else counts as a mouse.
PointerType pointerTypeNamed(std::string_view name);

// One pointer event on the canvas, as the page reports it.
struct PointerInput {
  PointerPhase phase = PointerPhase::down;
  int id = 0;                            // the pointer's id
  PointerType type = PointerType::mouse;
  int button = 0;                        // 0 primary, 2 secondary
  double x = 0, y = 0;                   // screen point
  bool shift = false, ctrl = false, meta = false;
  std::string obj;                       // data-id of the object group under the pointer, if any
};

enum class GestureKind {
  pan,   // drag on the background: the view follows
  move,  // drag on the selection: a preview of the moved selection, one change on release
  box,   // Shift+drag on the background: a marquee that adds what it spans to the selection
};

// A pointer gesture in progress.
struct Gesture {
  GestureKind kind = GestureKind::pan;
  double x0 = 0, y0 = 0;  // screen point of pointer-down
  double vx = 0, vy = 0;  // the view's x and y then
  double wx = 0, wy = 0;  // drawing point of pointer-down
  bool moved = false;     // the pointer travelled more than the threshold
  std::string last;       // the last previewed offset (move), as text
};

// The pointers that are down, by id, with their last screen point; the gesture they drive.
struct PointerState {
  static constexpr double moveThreshold = 3;  // screen pixels, |dx| + |dy|

  std::optional<Gesture> gesture;
  std::map<int, std::pair<double, double>> down;
};

}  // namespace rw::ui
