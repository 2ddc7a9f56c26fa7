/*
 * Turns a key press made outside a text field into a command name. Ctrl or Command with a digit is
 * handled first, as a bookmark jump. Every other key is looked up in the fixed binding table,
 * scanned in order. The first entry whose key, command-key state and Shift rule all match gives
 * the command.
 */
#include "ui/keyboard.h"

namespace rw::ui {

namespace {

// A binding that needs Shift comes before the same key's binding without it.
constexpr KeyBinding kBindings[] = {
    {"z", true, ShiftKey::held, "redo"},
    {"z", true, ShiftKey::any, "undo"},
    {"y", true, ShiftKey::any, "redo"},
    {"s", true, ShiftKey::any, "save"},
    {"o", true, ShiftKey::any, "open"},
    {"a", true, ShiftKey::any, "selectAll"},
    {"p", true, ShiftKey::any, "print"},
    {"c", true, ShiftKey::any, "copy"},
    {"x", true, ShiftKey::any, "cut"},
    {"v", true, ShiftKey::any, "paste"},
    {"f", true, ShiftKey::any, "find"},
    {"a", false, ShiftKey::held, "arrangeSel"},
    {"m", false, ShiftKey::any, "male"},
    {"w", false, ShiftKey::any, "female"},
    {"f", false, ShiftKey::any, "spouse"},
    {"s", false, ShiftKey::any, "son"},
    {"d", false, ShiftKey::any, "daughter"},
    {"p", false, ShiftKey::any, "parents"},
    {"e", false, ShiftKey::any, "emotional"},
    {"l", false, ShiftKey::any, "label"},
    {"a", false, ShiftKey::any, "arrange"},
    {"delete", false, ShiftKey::any, "delete"},
    {"backspace", false, ShiftKey::any, "delete"},
    {"+", false, ShiftKey::any, "zoomin"},
    {"=", false, ShiftKey::any, "zoomin"},
    {"-", false, ShiftKey::any, "zoomout"},
    {"0", false, ShiftKey::any, "fit"},
};

}  // namespace

std::span<const KeyBinding> keyBindings() { return kBindings; }

std::optional<std::string> keyCommand(std::string_view key, bool commandKey, bool shift) {
  // Ctrl+5 gives "bookmark:5", whatever the Shift state. Ctrl+0 falls through to the table, where
  // no command-key entry for "0" exists.
  if (commandKey && key.size() == 1 && key[0] >= '1' && key[0] <= '9') return "bookmark:" + std::string(key);
  // An entry marked any matches with or without Shift, so order decides. Ctrl+Shift+Z reaches the
  // held redo entry first, while plain Ctrl+Z skips it and gets undo. Likewise Shift+A gives
  // arrangeSel and plain A gives arrange.
  for (const KeyBinding& binding : kBindings)
    if (binding.key == key && binding.commandKey == commandKey && (binding.shift == ShiftKey::any || shift))
      return std::string(binding.command);
  return std::nullopt;
}

}  // namespace rw::ui
