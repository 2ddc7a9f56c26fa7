// The command registry and the keyboard map: every control of the page, every shortcut and every
// entry resolve, and keys whose command does not exist keep the platform's own meaning.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ui/command.h"
#include "ui/keyboard.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Checks the command registry against what uses it: each registered command resolves under its own
// id, each data-cmd or data-enter-cmd attribute in the page markup names a command, and each
// shortcut a command shows maps back to it through keyCommand. The AppTest cases then drive a
// booted App. Keys bound to commands the registry lacks, and undo or redo with nothing to do, make
// onKey return false so the platform keeps the key. Commands that only change the view leave the
// undo stack empty, and "multi" switches tap-to-add selection on and off. pageMarkup reads the
// page from the source tree under RW_SOURCE_DIR and yields an empty string when the file cannot be
// read, which the page test rejects.
std::string pageMarkup() {
  std::ifstream in(std::string(RW_SOURCE_DIR) + "/web/index.html");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CommandRegistry, EveryEntryIsFoundUnderItsOwnIdOnce) {
  // The key pairs the id with the family flag, so a plain command and a family may share an id
  // without counting as a repeat.
  std::set<std::pair<std::string, bool>> seen;
  for (const Command* command : allCommands()) {
    EXPECT_TRUE(seen.insert({std::string(command->id), command->family}).second) << "repeated: " << command->id;
    EXPECT_NE(command->action, nullptr) << command->id;
    EXPECT_FALSE(command->label.empty()) << command->id;
    // A family resolves only with a colon and an argument, so "x" is appended here, and the call
    // must hand back exactly "x" as its argument.
    const std::string id = command->family ? std::string(command->id) + ":x" : std::string(command->id);
    CommandCall call = findCommand(id);
    EXPECT_EQ(call.command, command) << id;
    EXPECT_EQ(call.argument, command->family ? "x" : "") << id;
  }
}

TEST(CommandRegistry, FamilyArgumentsKeepTheirColons) {
  struct Case { const char* id; const char* family; const char* argument; } cases[] = {
      {"zoom:150", "zoom", "150"},
      {"zoom:", "zoom", ""},
      {"tab:a:b", "tab", "a:b"},
  };
  // Only the first colon splits the id: "tab:a:b" gives family "tab" with argument "a:b", and
  // "zoom:" still resolves, with an empty argument.
  for (const auto& c : cases) {
    CommandCall call = findCommand(c.id);
    ASSERT_TRUE(call) << c.id;
    EXPECT_EQ(call.command->id, c.family) << c.id;
    EXPECT_EQ(call.argument, c.argument) << c.id;
  }
  // An empty id, a leading colon, an unknown family and a family name without its colon all fail
  // to resolve.
  for (const char* unknown : {"", ":zoom", "nosuchcommand", "nosuch:family", "zoom"})
    EXPECT_FALSE(findCommand(unknown)) << unknown;
}

TEST(CommandRegistry, EveryCommandOfThePageResolves) {
  const std::string page = pageMarkup();
  ASSERT_FALSE(page.empty());
  // One pattern catches both attributes; an attribute with an empty value also matches and must
  // then resolve.
  const std::regex dataCmd("data-(?:enter-)?cmd=\"([^\"]*)\"");
  int controls = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), dataCmd); it != std::sregex_iterator(); ++it) {
    ++controls;
    EXPECT_TRUE(findCommand((*it)[1].str())) << "data-cmd=\"" << (*it)[1] << "\"";
  }
  // More than 10 matches shows the page was read and the pattern still fits it, so the loop above
  // did not pass with nothing to check.
  EXPECT_GT(controls, 10) << "the page's controls were read";
}

// A shortcut as shown ("Ctrl+S", "Shift+A", "M", "−") as the key the keyboard map reads.
struct Chord {
  std::string key;
  bool commandKey = false, shift = false;
};

Chord chordOf(std::string_view shown) {
  Chord chord;
  // The prefixes are stripped in a loop, so "Ctrl+Shift+Z" and "Shift+Ctrl+Z" both give commandKey
  // and shift set with key "z".
  for (;;) {
    if (shown.starts_with("Ctrl+")) chord.commandKey = true, shown.remove_prefix(5);
    else if (shown.starts_with("Shift+")) chord.shift = true, shown.remove_prefix(6);
    else break;
  }
  if (shown == "\xE2\x88\x92") return chord.key = "-", chord;  // the minus sign shown for "-"
  if (shown == "Del") return chord.key = "delete", chord;  // the Delete key, shown short
  // Lower-cased, so "Ctrl+S" is looked up as "s".
  chord.key = asciiLower(shown);
  return chord;
}

TEST(CommandRegistry, EveryShortcutShownIsBoundToItsCommand) {
  for (const Command* command : allCommands()) {
    if (command->shortcut.empty() || command->shortcut == "Esc") continue;  // Escape's duties are the app's
    const Chord chord = chordOf(command->shortcut);
    EXPECT_EQ(keyCommand(chord.key, chord.commandKey, chord.shift), std::string(command->id))
        << command->id << " shows " << command->shortcut;
  }
}

TEST_F(AppTest, KeysOfCommandsThatDoNotExistPassThrough) {
  App& a = boot();
  a.runCommand("male");  // a selection, so that Enter and Delete would have something to act on
  const std::string before = xml();
  for (const KeyBinding& binding : keyBindings()) {
    // Only bindings whose command is absent from the registry are checked; each must report the
    // key as not handled.
    if (findCommand(binding.command)) continue;
    EXPECT_FALSE(a.onKey(binding.key, binding.commandKey, binding.shift == ShiftKey::held, false, false, false))
        << binding.key << " -> " << binding.command << " is suppressed while nothing runs";
  }
  // Ctrl+1 and Enter are checked only when their commands are absent.
  if (!findCommand("bookmark:1")) {
    EXPECT_FALSE(a.onKey("1", true, false, false, false, false)) << "Ctrl+1";
  }
  if (!findCommand("properties")) {
    EXPECT_FALSE(a.onKey("Enter", false, false, false, false, false));
  }
  // The unchanged text shows that none of these keys edited the document.
  EXPECT_EQ(xml(), before);
}

TEST_F(AppTest, SilentRefusalsPassTheKeyThrough) {
  App& a = boot();
  // Ctrl+Z returns false while the undo stack is empty and true once "male" has made an edit.
  EXPECT_FALSE(a.onKey("z", true, false, false, false, false)) << "nothing to undo";
  EXPECT_FALSE(a.onKey("y", true, false, false, false, false)) << "nothing to redo";
  a.runCommand("male");
  EXPECT_TRUE(a.onKey("z", true, false, false, false, false));
  EXPECT_FALSE(a.runCommand("zoom:abc")) << "an unreadable zoom does nothing";
  EXPECT_FALSE(a.runCommand("tab:elsewhere"));
}

TEST_F(AppTest, CommandsOutsideTheDocumentLeaveNoUndoStep) {
  App& a = boot();
  for (const char* id : {"zoomin", "zoomout", "zoom100", "zoom:150", "fit", "gridLines", "theme", "panelLeft",
                         "panelRight", "tab:problems", "selectAll", "selectNone", "readOnly", "multi"}) {
    // Each command must succeed and still leave the undo stack empty.
    EXPECT_TRUE(a.runCommand(id)) << id;
    EXPECT_TRUE(a.session().undoStack().empty()) << id;
  }
}

TEST_F(AppTest, MultiSelectModeTogglesWithTaps) {
  StartFacts f = facts();
  // Set before boot, since boot takes the facts it starts with.
  f.coarsePointer = true;
  App& a = boot(f);
  a.runCommand("male");
  // Each add command leaves only the new person selected, so the first key is that person's.
  const std::string man = a.selection().keys()[0];
  a.runCommand("female");
  const std::string woman = a.selection().keys()[0];
  ASSERT_TRUE(a.runCommand("multi"));
  EXPECT_TRUE(a.display().multiSelect);
  EXPECT_TRUE(a.selection().empty()) << "switching it on clears the selection";
  EXPECT_TRUE(host.hasClass("multiBtn", "on"));
  EXPECT_EQ(host.text["toast"], "Select several: tap to add or remove, drag to box-select");
  for (const std::string& id : {man, woman}) {
    // Each tap sends the same event twice, the second time with phase up.
    PointerInput tap;
    tap.type = PointerType::touch;
    tap.obj = id;
    a.onPointer(tap);
    tap.phase = PointerPhase::up;
    a.onPointer(tap);
  }
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{man, woman})) << "each tap adds";
  a.runCommand("multi");
  EXPECT_FALSE(a.display().multiSelect);
  EXPECT_FALSE(host.hasClass("multiBtn", "on"));
  EXPECT_EQ(host.text["toast"], "Single selection");
  EXPECT_EQ(a.selection().size(), 2u) << "switching it off keeps the selection";
}

}  // namespace
}  // namespace rw::ui
