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

void App::openContextMenu(const std::string& objectKey, double clientX, double clientY) {
  if (pick_) {
    cancelPick();
    return;
  }
  const bool onObject = !objectKey.empty() && findObject(document(), objectKey);
  if (onObject && !selection_.contains(objectKey)) {
    selection_.replace({objectKey});
    redraw();
  } else if (!onObject && !selection_.empty()) {
    selection_.clear();
    redraw();
  }
  contextMenuRequest_ = ContextMenuRequest{onObject ? objectKey : std::string(), clientX, clientY};
}

}  // namespace rw::ui
