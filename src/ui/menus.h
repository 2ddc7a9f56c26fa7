// The window's own widgets the app draws and answers: the menu bar and its "All commands" button,
// the popup menus, the toolbars' tools and the touch toolbar tabs. The page marks each with
// `data-ui` (a target such as "menu:0", "item:1:3", "tool:save", "bartab:standard") and reports
// clicks, the mouse entering them, touch and pen presses on them (for long presses), presses
// outside the menus and the window losing focus.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/popup_menu.h"
#include "ui/toolbars.h"

namespace rw::ui {

enum class WidgetPhase {
  click,    // a click on a widget
  enter,    // the mouse entered a widget
  press,    // a touch or pen pointer went down on a widget
  move,     // ... moved
  release,  // ... went up
  cancel,   // ... was cancelled
  outside,  // a press anywhere outside the menus, the menu bar and the "All commands" button
  blur,     // the window lost the focus
};
std::optional<WidgetPhase> widgetPhaseNamed(std::string_view name);

struct WidgetInput {
  WidgetPhase phase = WidgetPhase::click;
  std::string target;  // the widget's data-ui text (empty for outside, blur and a press's later events)
  double x = 0, y = 0;  // window point
};

// A toolbar tool held down in touch mode: after a while its tip shows, and the click that ends
// the press is not a press of the tool.
struct ToolHold {
  std::string command;
  double x = 0, y = 0;
};

// What the menus and toolbars keep between inputs.
struct WidgetState {
  static constexpr int holdMilliseconds = 500;
  static constexpr double holdSlop = 10;  // pixels the finger may move while holding

  PopupMenus popups;
  ToolbarView toolbars;
  std::string openMenu;  // the main menu shown ("All" for "All commands"), empty when none
  std::optional<ToolHold> hold;
  bool swallowClick = false;
};

}  // namespace rw::ui
