// Commands of the navigator, the GenoMap tabs and bookmarks: finding people and showing one,
// switching, inserting, renaming, deleting and reordering GenoMaps, and jumping to a bookmark.
#include <algorithm>

#include "edit/bookmarks.h"
#include "edit/genomaps.h"
#include "layout/metrics.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/navigator.h"

namespace rw::ui {

namespace {

constexpr std::string_view kNoMatch = "No match on this GenoMap";

// --- refusals (all silent: a control that runs them is shown disabled instead)

std::optional<Refusal> needsPerson(const App& app, std::string_view key) {
  const XmlElement* object = findObject(app.document(), key).object;
  if (!object || object->tag != "Individual") return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsSearchText(const App& app, std::string_view) {
  if (app.display().searchText.empty()) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsMap(const App& app, std::string_view name) {
  if (!isMapName(app.document(), name)) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsOtherMap(const App& app, std::string_view name) {
  if (name == app.document().activeMap()) return Refusal{};
  return needsMap(app, name);
}

std::optional<Refusal> needsTwoMaps(const App& app, std::string_view) {
  if (mapNames(app.document()).size() < 2) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsPossibleOrder(const App& app, std::string_view how) {
  const std::optional<MapOrder> order = mapOrderNamed(how);
  if (!order || !canOrderMaps(app.document(), *order)) return Refusal{};
  return std::nullopt;
}

// An edit asked for in a dialog is refused before the dialog opens while the document is
// read-only, rather than after the user answered it.
bool refusedAsReadOnly(App& app) {
  if (!app.display().readOnly) return false;
  app.toast(App::readOnlyMessage);
  return true;
}

// --- the people list

void find(App& app, std::string_view) {
  app.setPanel(false, false);
  app.host().selectText("search");
}

// A click on a row: in touch mode the navigator gives way to the details panel.
void showPerson(App& app, std::string_view key) {
  if (app.touchMode()) {
    app.setPanel(false, true);
    app.setPanel(true, false);
  }
  showObject(app, key);
}

// Enter in the search field: the listed people on the active GenoMap, selected and centred.
void selectMatches(App& app, std::string_view) {
  const GenogramDocument& doc = app.document();
  const OnMap onActiveMap(doc, doc.activeMap());
  std::vector<std::string> keys;
  const ObjectKeys objectKeys(doc);
  for (const PeopleOrder::Entry* entry : listedPeople(currentPeopleOrder(app, app.navigator()), app.display().searchText))
    if (onActiveMap(entry->person)) keys.push_back(objectKeys.key(entry->person));
  if (keys.empty()) return app.toast(kNoMatch);
  app.selection().replace(std::move(keys));
  app.redraw();
  app.runCommand("centerSel");
}

// --- GenoMap tabs

// Sets the view that shows the whole active GenoMap (drawn by the redraw that follows).
void fitViewToActiveMap(App& app) {
  app.viewport().fitTo(mapExtent(app.document(), app.document().activeMap()));
}

// A click on another GenoMap's tab: shown whole, with nothing selected; the recovery copy keeps it.
void showMap(App& app, std::string_view name) {
  app.activateMap(name);
  app.selection().clear();
  fitViewToActiveMap(app);
  app.saveRecoveryCopy();
  app.redraw();
}

// A context-menu request on a tab first makes its GenoMap the active one, as a click does but
// without writing the recovery copy; the menu (mapTabMenu) at the pointer then acts on it.
void openMapMenu(App& app, std::string_view name) {
  if (name != app.document().activeMap()) {
    app.activateMap(name);
    app.selection().clear();
    fitViewToActiveMap(app);
    app.redraw();
  }
  if (const auto& at = app.menuPoint()) app.openMenuAt(mapTabMenu(app), at->first, at->second);
}

void insertMap(App& app, std::string_view) {
  GenogramDocument& doc = app.editableDocument();
  const std::string name = nextMapName(doc);
  appendMap(doc, name);
  doc.activeMap(name);
  app.selection().clear();
}

// Asks for the GenoMap's new name; an answer that is empty, the same or another GenoMap's name
// changes nothing, and so does one that arrives when the GenoMap is gone.
void askMapName(App& app, std::string name) {
  if (refusedAsReadOnly(app)) return;
  app.dialogs().askText("Rename GenoMap", name, [&app, name](std::optional<std::string> answer) {
    if (!answer) return;
    const std::string wanted(trimWhiteSpace(*answer));
    if (!isMapName(app.document(), name) || !isAcceptableMapName(app.document(), name, wanted)) return;
    app.change([&] { renameMap(app.editableDocument(), name, wanted); });
  });
}

void renameActiveMap(App& app, std::string_view) { askMapName(app, app.document().activeMap()); }
void renameNamedMap(App& app, std::string_view name) { askMapName(app, std::string(name)); }

void deleteActiveMap(App& app, std::string_view) {
  if (refusedAsReadOnly(app)) return;
  const std::string name = app.document().activeMap();
  const std::string question = "Delete GenoMap \xE2\x80\x9C" + name + "\xE2\x80\x9D and everything on it?";
  app.dialogs().askConfirm("Delete GenoMap", question, "Delete", [&app, name](bool yes) {
    if (!yes || !isMapName(app.document(), name) || mapNames(app.document()).size() < 2) return;
    app.change([&] {
      deleteMap(app.editableDocument(), name);
      app.selection().clear();
      fitViewToActiveMap(app);
    });
  });
}

void orderAllMaps(App& app, std::string_view how) { orderMaps(app.editableDocument(), *mapOrderNamed(how)); }

// --- bookmarks

// Shows the bookmark's place at its zoom: on its GenoMap when that still exists, else on the
// GenoMap shown now.
void jumpToBookmark(App& app, std::string_view idOrPosition) {
  const XmlElement* bookmark = findBookmark(app.document(), idOrPosition);
  if (!bookmark) return app.toast("No bookmark #" + std::string(idOrPosition));
  const std::string map(bookmark->attr("GenoMap"));
  if (map != app.document().activeMap() && isMapName(app.document(), map)) app.activateMap(map);
  app.selection().clear();
  Viewport& viewport = app.viewport();
  viewport.view.s = std::clamp(bookmarkScale(*bookmark), Viewport::minimumScale, Viewport::maximumScale);
  const Point centre = parsePoint(bookmark->attr("Position"));
  viewport.centreOn(centre.x, centre.y);
  app.redraw();
}

constexpr Command kCommands[] = {
    {.id = "find", .label = "Find", .icon = "search", .shortcut = "Ctrl+F", .action = find},
    {.id = "showPerson", .family = true, .label = "Show Person", .refusal = needsPerson, .action = showPerson},
    {.id = "searchSelect", .label = "Select the People Found", .refusal = needsSearchText, .action = selectMatches},
    {.id = "showMap", .family = true, .label = "Show GenoMap", .refusal = needsOtherMap, .action = showMap},
    {.id = "mapMenu", .family = true, .label = "GenoMap Menu", .refusal = needsMap, .action = openMapMenu},
    {.id = "newMap", .label = "Insert GenoMap", .icon = "map", .touches = Touches::document, .action = insertMap},
    {.id = "renameMap", .label = "Rename GenoMap\xE2\x80\xA6", .action = renameActiveMap},
    {.id = "renameMap", .family = true, .label = "Rename GenoMap\xE2\x80\xA6", .refusal = needsMap,
     .action = renameNamedMap},
    {.id = "deleteMap", .label = "Delete GenoMap", .icon = "trash", .refusal = needsTwoMaps, .action = deleteActiveMap},
    // "mapOrder:left", "mapOrder:right", "mapOrder:name" or "mapOrder:size".
    {.id = "mapOrder", .family = true, .label = "Reorder GenoMaps", .touches = Touches::document,
     .refusal = needsPossibleOrder, .action = orderAllMaps},
    // "bookmark:ID", or "bookmark:N" for the N-th bookmark (Ctrl+N).
    {.id = "bookmark", .family = true, .label = "Go to Bookmark", .icon = "bookmark", .action = jumpToBookmark},
};

}  // namespace

std::span<const Command> navigatorCommands() { return kCommands; }

}  // namespace rw::ui
