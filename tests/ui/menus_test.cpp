// The main menus, "All commands", the context menus and the popup widget that shows them: every
// command they name is the dispatcher's (or disabled until it exists), check marks and enabled
// states follow the state, each kind of selection gets its head, sub-lists open beside their item
// and stay inside the window, and the closing rules hold.
#include <functional>
#include <set>

#include "ui/command.h"
#include "ui/context_menu.h"
#include "ui/main_menu.h"
#include "ui/toolbars.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// data/kinds.xml: Adam (1) and Eve (2) with their identical twins (3, 4) in fam1 (a separation
// mark), Adam and Lilith (5) married in fam2; a hostile emotional relationship from 1 to 2; a
// social entity with a "lives with" relationship from 3; one ink drawing; the maps Main and
// Other; a named bookmark and one without name or id.
std::string kinds() { return testing::testData("kinds.xml"); }


// Visits every non-separator item depth-first, each item before its own sub-list; a separator's
// sub-list is skipped along with it.
void walk(const std::vector<MenuItem>& items, const std::function<void(const MenuItem&)>& visit) {
  for (const MenuItem& item : items) {
    if (item.separator) continue;
    visit(item);
    walk(item.sub, visit);
  }
}

// The item at a path of labels ("View", "Zoom", "150 %"); null when there is none.
const MenuItem* itemAt(const std::vector<MenuItem>& items, std::vector<std::string> path) {
  // Descends one level per label. At each level the last non-separator item with that label wins.
  // An empty path never enters the loop and so returns null.
  const std::vector<MenuItem>* level = &items;
  const MenuItem* found = nullptr;
  for (const std::string& label : path) {
    // Reset before each level, so a label missing at this level gives null rather than the item
    // found one level up.
    found = nullptr;
    for (const MenuItem& item : *level)
      if (!item.separator && item.label == label) found = &item;
    if (!found) return nullptr;
    // The next label is searched only among the found item's children.
    level = &found->sub;
  }
  return found;
}

// Separators become "-" so a list's whole layout, gaps included, can be compared as one vector.
std::vector<std::string> labelsOf(const std::vector<MenuItem>& items) {
  std::vector<std::string> labels;
  for (const MenuItem& item : items) labels.push_back(item.separator ? "-" : item.label);
  return labels;
}

class MenuTest : public AppTest {
 protected:
  // Gives the root window box 1200 by 800, the bounds that popup placement keeps menus inside.
  App& open() {
    App& a = boot();
    a.openDocument(GenogramDocument::parse(kinds()), "kinds.gno");
    host.boxes[""] = {0, 0, 1200, 800};
    return a;
  }
  // The selection replaced here stays in effect after the call, so later calls on the app see it
  // too.
  std::vector<MenuItem> context(std::vector<std::string> keys) {
    app->selection().replace(std::move(keys));
    return contextMenuItems(*app, {0, 0});
  }
  // The context menus of every kind of selection.
  std::vector<std::vector<MenuItem>> everyContextMenu() {
    // One selection per context head, plus two couple lines, which have no head of their own.
    std::vector<std::vector<MenuItem>> menus;
    for (std::vector<std::string> keys : std::vector<std::vector<std::string>>{
             {}, {"ind00001"}, {"ind00003", "ind00004"}, {"fam00001"}, {"PedigreeLinks#2"},
             {"EmotionalRelationships#0"}, {"SocialRelationships#0"}, {"entity00001"}, {"Shapes#0"},
             {"fam00001", "fam00002"}})
      menus.push_back(context(std::move(keys)));
    return menus;
  }
};

// Items without a command must still act, open a sub-list or be disabled, so no entry is an inert
// label.
TEST_F(MenuTest, EveryCommandNamedByAMenuOrToolIsTheDispatchers) {
  open();
  app->setClipboard("x");
  std::vector<std::vector<MenuItem>> menus = everyContextMenu();
  menus.push_back(allCommandsItems(*app));
  int commands = 0;
  for (const auto& menu : menus)
    walk(menu, [&](const MenuItem& item) {
      if (item.command.empty()) {
        EXPECT_TRUE(item.run || item.opensList() || item.disabled) << item.label << " does something";
        return;
      }
      ++commands;
      EXPECT_TRUE(findCommand(item.command)) << item.label << ": unknown command " << item.command;
    });
  // A floor on the count, so the test cannot pass by walking empty menus.
  EXPECT_GT(commands, 150) << "the menus were walked";
  const std::span<const Tool> tools = toolTable();
  // The toolbar table is held to the same rule; only its separators may lack a resolvable command.
  for (const Tool& tool : tools)
    EXPECT_TRUE(tool.separator || findCommand(tool.command)) << "unknown tool command " << tool.command;
}

// For each case, checked is nullopt for an item that shows no check mark at all, and false for one
// that can be checked but is not.
TEST_F(MenuTest, MainMenusTakeLabelsShortcutsChecksAndEnabledStatesFromTheRegistry) {
  App& a = open();
  struct Case {
    std::vector<std::string> path;
    std::string key;
    std::optional<bool> checked;
    bool disabled;
  };
  // The "All commands" tree is rebuilt on every call, so each check sees the state at that moment.
  auto check = [&](const std::vector<Case>& cases, const char* when) {
    const std::vector<MenuItem> all = allCommandsItems(a);
    for (const Case& c : cases) {
      const MenuItem* item = itemAt(all, c.path);
      ASSERT_TRUE(item) << when << ": " << c.path.back();
      EXPECT_EQ(item->key, c.key) << when << ": " << c.path.back();
      EXPECT_EQ(item->checked, c.checked) << when << ": " << c.path.back();
      EXPECT_EQ(item->disabled, c.disabled) << when << ": " << c.path.back();
    }
  };
  // With nothing selected, Cut and Delete are expected to be disabled.
  a.selection().clear();
  check({{{"Edit", "Undo"}, "Ctrl+Z", std::nullopt, false},  // opening the document is an undo step
         {{"Edit", "Redo"}, "Ctrl+Y", std::nullopt, true},
         {{"Edit", "Paste"}, "Ctrl+V", std::nullopt, true},
         {{"Edit", "Cut"}, "Ctrl+X", std::nullopt, true},  // nothing selected: it would do nothing
         {{"Edit", "Delete"}, "Del", std::nullopt, true},
         {{"Edit", "Select All"}, "Ctrl+A", std::nullopt, false},
         {{"Edit", "Read-Only Protect"}, "", false, false},
         {{"File", "Open\xE2\x80\xA6"}, "Ctrl+O", std::nullopt, false},
         {{"File", "Export", "Export PNG Image\xE2\x80\xA6"}, "", std::nullopt, false},
         {{"View", "Grid Lines"}, "", true, false},
         {{"View", "Symbol notation", "McGoldrick / MFI 2023 genogram"}, "", true, false},
         {{"View", "Symbol notation", "GenoPro compatibility"}, "", false, false},
         {{"View", "Medical Pedigree", "Use NSGC 2025 Medical Pedigree Symbols"}, "", false, false},
         {{"View", "Zoom", "Zoom In"}, "+", std::nullopt, false},
         {{"View", "Zoom", "150 %"}, "", std::nullopt, false},
         {{"View", "Emotional Relationships Toolbar"}, "", true, false},
         {{"View", "Bookmarks", "Start  (Main)"}, "Ctrl+1", std::nullopt, !findCommand("bookmark:1")},
         {{"View", "Bookmarks", "#2  (Other)"}, "Ctrl+2", std::nullopt, !findCommand("bookmark:1")},
         {{"View", "Properties Panel"}, "", true, false},
         {{"Display", "Year of Birth - Year of Death"}, "", true, false},
         {{"Display", "<Nothing>"}, "", false, false},
         {{"Tools", "AutoArrange Selection"}, "Shift+A", std::nullopt, false},  // it says what is missing
         {{"Table Layout", "Medical Records\xE2\x80\xA6"}, "", std::nullopt, false}},
        "at start");

  // Read-only is switched on and then off again, so the later checks run with the protection off
  // and only the view, notation, tag, toolbar and panel changes in effect.
  a.runCommand("readOnly");
  a.runCommand("gridLines");
  a.runCommand("readOnly");
  a.runCommand("notation:nsgc");
  a.runCommand("tag:Nothing");
  a.runCommand("bar:emotional");
  a.runCommand("panelRight");
  // Copying a selected person fills the clipboard, which enables Paste, and the selection enables
  // Cut.
  a.selection().replace({"ind00001"});
  a.runCommand("copy");
  check({{{"Edit", "Redo"}, "Ctrl+Y", std::nullopt, true},
         {{"Edit", "Paste"}, "Ctrl+V", std::nullopt, false},
         {{"Edit", "Cut"}, "Ctrl+X", std::nullopt, false},
         {{"View", "Grid Lines"}, "", false, false},
         {{"View", "Symbol notation", "McGoldrick / MFI 2023 genogram"}, "", false, false},
         {{"View", "Symbol notation", "NSGC medical pedigree (2022, corrected 2025)"}, "", true, false},
         {{"View", "Medical Pedigree", "Use NSGC 2025 Medical Pedigree Symbols"}, "", true, false},
         {{"View", "Emotional Relationships Toolbar"}, "", false, false},
         {{"View", "Properties Panel"}, "", false, false},
         {{"Display", "Year of Birth - Year of Death"}, "", false, false},
         {{"Display", "<Nothing>"}, "", true, false}},
        "after the changes");
  // Undoing one step leaves something to redo, so Redo turns enabled.
  a.runCommand("undo");
  check({{{"Edit", "Redo"}, "Ctrl+Y", std::nullopt, false}}, "after an undo");
}

// Each case names the head the selection should get and the label the menu should start with; the
// tail is shared by every head except the background.
TEST_F(MenuTest, ContextMenusHaveTheHeadOfTheSelectionsKind) {
  open();
  struct Case {
    std::vector<std::string> keys;
    ContextHead head;
    std::string first;  // the first item's label
  } cases[] = {
      {{}, ContextHead::background, "New Family"},
      {{"ind00001"}, ContextHead::people, "Link as Child"},
      {{"fam00001", "ind00001"}, ContextHead::people, "Link as Child"},  // any person gives the people head
      {{"fam00001"}, ContextHead::family, "New Son"},
      {{"fam00001", "fam00002"}, ContextHead::none, "Move To GenoMap"},  // two couple lines: the tail only
      {{"PedigreeLinks#2"}, ContextHead::childLine, "Link as Parent"},
      {{"EmotionalRelationships#0"}, ContextHead::emotional, "Relationship"},
      {{"SocialRelationships#0"}, ContextHead::social, "Connection"},
      {{"entity00001"}, ContextHead::entity, "New Social Relationship"},
      {{"Shapes#0"}, ContextHead::ink, "Convert to symbol\xE2\x80\xA6"},
  };
  for (const Case& c : cases) {
    app->selection().replace(c.keys);
    // The head is chosen from the selected objects together with the selection's size, so two
    // couple lines, or a couple line plus a person, give heads that differ from a single family.
    EXPECT_EQ(contextHeadOf(app->selectedObjects(), app->selection().size()), c.head) << c.first;
    const std::vector<MenuItem> items = contextMenuItems(*app, {0, 0});
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().label, c.first);
    // The background menu is the only one exempt from ending in the common Properties tail.
    if (c.head != ContextHead::background)
      EXPECT_EQ(items.back().label, "Properties\xE2\x80\xA6") << "every selection ends with the common tail";
  }
}

// Pairs a selection with an item path and the check and enabled states expected for that
// selection.
TEST_F(MenuTest, ContextItemsAreEnabledAndCheckedForTheSelection) {
  open();
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> path;
    std::optional<bool> checked;
    bool disabled;
  } cases[] = {
      {{"ind00001"}, {"New Mate"}, std::nullopt, false},
      {{"ind00001"}, {"New Twins"}, std::nullopt, true},
      {{"ind00001"}, {"Compress Tree"}, std::nullopt, true},
      {{"ind00001"}, {"AutoArrange Selection"}, std::nullopt, true},
      {{"ind00001"}, {"Index Person"}, false, false},
      {{"ind00001"}, {"Individuals Deceased"}, false, false},
      {{"ind00001"}, {"Jump to Next Hyperlink"}, std::nullopt, true},  // no copy on another map
      {{"ind00001"}, {"Size", "Medium"}, true, false},
      {{"ind00001"}, {"Size", "Make All Equal"}, std::nullopt, true},
      {{"ind00001"}, {"Move To GenoMap", "Other"}, std::nullopt, false},
      {{"ind00003", "ind00004"}, {"New Mate"}, std::nullopt, true},
      {{"ind00003", "ind00004"}, {"New Twins"}, std::nullopt, false},
      {{"ind00003", "ind00004"}, {"Inflate Tree"}, std::nullopt, false},
      {{"ind00003", "ind00004"}, {"Size", "Make All Equal"}, std::nullopt, false},
      {{"fam00001"}, {"Relation", relationLabel("").label}, true, false},
      {{"fam00001"}, {"Separation / Divorce Marks", "Remove All Marks"}, std::nullopt, false},
      {{"fam00001"}, {"Separate line for the children"}, false, false},
      {{"fam00002"}, {"Relation", relationLabel("Marriage").label}, true, false},
      {{"fam00002"}, {"Separation / Divorce Marks", "Remove All Marks"}, std::nullopt, true},
      {{"PedigreeLinks#2"}, {"Link as Biological Child"}, true, false},
      {{"PedigreeLinks#2"}, {"Link as Parent"}, false, false},
      {{"PedigreeLinks#2"}, {"Twins", "Identical Twins"}, true, false},
      {{"PedigreeLinks#2"}, {"Twins", "Fraternal Twins"}, false, false},
      {{"PedigreeLinks#2"}, {"Straighten Line"}, std::nullopt, false},
      {{"EmotionalRelationships#0"}, {"Relationship", emotionalLabel("Hostile")}, true, false},
      {{"EmotionalRelationships#0"}, {"Relationship", emotionalLabel("Psyritual")}, false, false},
      {{"SocialRelationships#0"}, {"Connection", "Lives With"}, true, false},
      {{}, {"Paste"}, std::nullopt, true},
      {{}, {"Undo"}, std::nullopt, false},
      {{}, {"Redo"}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    const std::vector<MenuItem> items = context(c.keys);
    const MenuItem* item = itemAt(items, c.path);
    ASSERT_TRUE(item) << c.path.back();
    EXPECT_EQ(item->checked, c.checked) << c.path.back();
    EXPECT_EQ(item->disabled, c.disabled) << c.path.back();
  }
  // The Twins sub-list is offered only for a child link that belongs to a twin pair; link 2 has
  // one and link 0 does not.
  EXPECT_FALSE(itemAt(context({"PedigreeLinks#0"}), {"Twins"})) << "a link without a twin has no Twins list";
  // After zooming to 150, the background menu's Zoom list checks 150 % and leaves 200 % unchecked.
  app->runCommand("zoom:150");
  EXPECT_EQ(itemAt(context({}), {"Zoom", "150 %"})->checked, true) << "the scale in effect is checked";
  EXPECT_EQ(itemAt(context({}), {"Zoom", "200 %"})->checked, false);
}

// The sub-list holds presets 790 to 798 in ascending code order, then a separator, then preset 0,
// which clears the illness.
TEST_F(MenuTest, IllnessListHoldsItsPresetsInCodeOrderThenTheClear) {
  open();
  const std::vector<MenuItem> items = context({"ind00001"});
  const MenuItem* illness = itemAt(items, {"Illness / Abuse"});
  ASSERT_TRUE(illness);
  std::vector<std::string> commands;
  // Separators are recorded as "-" so the expected list shows where the gap falls.
  for (const MenuItem& item : illness->sub) commands.push_back(item.separator ? "-" : item.command);
  EXPECT_EQ(commands, (std::vector<std::string>{"preset:790", "preset:791", "preset:792", "preset:793", "preset:794",
                                                "preset:795", "preset:796", "preset:797", "preset:798", "-",
                                                "preset:0"}));
  EXPECT_EQ(illness->sub.front().label, "Physical or mental illness");
}

// Each edit is run through the item's own run callback rather than a popup click, so the test sees
// the edit apart from the menu widget.
TEST_F(MenuTest, ContextEditsAreOneChangeEachAndPlaceAtThePressedPoint) {
  App& a = open();
  // The baseline depth, so the six edits below must add exactly six undo steps.
  const std::size_t depth = a.session().undoStack().size();
  auto run = [&](std::vector<std::string> keys, std::vector<std::string> path, Point at = {0, 0}) {
    a.selection().replace(std::move(keys));
    const std::vector<MenuItem> items = contextMenuItems(a, at);
    const MenuItem* item = itemAt(items, path);
    // The assertion returns from the lambda only, so a missing item fails that one edit while the
    // test goes on.
    ASSERT_TRUE(item && item->run) << path.back();
    item->run(a);
  };
  run({"fam00001"}, {"Relation", relationLabel("Divorce").label});
  EXPECT_EQ(pathText(findObject(a.document(), "fam00001").object, "Relation"), "Divorce");
  run({"fam00001"}, {"Separation / Divorce Marks", "Remove All Marks"});
  EXPECT_EQ(pathText(findObject(a.document(), "fam00001").object, "Relationships"), "");
  run({"PedigreeLinks#2"}, {"Link as Adopted Child"});
  EXPECT_EQ(a.document().links()[2]->attr("PedigreeLink"), "Adopted");
  run({"PedigreeLinks#2"}, {"Twins", "Unknown Twin Link"});
  EXPECT_EQ(a.document().twins()[0]->attr("TwinLink"), "Unknown");
  run({"SocialRelationships#0"}, {"Connection", "Neighbor"});
  EXPECT_EQ(a.document().socialRel()[0]->attr("Connection"), "Neighbor");
  run({"EmotionalRelationships#0"}, {"Relationship", emotionalLabel("Love")});
  EXPECT_EQ(a.document().emotional()[0]->attr("EmotionalLink"), "Love");
  EXPECT_EQ(a.session().undoStack().size(), depth + 6) << "each edit is one undo step";

  const std::size_t people = a.document().individuals().size();
  // The point given when the menu is built is where the new person lands: 400, -200 here.
  run({}, {"New Female"}, {400, -200});
  ASSERT_EQ(a.document().individuals().size(), people + 1);
  const XmlElement* woman = a.document().individuals().back();
  EXPECT_EQ(a.document().pos(woman).x, 400);
  EXPECT_EQ(a.document().pos(woman).y, -200);
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{std::string(woman->attr("ID"))})) << "and selected";
  // From the background, New Family creates a family with two parents and leaves the family
  // selected.
  run({}, {"New Family"}, {400, -300});
  const XmlElement* family = findObject(a.document(), a.selection().keys().at(0)).object;
  ASSERT_TRUE(family && family->tag == "Family");
  EXPECT_EQ(a.document().parentsOf(family->attr("ID")).size(), 2u);

  // ind00003 and ind00005 are not children of the same family, so New Twins refuses with a toast
  // instead of editing.
  run({"ind00003", "ind00005"}, {"New Twins"});
  EXPECT_EQ(host.text["toast"], "Twins must be siblings in the same family.");

  // An edit for an object that has gone does nothing.
  a.selection().replace({"fam00002"});
  // The menu is built while fam00002 exists, and the delete runs afterwards, so its items point at
  // an object that has gone.
  const std::vector<MenuItem> stale = contextMenuItems(a, {0, 0});
  a.runCommand("delete");
  const std::string before = xml();
  itemAt(stale, {"Relation", relationLabel("Engagement").label})->run(a);
  EXPECT_EQ(xml(), before);
}

TEST_F(MenuTest, ContextMenuRequestSelectsThePressedObjectOrClearsOnTheBackground) {
  App& a = open();
  // The popup is 900 tall in an 800-tall window, so it is pulled up to the top margin of 4 while
  // keeping the pressed x of 300.
  host.boxes["menuPop-0"] = {0, 0, 240, 900};
  a.selection().replace({"ind00002"});
  a.openContextMenu("ind00001", 300, 200);
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00001"}));
  ASSERT_TRUE(a.popups().isOpen());
  EXPECT_EQ(a.popups().items(0).front().label, "Link as Child");
  EXPECT_EQ(host.attrs["menuPop-0"]["style"], "left:300px;top:4px") << "a tall menu is kept inside the window";

  // With two people selected, a request on one of them keeps both selected.
  a.selection().replace({"ind00001", "ind00002"});
  a.openContextMenu("ind00002", 300, 200);
  EXPECT_EQ(a.selection().size(), 2u) << "a press on a selected object keeps the selection";

  // An empty key is a press on the background: it clears the selection and opens the background
  // menu.
  a.openContextMenu("", 300, 200);
  EXPECT_TRUE(a.selection().empty());
  EXPECT_EQ(a.popups().items(0).front().label, "New Family");

  a.closeMenus();
  a.selection().replace({"ind00001"});
  // linkMate leaves a pick waiting for its second person. The context request that follows only
  // cancels that pick and does not open a menu.
  a.runCommand("linkMate");
  a.openContextMenu("ind00002", 300, 200);
  EXPECT_FALSE(a.pick());
  EXPECT_FALSE(a.popups().isOpen()) << "with a pick waiting the request only cancels it";
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00001"}));
}

TEST_F(MenuTest, DeleteFromAPersonsContextMenuClosesTheMenuAndDeletes) {
  App& a = open();
  a.openContextMenu("ind00005", 300, 200);
  // Finds the Delete item's index in the open list, so the click can target it as "item:0:index",
  // where 0 is the top-level list.
  const std::vector<MenuItem>& items = a.popups().items(0);
  std::size_t index = 0;
  while (index < items.size() && items[index].label != "Delete") ++index;
  ASSERT_LT(index, items.size());
  a.onWidget({WidgetPhase::click, "item:0:" + std::to_string(index)});
  EXPECT_FALSE(a.popups().isOpen());
  EXPECT_FALSE(findObject(a.document(), "ind00005"));
  // Closing also empties the menus region of the host.
  EXPECT_EQ(host.html["menus"], "");
}

// The window is 1200 by 800 with a margin of 4. At the right edge, x becomes 1200-200-4=996. Near
// the bottom, y becomes 800-300-4=496. A list taller than the window goes to the top margin of 4.
// A sub-list with room opens at 100+220-4=316, which is 6 above the item's top at 200. Without
// room on the right it flips left, to 900-200+4=704.
TEST(PopupPlacement, SubListsOpenBesideTheirItemAndStayInsideTheWindow) {
  struct Case {
    const char* what;
    double width, height;
    std::optional<WindowBox> item;
    std::pair<double, double> at, expected;
  } cases[] = {
      {"a list at a point", 200, 300, std::nullopt, {100, 50}, {100, 50}},
      {"near the right edge", 200, 300, std::nullopt, {1100, 50}, {996, 50}},
      {"near the bottom", 200, 300, std::nullopt, {100, 700}, {100, 496}},
      {"taller than the window", 200, 900, std::nullopt, {100, 50}, {100, 4}},
      {"left of the window", 200, 100, std::nullopt, {-20, -5}, {4, 4}},
      {"a sub-list with room", 200, 100, WindowBox{100, 200, 220, 30}, {0, 0}, {316, 194}},
      {"a sub-list at the right edge", 200, 100, WindowBox{900, 200, 220, 30}, {0, 0}, {704, 194}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placePopup(c.width, c.height, 1200, 800, c.item, c.at), c.expected) << c.what;
  }
}

TEST_F(MenuTest, MenuBarOpensMovesAndClosesItsMenus) {
  App& a = open();
  // Gives the first two menu buttons boxes, because popups are placed from the box of their
  // button.
  host.boxes["menuBtn-0"] = {40, 6, 36, 26};
  host.boxes["menuBtn-1"] = {80, 6, 36, 26};
  host.boxes["menuPop-0"] = {0, 0, 240, 400};
  EXPECT_NE(host.html["menubar"].find(">File</button>"), std::string::npos);

  a.onWidget({WidgetPhase::click, "menu:0"});
  EXPECT_EQ(a.openMenuName(), "File");
  EXPECT_TRUE(host.hasClass("menuBtn-0", "open"));
  // 34 is the button's top of 6, plus its height of 26, plus 2.
  EXPECT_EQ(host.attrs["menuPop-0"]["style"], "left:40px;top:34px") << "below the button, 2 pixels down";

  // Hovering over another button while a menu is open switches to that button's menu.
  a.onWidget({WidgetPhase::enter, "menu:1"});
  EXPECT_EQ(a.openMenuName(), "Edit") << "moving onto another button opens its menu";
  EXPECT_FALSE(host.hasClass("menuBtn-0", "open"));
  EXPECT_TRUE(host.hasClass("menuBtn-1", "open"));
  EXPECT_EQ(a.popups().items(0).front().label, "Undo");

  a.onWidget({WidgetPhase::click, "menu:1"});
  EXPECT_EQ(a.openMenuName(), "") << "clicking the open menu's button closes it";
  EXPECT_FALSE(host.hasClass("menuBtn-1", "open"));
  // Once the menu has been closed by its button, hovering over a button opens nothing.
  a.onWidget({WidgetPhase::enter, "menu:0"});
  EXPECT_FALSE(a.popups().isOpen()) << "without an open menu, hovering opens nothing";

  a.onWidget({WidgetPhase::click, "menu:all"});
  EXPECT_EQ(a.openMenuName(), "All");
  // The "All commands" list holds one entry per main menu, in menu-bar order.
  EXPECT_EQ(labelsOf(a.popups().items(0)),
            (std::vector<std::string>{"File", "Edit", "View", "Display", "Table Layout", "Tools", "Language", "Help"}));
  // A click outside and a loss of focus each close the open menu and clear its name.
  for (WidgetPhase closing : {WidgetPhase::outside, WidgetPhase::blur}) {
    a.onWidget({WidgetPhase::click, "menu:2"});
    a.onWidget({closing, ""});
    EXPECT_FALSE(a.popups().isOpen());
    EXPECT_EQ(a.openMenuName(), "");
  }
  a.onWidget({WidgetPhase::click, "menu:2"});
  a.selection().replace({"ind00001"});
  // Escape both closes the open menu and clears the selection in the same press.
  EXPECT_FALSE(a.onKey("Escape", false, false, false, false, false));
  EXPECT_FALSE(a.popups().isOpen()) << "Escape closes the menus";
  EXPECT_TRUE(a.selection().empty()) << "and then does its other duty";
}

TEST_F(MenuTest, SubListsFollowThePointerAndItemsRunOnceTheMenusAreClosed) {
  App& a = open();
  host.boxes["menuPop-0"] = {0, 0, 240, 400};
  host.boxes["menuPop-1"] = {0, 0, 200, 300};
  // The File item is 240 wide at x 1000, so its 200-wide sub-list has no room on the right. It
  // opens at 1000-200+4=804, with its top 6 above the item: 60-6=54.
  host.boxes["mi-0-0"] = {1000, 60, 240, 28};  // the File item of "All commands", at the right edge
  a.onWidget({WidgetPhase::click, "menu:all"});
  a.onWidget({WidgetPhase::enter, "item:0:0"});
  ASSERT_EQ(a.popups().depth(), 2u);
  EXPECT_EQ(a.popups().items(1).front().label, "New");
  EXPECT_EQ(host.attrs["menuPop-1"]["style"], "left:804px;top:54px") << "opened to the left of the item";
  a.onWidget({WidgetPhase::enter, "item:0:1"});
  EXPECT_EQ(a.popups().items(1).front().label, "Undo") << "another sub-list replaces it";
  // item:1:0 lies in the sub-list itself, so entering it keeps that list open rather than
  // replacing it.
  a.onWidget({WidgetPhase::enter, "item:1:0"});
  EXPECT_EQ(a.popups().depth(), 2u) << "entering a plain item keeps its own list";

  // The View menu's Grid Lines: run after everything closed.
  a.onWidget({WidgetPhase::enter, "item:0:2"});
  const std::vector<MenuItem>& view = a.popups().items(1);
  std::size_t grid = 0;
  while (view[grid].label != "Grid Lines") ++grid;
  // The document starts with grid lines on, so this click turns them off. It does so only after
  // the menus have closed.
  a.onWidget({WidgetPhase::click, "item:1:" + std::to_string(grid)});
  EXPECT_FALSE(a.popups().isOpen());
  EXPECT_EQ(a.openMenuName(), "");
  EXPECT_FALSE(a.preferences().gridLines);
  EXPECT_EQ(host.attrs["grid"]["visibility"], "hidden");

  // Disabled items, separators and positions that are not there do nothing.
  a.onWidget({WidgetPhase::click, "menu:1"});
  const std::string before = xml();
  for (const char* target : {"item:0:1", "item:0:2", "item:9:9", "item:x", "item:0:999", "menu:42", "tool:nosuch",
                             "bartab:nowhere", "nonsense"})
    a.onWidget({WidgetPhase::click, target});
  EXPECT_EQ(xml(), before);
  // Checks the redo stack as well as the XML, because running Redo would change the stack.
  EXPECT_TRUE(a.session().redoStack().empty()) << "the disabled Redo did not run";
}

TEST_F(MenuTest, LabelsAreTranslatedEscapedAndRememberedForTranslation) {
  App& a = open();
  // Translated texts that contain <, &, > and a quote, so the rendered markup must escape them.
  a.preferences().translations = {{"File", "Fichier <&>"}, {"New", "Nouveau \"doc\""}};
  // A rebuild is needed for the menu bar to pick up the new translations.
  a.rebuildMenusAndToolbars();
  EXPECT_NE(host.html["menubar"].find(">Fichier &lt;&amp;&gt;</button>"), std::string::npos);
  a.onWidget({WidgetPhase::click, "menu:0"});
  EXPECT_NE(host.html["menus"].find("Nouveau &quot;doc&quot;"), std::string::npos);
  EXPECT_EQ(host.html["menus"].find("Nouveau \"doc\""), std::string::npos);
  // Labels are recorded under their English text, even while their translations are shown.
  EXPECT_TRUE(a.labelsSeen().count("New")) << "labels seen are kept in English";
  // Opens the background menu, so that its labels, such as New Family, are counted among those
  // offered.
  a.openContextMenu("", 10, 10);
  const std::vector<std::string> labels = allMenuLabels(a);
  const std::set<std::string> offered(labels.begin(), labels.end());
  for (const char* label : {"File", "All commands", "Export PNG Image\xE2\x80\xA6", "150 %", "New Family",
                            "Undo (Ctrl+Z)", "Emotions", "Emotional Relationships Toolbar"})
    EXPECT_TRUE(offered.count(label)) << label;
  // Equal sizes of the set and the list mean no label is offered twice.
  EXPECT_EQ(offered.size(), labels.size()) << "each label once";
}

}  // namespace
}  // namespace rw::ui
