// The command registry: every action that is not a direct pointer gesture is one entry here, with
// the facts every control that carries it needs. Menus, toolbars, context menus, the inspector's
// buttons, the keyboard map, "All commands" and the batch tool's `run` all read this one table, so
// adding a command is adding one entry.
//
// A command id is a plain name (`save`) or a family name, a colon and an argument
// (`zoom:150`, `sel:ancestors`); the argument is everything after the first colon.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace rw::ui {

class App;

// What a command's action changes. runCommand applies the one follow-up that belongs to it, so
// actions never redraw or save by themselves.
enum class Touches {
  document,     // the action runs inside a change transaction (undo step, recovery copy, redraw)
  selection,    // then redraw
  panels,       // panels, tabs and display flags; then redraw
  view,         // pan and zoom; then the view is applied (drawn again only where needed)
  preferences,  // then the preferences are saved and the window redrawn
  // The document's display settings and the preferences that go with them (the notation and its
  // medical options): the action runs inside a change transaction, then the preferences are saved.
  documentAndPreferences,
  nothing,      // the action shows its own results: a dialog, a file picker, a toast, or a
                // transaction of its own once an answer arrives
};

// Why a command cannot run now. An empty message refuses silently: nothing happens and a key
// bound to the command keeps the platform's own meaning.
struct Refusal {
  std::string_view message{};
};

struct Command {
  std::string_view id{};        // the plain name, or for a family the name before the colon
  bool family = false;          // the id takes an argument: "id:argument"
  std::string_view label{};
  std::string_view icon{};      // a name of the icon set, or empty
  std::string_view shortcut{};  // as shown beside the label ("Ctrl+S"); the keyboard map binds it
  Touches touches = Touches::nothing;
  // When the command can't run for this state and argument: why. Null: it always can.
  std::optional<Refusal> (*refusal)(const App& app, std::string_view argument) = nullptr;
  void (*action)(App& app, std::string_view argument) = nullptr;
  // For a command that switches something on and off or picks one of several values: whether it
  // is in effect now (the menus' check mark, the toolbars' highlight). Null: it has no state.
  bool (*checked)(const App& app, std::string_view argument) = nullptr;
};

// Why a control whose command this build does not have cannot be used; menus, toolbars and the
// inspector's buttons show it disabled with this text.
inline constexpr std::string_view kNotAvailableYet = "Not available in this version yet";

// A command id resolved against the registry.
struct CommandCall {
  const Command* command = nullptr;
  std::string_view argument;  // empty for plain commands
  explicit operator bool() const { return command != nullptr; }
};

// The entry for an id ("save", "zoom:150"); nothing when the registry has none.
CommandCall findCommand(std::string_view id);
// An argument that is a finite number above 0 (`zoom:150`, `scale:0.8`); nothing for any other
// text.
std::optional<double> positiveNumberArgument(std::string_view argument);
// Every entry, in registry order.
std::span<const Command* const> allCommands();

// The registry's parts, one per area of the program (commands_*.cpp).
std::span<const Command> documentCommands();
std::span<const Command> editCommands();
std::span<const Command> createCommands();
std::span<const Command> viewCommands();
std::span<const Command> legendReportCommands();
std::span<const Command> inspectorCommands();
std::span<const Command> toolCommands();
std::span<const Command> pictureCommands();
std::span<const Command> exportCommands();
std::span<const Command> selectionCommands();
std::span<const Command> shapingCommands();
std::span<const Command> linkCommands();
std::span<const Command> objectCommands();
std::span<const Command> navigatorCommands();
std::span<const Command> displayCommands();
std::span<const Command> inkCommands();
std::span<const Command> dialogCommands();

}  // namespace rw::ui
