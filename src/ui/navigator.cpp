/*
 * Keeps the navigator's people order in step with the document, answers typing in the search
 * field, runs a command at a menu's point, shows an object, and builds the GenoMap tab menu and
 * the bookmark entries. currentPeopleOrder gives the kept order only the elements touched since
 * the moment it last stored, then stores the new moment. runContextCommand sets the menu point
 * only for the one command it runs.
 */
#include "ui/navigator.h"

#include <algorithm>

#include "edit/bookmarks.h"
#include "edit/genomaps.h"
#include "model/values.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/main_menu.h"
#include "ui/regions.h"

namespace rw::ui {

const PeopleOrder& currentPeopleOrder(const App& app, NavigatorState& state) {
  const DocumentSession& session = app.session();
  std::optional<std::vector<const XmlElement*>> touched;
  // On the first call no moment is stored yet, so `touched` stays empty and the update gets no
  // list of touched elements.
  if (state.peopleSeen) touched = session.touchedSince(*state.peopleSeen);
  state.people.update(app.document(), touched);
  // The moment is taken after the update, so the next call asks only for changes made after this
  // one.
  state.peopleSeen = session.moment();
  // Search texts are built only while the field holds text; addSearchTexts does nothing on an
  // order that is already searchable.
  if (!app.display().searchText.empty()) addSearchTexts(state.people.order());
  return state.people.order();
}

void App::onInput(std::string_view id, std::string_view value) {
  // Only the search field is handled, and it rebuilds the people list alone, not the whole window.
  if (id != "search") return;
  display_.searchText = value;
  renderPeople(*this, navigator_, host_);
}

void App::runContextCommand(std::string_view id, double clientX, double clientY) {
  menuPoint_ = {clientX, clientY};
  runCommand(id);
  // Reset right after the run, so commands run later do not see this point.
  menuPoint_.reset();
}

void App::openMenuAt(std::vector<MenuItem> items, double clientX, double clientY) {
  widgets_.popups.open(*this, host_, std::move(items), clientX, clientY);
}

void showObject(App& app, std::string_view key) {
  const GenogramDocument& doc = app.document();
  const XmlElement* object = findObject(doc, key).object;
  if (!object) return;
  // The GenoMap is switched only when the object lies on another one.
  if (const std::string map = doc.mapOf(object); map != doc.activeMap()) app.activateMap(map);
  app.selection().replace({std::string(key)});
  // Only an Individual moves the view; other objects are selected and redrawn where they are.
  if (object->tag == "Individual") {
    const Point at = doc.pos(object);
    app.viewport().centreOn(at.x, at.y);
  }
  app.redraw();
}

namespace {

// The tab menu: label, icon, command; an empty label is a separator.
struct TabMenuItem {
  std::string_view label, icon, command;
};
constexpr TabMenuItem kTabMenu[] = {
    {"Insert GenoMap", "map", "newMap"},
    {"Rename GenoMap\xE2\x80\xA6", "", "renameMap"},
    {"Delete GenoMap", "trash", "deleteMap"},
    {"", "", ""},
    {"Move GenoMap Left", "", "mapOrder:left"},
    {"Move GenoMap Right", "", "mapOrder:right"},
    {"Sort GenoMaps by Name", "", "mapOrder:name"},
    {"Sort GenoMaps by Size", "", "mapOrder:size"},
};

}  // namespace

std::vector<MenuItem> mapTabMenu(const App& app) {
  std::vector<MenuItem> items;
  for (const TabMenuItem& item : kTabMenu)
    items.push_back(item.label.empty() ? menuSeparator()
                                       : commandItem(app, item.command, item.label, item.icon, {}, false,
                                                     RefusalShown::every));
  return items;
}

std::vector<BookmarkEntry> bookmarkEntries(const GenogramDocument& doc) {
  std::vector<BookmarkEntry> entries;
  const std::vector<XmlElement*> bookmarks = doc.list("Bookmarks", "Bookmark");
  for (std::size_t i = 0; i < bookmarks.size(); ++i) {
    const XmlElement& bookmark = *bookmarks[i];
    // Positions count from 1. For example, the third bookmark with no Name, on GenoMap "Home" and
    // with no ID, gets the label "#3  (Home)" and the command "bookmark:3".
    const std::string position = std::to_string(i + 1);
    BookmarkEntry entry;
    entry.label = bookmark.attr("Name").empty() ? "#" + position : std::string(bookmark.attr("Name"));
    entry.label += "  (" + std::string(bookmark.attr("GenoMap")) + ")";
    entry.command = "bookmark:" + (bookmark.attr("ID").empty() ? position : std::string(bookmark.attr("ID")));
    // Indices 0 to 8 get "Ctrl+1" to "Ctrl+9"; the tenth bookmark and later ones get no shortcut.
    if (i < 9) entry.shortcut = "Ctrl+" + position;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace rw::ui
