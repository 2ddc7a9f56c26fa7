// Moving between sheets and finding people: the navigator's people list with its search, the
// GenoMap tabs below the canvas, and bookmarks. The two regions are rebuilt on every redraw
// (region_people.cpp, region_tabs.cpp); a keystroke in the search field rebuilds the list alone.
// The commands are in commands_navigator.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"
#include "ui/document_session.h"
#include "ui/kept_people_order.h"
#include "ui/patched_region.h"
#include "ui/popup_menu.h"

namespace rw::ui {

class App;

// What the navigator keeps between redraws: the order of the document's people, kept in step with
// the document (ui/kept_people_order.h), and what the page holds (its regions are drawn
// by renderPeople and renderMapTabs, regions.h).
struct NavigatorState {
  KeptPeopleOrder people;
  std::optional<DocumentSession::Moment> peopleSeen;  // the document's moment the order was brought to
  PatchedRegion rows{"people"};
  PatchedRegion tabs{"mapTabs"};
};

// The order for the app's document, brought up to date with what changed since the last call,
// with the search texts when the search field holds a text.
const PeopleOrder& currentPeopleOrder(const App& app, NavigatorState& state);

// The rows of the people list (one `li` per listed person, keyed by its object key).
std::string peopleRowsMarkup(const App& app, const std::vector<const PeopleOrder::Entry*>& listed);
// The GenoMap tabs and the add button.
std::string mapTabsMarkup(const GenogramDocument& doc);

// Makes the object's GenoMap active when it is another (not an undo step), selects it, centres
// the view on it when it is a person, and redraws. Does nothing for a key that names no object.
void showObject(App& app, std::string_view key);

// The context menu of the active GenoMap's tab, each item disabled exactly when its command
// would refuse: insert, rename, delete (with two GenoMaps or more), move left and right (when the
// tab has a neighbour there), sort by name and by size (with two GenoMaps or more).
std::vector<MenuItem> mapTabMenu(const App& app);

// A bookmark as the Bookmarks menu lists it: its Name (or "#" and its position from 1), two
// blanks and its GenoMap in parentheses; the command `bookmark:` with its ID (its position when
// it has none); "Ctrl+1" to "Ctrl+9" on the first nine.
struct BookmarkEntry {
  std::string label, command, shortcut;
};
std::vector<BookmarkEntry> bookmarkEntries(const GenogramDocument& doc);

}  // namespace rw::ui
