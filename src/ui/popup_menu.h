// The popup menu widget: lists of items shown in levels (a list, the sub-list of one of its items,
// and so on), used by the main menus, "All commands" and the context menus. The app owns the
// state; the page shows each level as an element of the popup layer (`menus`) and reports the
// pointer entering and clicking items.
//
// Opening at level 0 closes every popup first. A sub-list opens beside its item, to the left of
// it near the window's right edge; every popup is kept 4 pixels inside the window. Entering a
// plain item closes the lists above its level; clicking it closes every popup and then runs it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/host.h"

namespace rw::ui {

class App;

// One entry of a popup list: a separator, or an item that runs an action or opens a sub-list.
struct MenuItem {
  bool separator = false;
  std::string label;  // in English; shown through the menu translation
  std::string_view icon{};
  std::string key;  // the shortcut shown, not bound here
  // Absent: the item shows its icon; true or false: a check column with or without its mark.
  std::optional<bool> checked;
  bool disabled = false;
  std::string tooltip;  // why the item is disabled, when it is
  std::string command;  // the command id the item runs, when it runs one
  std::function<void(App&)> run;
  std::vector<MenuItem> sub;

  bool opensList() const { return !sub.empty(); }
  // An item with neither an action nor a sub-list is shown disabled.
  bool usable() const { return !separator && !disabled && (run || opensList()); }
};

MenuItem menuSeparator();

// Where a popup of the given size goes in a window of the given size: at `at` for a list opened
// at a point; beside `parentItem` for a sub-list (its right edge − 4, its top − 6; when that would
// pass the window's right edge minus 4, its right edge 4 pixels past the item's left edge). Then
// the popup is kept 4 pixels inside the window (the top-left corner wins when it cannot fit).
std::pair<double, double> placePopup(double width, double height, double windowWidth, double windowHeight,
                                     std::optional<WindowBox> parentItem, std::pair<double, double> at);

class PopupMenus {
 public:
  static constexpr std::string_view layerId = "menus";

  // Shows the items as level 0 at a window point, after closing every popup; `closed` runs when
  // the popups close (an item runs, an outside press, Escape, the window losing focus).
  void open(const App& app, Host& host, std::vector<MenuItem> items, double x, double y,
            std::function<void()> closed = {});
  // Closes every popup and runs the close callback once.
  void closeAll(Host& host);
  bool isOpen() const { return !levels_.empty(); }

  // The pointer entered an item: a sub-list opens beside it, a plain item closes the lists above.
  void enter(const App& app, Host& host, std::size_t level, std::size_t index);
  // An item was clicked: a sub-list opens; a usable plain item closes every popup and gives its
  // action, for the caller to run. Nothing for separators, disabled items and stale positions.
  std::function<void(App&)> click(const App& app, Host& host, std::size_t level, std::size_t index);

  std::size_t depth() const { return levels_.size(); }
  const std::vector<MenuItem>& items(std::size_t level) const { return levels_.at(level).items; }

  // The element ids of a level's popup and of one of its items.
  static std::string popupId(std::size_t level);
  static std::string itemId(std::size_t level, std::size_t index);

 private:
  struct Level {
    std::vector<MenuItem> items;
    std::optional<std::size_t> openItem;  // the item whose sub-list is shown at the next level
  };
  // Removes the levels from `level` up, then shows the items there.
  void show(const App& app, Host& host, std::size_t level, std::vector<MenuItem> items,
            std::optional<WindowBox> parentItem, std::pair<double, double> at);
  void closeAbove(Host& host, std::size_t level);
  std::string markup(const App& app, std::size_t level, const std::vector<MenuItem>& items);

  std::vector<Level> levels_;
  std::function<void()> closed_;
};

}  // namespace rw::ui
