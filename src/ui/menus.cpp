// The app's answers to its widgets: the menu bar and "All commands", the popup menus, the
// context menu of the canvas, and the toolbars' tools with their touch behaviour.
#include "ui/menus.h"

#include <charconv>
#include <cmath>

#include "model/values.h"
#include "ui/app.h"
#include "ui/context_menu.h"
#include "ui/main_menu.h"
#include "ui/regions.h"

namespace rw::ui {

namespace {


constexpr std::string_view kAllCommands = "all";

// A widget's target split at its first colon: "tool:emo:Hate" gives "tool" and "emo:Hate".
std::pair<std::string_view, std::string_view> splitTarget(std::string_view target) {
  const std::size_t colon = target.find(':');
  if (colon == std::string_view::npos) return {target, {}};
  return {target.substr(0, colon), target.substr(colon + 1)};
}

std::optional<std::size_t> indexOf(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// "L:I": a level and an item of the popups.
std::optional<std::pair<std::size_t, std::size_t>> itemOf(std::string_view text) {
  const auto [level, index] = splitTarget(text);
  const std::optional<std::size_t> l = indexOf(level), i = indexOf(index);
  if (!l || !i) return std::nullopt;
  return std::make_pair(*l, *i);
}

// The menu bar button of a target ("0" ... or "all") and the menu's name.
std::optional<std::pair<std::string, std::string>> menuButtonOf(std::string_view target) {
  if (target == kAllCommands) return std::make_pair(std::string("moreBtn"), std::string("All"));
  const std::optional<std::size_t> menu = indexOf(target);
  if (!menu || *menu >= mainMenuNames().size()) return std::nullopt;
  return std::make_pair(menuButtonId(*menu), std::string(mainMenuNames()[*menu]));
}

}  // namespace

std::optional<WidgetPhase> widgetPhaseNamed(std::string_view name) {
  if (name == "click") return WidgetPhase::click;
  if (name == "enter") return WidgetPhase::enter;
  if (name == "press") return WidgetPhase::press;
  if (name == "move") return WidgetPhase::move;
  if (name == "release") return WidgetPhase::release;
  if (name == "cancel") return WidgetPhase::cancel;
  if (name == "outside") return WidgetPhase::outside;
  if (name == "blur") return WidgetPhase::blur;
  return std::nullopt;
}

void App::onWidget(const WidgetInput& input) {
  const auto [kind, value] = splitTarget(input.target);
  switch (input.phase) {
    case WidgetPhase::outside:
    case WidgetPhase::blur: closeMenus(); return;
    case WidgetPhase::press:
    case WidgetPhase::move:
    case WidgetPhase::release:
    case WidgetPhase::cancel: holdTool(input); return;
    case WidgetPhase::enter:
      if (kind == "item") {
        if (auto item = itemOf(value)) widgets_.popups.enter(*this, host_, item->first, item->second);
      } else if (kind == "menu" && !widgets_.openMenu.empty()) {
        // While a menu is open, the pointer moving onto another menu's button opens that one.
        if (auto button = menuButtonOf(value); button && button->second != widgets_.openMenu) openMainMenu(value);
      }
      return;
    case WidgetPhase::click:
      if (kind == "menu") toggleMainMenu(value);
      else if (kind == "item") {
        if (auto item = itemOf(value))
          if (std::function<void(App&)> action = widgets_.popups.click(*this, host_, item->first, item->second))
            action(*this);
      } else if (kind == "tool") {
        pressTool(value);
      } else if (kind == "bartab") {
        for (const Toolbar& bar : toolbarTable())
          if (bar.key == value) {
            display_.activeBar = std::string(value);
            refreshToolbars();
          }
      }
      return;
  }
}

void App::toggleMainMenu(std::string_view target) {
  const auto button = menuButtonOf(target);
  if (!button) return;
  if (widgets_.openMenu == button->second) closeMenus();
  else openMainMenu(target);
}

void App::openMainMenu(std::string_view target) {
  const auto button = menuButtonOf(target);
  if (!button) return;
  std::vector<MenuItem> items =
      target == kAllCommands ? allCommandsItems(*this) : mainMenuItems(*this, *indexOf(target));
  // Below the button, at its left edge, 2 pixels under its bottom edge.
  const std::optional<WindowBox> box = host_.measure(button->first);
  const double x = box ? box->left : 0, y = box ? box->bottom() + 2 : 0;
  const std::string buttonId = button->first;
  widgets_.popups.open(*this, host_, std::move(items), x, y, [this, buttonId] {
    widgets_.openMenu.clear();
    host_.setClass(buttonId, "open", false);
    host_.setAttr(buttonId, "aria-expanded", "false");
  });
  widgets_.openMenu = button->second;
  host_.setClass(buttonId, "open", true);
  host_.setAttr(buttonId, "aria-expanded", "true");
}

void App::closeMenus() { widgets_.popups.closeAll(host_); }

void App::openContextMenu(const std::string& objectKey, double clientX, double clientY) {
  if (pick_) {
    cancelPick();
    return;
  }
  const bool onObject = !objectKey.empty() && findObject(document(), objectKey);
  if (onObject && !selection_.contains(objectKey)) {
    selection_.replace({objectKey});
    redraw();
  } else if (!onObject && !selection_.empty()) {
    selection_.clear();
    redraw();
  }
  contextMenuRequest_ = ContextMenuRequest{onObject ? objectKey : std::string(), clientX, clientY};
  // The pressed point on the grid, in document coordinates (y up).
  const WorldPoint pressed = screenToWorld(clientX, clientY);
  const Point at{snapToGrid(pressed.x), -snapToGrid(pressed.y)};
  widgets_.popups.open(*this, host_, contextMenuItems(*this, at), clientX, clientY);
}

void App::setClipboard(std::string record) {
  clipboard_ = std::move(record);
  refreshToolbars();
}

void App::rebuildMenusAndToolbars() {
  closeMenus();
  renderMenuBar(*this, host_);
  widgets_.toolbars.build(*this, host_);
}

// A click on a tool: a disabled one says why in touch mode and does nothing otherwise; the click
// that ends a long press only showed the tip.
void App::pressTool(std::string_view command) {
  if (widgets_.swallowClick) {
    widgets_.swallowClick = false;
    return;
  }
  const std::optional<std::size_t> tool = widgets_.toolbars.toolOf(command);
  if (!tool) return;
  if (!widgets_.toolbars.state(*tool).enabled) {
    if (touchMode_) toast(widgets_.toolbars.disabledText(*this, *tool));
    return;
  }
  runCommand(command);
}

void App::holdTool(const WidgetInput& input) {
  switch (input.phase) {
    case WidgetPhase::press: {
      widgets_.swallowClick = false;
      const auto [kind, command] = splitTarget(input.target);
      if (!touchMode_ || kind != "tool") return;
      widgets_.hold = ToolHold{std::string(command), input.x, input.y};
      host_.startTimer(Timer::toolHold, WidgetState::holdMilliseconds);
      return;
    }
    case WidgetPhase::move:
      if (!widgets_.hold || std::hypot(input.x - widgets_.hold->x, input.y - widgets_.hold->y) <= WidgetState::holdSlop)
        return;
      [[fallthrough]];
    default:
      if (widgets_.hold) host_.cancelTimer(Timer::toolHold);
      widgets_.hold.reset();
      return;
  }
}

// A tool held long enough: an enabled tool shows its tip without the shortcut, and the click
// that follows is swallowed.
void App::toolHeld() {
  if (!widgets_.hold) return;
  const std::string command = std::move(widgets_.hold->command);
  widgets_.hold.reset();
  const std::optional<std::size_t> tool = widgets_.toolbars.toolOf(command);
  if (!tool || !widgets_.toolbars.state(*tool).enabled) return;
  toast(withoutShortcut(translateLabel(toolTable()[*tool].tip)));
  widgets_.swallowClick = true;
}

}  // namespace rw::ui
