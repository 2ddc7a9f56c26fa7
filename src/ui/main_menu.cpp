/*
 * Describes each main menu as a constant table of MenuRow values and turns a table into popup
 * items only when asked. itemsOf walks the rows: separators become separator items, and rows with
 * a list function call it at that moment. Command rows go through commandItem, which looks the
 * command up in the registry for its label, shortcut, check and refusal. kMenus pairs each name
 * with its table. mainMenuItems, allCommandsItems and allMenuLabels all start from kMenus, so a
 * row added to a table shows in the menu bar, in All commands and among the translatable labels.
 */
#include "ui/main_menu.h"

#include <array>
#include <cmath>
#include <set>

#include "edit/table_view.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/navigator.h"
#include "ui/toolbars.h"

namespace rw::ui {

namespace {

// One row of a main menu: a command (label and key from the registry unless given; the key given
// only for commands the registry does not have yet), a separator, a sub-list or a run of items
// made when the menu opens.
struct MenuRow {
  // An empty label or key is filled from the registry by commandItem; an empty icon stays empty.
  std::string_view label{};
  std::string_view command{};
  std::string_view icon{};
  std::string_view key{};
  // Passed to commandItem as showCheck.
  bool check = false;
  // With a label: the item's sub-list; without: items put in the row's place.
  std::vector<MenuItem> (*list)(const App& app) = nullptr;
  // itemsOf tests this before list and command, so a separator row ignores every other field.
  bool separator = false;
};

constexpr MenuRow kSeparator{.separator = true};

// Declared ahead of the tables because the Export and Medical Pedigree rows call it from lambdas
// inside constant tables that come before its body.
std::vector<MenuItem> itemsOf(const App& app, std::span<const MenuRow> rows);

// The Export sub-list of File; its rows give no labels, so each label and shortcut comes from the
// registry.
constexpr MenuRow kExportRows[] = {
    {.command = "saveXml"},
    {.command = "exportGedcom"},
    {.command = "exportText"},
    kSeparator,
    {.command = "exportPng", .icon = "image"},
    {.command = "exportSvg"},
    {.command = "exportEmf"},
    {.command = "exportPdf"},
};

// Rows with their own label, such as the database and backup rows, keep that text even when the
// registry has a label for the command.
constexpr MenuRow kFileRows[] = {
    {.command = "new", .icon = "file"},
    {.command = "open", .icon = "folder"},
    {.command = "save", .icon = "save"},
    kSeparator,
    {.label = "Open from Database\xE2\x80\xA6", .command = "libraryOpen"},
    {.label = "Save to Database\xE2\x80\xA6", .command = "librarySave"},
    kSeparator,
    {.label = "Backup (encrypted)\xE2\x80\xA6", .command = "backup"},
    {.label = "Send\xE2\x80\xA6 (encrypted file)", .command = "send"},
    {.label = "Open Inbox and Backups\xE2\x80\xA6", .command = "inbox"},
    kSeparator,
    {.command = "import", .icon = "gedcom"},
    {.label = "Export", .list = [](const App& app) { return itemsOf(app, kExportRows); }},
    kSeparator,
    {.command = "pageLayout"},
    {.command = "print", .icon = "printer"},
    kSeparator,
    {.command = "linkPhotos", .icon = "photo"},
};

constexpr MenuRow kEditRows[] = {
    {.command = "undo", .icon = "undo"},
    {.command = "redo", .icon = "redo"},
    kSeparator,
    {.command = "cut", .icon = "cut"},
    {.command = "copy", .icon = "copy"},
    {.command = "paste", .icon = "paste"},
    {.command = "delete", .icon = "trash"},
    kSeparator,
    {.label = "Find\xE2\x80\xA6", .command = "find", .icon = "find", .key = "Ctrl+F"},
    {.command = "selectAll"},
    {.command = "invertSel"},
    {.command = "selectNone"},
    kSeparator,
    {.command = "readOnly", .check = true},
};

// One checkable item per entry of notationTitles, each running notation: followed by the entry's
// key; an entry keyed k gives notation:k.
std::vector<MenuItem> notationItems(const App& app) {
  std::vector<MenuItem> items;
  for (const NotationTitle& notation : notationTitles)
    items.push_back(commandItem(app, "notation:" + std::string(notation.key), notation.title, {}, {}, true));
  return items;
}

constexpr MenuRow kMedicalRows[] = {
    {.label = "Use NSGC 2025 Medical Pedigree Symbols", .command = "med:all", .check = true},
    kSeparator,
    {.label = "Single Diagonal Line for Deceased Individuals", .command = "med:diagonal", .check = true},
    {.label = "Diamond for Unknown Gender", .command = "med:diamond", .check = true},
    {.label = "Adopted Children in Brackets", .command = "med:brackets", .check = true},
};

// Labels each toolbar with its title plus " Toolbar" and checks it through the bar: command of its
// key. The View row that lists these has no label, so they sit directly in View.
std::vector<MenuItem> toolbarItems(const App& app) {
  std::vector<MenuItem> items;
  for (const Toolbar& bar : toolbarTable())
    items.push_back(commandItem(app, "bar:" + std::string(bar.key), std::string(bar.title) + " Toolbar", {}, {}, true));
  return items;
}

// "Create Bookmark…", then each bookmark as the navigator lists it (bookmarkEntries).
std::vector<MenuItem> bookmarkItems(const App& app) {
  // The separator follows Create Bookmark even when the document has no bookmarks; the list then
  // ends with it.
  std::vector<MenuItem> items{commandItem(app, "bookmarkNew", "Create Bookmark\xE2\x80\xA6"), menuSeparator()};
  for (const BookmarkEntry& entry : bookmarkEntries(app.document()))
    items.push_back(commandItem(app, entry.command, entry.label, {}, entry.shortcut));
  return items;
}

// Zoom passes checkScale false, so this sub-list shows no icons and no check marks on the
// percentages.
constexpr MenuRow kViewRows[] = {
    {.label = "Symbol notation", .list = notationItems},
    {.label = "Display Emotional Relationships", .command = "showEmotional", .check = true},
    {.command = "gridLines", .check = true},
    {.command = "pictureMode", .check = true},
    {.label = "Display Page Layout", .command = "showPages", .check = true},
    {.label = "Anthropological Kinship Diagram", .command = "kinship", .check = true},
    {.label = "Smooth Relationship Lines", .command = "smoothLines", .check = true},
    {.label = "Medical Pedigree", .list = [](const App& app) { return itemsOf(app, kMedicalRows); }},
    kSeparator,
    {.label = "Zoom", .list = [](const App& app) { return zoomItems(app, false); }},
    kSeparator,
    {.list = toolbarItems},
    kSeparator,
    {.label = "Bookmarks", .list = bookmarkItems},
    kSeparator,
    {.command = "panelLeft", .check = true},
    {.command = "panelRight", .check = true},
    kSeparator,
    {.command = "theme", .check = true},
    {.command = "recovery", .check = true},
};

constexpr MenuRow kDisplayRows[] = {
    {.label = "Year of Birth - Year of Death", .command = "tag:YoB_YoD", .check = true},
    {.label = "Date of Birth - Date of Death", .command = "tag:DoB_DoD", .check = true},
    {.label = "<Nothing>", .command = "tag:Nothing", .check = true},
};

std::vector<MenuItem> tableItems(const App& app) {
  std::vector<MenuItem> items;
  // Each kind gives a table: command labelled with its title and an ellipsis; only the individuals
  // table gets the table icon.
  for (const TableKind& kind : kTableKinds)
    items.push_back(commandItem(app, "table:" + std::string(kind.key), std::string(kind.title) + "\xE2\x80\xA6",
                                kind.key == "individuals" ? "table" : ""));
  return items;
}

// A single unlabelled list row, so the table items fill the Table Layout menu itself rather than a
// sub-list.
constexpr MenuRow kTableRows[] = {{.list = tableItems}};

// New Legend passes its own label for the first, analyzing item through legendItems.
constexpr MenuRow kToolsRows[] = {
    {.label = "Problem Spotter\xE2\x80\xA6", .command = "problems", .icon = "alert"},
    kSeparator,
    {.command = "arrangeSel"},
    {.command = "arrange", .icon = "arrange"},
    {.command = "arrangeTrivial"},
    {.command = "balance"},
    kSeparator,
    {.command = "report", .icon = "gedcom"},
    {.label = "Phrase Editor\xE2\x80\xA6", .command = "phrases"},
    kSeparator,
    {.command = "tagEditor"},
    {.command = "xmlDiff"},
    {.label = "Display Alphabets\xE2\x80\xA6", .command = "alphabets"},
    kSeparator,
    {.label = "Draw", .command = "ink", .icon = "pen", .check = true},
    {.label = "Family Wizard\xE2\x80\xA6", .command = "wizard", .icon = "wizard"},
    {.label = "New Legend", .list = [](const App& app) { return legendItems(app, "New Legend (analyze this GenoMap)"); }},
    {.command = "household", .icon = "household"},
    kSeparator,
    {.label = "Insert GenoMap", .command = "newMap", .icon = "map"},
    {.label = "Rename GenoMap\xE2\x80\xA6", .command = "renameMap"},
    {.label = "Delete GenoMap", .command = "deleteMap"},
};

constexpr MenuRow kLanguageRows[] = {
    {.label = "Translate Menus\xE2\x80\xA6", .command = "translate"},
    {.label = "Back to English", .command = "translateReset"},
};

constexpr MenuRow kHelpRows[] = {
    {.label = "Keyboard Shortcuts and About\xE2\x80\xA6", .command = "about", .icon = "info"},
    kSeparator,
    {.label = "Check for Updates\xE2\x80\xA6", .command = "updates"},
};

struct MainMenu {
  std::string_view name;
  std::span<const MenuRow> rows;
};

// The order here fixes the menu indexes that mainMenuItems takes and the order of mainMenuNames.
constexpr MainMenu kMenus[] = {
    {"File", kFileRows},       {"Edit", kEditRows},   {"View", kViewRows},         {"Display", kDisplayRows},
    {"Table Layout", kTableRows}, {"Tools", kToolsRows}, {"Language", kLanguageRows}, {"Help", kHelpRows},
};

// Built at compile time from kMenus, so mainMenuNames can return a span over storage that lasts
// for the whole program and matches kMenus entry for entry.
constexpr auto kMenuNames = [] {
  std::array<std::string_view, std::size(kMenus)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kMenus[i].name;
  return names;
}();

// Example: kTableRows has one row with a list and no label, so itemsOf(app, kTableRows) returns
// the items of tableItems(app) in order; the View row Zoom yields one item whose sub holds
// zoomItems.
std::vector<MenuItem> itemsOf(const App& app, std::span<const MenuRow> rows) {
  std::vector<MenuItem> items;
  for (const MenuRow& row : rows) {
    if (row.separator) {
      items.push_back(menuSeparator());
    } else if (row.list && row.label.empty()) {
      for (MenuItem& item : row.list(app)) items.push_back(std::move(item));
    } else if (row.list) {
      // A labelled list becomes a submenu item with no command or run action of its own; its label
      // and icon come from the row alone.
      MenuItem item;
      item.label = row.label;
      item.icon = row.icon;
      item.sub = row.list(app);
      items.push_back(std::move(item));
    } else {
      // All other rows, including those with a label, go through the registry lookup.
      items.push_back(commandItem(app, row.command, row.label, row.icon, row.key, row.check));
    }
  }
  return items;
}

// Appends every label of the items and their sub-lists.
void collectLabels(const std::vector<MenuItem>& items, std::set<std::string>& labels) {
  for (const MenuItem& item : items) {
    if (item.separator) continue;
    labels.insert(item.label);
    collectLabels(item.sub, labels);
  }
}

}  // namespace

// Every path returns the item with the given command, icon, label and key already set; the
// registry lookup only fills gaps and adds state.
MenuItem commandItem(const App& app, std::string_view command, std::string_view label, std::string_view icon,
                     std::string_view key, bool showCheck, RefusalShown refusals) {
  MenuItem item;
  item.command = command;
  item.icon = icon;
  item.label = label;
  item.key = key;
  const CommandCall call = findCommand(command);
  // An unknown command still yields an item: disabled, with no run action, and unchecked when
  // checks are shown.
  if (!call) {
    item.disabled = true;
    item.tooltip = kNotAvailableYet;
    if (showCheck) item.checked = false;
    return item;
  }
  const Command& entry = *call.command;
  // Only empty fields are filled, so a row's own label or key wins over the registry's.
  if (item.label.empty()) item.label = entry.label;
  if (item.key.empty()) item.key = entry.shortcut;
  // A command without a checked function shows unchecked.
  if (showCheck) item.checked = entry.checked && entry.checked(app, call.argument);
  // Example: a refusal with an empty message disables the item in every menu. A refusal with a
  // message disables it only with RefusalShown::every; otherwise the item stays clickable with no
  // tooltip from here.
  if (entry.refusal)
    if (std::optional<Refusal> refused = entry.refusal(app, call.argument))
      if (refused->message.empty() || refusals == RefusalShown::every) {
        item.disabled = true;
        item.tooltip = refused->message;
      }
  // The command is copied into a std::string because the string_view argument may not outlive the
  // item.
  item.run = [id = std::string(command)](App& target) { target.runCommand(id); };
  return item;
}

std::span<const std::string_view> mainMenuNames() { return kMenuNames; }

std::vector<MenuItem> mainMenuItems(const App& app, std::size_t menu) {
  // An out-of-range index gives an empty list rather than reading past kMenus.
  if (menu >= std::size(kMenus)) return {};
  return itemsOf(app, kMenus[menu].rows);
}

std::vector<MenuItem> allCommandsItems(const App& app) {
  std::vector<MenuItem> items;
  // Each main menu becomes one labelled item whose sub holds that menu's current items.
  for (std::size_t menu = 0; menu < std::size(kMenus); ++menu) {
    MenuItem item;
    item.label = kMenus[menu].name;
    item.sub = mainMenuItems(app, menu);
    items.push_back(std::move(item));
  }
  return items;
}

// Example: checkScale true gives zoomin the plus icon and makes the 125 row, command zoom:125
// labelled 125 %, show that command's check state.
std::vector<MenuItem> zoomItems(const App& app, bool checkScale) {
  std::vector<MenuItem> items{
      commandItem(app, "zoomin", {}, checkScale ? "plus" : ""),
      commandItem(app, "zoomout", {}, checkScale ? "minus" : ""),
      commandItem(app, "fit", {}, checkScale ? "fit" : ""),
      menuSeparator(),
  };
  for (int percent : {25, 50, 75, 100, 125, 150, 200})
    items.push_back(commandItem(app, "zoom:" + std::to_string(percent), std::to_string(percent) + " %", {}, {},
                                checkScale));
  return items;
}

std::vector<MenuItem> legendItems(const App& app, std::string_view analyzeLabel) {
  struct Row {
    std::string_view kind, label;
  };
  // Fixed order of the New Legend sub-list; only the first label varies with the caller, and each
  // row runs legend: plus its kind.
  const Row rows[] = {{"analyze", analyzeLabel},
                      {"common", "Common Genogram Symbols"},
                      {"family", "Family Relationships"},
                      {"emotional", "Emotional Relationships"},
                      {"illness", "Addictions and Illnesses"},
                      {"conditions", "Medical Conditions"}};
  std::vector<MenuItem> items;
  for (const Row& row : rows) items.push_back(commandItem(app, "legend:" + std::string(row.kind), row.label));
  return items;
}

std::vector<std::string> allMenuLabels(const App& app) {
  // What popups have shown so far (their labels pass through translateLabel), then every label
  // the menus and toolbars can show.
  std::set<std::string> labels = app.labelsSeen();
  // Menu names are added directly, since no item carries them as a label.
  for (std::string_view name : mainMenuNames()) labels.insert(std::string(name));
  // The All commands label is in no table, so it is added by hand.
  labels.insert("All commands");
  // Built from the current state, so the labels of generated items, such as the document's
  // bookmarks, are those present now.
  collectLabels(allCommandsItems(app), labels);
  for (const Toolbar& bar : toolbarTable()) {
    labels.insert(std::string(bar.title));
    labels.insert(std::string(bar.touchTitle));
  }
  for (const Tool& tool : toolTable()) labels.insert(tool.tip);
  return {labels.begin(), labels.end()};
}

}  // namespace rw::ui
