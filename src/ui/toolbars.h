// The four toolbars: their tools in order (a command, a tip with the shortcut in parentheses
// where one exists, and an icon of the set or a glyph drawn from a sample in the notation in
// effect), when each tool is enabled and highlighted, and the view that builds them into the
// toolbar area once and refreshes them on every redraw.
//
// A refresh sends the page only what changed since the last one: on a large tree a redraw's
// share of toolbar work stays a few comparisons per tool.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/glyphs.h"
#include "ui/host.h"

namespace rw::ui {

class App;

struct Toolbar {
  std::string_view key, title, touchTitle;
};

// standard, navigation, emotional, genogram.
std::span<const Toolbar> toolbarTable();

// What a tool needs of the selection and the state to be enabled.
enum class ToolNeed {
  always,
  singlePerson,          // the only selected object is an individual
  singlePersonOrFamily,  // ... an individual or a family
  twoPeople,             // at least two people selected
  person,                // at least one person
  personOrEntity,        // at least one person, or the only selected object is a social entity
  exactlyOnePerson,      // one person among the selected objects
  twoSelected,           // at least two selected ids
  oneSelected,           // at least one selected id
  clipboard,             // something copied
  undoStack,
  redoStack,
};

// What lights a tool up (class `on`).
enum class ToolHighlight { none, gridLines, showEmotional, ink, index, emotionalType };

struct Tool {
  std::size_t bar = 0;  // index in toolbarTable()
  bool separator = false;
  std::string command;
  std::string tip;
  std::string_view icon{};
  std::optional<GlyphKind> glyph;  // with the command's argument as the glyph's value
  std::string glyphValue;
  ToolNeed need = ToolNeed::always;
  ToolHighlight highlight = ToolHighlight::none;
};

// Every bar's separators and tools, bar after bar.
std::span<const Tool> toolTable();

// The tip without a trailing shortcut in parentheses: "Open… (Ctrl+O)" gives "Open…",
// "New Male (M)" gives "New Male"; "New Twins (select the siblings)" stays as it is.
std::string withoutShortcut(std::string_view tip);
// Why a disabled tool cannot be used now, as a touch press says after its tip.
std::string_view whyDisabled(std::string_view command);

// A tool's state as the page shows it.
struct ToolState {
  bool enabled = true;
  bool on = false;
  friend bool operator==(const ToolState&, const ToolState&) = default;
};

class ToolbarView {
 public:
  // Builds the toolbar area from scratch: in touch mode a tab per bar first, then every bar's
  // group of tools in its current state. Without `withGlyphs` the glyph tools stay empty until
  // drawGlyphs (at start, so that the window is on screen before the glyphs are drawn).
  void build(const App& app, Host& host, bool withGlyphs = true);
  // Draws every glyph tool in the notation in effect.
  void drawGlyphs(const App& app, Host& host);
  bool glyphsPending() const { return glyphsPending_; }
  // The bars shown, the active tab, the glyphs of a changed notation, every tool's enabled and
  // highlighted state; only changes reach the page.
  void refresh(const App& app, Host& host);

  // The tool of a command on the bars (the first, when a command is on two); nothing when it is
  // on none.
  std::optional<std::size_t> toolOf(std::string_view command) const;
  // The state of a tool as last refreshed.
  const ToolState& state(std::size_t tool) const { return states_.at(tool); }
  bool barShown(std::size_t bar) const { return barShown_.at(bar); }
  // What a disabled tool says (its tooltip, and a touch press's message): its translated tip
  // without the shortcut, ": " and why it cannot be used now.
  std::string disabledText(const App& app, std::size_t tool) const;
  // The element id of a tool's button.
  static std::string buttonId(std::size_t tool);

 private:
  void writeTool(const App& app, std::string& out, std::size_t index, const ToolState& state);
  std::string glyphOf(const App& app, const Tool& tool);
  std::string glyphLook(const App& app) const;
  std::vector<bool> barsShownNow(const App& app) const;

  bool built_ = false;
  bool glyphsPending_ = false;
  std::vector<bool> known_;  // the registry has the tool's command
  std::vector<ToolState> states_;
  std::vector<bool> barShown_;
  std::string activeBar_;
  std::string glyphLook_;  // the notation and smooth-lines flag the glyphs were drawn in
};

}  // namespace rw::ui
