// Commands of the details inspector and of the medical markings it shows: the Details and
// Problems tabs, showing a problem's object, illness and condition presets, the index person.
#include <algorithm>
#include <charconv>

#include "edit/presets.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/navigator.h"

namespace rw::ui {

namespace {

constexpr std::string_view kSelectPeople = "Select one or more people first.";

// The code of `preset:code`: a whole number, nothing else.
std::optional<int> presetCode(std::string_view argument) {
  int code = 0;
  const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), code);
  if (argument.empty() || error != std::errc() || end != argument.data() + argument.size()) return std::nullopt;
  return code;
}

std::optional<Refusal> needsPeople(const App& app, std::string_view) {
  if (app.selectedPeople().empty()) return Refusal{kSelectPeople};
  return std::nullopt;
}

std::optional<Refusal> needsPresetAndPeople(const App& app, std::string_view argument) {
  if (!presetCode(argument)) return Refusal{};
  return needsPeople(app, argument);
}

std::optional<Refusal> unknownObject(const App& app, std::string_view key) {
  if (!findObject(app.document(), key)) return Refusal{};
  return std::nullopt;
}

void applyPresetToSelection(App& app, std::string_view argument) {
  const std::vector<std::string> keys = app.selection().keys();
  applyPreset(app.editableDocument(), keys, *presetCode(argument));
}

void toggleIndex(App& app, std::string_view) {
  const std::vector<std::string> keys = app.selection().keys();
  toggleIndexPerson(app.editableDocument(), keys);
}

// Shows the right panel on its Details tab and puts the keyboard in its first field.
void showProperties(App& app, std::string_view) {
  app.setPanel(true, false);
  app.display().inspectorTab = InspectorTab::details;
  app.redraw();
  app.focusFirst("props", "input, select, textarea");
}

void toggleProblems(App& app, std::string_view) {
  InspectorTab& tab = app.display().inspectorTab;
  tab = tab == InspectorTab::problems ? InspectorTab::details : InspectorTab::problems;
}

// People are selected and every one of them is marked as an index person.
bool allIndexPersons(const App& app, std::string_view) {
  const std::vector<XmlElement*> people = app.selectedPeople();
  return !people.empty() && std::all_of(people.begin(), people.end(), [](const XmlElement* p) { return isIndexPerson(*p); });
}

constexpr Command kCommands[] = {
    {.id = "properties", .label = "Properties", .icon = "info", .action = showProperties},
    {.id = "problems", .label = "Problem Spotter", .icon = "alert", .touches = Touches::panels, .action = toggleProblems},
    {.id = "showObject", .family = true, .label = "Show on the Map", .refusal = unknownObject, .action = showObject},
    {.id = "preset", .family = true, .label = "Illness / Condition", .touches = Touches::document,
     .refusal = needsPresetAndPeople, .action = applyPresetToSelection},
    {.id = "index", .label = "Index Person", .icon = "index", .touches = Touches::document, .refusal = needsPeople,
     .action = toggleIndex,
     .checked = allIndexPersons},
};

}  // namespace

std::span<const Command> inspectorCommands() { return kCommands; }

}  // namespace rw::ui
