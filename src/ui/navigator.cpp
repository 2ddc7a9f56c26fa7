#include "ui/navigator.h"

#include <algorithm>
#include <numeric>

#include "edit/bookmarks.h"
#include "edit/genomaps.h"
#include "model/values.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/main_menu.h"
#include "ui/regions.h"

namespace rw::ui {

std::string searchHaystack(const XmlElement& person, std::string_view displayName) {
  std::string haystack(displayName);
  haystack += " | ";
  haystack += person.attr("ID");
  for (std::string_view path :
       {"Birth/Date", "Birth/Place", "Death/Date", "Death/Place", "Occupation", "Comment", "Name/Nick"}) {
    haystack += " | ";
    haystack += pathText(&person, path);
  }
  return haystack;
}

namespace {

// The ranks of the names from what the collation said before, when it knew every one.
std::optional<std::vector<int>> knownRanks(const std::vector<std::string>& names, const NameRanks& known) {
  std::vector<int> ranks;
  ranks.reserve(names.size());
  int last = 0;
  for (const std::string& name : names) {
    if (name.empty()) {
      ranks.push_back(-1);  // placed after the named below
      continue;
    }
    auto it = known.rank.find(name);
    if (it == known.rank.end()) return std::nullopt;
    ranks.push_back(it->second);
    last = std::max(last, it->second);
  }
  for (int& rank : ranks)
    if (rank < 0) rank = last + 1;
  return ranks;
}

}  // namespace

PeopleOrder sortPeople(const GenogramDocument& doc, NameRanks& known) {
  std::vector<XmlElement*> people = doc.people();
  std::vector<std::string> names;
  names.reserve(people.size());
  // People are no hyperlinks, so their names need no lookup of the person a copy stands for.
  for (const XmlElement* person : people) names.push_back(doc.displayName(person));
  std::optional<std::vector<int>> ranks = knownRanks(names, known);
  if (!ranks) {
    // One call of the collation service for the whole list; unnamed people rank last.
    ranks = compareTextRanks(names);
    known.rank.clear();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty()) known.rank[names[i]] = (*ranks)[i];
  }
  std::vector<std::size_t> indices(people.size());
  std::iota(indices.begin(), indices.end(), 0);
  std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) { return (*ranks)[a] < (*ranks)[b]; });
  PeopleOrder order;
  order.entries.reserve(people.size());
  for (std::size_t i : indices) order.entries.push_back({people[i], std::move(names[i]), {}});
  return order;
}

void addSearchTexts(PeopleOrder& order) {
  if (order.searchable) return;
  for (PeopleOrder::Entry& entry : order.entries) entry.haystack = lowerCase(searchHaystack(*entry.person, entry.name));
  order.searchable = true;
}

std::vector<const PeopleOrder::Entry*> listedPeople(const PeopleOrder& order, std::string_view searchText) {
  std::vector<const PeopleOrder::Entry*> listed;
  const std::string wanted = lowerCase(searchText);
  for (const PeopleOrder::Entry& entry : order.entries) {
    if (listed.size() == kListedPeopleLimit) break;
    if (wanted.empty() || entry.haystack.find(wanted) != std::string::npos) listed.push_back(&entry);
  }
  return listed;
}

const PeopleOrder& currentPeopleOrder(const App& app, NavigatorState& state) {
  const std::uint64_t revision = app.session().revision();
  if (state.orderRevision != revision) {
    state.order = sortPeople(app.document(), state.names);
    state.orderRevision = revision;
  }
  if (!app.display().searchText.empty()) addSearchTexts(state.order);
  return state.order;
}

void App::onInput(std::string_view id, std::string_view value) {
  if (id != "search") return;
  display_.searchText = value;
  renderPeople(*this, navigator_, host_);
}

void App::runContextCommand(std::string_view id, double clientX, double clientY) {
  menuPoint_ = {clientX, clientY};
  runCommand(id);
  menuPoint_.reset();
}

void App::openMenuAt(std::vector<MenuItem> items, double clientX, double clientY) {
  widgets_.popups.open(*this, host_, std::move(items), clientX, clientY);
}

void showObject(App& app, std::string_view key) {
  const GenogramDocument& doc = app.document();
  const XmlElement* object = findObject(doc, key).object;
  if (!object) return;
  if (const std::string map = doc.mapOf(object); map != doc.activeMap()) app.activateMap(map);
  app.selection().replace({std::string(key)});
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
    const std::string position = std::to_string(i + 1);
    BookmarkEntry entry;
    entry.label = bookmark.attr("Name").empty() ? "#" + position : std::string(bookmark.attr("Name"));
    entry.label += "  (" + std::string(bookmark.attr("GenoMap")) + ")";
    entry.command = "bookmark:" + (bookmark.attr("ID").empty() ? position : std::string(bookmark.attr("ID")));
    if (i < 9) entry.shortcut = "Ctrl+" + position;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace rw::ui
