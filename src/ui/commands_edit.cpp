// Commands on the history, the selection and the document's protection.
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// The refusal carries no message, so the command is refused silently when the undo stack is empty.
std::optional<Refusal> nothingToUndo(const App& app, std::string_view) {
  if (app.session().undoStack().empty()) return Refusal{};
  return std::nullopt;
}

// Redo is refused silently in the same way when the redo stack is empty.
std::optional<Refusal> nothingToRedo(const App& app, std::string_view) {
  if (app.session().redoStack().empty()) return Refusal{};
  return std::nullopt;
}

// Every individual and family on the active GenoMap.
void selectAll(App& app, std::string_view) {
  const GenogramDocument& doc = app.document();
  // OnMap tests whether an element belongs to the active GenoMap, and each person and family is
  // checked against it.
  const OnMap onMap(doc, doc.activeMap());
  std::vector<std::string> keys;
  // People's keys go in first and families' keys after them, so the new selection keeps that
  // order.
  for (const XmlElement* person : doc.individuals())
    if (onMap(person)) keys.push_back(objectKey(doc, person));
  for (const XmlElement* family : doc.families())
    if (onMap(family)) keys.push_back(objectKey(doc, family));
  // The whole selection is replaced; an empty list leaves nothing selected.
  app.selection().replace(std::move(keys));
}

void toggleReadOnly(App& app, std::string_view) {
  bool& readOnly = app.display().readOnly;
  // The flag lives in the display state, not in the document, and the toast names the new state.
  readOnly = !readOnly;
  app.toast(readOnly ? "Read-only: the document can't be changed" : "Editing enabled");
}

// Undo and Redo declare no touches and are gated only by their stack refusals.
constexpr Command kCommands[] = {
    {.id = "undo",
     .label = "Undo",
     .icon = "undo",
     .shortcut = "Ctrl+Z",
     .refusal = nothingToUndo,
     .action = [](App& app, std::string_view) { app.undo(); }},
    {.id = "redo",
     .label = "Redo",
     .icon = "redo",
     .shortcut = "Ctrl+Y",
     .refusal = nothingToRedo,
     .action = [](App& app, std::string_view) { app.redo(); }},
    {.id = "selectAll", .label = "Select All", .shortcut = "Ctrl+A", .touches = Touches::selection, .action = selectAll},
    {.id = "selectNone",
     .label = "Clear Selection",
     .shortcut = "Esc",
     .touches = Touches::selection,
     .action = [](App& app, std::string_view) { app.selection().clear(); }},
    {.id = "readOnly", .label = "Read-Only Protect", .touches = Touches::panels, .action = toggleReadOnly,
     .checked = [](const App& app, std::string_view) { return app.display().readOnly; }},
};

}  // namespace

std::span<const Command> editCommands() { return kCommands; }

}  // namespace rw::ui
