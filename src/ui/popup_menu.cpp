/*
 * Builds, places and closes the levels of popup menus in the host's popup layer. `open` clears
 * everything and shows level 0. `enter` and `click` open sub-lists through `show`, which inserts a
 * level's markup at index `level`, records it in `levels_`, then measures it and moves it into
 * place with `placePopup`. `closeAbove` removes higher levels, and `closeAll` empties the layer
 * and fires the close callback. The index of each entry in `levels_` is kept equal to its popup's
 * position in the layer, so every insert and remove patch names the right element.
 */
#include "ui/popup_menu.h"

#include <algorithm>

#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/icons.h"
#include "ui/viewport.h"

namespace rw::ui {

namespace {

constexpr double kEdge = 4;  // pixels kept between a popup and the window's edges

// The lowest value of a range unless the range is empty, when its start wins.
double keepWithin(double value, double low, double high) { return std::max(low, std::min(value, high)); }

}  // namespace

MenuItem menuSeparator() {
  MenuItem item;
  item.separator = true;
  return item;
}

std::pair<double, double> placePopup(double width, double height, double windowWidth, double windowHeight,
                                     std::optional<WindowBox> parentItem, std::pair<double, double> at) {
  // A list opened at a point starts from `at`; a sub-list ignores `at` and starts beside its
  // parent item.
  auto [x, y] = at;
  if (parentItem) {
    x = parentItem->right() - 4;
    y = parentItem->top - 6;
    // Example: an item spanning 100 to 200 at top 50, a popup 150 wide, a window 300 wide. First x
    // is 196 and y is 44. Since 346 is more than 296, x becomes 100 + 4 − 150 = −46, which the
    // clamp below then raises to 4.
    if (x + width > windowWidth - kEdge) x = parentItem->left + 4 - width;
  }
  // When the popup is wider or taller than the window, the upper bound falls below 4 and
  // `keepWithin` returns 4, so the top-left corner stays visible.
  return {keepWithin(x, kEdge, windowWidth - width - kEdge), keepWithin(y, kEdge, windowHeight - height - kEdge)};
}

std::string PopupMenus::popupId(std::size_t level) { return "menuPop-" + std::to_string(level); }

std::string PopupMenus::itemId(std::size_t level, std::size_t index) {
  return "mi-" + std::to_string(level) + "-" + std::to_string(index);
}

void PopupMenus::open(const App& app, Host& host, std::vector<MenuItem> items, double x, double y,
                      std::function<void()> closed) {
  // The previous callback runs here, inside `closeAll`. The new one is stored only afterwards;
  // stored first, it would fire at once.
  closeAll(host);
  closed_ = std::move(closed);
  show(app, host, 0, std::move(items), std::nullopt, {x, y});
}

void PopupMenus::closeAll(Host& host) {
  if (!levels_.empty()) {
    levels_.clear();
    // One `setHtml` drops every level's element at once, so no per-level patches are needed.
    host.setHtml(layerId, "");
  }
  // The callback may open another menu; it runs once, with the state already closed.
  if (std::function<void()> closed = std::move(closed_)) {
    // A moved-from `std::function` is left in a valid but unspecified state, so it is cleared
    // explicitly so that it cannot run twice.
    closed_ = nullptr;
    closed();
  }
}

void PopupMenus::closeAbove(Host& host, std::size_t level) {
  if (levels_.size() <= level + 1) return;
  std::vector<HtmlPatch> removals;
  // Removes from the highest index down, so each index still names an element. With 4 levels and
  // `level` 1, index 3 is removed, then index 2.
  for (std::size_t at = levels_.size(); at-- > level + 1;) removals.push_back({HtmlPatch::Kind::remove, at, {}});
  host.patchHtml(layerId, removals);
  levels_.resize(level + 1);
  // The sub-list this level had open is gone, so a later `enter` on the same item opens it again.
  levels_[level].openItem.reset();
}

void PopupMenus::enter(const App& app, Host& host, std::size_t level, std::size_t index) {
  if (level >= levels_.size() || index >= levels_[level].items.size()) return;
  const MenuItem& item = levels_[level].items[index];
  if (item.separator) return;
  // Without this check, moving the pointer within the same item would close and rebuild its
  // sub-list on every report.
  if (levels_[level].openItem == index) return;  // its sub-list is already shown
  // Runs before the checks that follow, so entering a plain or disabled item still closes the
  // lists above it.
  closeAbove(host, level);
  if (!item.opensList() || item.disabled) return;
  std::vector<MenuItem> sub = item.sub;  // the levels may move as one is added
  // The item's element box positions the sub-list; when it cannot be measured, the popup stays
  // where `show` first put it.
  show(app, host, level + 1, std::move(sub), host.measure(itemId(level, index)), {0, 0});
  // Set after `show`, whose `closeAbove(level)` resets `openItem`.
  levels_[level].openItem = index;
}

std::function<void(App&)> PopupMenus::click(const App& app, Host& host, std::size_t level, std::size_t index) {
  // Positions left over from a popup that has since closed or been rebuilt give no action.
  if (level >= levels_.size() || index >= levels_[level].items.size()) return {};
  const MenuItem& item = levels_[level].items[index];
  if (!item.usable()) return {};
  if (item.opensList()) {
    enter(app, host, level, index);
    return {};
  }
  // Copied before `closeAll` clears `levels_`, which destroys the item that `item` refers to.
  std::function<void(App&)> action = item.run;
  closeAll(host);
  return action;
}

void PopupMenus::show(const App& app, Host& host, std::size_t level, std::vector<MenuItem> items,
                      std::optional<WindowBox> parentItem, std::pair<double, double> at) {
  // After this, `levels_.size()` equals `level`, so the `push_back` below lands at index `level`.
  // For level 0, `open` has already cleared everything.
  if (level > 0) closeAbove(host, level - 1);
  const std::string html = markup(app, level, items);
  host.patchHtml(layerId, {{HtmlPatch::Kind::insert, level, html}});
  levels_.push_back({std::move(items), std::nullopt});
  // The popup is laid out where it was put first, measured, then moved to its place; the page
  // paints only once the app has answered.
  const std::string id = popupId(level);
  std::pair<double, double> place = at;
  const std::optional<WindowBox> window = host.measure("");
  const std::optional<WindowBox> popup = host.measure(id);
  if (window && popup) place = placePopup(popup->width, popup->height, window->width, window->height, parentItem, at);
  else if (parentItem) place = {parentItem->right() - 4, parentItem->top - 6};
  host.setAttr(id, "style", "left:" + attributeNumber(place.first) + "px;top:" + attributeNumber(place.second) + "px");
}

std::string PopupMenus::markup(const App& app, std::size_t level, const std::vector<MenuItem>& items) {
  std::string out;
  HtmlWriter w(out);
  w.open("div").attr("id", popupId(level)).attr("class", "menu-pop ctx").attr("role", "menu");
  // Every popup starts at the window's corner so that it can be measured before it is moved.
  w.attr("style", "left:0px;top:0px");
  for (std::size_t index = 0; index < items.size(); ++index) {
    const MenuItem& item = items[index];
    if (item.separator) {
      w.open("div").attr("class", "mi-sep").attr("role", "separator").close();
      continue;
    }
    const bool usable = item.usable();
    w.open("button").attr("type", "button").attr("id", itemId(level, index));
    w.attr("class", usable ? "mi" : "mi off");
    w.attr("role", item.checked ? "menuitemcheckbox" : "menuitem");
    // The page reports this level and index back, and they become the arguments of `enter` and
    // `click`.
    w.attr("data-ui", "item:" + std::to_string(level) + ":" + std::to_string(index));
    if (item.checked) w.attr("aria-checked", *item.checked ? "true" : "false");
    if (!usable) w.attr("aria-disabled", "true");
    if (item.opensList()) w.attr("aria-haspopup", "menu");
    if (!item.tooltip.empty()) w.attr("title", item.tooltip);
    w.open("span").attr("class", item.checked ? "mi-icon mi-check" : "mi-icon").finish();
    // A check column shows the mark only when the item is checked, leaving an empty span when it
    // is not. Items without a check state show their own icon instead.
    if (item.checked) {
      if (*item.checked) appendIcon(out, "check", 16);
    } else {
      appendIcon(out, item.icon, 16);
    }
    w.close();
    // The label is stored in English and translated only here, at render time.
    w.open("span").attr("class", "mi-label").text(app.translateLabel(item.label)).close();
    if (!item.key.empty()) w.open("span").attr("class", "mi-key").text(item.key).close();
    if (item.opensList()) w.open("span").attr("class", "mi-more").attr("aria-hidden", "true").text("\xE2\x80\xBA").close();
    w.close();
  }
  w.close();
  return out;
}

}  // namespace rw::ui
