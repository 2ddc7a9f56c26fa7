// Commands on the selection as a whole: deleting, the clipboard (copy, cut, paste), growing,
// inverting and centring the selection.
#include <algorithm>

#include "edit/clipboard.h"
#include "edit/delete.h"
#include "edit/select_related.h"
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// Commands on the selection do nothing with an empty one, and a key bound to them (Delete,
// Ctrl+C) keeps the platform's own meaning.
std::optional<Refusal> needsSelection(const App& app, std::string_view) {
  if (app.selection().empty()) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsClipboard(const App& app, std::string_view) {
  if (app.clipboard().empty()) return Refusal{};
  return std::nullopt;
}

// "X,Y": one document point; nothing for any other text.
std::optional<Point> pointArgument(std::string_view text) {
  const std::vector<Point> points = parsePoints(text);
  if (points.size() != 1) return std::nullopt;
  return points.front();
}

std::optional<Refusal> needsClipboardAndPoint(const App& app, std::string_view argument) {
  if (app.clipboard().empty() || !pointArgument(argument)) return Refusal{};
  return std::nullopt;
}

void deleteSelection(App& app, std::string_view) {
  const std::vector<std::string> keys = app.selection().keys();
  deleteObjects(app.editableDocument(), keys);
  app.selection().clear();
}

void copySelection(App& app, std::string_view) {
  app.setClipboard(copyRecord(app.document(), app.selection().keys()));
  app.toast("Copied " + std::to_string(app.selectedPeople().size()) + " people");
}

// Copy's record into the clipboard, then the command delete (refused while read-only, when the
// copy is still made).
void cutSelection(App& app, std::string_view) {
  app.setClipboard(copyRecord(app.document(), app.selection().keys()));
  app.runCommand("delete");
}

void selectRelatedPeople(App& app, std::string_view operation) {
  app.selection().replace(selectRelated(app.document(), app.selection().keys(), operation));
}

void invertSelected(App& app, std::string_view) {
  const GenogramDocument& doc = app.document();
  app.selection().replace(invertSelection(doc, app.selection().keys(), doc.activeMap()));
}

// The middle of the range of the selected people's positions, brought to the canvas centre.
void centreSelection(App& app, std::string_view) {
  const std::vector<XmlElement*> people = app.selectedPeople();
  if (people.empty()) return;
  Point low = app.document().pos(people.front()), high = low;
  for (const XmlElement* person : people) {
    const Point p = app.document().pos(person);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  app.centreOn((low.x + high.x) / 2, (low.y + high.y) / 2);
}

constexpr Command kCommands[] = {
    {.id = "delete", .label = "Delete", .icon = "trash", .shortcut = "Del", .touches = Touches::document,
     .refusal = needsSelection, .action = deleteSelection},
    {.id = "copy", .label = "Copy", .icon = "copy", .shortcut = "Ctrl+C", .refusal = needsSelection,
     .action = copySelection},
    {.id = "cut", .label = "Cut", .icon = "cut", .shortcut = "Ctrl+X", .refusal = needsSelection,
     .action = cutSelection},
    {.id = "paste", .label = "Paste", .icon = "paste", .shortcut = "Ctrl+V", .refusal = needsClipboard,
     .action = [](App& app, std::string_view) { app.pasteAt(std::nullopt); }},
    // The context menu's paste at the pressed point: "pasteAt:X,Y" in document coordinates.
    {.id = "pasteAt", .family = true, .label = "Paste", .icon = "paste", .refusal = needsClipboardAndPoint,
     .action = [](App& app, std::string_view at) { app.pasteAt(pointArgument(at)); }},
    {.id = "invertSel", .label = "Invert Selection", .touches = Touches::selection, .action = invertSelected},
    {.id = "sel", .family = true, .label = "Select Related", .touches = Touches::selection,
     .action = selectRelatedPeople},
    {.id = "centerSel", .label = "Center Selection", .touches = Touches::view, .action = centreSelection},
};

}  // namespace

void App::pasteAt(std::optional<Point> point) {
  if (clipboard_.empty()) return;
  Point offset{40, -40};
  if (point)
    if (std::optional<Point> mean = meanPersonPosition(clipboard_))
      offset = {snapToGrid(point->x - mean->x), snapToGrid(point->y - mean->y)};
  change([&] {
    GenogramDocument& doc = editableDocument();
    selection_.replace(pasteRecord(doc, clipboard_, offset.x, offset.y, doc.activeMap()));
  });
}

std::span<const Command> selectionCommands() { return kCommands; }

}  // namespace rw::ui
