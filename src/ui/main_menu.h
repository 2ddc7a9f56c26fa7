// The main menus (the menu bar and "All commands") as one table of rows, each naming a command of
// the registry; an item takes its label and shortcut from the registry unless its row gives its
// own, and its check mark and enabled state from the command. A row whose command this build
// does not have yet stays in the menu, disabled, with the reason as its tooltip.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/popup_menu.h"

namespace rw::ui {

class App;

// How a command's refusal shows on its item. A main menu disables only items whose command would
// do nothing without saying why (Undo with nothing to undo), so a click on the others says what
// is missing; a context menu, built for the selection, disables every item that would refuse.
enum class RefusalShown { silentOnly, every };

// The item of a command: `label` and `key` empty take the registry's; with `showCheck` the item
// shows the command's check state. A command the registry lacks gives a disabled item.
MenuItem commandItem(const App& app, std::string_view command, std::string_view label = {},
                     std::string_view icon = {}, std::string_view key = {}, bool showCheck = false,
                     RefusalShown refusals = RefusalShown::silentOnly);

// The menu bar's menus, in order: File, Edit, View, Display, Table Layout, Tools, Language, Help.
std::span<const std::string_view> mainMenuNames();
// The items of a main menu as they are now (sub-lists, check marks and enabled states computed at
// this moment).
std::vector<MenuItem> mainMenuItems(const App& app, std::size_t menu);
// "All commands": every main menu as a sub-list.
std::vector<MenuItem> allCommandsItems(const App& app);

// The Zoom sub-list: zoom in and out, fit, and the percentages; the context menu's shows icons and
// checks the percentage in effect.
std::vector<MenuItem> zoomItems(const App& app, bool checkScale);
// The New Legend sub-list, its first item labelled `analyzeLabel`.
std::vector<MenuItem> legendItems(const App& app, std::string_view analyzeLabel);

// Every label of the menus and toolbars that Translate Menus offers: the labels the popups have
// shown, the menu names, every main menu item and the items of its sub-lists as they are now, and
// every toolbar tip and touch title; each once, in byte order (the dialog sorts them for the
// reader).
std::vector<std::string> allMenuLabels(const App& app);

}  // namespace rw::ui
