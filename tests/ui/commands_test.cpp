// Creating commands, their guard messages, selection commands and the keyboard map.
#include "common/family_trees.h"
#include "layout/arrange_document.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Shorthand for the single selected element. The tests check it against nullptr before they use
// it.
XmlElement* only(App& a) { return a.singleSelected(); }

// Each case boots a blank document with nothing selected. The command still counts as handled,
// shows its message as a toast, and leaves the XML and the undo stack untouched.
TEST_F(AppTest, GuardMessagesChangeNothing) {
  struct Case { const char* command; const char* message; } cases[] = {
      {"spouse", "Select a person first."},
      {"parents", "Select a person first."},
      {"son", "Select a person or a family first."},
      {"daughter", "Select a person or a family first."},
      {"child", "Select a person or a family first."},
      {"emotional", "Select exactly two people (Shift+click)."},
      {"arrangeSel", "Select the people and families to arrange first (Shift+drag)."},
  };
  for (const auto& c : cases) {
    App& a = boot();
    const std::string before = xml();
    EXPECT_TRUE(a.runCommand(c.command));
    EXPECT_EQ(host.text["toast"], c.message) << c.command;
    EXPECT_EQ(xml(), before) << c.command;
    EXPECT_TRUE(a.session().undoStack().empty()) << c.command;
  }
}

TEST_F(AppTest, ManThenSonThenSpouseAndParents) {
  App& a = boot();
  // The onKey arguments are the key, ctrl, shift, an unnamed flag that these tests always pass as
  // false, meta, and whether focus is in a text field.
  EXPECT_TRUE(a.onKey("m", false, false, false, false, false));
  XmlElement* man = only(a);
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(pathText(man, "Gender"), "M");
  Point at = a.document().pos(man);
  // The new person is placed at the view centre, with each coordinate snapped to the grid.
  EXPECT_EQ(at, Point(snapToGrid(a.viewCentre().x), snapToGrid(a.viewCentre().y))) << "at the centre, on the grid";
  std::string manId(man->attr("ID"));

  // Uppercase S adds a son to the selected man, and the selection moves to the son.
  EXPECT_TRUE(a.onKey("S", false, false, false, false, false));
  XmlElement* son = only(a);
  ASSERT_NE(son, nullptr);
  EXPECT_EQ(pathText(son, "Gender"), "M");
  EXPECT_NE(son->attr("ID"), manId);
  EXPECT_LT(a.document().pos(son).y, at.y) << "the son stands below his father (y points up)";
  // Each creating command is one undo step: the man and the son make two.
  EXPECT_EQ(a.session().undoStack().size(), 2u);

  a.selection().replace({manId});
  a.runCommand("spouse");
  XmlElement* wife = only(a);
  ASSERT_NE(wife, nullptr);
  EXPECT_EQ(pathText(wife, "Gender"), "F") << "a man's new partner is a woman, and she is selected";

  a.selection().replace({std::string(son->attr("ID"))});
  // For a son who already has a family, the parents command selects that family instead of making
  // a new one.
  a.runCommand("parents");
  XmlElement* family = only(a);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->tag, "Family") << "the son's existing family";
  const std::string before = xml();
  const auto depth = a.session().undoStack().size();
  // Asking again selects the same family and leaves the XML as it was, yet it still pushes one
  // undo step.
  a.selection().replace({std::string(son->attr("ID"))});
  a.runCommand("parents");
  EXPECT_EQ(only(a), family) << "the same family again";
  EXPECT_EQ(xml(), before) << "nothing is added";
  EXPECT_EQ(a.session().undoStack().size(), depth + 1) << "but an undo step is left";
}

TEST_F(AppTest, SpouseOfAWomanSelectsTheNewMan) {
  App& a = boot();
  a.runCommand("female");
  a.runCommand("spouse");
  ASSERT_NE(only(a), nullptr);
  EXPECT_EQ(pathText(only(a), "Gender"), "M");
}

TEST_F(AppTest, EmotionalJoinsTwoPeopleAndLabelKeepsTheSelection) {
  App& a = boot();
  a.runCommand("male");
  std::string first = a.selection().keys()[0];
  a.runCommand("female");
  std::string second = a.selection().keys()[0];
  a.selection().replace({first, second});
  a.runCommand("emotional");
  // The link defaults to Friendship, and Entity1 and Entity2 follow the order of the two selected
  // keys.
  auto rels = a.document().emotional();
  ASSERT_EQ(rels.size(), 1u);
  EXPECT_EQ(rels[0]->attr("EmotionalLink"), "Friendship");
  EXPECT_EQ(rels[0]->attr("Entity1"), first);
  EXPECT_EQ(rels[0]->attr("Entity2"), second);
  // Adding a label must keep both people selected.
  a.runCommand("label");
  EXPECT_EQ(a.document().labels().size(), 1u);
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{first, second}));
}

TEST_F(AppTest, SelectAllAndNone) {
  App& a = boot();
  a.runCommand("male");
  a.runCommand("spouse");
  a.runCommand("selectAll");
  EXPECT_EQ(a.selection().keys().size(), 3u) << "two people and their family";
  // Once the spouse command has made a couple, three objects are selected. The status text joins
  // its two parts with a UTF-8 middle dot.
  EXPECT_EQ(host.text["status2"], "3 selected \xC2\xB7 Photos not linked");
  a.runCommand("selectNone");
  EXPECT_TRUE(a.selection().keys().empty());
}

TEST_F(AppTest, ArrangeCommandsAreTransactions) {
  App& a = boot();
  a.runCommand("male");
  a.runCommand("son");
  // Each whole-document arrange is exactly one undo step.
  for (const char* command : {"arrange", "arrangeTrivial"}) {
    const auto depth = a.session().undoStack().size();
    a.runCommand(command);
    EXPECT_EQ(a.session().undoStack().size(), depth + 1) << command;
  }
  // arrangeSel needs a selection, or it only shows its guard message, so everything is selected
  // first.
  a.runCommand("selectAll");
  const auto depth = a.session().undoStack().size();
  a.runCommand("arrangeSel");
  EXPECT_EQ(a.session().undoStack().size(), depth + 1);
}

// The editor's AutoArrange is the document operation the import and the batch tool run: the same
// chart for the same document.
TEST_F(AppTest, ArrangeGivesTheChartOfTheDocumentOperation) {
  App& a = boot();
  // The generated tree has 250 people with 20 percent relatives, from seed 4. Both the app and the
  // expected copy are clones of the same parse, so they start identical.
  rw::testing::TreeShape shape;
  shape.people = 250;
  shape.relativesPercent = 20;
  shape.seed = 4;
  const GenogramDocument tree = GenogramDocument::parse(rw::testing::genoProXml(rw::testing::generateTree(shape)));
  a.openDocument(tree.clone(), "tree.gno");
  a.runCommand("arrange");
  GenogramDocument expected = tree.clone();
  autoArrange(expected, expected.activeMap());
  EXPECT_EQ(a.document().toXml(), expected.toXml());
}

TEST_F(AppTest, KeyboardMap) {
  struct Case {
    const char* key;
    bool ctrl, shift, meta, inField;
    bool handled;
    const char* effect;  // what to check
  } cases[] = {
      {"m", false, false, false, true, false, "nobody"},      // typing M in a text field
      {"M", false, false, false, false, true, "one man"},
      {"w", false, false, false, false, true, "one woman"},
      {"z", true, false, false, false, true, "undone"},       // Ctrl+Z
      {"Z", true, true, false, false, true, "redone"},        // Ctrl+Shift+Z
      {"y", false, false, true, false, true, "redone"},       // Command+Y
      {"q", true, false, false, false, false, "untouched"},   // other Ctrl combinations pass through
      {"=", false, false, false, false, true, "zoomed in"},
      {"-", false, false, false, false, true, "zoomed out"},
      {"F5", false, false, false, false, false, "untouched"},
  };
  for (const auto& c : cases) {
    // Clearing the store makes every boot start from the blank document rather than the one the
    // previous case saved.
    store->data.clear();  // each case starts from the blank document
    App& a = boot();
    // The undo and redo cases need a man to act on. For redo he is created and then undone, so
    // that redo brings him back.
    if (std::string(c.effect) == "undone" || std::string(c.effect) == "redone") {
      a.runCommand("male");
      if (std::string(c.effect) == "redone") a.undo();
    }
    const double scale = a.viewport().view.s;
    // The return value tells whether the editor handled the key. When it did not, the platform
    // keeps it; that is the case for a key typed in a field, for other Ctrl combinations and for
    // F5.
    EXPECT_EQ(a.onKey(c.key, c.ctrl, c.shift, false, c.meta, c.inField), c.handled) << c.key;
    std::string effect = c.effect;
    std::size_t people = a.document().individuals().size();
    if (effect == "nobody" || effect == "untouched") EXPECT_EQ(people, 0u) << c.key;
    if (effect == "one man" || effect == "one woman") {
      ASSERT_EQ(people, 1u) << c.key;
      EXPECT_EQ(pathText(a.document().individuals()[0], "Gender"), effect == "one man" ? "M" : "F");
    }
    if (effect == "undone") EXPECT_EQ(people, 0u) << c.key;
    if (effect == "redone") EXPECT_EQ(people, 1u) << c.key;
    // Zooming in scales by 1.25 and zooming out by 0.8, its reciprocal, so one step of each
    // returns to the start.
    if (effect == "zoomed in") EXPECT_DOUBLE_EQ(a.viewport().view.s, scale * 1.25);
    if (effect == "zoomed out") EXPECT_DOUBLE_EQ(a.viewport().view.s, scale * 0.8);
  }
}

TEST_F(AppTest, EscapeClearsTheSelectionOrClosesTheTouchPanel) {
  App& a = boot();
  a.runCommand("male");
  // Escape clears the selection but still reports false.
  EXPECT_FALSE(a.onKey("Escape", false, false, false, false, false)) << "Escape keeps the platform's handling";
  EXPECT_TRUE(a.selection().keys().empty());
  StartFacts f = facts();
  // With a coarse pointer the side panel is a touch panel. Escape closes that panel first and
  // leaves the selection for a later press.
  f.coarsePointer = true;
  App& t = boot(f);
  t.runCommand("panelRight");
  ASSERT_TRUE(t.panelShown(true));
  t.runCommand("male");
  t.onKey("Escape", false, false, false, false, false);
  EXPECT_FALSE(t.panelShown(true));
  EXPECT_EQ(t.selection().keys().size(), 1u) << "the panel closes first";
}

TEST_F(AppTest, OpenWithoutShellUsesTheHiddenPicker) {
  App& a = boot();
  a.runCommand("open");
  a.runCommand("import");
  // Without a shell, both open and import click the hidden file input.
  EXPECT_EQ(host.clicked, (std::vector<std::string>{"file", "file"}));
}

}  // namespace
}  // namespace rw::ui
