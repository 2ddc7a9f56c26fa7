// Requests for the context menu from the canvas: a secondary click (the platform's request) or a
// long press of a finger or pen. The request settles the selection the menu acts on.
#include "ui/app.h"

namespace rw::ui {

void App::onContextMenuRequest(const PointerInput& input) {
  // A long press has already answered the press the platform asks about.
  const std::optional<double>& fired = pointers_.longPressFired;
  if (fired && input.time - *fired < PointerState::contextEchoMilliseconds) return;
  openContextMenu(input.obj, input.x, input.y);
}

}  // namespace rw::ui
