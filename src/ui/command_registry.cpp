// The one table of commands, put together from the areas' parts once, and the lookup by id.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/command.h"

namespace rw::ui {

namespace {

// Holds every entry in registry order, plus two lookups keyed by id: one for plain commands and
// one for families. The pointers and the string_view keys point into the spans the area functions
// return, so those tables must live for the whole program. If two entries share an id in the same
// kind, emplace keeps the first one.
struct Registry {
  std::vector<const Command*> all;
  std::unordered_map<std::string_view, const Command*> plain, families;

  Registry() {
    // One area per line.
    const std::span<const Command> areas[] = {
        documentCommands(),
        editCommands(),
        createCommands(),
        viewCommands(),
        legendReportCommands(),
        inspectorCommands(),
        toolCommands(),
        pictureCommands(),
        exportCommands(),
        selectionCommands(),
        shapingCommands(),
        linkCommands(),
        objectCommands(),
        navigatorCommands(),
        displayCommands(),
        inkCommands(),
        dialogCommands(),
    };
    for (std::span<const Command> part : areas)
      for (const Command& command : part) {
        all.push_back(&command);
        (command.family ? families : plain).emplace(command.id, &command);
      }
  }
};

// Built on the first call and then reused; the function-local static also makes that first build
// safe when several threads call at once.
const Registry& registry() {
  static const Registry instance;
  return instance;
}

}  // namespace

// Family calls are split at the first colon, so "zoom:150" finds family "zoom" with argument
// "150", and "zoom:" gives an empty argument. A colon in first place (":x") counts as a plain id
// and is looked up whole. A family name without a colon is looked up among plain commands only, so
// it is not found.
CommandCall findCommand(std::string_view id) {
  const Registry& r = registry();
  // A colon after the first character makes a family call.
  if (std::size_t colon = id.find(':'); colon != std::string_view::npos && colon > 0) {
    auto it = r.families.find(id.substr(0, colon));
    if (it == r.families.end()) return {};
    return {it->second, id.substr(colon + 1)};
  }
  auto it = r.plain.find(id);
  if (it == r.plain.end()) return {};
  return {it->second, {}};
}

// The copy gives strtod a terminating null. strtod must use up the whole text: "150" gives 150,
// "150%" is refused, and " 5" is accepted because strtod skips leading spaces. "nan" fails the
// greater-than test and "1e999" fails the finite test.
std::optional<double> positiveNumberArgument(std::string_view argument) {
  const std::string text(argument);
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !(number > 0) || !std::isfinite(number))
    return std::nullopt;
  return number;
}

// The span views the static table, so it stays valid after the call.
std::span<const Command* const> allCommands() { return registry().all; }

}  // namespace rw::ui
