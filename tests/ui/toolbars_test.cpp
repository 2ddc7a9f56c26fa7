// The toolbars: which tools are enabled and highlighted for a selection, what touch presses do,
// the bars shown, and that a refresh sends the page only what changed, with glyphs drawn again
// in a new notation and ids that stay unique.
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ui/command.h"
#include "ui/toolbars.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;
using testing::RecordingHost;

// Reads the kinds.xml test data on each call.
std::string kinds() { return testing::testData("kinds.xml"); }

// Fixture for the toolbars: it opens the kinds document, builds touch start facts, and reads a
// tool's state by the command it runs.
class ToolbarTest : public AppTest {
 protected:
  // Boots with the given facts, then opens the kinds document, whose individuals, families and
  // relationships the selection cases use by ID.
  App& open(StartFacts f) {
    App& a = boot(f);
    a.openDocument(GenogramDocument::parse(kinds()), "kinds.gno");
    return a;
  }
  App& open() { return open(facts()); }
  // A coarse pointer turns on touch mode: press-and-hold tips, reasons in a toast for disabled
  // tools, and tabs in place of separate bars.
  StartFacts touch() const {
    StartFacts f = facts();
    f.coarsePointer = true;
    return f;
  }
  // Looks up the tool bound to a command; an unknown command fails the test and falls back to
  // index 0 so the caller can still run.
  std::size_t tool(std::string_view command) const {
    std::optional<std::size_t> at = app->toolbars().toolOf(command);
    EXPECT_TRUE(at) << command;
    return at.value_or(0);
  }
  const ToolState& state(std::string_view command) const { return app->toolbars().state(tool(command)); }
  // Copies the host's toast text; operator[] gives an empty string when no toast has been shown.
  std::string toast() { return host.text["toast"]; }
};

TEST_F(ToolbarTest, ToolsAreEnabledForTheSelectionTheyNeed) {
  App& a = open();
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::pair<const char*, bool>> tools;
  } cases[] = {
      {{}, {{"male", true}, {"undo", true}, {"redo", false}, {"paste", false}, {"cut", false}, {"son", false},
            {"sel:entire", false}, {"arrangeSel", false}, {"preset:790", false}}},
      // One person and a couple line: one person for the symbols, but no single person or family.
      {{"ind00001", "fam00001"},
       {{"sym:Immigration", true}, {"son", false}, {"spouse", false}, {"linkChild", true}, {"twins", false},
        {"arrangeSel", true}, {"cut", true}, {"sel:parents", true}}},
      {{"fam00001"}, {{"son", true}, {"child", true}, {"spouse", false}, {"preset:790", false}, {"index", false}}},
      {{"ind00003", "ind00004"},
       {{"twins", true}, {"index", true}, {"sym:Secret", false}, {"hyperlink:*new", false}, {"preset:0", true}}},
      {{"entity00001"}, {{"socialRel", true}, {"linkChild", false}, {"caretaker", false}}},
      {{"ind00001"}, {{"hyperlink:*new", true}, {"hyperlinkJump:next", true}, {"spouse", true}, {"addPhoto", true}}},
  };
  // Each case replaces the selection and redraws before any tool's enabled flag is read.
  for (const Case& c : cases) {
    a.selection().replace(c.keys);
    a.redraw();
    for (const auto& [command, enabled] : c.tools)
      EXPECT_EQ(state(command).enabled, enabled) << command << " with " << c.keys.size() << " selected";
  }
  // Copying with the last case's single person selected enables Paste without a separate redraw.
  a.runCommand("copy");
  EXPECT_TRUE(state("paste").enabled) << "copying enables Paste at once";
}

// Grid lines and emotional relationships start on; running their commands turns them off and the
// page button loses its "on" class.
TEST_F(ToolbarTest, ToolsLightUpWhileTheirStateIsOn) {
  App& a = open();
  EXPECT_TRUE(state("gridLines").on);
  EXPECT_TRUE(state("showEmotional").on);
  a.runCommand("gridLines");
  a.runCommand("showEmotional");
  EXPECT_FALSE(state("gridLines").on);
  EXPECT_FALSE(state("showEmotional").on);
  EXPECT_FALSE(host.hasClass(ToolbarView::buttonId(tool("gridLines")), "on"));

  // Index lights up only while every selected person is an index person.
  a.selection().replace({"ind00003", "ind00004"});
  a.runCommand("index");
  EXPECT_TRUE(state("index").on) << "every selected person is an index person";
  a.selection().replace({"ind00003", "ind00001"});
  a.redraw();
  EXPECT_FALSE(state("index").on) << "one of them is not";

  // Selecting an emotional relationship by collection and position lights the tool of its type,
  // and running another type's tool moves the light to that type.
  a.selection().replace({"EmotionalRelationships#0"});
  a.redraw();
  EXPECT_TRUE(state("emo:Hostile").on);
  EXPECT_FALSE(state("emo:Love").on);
  a.runCommand("emo:Love");
  EXPECT_TRUE(state("emo:Love").on) << "the tool of the type it now has";
  EXPECT_FALSE(state("emo:Hostile").on);
}

TEST_F(ToolbarTest, TouchPressesSayWhyADisabledToolCannotBeUsedAndLongPressesShowTheTip) {
  App& a = boot(touch());
  // Booting without a document leaves nothing to undo, which is the reason the Undo press reports.
  ASSERT_TRUE(a.session().undoStack().empty());
  // Touch widget ids are "tool:" followed by the command; pressing a disabled tool gives a toast
  // with its name and the reason.
  a.onWidget({WidgetPhase::click, "tool:undo"});
  EXPECT_EQ(toast(), "Undo: nothing to undo yet");
  a.onWidget({WidgetPhase::click, "tool:sym:Secret"});
  EXPECT_EQ(toast(), "New Secret: select exactly one person first");

  // A long press shows the tip without its shortcut; the click that ends it does not create.
  a.onWidget({WidgetPhase::press, "tool:male", 100, 40});
  EXPECT_EQ(host.timers.count("toolHold"), 1u);
  a.onTimer(Timer::toolHold);
  EXPECT_EQ(toast(), "New Male");
  // The release and the click that end a hold are swallowed, so no individual is created.
  a.onWidget({WidgetPhase::release, "", 100, 40});
  a.onWidget({WidgetPhase::click, "tool:male", 100, 40});
  EXPECT_TRUE(a.document().individuals().empty());

  // Moving the finger away ends the hold; a short tap creates.
  a.onWidget({WidgetPhase::press, "tool:male", 100, 40});
  // Moving the finger 15 pixels cancels the hold timer, so the late timer does nothing and the
  // following click creates a person.
  a.onWidget({WidgetPhase::move, "", 100, 55});
  EXPECT_EQ(host.timers.count("toolHold"), 0u);
  a.onTimer(Timer::toolHold);
  a.onWidget({WidgetPhase::click, "tool:male", 100, 55});
  EXPECT_EQ(a.document().individuals().size(), 1u);
}

TEST_F(ToolbarTest, DesktopClicksOnDisabledToolsDoNothing) {
  App& a = boot();
  a.onWidget({WidgetPhase::click, "tool:son"});
  EXPECT_EQ(toast(), "");
  EXPECT_TRUE(a.session().undoStack().empty());
  // On the desktop a disabled tool's tooltip carries the reason in place of a toast.
  EXPECT_EQ(host.html["toolbar"].find("title=\"New Son: select a person or a couple line first\"") != std::string::npos,
            true)
      << "its tooltip says why";
  a.onWidget({WidgetPhase::click, "tool:male"});
  EXPECT_EQ(a.document().individuals().size(), 1u);
  // Outside touch mode a press starts no hold timer.
  a.onWidget({WidgetPhase::press, "tool:female", 0, 0});
  EXPECT_EQ(host.timers.count("toolHold"), 0u) << "no long press outside touch mode";
}

TEST_F(ToolbarTest, BarsShowAsThePreferencesOrTheTouchTabSay) {
  App& a = open();
  EXPECT_FALSE(host.hasAttr("bar-navigation", "hidden"));
  // Each bar command toggles the bar's hidden attribute and saves the choice in the stored
  // preferences.
  a.runCommand("bar:navigation");
  EXPECT_TRUE(host.hasAttr("bar-navigation", "hidden"));
  EXPECT_NE(store->data["rootweaver:prefs"].find("\"navigation\":false"), std::string::npos) << "saved";
  a.runCommand("bar:navigation");
  EXPECT_FALSE(host.hasAttr("bar-navigation", "hidden"));
  // An unknown bar name is refused.
  EXPECT_FALSE(a.runCommand("bar:nosuch"));

  // In touch mode the bars become tabs: every bar but the chosen one is hidden, and clicking a tab
  // shows its bar, hides the standard one and moves the "on" class to that tab.
  App& t = open(touch());
  EXPECT_NE(host.html["toolbar"].find("class=\"segmented bar-tabs\""), std::string::npos);
  EXPECT_FALSE(host.html["toolbar"].find("id=\"bar-emotional\" class=\"tbar bar-emotional\" role=\"toolbar\" "
                                         "aria-label=\"Emotional Relationships\" hidden") == std::string::npos);
  t.onWidget({WidgetPhase::click, "bartab:emotional"});
  EXPECT_FALSE(host.hasAttr("bar-emotional", "hidden"));
  EXPECT_TRUE(host.hasAttr("bar-standard", "hidden"));
  EXPECT_TRUE(host.hasClass("bartab-emotional", "on"));
  EXPECT_FALSE(host.hasClass("bartab-standard", "on"));
}

TEST_F(ToolbarTest, GenogramBarListsThePresetsInItsOrder) {
  std::vector<std::string> presets;
  for (const Tool& t : toolTable())
    if (toolbarTable()[t.bar].key == "genogram" && t.command.starts_with("preset:")) presets.push_back(t.command.substr(7));
  EXPECT_EQ(presets, (std::vector<std::string>{"790", "791", "792", "796", "793", "794", "795", "797", "798", "771",
                                               "772", "773", "774", "775", "785", "776", "777", "778", "779", "781",
                                               "780", "783", "782", "784", "0"}));
  std::size_t emotional = 0;
  // Counts the emotional bar's tools, leaving out separators.
  for (const Tool& t : toolTable()) emotional += !t.separator && toolbarTable()[t.bar].key == "emotional";
  EXPECT_EQ(emotional, 36u);
}

TEST(ToolTips, ShortcutsAreStrippedOnlyWhenTheyAreShortcuts) {
  struct Case {
    const char* tip;
    const char* stripped;
  } cases[] = {
      {"Open\xE2\x80\xA6 (Ctrl+O)", "Open\xE2\x80\xA6"},
      {"New Male (M)", "New Male"},
      {"AutoArrange Selection (Shift+A)", "AutoArrange Selection"},
      {"Undo (Ctrl+Z)", "Undo"},
      {"New Twins (select the siblings)", "New Twins (select the siblings)"},
      {"New Hyperlink (show the selected person on a new GenoMap)", "New Hyperlink (show the selected person on a new GenoMap)"},
      {"Zoom (9)", "Zoom"},
      {"Zoom (99)", "Zoom (99)"},
      {"New", "New"},
  };
  // The cases show that a trailing parenthesis is removed only when it holds a key or a modifier
  // combination; "(99)" and plain phrases stay.
  for (const Case& c : cases) EXPECT_EQ(withoutShortcut(c.tip), c.stripped) << c.tip;
}

// What the page holds of each tool's button (its classes, title and disabled mark), kept from the
// toolbar's markup and every request that changes it later.
struct ToolOnPage {
  std::set<std::string> classes;
  std::string title;
  bool ariaDisabled = false;
  // The defaulted comparison covers classes, title and the disabled mark together.
  friend bool operator==(const ToolOnPage&, const ToolOnPage&) = default;
};

// Scans every tool button in the markup; since the pattern expects type, id and class in that
// order, the title and the disabled mark are looked for in the rest of the opening tag.
std::map<std::string, ToolOnPage> toolsIn(const std::string& markup) {
  std::map<std::string, ToolOnPage> tools;
  const std::regex button("<button type=\"button\" id=\"(tool-[0-9]+)\" class=\"([^\"]*)\"([^>]*)>");
  const std::regex title(" title=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), button); it != std::sregex_iterator(); ++it) {
    ToolOnPage& tool = tools[(*it)[1]];
    std::istringstream classes((*it)[2]);
    // The class attribute is split on whitespace so that order and spacing do not matter.
    for (std::string cls; classes >> cls;) tool.classes.insert(cls);
    const std::string rest = (*it)[3];
    std::smatch found;
    if (std::regex_search(rest, found, title)) tool.title = found[1];
    tool.ariaDisabled = rest.find("aria-disabled=\"true\"") != std::string::npos;
  }
  return tools;
}

// Host that mirrors the page's tool buttons by applying each request to its map, and counts the
// requests aimed at tool buttons.
class PageHost : public RecordingHost {
 public:
  // Setting the whole toolbar rebuilds the mirror; setting a button's inner markup, as glyph
  // drawing does, is only counted.
  void setHtml(std::string_view id, std::string_view markup) override {
    if (id == "toolbar") tools = toolsIn(std::string(markup));
    if (id.starts_with("tool-")) ++toolRequests;
    RecordingHost::setHtml(id, markup);
  }
  // Only title and aria-disabled are mirrored; other attributes are counted and passed through.
  void setAttr(std::string_view id, std::string_view name, std::string_view value) override {
    if (ToolOnPage* tool = find(id)) {
      if (name == "title") tool->title = value;
      if (name == "aria-disabled") tool->ariaDisabled = value == "true";
    }
    RecordingHost::setAttr(id, name, value);
  }
  void removeAttr(std::string_view id, std::string_view name) override {
    if (ToolOnPage* tool = find(id))
      if (name == "aria-disabled") tool->ariaDisabled = false;
    RecordingHost::removeAttr(id, name);
  }
  void setClass(std::string_view id, std::string_view cls, bool on) override {
    if (ToolOnPage* tool = find(id)) {
      if (on) tool->classes.insert(std::string(cls));
      else tool->classes.erase(std::string(cls));
    }
    RecordingHost::setClass(id, cls, on);
  }
  std::map<std::string, ToolOnPage> tools;
  int toolRequests = 0;

 private:
  // Every request to an id starting with "tool-" is counted, even one whose button is not in the
  // mirror and so gets null back.
  ToolOnPage* find(std::string_view id) {
    if (!id.starts_with("tool-")) return nullptr;
    ++toolRequests;
    auto it = tools.find(std::string(id));
    return it == tools.end() ? nullptr : &it->second;
  }
};

TEST(ToolbarRefresh, SendsOnlyWhatChangedAndThePageEndsAsAFreshBuild) {
  platform::installNativeServices();
  PageHost page;
  App a(page);
  StartFacts f;
  f.canvas = {1000, 600, 260, 90};
  a.boot(f);
  a.openDocument(GenogramDocument::parse(kinds()), "kinds.gno");
  // Reset after opening, so only requests caused by the redraw are counted.
  page.toolRequests = 0;
  a.redraw();
  EXPECT_EQ(page.toolRequests, 0) << "nothing changed, nothing sent";

  const std::vector<std::function<void()>> steps = {
      [&] { a.selection().replace({"ind00001"}); },
      [&] { a.selection().replace({"ind00003", "ind00004"}); },
      [&] { a.runCommand("index"); },
      [&] { a.selection().replace({"fam00001"}); },
      [&] { a.selection().replace({"EmotionalRelationships#0"}); },
      [&] { a.runCommand("gridLines"); },
      [&] { a.selection().clear(); },
      [&] { a.runCommand("undo"); },
  };
  // After each step only a limited number of tool requests may be sent, and the mirrored page must
  // equal a toolbar built fresh for the same state.
  for (std::size_t step = 0; step < steps.size(); ++step) {
    page.toolRequests = 0;
    steps[step]();
    a.redraw();
    EXPECT_LT(page.toolRequests, 200) << "step " << step << ": only the tools whose state changed";
    RecordingHost fresh;
    // A new view built into a separate host gives what a full rebuild would put on the page.
    ToolbarView().build(a, fresh);
    EXPECT_EQ(page.tools, toolsIn(fresh.html["toolbar"])) << "step " << step;
  }
}

TEST_F(ToolbarTest, GlyphsAreDrawnOnceTheWindowIsOnScreenAndAgainInANewNotation) {
  App& a = open();
  const std::string hostile = ToolbarView::buttonId(tool("emo:Hostile"));
  // Glyphs are not drawn until the window is on screen, so the button starts empty.
  EXPECT_EQ(host.html[hostile], "") << "the window is shown before the glyphs are drawn";
  a.runCommand("notation:nsgc");
  EXPECT_EQ(host.html[hostile], "") << "still waiting";
  // The fit timer, standing for the first frame, schedules the glyphs timer; firing that draws in
  // the notation chosen meanwhile.
  a.onTimer(Timer::fit);
  ASSERT_EQ(host.timers.count("glyphs"), 1u) << "after the first frame";
  a.onTimer(Timer::glyphs);
  EXPECT_EQ(host.html[hostile], glyphMarkup(GlyphKind::emotional, "Hostile", Notation::nsgc, false))
      << "in the notation in effect then";
  // Once glyphs have been drawn, changing the notation draws them again at once.
  a.runCommand("notation:genopro");
  EXPECT_EQ(host.html[hostile], glyphMarkup(GlyphKind::emotional, "Hostile", Notation::genopro, false));
  const std::string preset = ToolbarView::buttonId(tool("preset:790"));
  EXPECT_EQ(host.html[preset], glyphMarkup(GlyphKind::preset, "790", Notation::genopro, false));

  // No element id repeats in the toolbar area, glyphs' clip paths included.
  a.rebuildMenusAndToolbars();
  const std::string& markup = host.html["toolbar"];
  const std::regex idAttribute(" id=\"([^\"]+)\"");
  std::set<std::string> ids;
  int clipPaths = 0;
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), idAttribute); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(ids.insert((*it)[1]).second) << "repeated id " << (*it)[1];
    clipPaths += (*it)[1].str().starts_with("g_");
  }
  EXPECT_GT(clipPaths, 20) << "the people of the preset glyphs clip their fills";
}

}  // namespace
}  // namespace rw::ui
