// The keyboard map: which command a key runs when the focus is not in a text field. Escape and
// Enter depend on the state and are decided by the app (App::onKey).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rw::ui {

enum class ShiftKey { any, held };

struct KeyBinding {
  std::string_view key;     // KeyboardEvent.key in lower case
  bool commandKey = false;  // Ctrl, or Command on a Mac
  ShiftKey shift = ShiftKey::any;
  std::string_view command;
};

std::span<const KeyBinding> keyBindings();

// The command of a key (lower case) with its modifiers; Ctrl or Command with a digit 1 to 9 jumps
// to that bookmark. Nothing for keys the map does not bind.
std::optional<std::string> keyCommand(std::string_view key, bool commandKey, bool shift);

}  // namespace rw::ui
