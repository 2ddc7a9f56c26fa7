// Pick modes: a command that links the selection to a second object waits for the user to click
// that object. While a pick is active the canvas carries the class `picking`; the next press on
// the canvas completes it (on an object) or cancels it (on the background), as do Escape and a
// context-menu request.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::ui {

enum class PickKind { child, parent, mate, emotional, social, mark };

struct Pick {
  PickKind kind = PickKind::child;
  std::vector<std::string> from;  // the ids the new links start from (none for a mark)
  std::string type;               // the relationship type, connection or mark letter; may be empty
};

// The toast that tells the user what to click.
std::string_view pickPrompt(PickKind kind);

}  // namespace rw::ui
