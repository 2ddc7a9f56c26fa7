/*
 * Tests App against a RecordingHost that keeps the texts, attributes, classes, HTML, timers, frame
 * requests and focus App sets. StartFacts feed decideIosStyle and decideTouchMode and are passed
 * to boot, which draws the blank document. runCommand returns false and changes nothing for an
 * unknown id. toast shows a message and starts a timer that onTimer ends.
 */
#include "ui/app.h"
#include "ui/regions.h"

#include <gtest/gtest.h>

#include "recording_host.h"

namespace rw::ui {
namespace {

using testing::RecordingHost;

TEST(StartModes, IosAndTouchDecisions) {
  struct Case {
    const char* name;
    std::string ua;
    int touchPoints;
    bool coarse;
    bool iosParam;
    bool ios, touch;
  } cases[] = {
      {"desktop", "Mozilla/5.0 (X11; Linux x86_64)", 0, false, false, false, false},
      {"coarse pointer only", "Mozilla/5.0 (X11; Linux x86_64)", 0, true, false, false, true},
      {"ios parameter", "Mozilla/5.0 (X11; Linux x86_64)", 0, false, true, true, true},
      {"iPhone", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", 5, false, false, true, true},
      {"iPad", "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)", 5, false, false, true, true},
      {"iPod", "Mozilla/5.0 (iPod touch; CPU iPhone OS 12_0 like Mac OS X)", 5, false, false, true, true},
      {"Mac with touch is an iPad", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 5, false, false, true, true},
      {"Mac with one touch point", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 1, false, false, false, false},
      {"Android naming an iPad", "Mozilla/5.0 (Linux; Android 14; iPad-like)", 5, true, false, false, true},
      {"Android with ios parameter", "Mozilla/5.0 (Linux; Android 14)", 5, false, true, true, true},
  };
  // Touch mode follows from iOS style or a coarse pointer. iOS comes from the ios parameter, an
  // iPhone, iPad or iPod agent, or a Macintosh reporting 5 touch points but not 1. The Android
  // agent that mentions an iPad is not iOS unless the parameter is given.
  for (const auto& c : cases) {
    StartFacts f;
    f.userAgent = c.ua;
    f.maxTouchPoints = c.touchPoints;
    f.coarsePointer = c.coarse;
    // The key alone, with an empty value, turns the parameter on.
    if (c.iosParam) f.params["ios"] = "";
    bool ios = decideIosStyle(f);
    EXPECT_EQ(ios, c.ios) << c.name;
    EXPECT_EQ(decideTouchMode(f, ios), c.touch) << c.name;
  }
}

TEST(StatusTexts, PeopleAndSelection) {
  EXPECT_EQ(peopleStatus(0, "GenoMap1", 0, 0),
            "0 people on \xE2\x80\x9CGenoMap1\xE2\x80\x9D \xC2\xB7 0 in document \xC2\xB7 0 families");
  // The map name goes between curly quotes, and the counts are joined by middle dots.
  EXPECT_EQ(peopleStatus(3, "Mother's side", 12, 4),
            "3 people on \xE2\x80\x9CMother's side\xE2\x80\x9D \xC2\xB7 12 in document \xC2\xB7 4 families");
  // The selected part appears only when something is selected, and zero photos reads as not
  // linked.
  struct Case { std::size_t selected; int photos; const char* want; } cases[] = {
      {0, 0, "Photos not linked"},
      {2, 0, "2 selected \xC2\xB7 Photos not linked"},
      {0, 7, "7 photos linked"},
      {1, 3, "1 selected \xC2\xB7 3 photos linked"},
  };
  for (const auto& c : cases) EXPECT_EQ(selectionStatus(c.selected, c.photos), c.want);
}

TEST(Boot, FirstDrawOfTheBlankDocument) {
  RecordingHost host;
  App app(host);
  app.boot(StartFacts{});
  // Fitting is asked for as a frame request, not done during boot.
  EXPECT_EQ(host.frames, std::vector<std::string>{"fit"}) << "the view is fitted at the next frame";
  EXPECT_EQ(host.text["status"], peopleStatus(0, "GenoMap1", 0, 0));
  EXPECT_EQ(host.text["status2"], "Photos not linked");
  EXPECT_EQ(host.values["docName"], "Untitled");
  EXPECT_FALSE(host.hasAttr("empty", "hidden"));
  EXPECT_TRUE(host.hasAttr("undoBtn", "disabled"));
  EXPECT_TRUE(host.hasAttr("redoBtn", "disabled"));
  EXPECT_FALSE(host.hasClass("", "touch"));
  EXPECT_TRUE(host.calls.empty()) << "without the shell nothing is asked of it";
}

TEST(Boot, TouchModeHidesBothPanels) {
  RecordingHost host;
  App app(host);
  StartFacts f;
  f.coarsePointer = true;
  app.boot(f);
  EXPECT_TRUE(host.hasClass("", "touch"));
  EXPECT_TRUE(host.hasClass("", "no-left"));
  EXPECT_TRUE(host.hasClass("", "no-right"));
  EXPECT_FALSE(app.panelShown(false));
  EXPECT_FALSE(app.panelShown(true));
}

TEST(Toast, NewerMessageReplacesAndRestartsTheTimer) {
  RecordingHost host;
  App app(host);
  app.toast("First");
  EXPECT_EQ(host.text["toast"], "First");
  EXPECT_FALSE(host.hasAttr("toast", "hidden"));
  // The toast length is pinned both as the host's timer value and as the constant.
  EXPECT_EQ(host.timers["toast"], Dialogs::toastMilliseconds);
  EXPECT_EQ(Dialogs::toastMilliseconds, 2600);
  app.toast("Second");
  EXPECT_EQ(host.text["toast"], "Second");
  // Two timer starts show the second toast restarted the timer instead of keeping the first one.
  EXPECT_EQ(host.timerStarts, 2);
  // Firing the timer by hand stands in for the host running out the time.
  app.onTimer(Timer::toast);
  EXPECT_TRUE(host.hasAttr("toast", "hidden"));
}

TEST(Commands, UnknownIdsDoNothing) {
  RecordingHost host;
  App app(host);
  app.boot(StartFacts{});
  // A copy of the host is taken, so the maps can be compared after the unknown commands run.
  RecordingHost before = host;
  // Ids match exactly: a different case, a leading colon, a trailing blank, an empty id, or an
  // unknown family with an argument all fail.
  for (const char* id : {"", "noSuchCommand", "noSuchFamily:arg", ":theme", "THEME", "theme "}) {
    EXPECT_FALSE(app.runCommand(id)) << id;
  }
  EXPECT_EQ(host.text, before.text);
  EXPECT_EQ(host.attrs, before.attrs);
  EXPECT_EQ(host.classes, before.classes);
}

TEST(Commands, ThemeFlipsFromWhatShowsNow) {
  // The first toggle always goes to the opposite of the system preference, since it flips what
  // shows now.
  struct Case { bool systemDark; const char* first; const char* second; } cases[] = {
      {false, "dark", "light"},
      {true, "light", "dark"},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    App app(host);
    StartFacts f;
    f.prefersDark = c.systemDark;
    app.boot(f);
    EXPECT_TRUE(app.runCommand("theme"));
    EXPECT_EQ(host.attrs[""]["data-theme"], c.first);
    app.runCommand("theme");
    EXPECT_EQ(host.attrs[""]["data-theme"], c.second);
  }
}

TEST(Commands, PanelTogglesAndFocus) {
  RecordingHost host;
  App app(host);
  app.boot(StartFacts{});
  app.runCommand("panelRight");
  EXPECT_TRUE(host.hasClass("", "no-right"));
  EXPECT_EQ(host.attrs["detailsToggle"]["aria-expanded"], "false");
  EXPECT_EQ(host.focused, "detailsToggle");
  // Focus is cleared so that the check after the second toggle proves showing the panel does not
  // move focus.
  host.focused.clear();
  app.runCommand("panelRight");
  EXPECT_FALSE(host.hasClass("", "no-right"));
  EXPECT_EQ(host.attrs["detailsToggle"]["aria-expanded"], "true");
  EXPECT_EQ(host.focused, "") << "focus moves only when the panel is hidden";
  app.runCommand("panelLeft");
  EXPECT_TRUE(host.hasClass("", "no-left"));
  app.runCommand("panelLeft");
  EXPECT_FALSE(host.hasClass("", "no-left"));
}

TEST(Redraw, DrawsTheActiveMapWithTheSelection) {
  RecordingHost host;
  App app(host);
  app.boot(StartFacts{});
  EXPECT_EQ(host.html["world"], "") << "nothing to draw on a blank document";
  // The "male" command adds a new person, who ends up as the only selected key.
  app.runCommand("male");
  ASSERT_EQ(app.selection().keys().size(), 1u);
  const std::string& world = host.html["world"];
  // The selected person's key shows up as a data-id in the drawn world HTML.
  EXPECT_NE(world.find("data-id=\"" + app.selection().keys()[0] + "\""), std::string::npos);
  EXPECT_NE(world.find(" sel"), std::string::npos) << "the new person is drawn selected";
  EXPECT_TRUE(host.hasAttr("empty", "hidden"));
}

}  // namespace
}  // namespace rw::ui
