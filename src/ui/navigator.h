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
#include "ui/patched_region.h"
#include "ui/popup_menu.h"

namespace rw::ui {

class App;

// The list shows at most this many people.
inline constexpr std::size_t kListedPeopleLimit = 500;

// The people of the whole document in the list's order: those with a display name first, then
// by display name with the platform's collation, document order among equals. Made for one
// revision of the document and reused by the keystrokes and redraws that follow while the
// document stays the same; the texts a search looks in are added at the first search.
struct PeopleOrder {
  struct Entry {
    XmlElement* person = nullptr;
    std::string name;      // the display name, empty when the person has none
    std::string haystack;  // lower-cased: name, ID, birth and death dates and places, occupation,
                           // comment and nickname, joined by " | " (see addSearchTexts)
  };
  std::vector<Entry> entries;
  bool searchable = false;  // the entries' haystacks are filled
};

// The collation's order of the names it was last asked about, by name. A sort whose names are
// all known takes their order from here without asking the collation again: an order of names
// holds for any of them. Names never met before make the collation order the whole list anew.
struct NameRanks {
  std::unordered_map<std::string, int> rank;
};

// What the navigator keeps between redraws: the order of the document's people for the revision
// it was made for, the collation's ranks of names, and what the page holds (its regions are drawn
// by renderPeople and renderMapTabs, regions.h).
struct NavigatorState {
  PeopleOrder order;
  std::optional<std::uint64_t> orderRevision;
  NameRanks names;
  PatchedRegion rows{"people"};
  PatchedRegion tabs{"mapTabs"};
};

// The text a search looks in for a person, not yet lower-cased.
std::string searchHaystack(const XmlElement& person, std::string_view displayName);
// The people of the document in the list's order (see PeopleOrder), without search texts.
PeopleOrder sortPeople(const GenogramDocument& doc, NameRanks& names);
// Fills the entries' search texts, once.
void addSearchTexts(PeopleOrder& order);
// The entries the list shows for a search text (matched literally, case-insensitively, in the
// haystack), at most kListedPeopleLimit, in the order's order. The empty text keeps everyone;
// any other needs the search texts.
std::vector<const PeopleOrder::Entry*> listedPeople(const PeopleOrder& order, std::string_view searchText);
// The order for the app's document, made again only when the document changed since, with the
// search texts when the search field holds a text.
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
