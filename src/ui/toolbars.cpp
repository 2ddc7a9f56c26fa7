/*
 * Builds the list of toolbar buttons once, from the tables below, the emotional relationship types
 * and the medical presets, with separators between groups. Each tool records its bar, the
 * selection it needs and what shows it as pressed. ToolbarView::build writes every bar into the
 * host's "toolbar" element and remembers which commands exist, the tools' states, the shown bars,
 * the touch tab and the glyph look. refresh compares the app's state with these and sends the host
 * only the classes and attributes that changed. Glyphs can be left out by build and drawn later by
 * drawGlyphs, and they are drawn again when the notation or line style changes. Tools are known by
 * their index in toolTable, which also gives their button ids.
 */
#include "ui/toolbars.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "edit/presets.h"
#include "model/medical_presets.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/emotional_tools.h"
#include "ui/html_writer.h"
#include "ui/icons.h"

namespace rw::ui {

namespace {

// Their order is that of the Bar indices and of the tools in makeTools: build writes a bar's
// buttons while tools[at].bar equals the bar's index, so every bar's tools must be contiguous and
// in this order.
constexpr Toolbar kToolbars[] = {
    {"standard", "Standard", "Draw"},
    {"navigation", "Navigation", "Select"},
    {"emotional", "Emotional Relationships", "Emotions"},
    {"genogram", "Genogram", "Genogram"},
};

enum Bar : std::size_t { standardBar, navigationBar, emotionalBar, genogramBar };

// A tool of the icon set, or a separator ("|").
struct IconTool {
  // A command of "|" is a separator. A "sym:" command is drawn as the symbol named by the rest of
  // the command, and its icon is not used.
  std::string_view command{}, tip{}, icon{};
};

constexpr IconTool kStandardTools[] = {
    {"new", "New", "file"},
    {"open", "Open\xE2\x80\xA6 (Ctrl+O)", "folder"},
    {"save", "Save (Ctrl+S)", "save"},
    {"|"},
    {"print", "Print\xE2\x80\xA6 (Ctrl+P)", "printer"},
    {"|"},
    {"cut", "Cut (Ctrl+X)", "cut"},
    {"copy", "Copy (Ctrl+C)", "copy"},
    {"paste", "Paste (Ctrl+V)", "paste"},
    {"undo", "Undo (Ctrl+Z)", "undo"},
    {"redo", "Redo (Ctrl+Y)", "redo"},
    {"|"},
    {"male", "New Male (M)", "male"},
    {"female", "New Female (W)", "female"},
    {"spouse", "New Mate (F)", "partner"},
    {"parents", "New Parents (P)", "parents"},
    {"son", "New Son (S)", "son"},
    {"daughter", "New Daughter (D)", "daughter"},
    {"child", "New Child (unknown gender)", "child"},
    {"|"},
    {"wizard", "Family Wizard\xE2\x80\xA6", "wizard"},
    {"|"},
    {"twins", "New Twins (select the siblings)", "twins"},
    {"linkChild", "Link as Child", "linkChild"},
    {"linkParent", "Link as Parent", "linkParent"},
    {"linkMate", "Link as Mate", "linkMate"},
    {"|"},
    {"arrangeSel", "AutoArrange Selection (Shift+A)", "arrange"},
    {"arrange", "AutoArrange GenoMap (A)", "arrange"},
    {"|"},
    {"addPhoto", "New Picture\xE2\x80\xA6", "photo"},
    {"label", "New Text Label (L)", "label"},
    {"sym:Secret", "New Secret", ""},  // drawn as the secret symbol
    {"household", "New Household", "household"},
    {"shape:line", "New Horizontal Line", "hline"},
    {"shape:figure", "New Closed Figure", "figure"},
    {"shape:arrow", "New Arrow", "arrow"},
    {"entity", "New Social Entity / Organization", "entity"},
    {"socialRel", "New Social Relationship", "socialRel"},
    {"|"},
    {"ink", "Draw (finger, pen or mouse)", "pen"},
};

constexpr IconTool kNavigationTools[] = {
    {"hyperlink:*new", "New Hyperlink (show the selected person on a new GenoMap)", "hyperlink"},
    {"hyperlinkJump:prev", "Jump to Previous Hyperlink", "chevronLeft"},
    {"hyperlinkJump:next", "Jump to Next Hyperlink", "chevronRight"},
    {"bookmarkNew", "Create Bookmark", "bookmark"},
    {"|"},
    {"table", "Table Layout\xE2\x80\xA6", "table"},
    {"find", "Find\xE2\x80\xA6 (Ctrl+F)", "find"},
    {"|"},
    {"zoomin", "Zoom In", "plus"},
    {"zoomout", "Zoom Out", "minus"},
    {"fit", "Fit to Window", "fit"},
    {"|"},
    {"invertSel", "Invert Selection", "invert"},
    {"centerSel", "Center Selection", "center"},
    {"sel:generation", "Select One Generation", "generation"},
    {"sel:entire", "Select Entire Tree", "users"},
    {"sel:ancestors", "Select Ancestor Tree", "ancestors"},
    {"sel:descendants", "Select Descendant Tree", "descendants"},
    {"|"},
    {"sel:parents", "Select Parents", "parents"},
    {"sel:children", "Select Children", "son"},
    {"sel:mates", "Select Mate", "partner"},
    {"sel:siblings", "Select Siblings", "twins"},
    {"|"},
    {"enlarge", "Enlarge", "enlarge"},
    {"reduce", "Reduce", "reduce"},
    {"|"},
    {"resnap", "Re-Snap To Grid", "snapgrid"},
    {"gridLines", "Grid Lines", "grid"},
    {"showEmotional", "Display Emotional Relationships", "emotions"},
    {"legend", "New Legend", "legend"},
};

// The emotional bar's groups end after these positions of its type list.
constexpr std::array<std::size_t, 8> kEmotionalGroupEnds{6, 11, 13, 17, 21, 26, 29, 32};

// The "mark:" commands have no entry in needOf and match none of its prefixes, so they are always
// enabled.
constexpr IconTool kGenogramLeadingTools[] = {
    {"sym:Immigration", "Immigration Symbol", ""},
    {"sym:MultipleCultures", "Multiple Cultures", ""},
    {"|"},
    {"mark:s", "Separation (click the couple line)", "separation"},
    {"mark:r", "Separation Repaired", "sepRepaired"},
    {"mark:d", "Divorce", "divorce"},
    {"mark:m", "Divorce Repaired", "divRepaired"},
};

// The presets in their groups on the bar; 0 ends a group.
constexpr int kPresetOrder[] = {790, 791, 792, 796, 793, 794, 795, 797, 798, 0, 771, 772, 773, 0, 774, 775, 785,
                                0,   776, 777, 778, 779, 0,   781, 780, 783, 782, 784};

// "preset:0" is listed here rather than in kPresetOrder, where 0 ends a group; its "preset:"
// prefix makes it need a selected person.
constexpr IconTool kGenogramTrailingTools[] = {
    {"preset:0", "Clear illness / condition", "male"},
    {"|"},
    {"caretaker", "Caretaker (select the caretaker, then click the person cared for)", "caretaker"},
    {"index", "Index Person", "index"},
};

// substr clamps to the text's length, so a text shorter than `start` compares unequal.
bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Exact names are tried before prefixes. "sel:parents" gets oneSelected, "sym:Secret"
// exactlyOnePerson, "preset:790" person and "mark:d" always.
ToolNeed needOf(std::string_view command) {
  static constexpr std::pair<std::string_view, ToolNeed> kNeeds[] = {
      {"spouse", ToolNeed::singlePerson},
      {"parents", ToolNeed::singlePerson},
      {"addPhoto", ToolNeed::singlePerson},
      {"hyperlink:*new", ToolNeed::singlePerson},
      {"hyperlinkJump:prev", ToolNeed::singlePerson},
      {"hyperlinkJump:next", ToolNeed::singlePerson},
      {"son", ToolNeed::singlePersonOrFamily},
      {"daughter", ToolNeed::singlePersonOrFamily},
      {"child", ToolNeed::singlePersonOrFamily},
      {"twins", ToolNeed::twoPeople},
      {"linkChild", ToolNeed::person},
      {"linkParent", ToolNeed::person},
      {"linkMate", ToolNeed::person},
      {"household", ToolNeed::person},
      {"index", ToolNeed::person},
      {"caretaker", ToolNeed::person},
      {"socialRel", ToolNeed::personOrEntity},
      {"arrangeSel", ToolNeed::twoSelected},
      {"cut", ToolNeed::oneSelected},
      {"copy", ToolNeed::oneSelected},
      {"centerSel", ToolNeed::oneSelected},
      {"enlarge", ToolNeed::oneSelected},
      {"reduce", ToolNeed::oneSelected},
      {"resnap", ToolNeed::oneSelected},
      {"paste", ToolNeed::clipboard},
      {"undo", ToolNeed::undoStack},
      {"redo", ToolNeed::redoStack},
  };
  for (const auto& [name, need] : kNeeds)
    if (name == command) return need;
  if (startsWith(command, "sym:")) return ToolNeed::exactlyOnePerson;
  if (startsWith(command, "preset:")) return ToolNeed::person;
  if (startsWith(command, "sel:")) return ToolNeed::oneSelected;
  return ToolNeed::always;
}

// Only the tools given a highlight here get an aria-pressed attribute and can show as on.
ToolHighlight highlightOf(std::string_view command) {
  if (command == "gridLines") return ToolHighlight::gridLines;
  if (command == "showEmotional") return ToolHighlight::showEmotional;
  if (command == "ink") return ToolHighlight::ink;
  if (command == "index") return ToolHighlight::index;
  if (startsWith(command, "emo:")) return ToolHighlight::emotionalType;
  return ToolHighlight::none;
}

// A separator carries only its bar; its need and highlight stay at their defaults, and statesOf
// skips it.
void addSeparator(std::vector<Tool>& tools, std::size_t bar) {
  Tool separator;
  separator.bar = bar;
  separator.separator = true;
  tools.push_back(std::move(separator));
}

// need and highlight are worked out from command before command is moved into the tool.
void addTool(std::vector<Tool>& tools, std::size_t bar, std::string command, std::string tip, std::string_view icon,
             std::optional<GlyphKind> glyph = std::nullopt, std::string glyphValue = {}) {
  Tool tool;
  tool.bar = bar;
  tool.need = needOf(command);
  tool.highlight = highlightOf(command);
  tool.command = std::move(command);
  tool.tip = std::move(tip);
  tool.icon = icon;
  tool.glyph = glyph;
  tool.glyphValue = std::move(glyphValue);
  tools.push_back(std::move(tool));
}

void addIconTools(std::vector<Tool>& tools, std::size_t bar, std::span<const IconTool> list) {
  for (const IconTool& entry : list) {
    if (entry.command == "|") {
      addSeparator(tools, bar);
    } else if (startsWith(entry.command, "sym:")) {
      addTool(tools, bar, std::string(entry.command), std::string(entry.tip), {}, GlyphKind::symbol,
              std::string(entry.command.substr(4)));
    } else {
      addTool(tools, bar, std::string(entry.command), std::string(entry.tip), entry.icon);
    }
  }
}

// An emotional separator is added before the type at each listed position, so the end 6 puts one
// between the types at 5 and 6. medicalPreset(code) is dereferenced, so every nonzero code in
// kPresetOrder must name a preset.
std::vector<Tool> makeTools() {
  std::vector<Tool> tools;
  addIconTools(tools, standardBar, kStandardTools);
  addIconTools(tools, navigationBar, kNavigationTools);
  for (std::size_t at = 0; at < kEmotionalToolTypes.size(); ++at) {
    if (std::find(kEmotionalGroupEnds.begin(), kEmotionalGroupEnds.end(), at) != kEmotionalGroupEnds.end())
      addSeparator(tools, emotionalBar);
    const std::string type(kEmotionalToolTypes[at]);
    addTool(tools, emotionalBar, "emo:" + type, emotionalLabel(type), {}, GlyphKind::emotional, type);
  }
  addIconTools(tools, genogramBar, kGenogramLeadingTools);
  addSeparator(tools, genogramBar);
  for (int code : kPresetOrder) {
    if (code == 0) {
      addSeparator(tools, genogramBar);
      continue;
    }
    const std::string value = std::to_string(code);
    addTool(tools, genogramBar, "preset:" + value, std::string(medicalPreset(code)->label), {}, GlyphKind::preset,
            value);
  }
  addIconTools(tools, genogramBar, kGenogramTrailingTools);
  return tools;
}

// What the state of the selection and the window says about every tool, gathered once.
struct Facts {
  // ids counts every selected id; people counts only the selected objects tagged "Individual".
  std::size_t ids = 0, people = 0;
  // Set only when exactly one object is selected.
  const XmlElement* single = nullptr;
  // True when every selected person is an index person and at least one person is selected.
  bool allIndex = false;
  bool clipboard = false, undo = false, redo = false, ink = false;
};

// allIndex starts true and is and-ed with each person; with no person selected it would stay true,
// so it is forced false, which keeps the Index Person tool unlit on an empty selection or one
// without people.
Facts factsOf(const App& app) {
  Facts facts;
  facts.ids = app.selection().size();
  const std::vector<XmlElement*> objects = app.selectedObjects();
  if (objects.size() == 1) facts.single = objects.front();
  facts.allIndex = true;
  for (const XmlElement* object : objects) {
    if (object->tag != "Individual") continue;
    ++facts.people;
    facts.allIndex = facts.allIndex && isIndexPerson(*object);
  }
  facts.allIndex = facts.allIndex && facts.people > 0;
  facts.clipboard = !app.clipboard().empty();
  facts.undo = !app.session().undoStack().empty();
  facts.redo = !app.session().redoStack().empty();
  // The ink state is read only when the "ink" command exists and has a checked callback; otherwise
  // it stays false.
  if (const CommandCall ink = findCommand("ink"); ink && ink.command->checked) facts.ink = ink.command->checked(app, {});
  return facts;
}

bool singleIs(const Facts& facts, std::string_view tag) { return facts.single && facts.single->tag == tag; }

// For two people and a family selected: people is 2, so twoPeople and person are met, while
// singlePerson is not, since single is set only for one object.
bool meets(const Facts& facts, ToolNeed need) {
  switch (need) {
    case ToolNeed::always: return true;
    case ToolNeed::singlePerson: return singleIs(facts, "Individual");
    case ToolNeed::singlePersonOrFamily: return singleIs(facts, "Individual") || singleIs(facts, "Family");
    case ToolNeed::twoPeople: return facts.people >= 2;
    case ToolNeed::person: return facts.people >= 1;
    case ToolNeed::personOrEntity: return facts.people >= 1 || singleIs(facts, "SocialEntity");
    case ToolNeed::exactlyOnePerson: return facts.people == 1;
    case ToolNeed::twoSelected: return facts.ids >= 2;
    case ToolNeed::oneSelected: return facts.ids >= 1;
    case ToolNeed::clipboard: return facts.clipboard;
    case ToolNeed::undoStack: return facts.undo;
    case ToolNeed::redoStack: return facts.redo;
  }
  // Reached only for a value outside the enum.
  return true;
}

// An emotional tool is lit when the one selected object is an emotional relationship whose
// EmotionalLink, or "Plain" when it has none, equals the command after "emo:"; "emo:Plain" is thus
// lit for a relationship without the attribute.
bool lit(const App& app, const Facts& facts, const Tool& tool) {
  switch (tool.highlight) {
    case ToolHighlight::none: return false;
    case ToolHighlight::gridLines: return app.preferences().gridLines;
    case ToolHighlight::showEmotional: return app.display().showEmotional;
    case ToolHighlight::ink: return facts.ink;
    case ToolHighlight::index: return facts.allIndex;
    case ToolHighlight::emotionalType:
      return singleIs(facts, "EmotionalRelationship") &&
             (facts.single->hasAttr("EmotionalLink") ? facts.single->attr("EmotionalLink") : "Plain") ==
                 std::string_view(tool.command).substr(4);
  }
  return false;
}

// A single letter or digit, or "Ctrl+" or "Shift+" followed by at least one letter or digit. "M",
// "Ctrl+O" and "Shift+A" pass; "unknown gender" and "Ctrl+" fail.
bool isShortcutWord(std::string_view word) {
  if (word.size() == 1) return std::isalnum(static_cast<unsigned char>(word[0])) != 0;
  for (std::string_view modifier : {"Ctrl+", "Shift+"})
    if (startsWith(word, modifier)) {
      const std::string_view rest = word.substr(modifier.size());
      return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
      });
    }
  return false;
}

// A tool whose command is not known is disabled whatever the selection; separators keep the
// default state, which refresh never compares.
std::vector<ToolState> statesOf(const App& app, const Facts& facts, const std::vector<bool>& known) {
  const std::span<const Tool> tools = toolTable();
  std::vector<ToolState> states(tools.size());
  for (std::size_t at = 0; at < tools.size(); ++at) {
    if (tools[at].separator) continue;
    states[at].enabled = known[at] && meets(facts, tools[at].need);
    states[at].on = lit(app, facts, tools[at]);
  }
  return states;
}

}  // namespace

std::span<const Toolbar> toolbarTable() { return kToolbars; }

// Built once, on the first call; the list never changes afterwards, so tool indices and button ids
// stay the same for the program's run.
std::span<const Tool> toolTable() {
  static const std::vector<Tool> tools = makeTools();
  return tools;
}

// Drops a final parenthesis only when it holds a shortcut: "Save (Ctrl+S)" gives "Save", while
// "New Child (unknown gender)" is kept whole. The substr takes the text between " (" and the
// closing ")".
std::string withoutShortcut(std::string_view tip) {
  const std::size_t open = tip.rfind(" (");
  if (open == std::string_view::npos || !tip.ends_with(')')) return std::string(tip);
  if (!isShortcutWord(tip.substr(open + 2, tip.size() - open - 3))) return std::string(tip);
  return std::string(tip.substr(0, open));
}

// The order matters: "son", "daughter" and "child" are caught before the prefix loop, where
// "hyperlinkJump:next" matches "hyperlink" and "linkMate" matches "link".
std::string_view whyDisabled(std::string_view command) {
  if (command == "undo") return "nothing to undo yet";
  if (command == "redo") return "nothing to redo";
  if (command == "paste") return "copy something first";
  if (command == "twins") return "select two or more siblings first (\xE2\x9C\x93 button to select several)";
  if (command == "arrangeSel") return "select several people first (\xE2\x9C\x93 button)";
  if (command == "son" || command == "daughter" || command == "child") return "select a person or a couple line first";
  if (command == "socialRel") return "select a person or a social entity first";
  if (startsWith(command, "sym:")) return "select exactly one person first";
  if (command == "spouse" || command == "parents" || command == "addPhoto") return "select a person first";
  for (std::string_view start : {"hyperlink", "index", "caretaker", "link", "preset:"})
    if (startsWith(command, start)) return "select a person first";
  return "select something on the map first";
}

// known_.at throws while known_ is empty, so build must have run first; a command that is not
// known is explained with kNotAvailableYet instead of a reason.
std::string ToolbarView::disabledText(const App& app, std::size_t tool) const {
  const Tool& entry = toolTable()[tool];
  return withoutShortcut(app.translateLabel(entry.tip)) + ": " +
         std::string(known_.at(tool) ? whyDisabled(entry.command) : kNotAvailableYet);
}

std::string ToolbarView::buttonId(std::size_t tool) { return "tool-" + std::to_string(tool); }

// A linear search for the first tool with that command; separators are skipped.
std::optional<std::size_t> ToolbarView::toolOf(std::string_view command) const {
  const std::span<const Tool> tools = toolTable();
  for (std::size_t at = 0; at < tools.size(); ++at)
    if (!tools[at].separator && tools[at].command == command) return at;
  return std::nullopt;
}

// In touch mode only the active bar shows; otherwise each bar follows its preference, and any key
// other than the first three is read as the genogram bar's.
std::vector<bool> ToolbarView::barsShownNow(const App& app) const {
  std::vector<bool> shown;
  const Bars& bars = app.preferences().bars;
  for (const Toolbar& bar : kToolbars) {
    if (app.touchMode()) {
      shown.push_back(bar.key == app.display().activeBar);
      continue;
    }
    const bool on = bar.key == "standard"     ? bars.standard
                    : bar.key == "navigation" ? bars.navigation
                    : bar.key == "emotional"  ? bars.emotional
                                              : bars.genogram;
    shown.push_back(on);
  }
  return shown;
}

// Notation and line style joined, as in notation + ":1"; refresh compares it with the look the
// glyphs were drawn in.
std::string ToolbarView::glyphLook(const App& app) const {
  return app.notationInEffect() + (app.preferences().smoothLines ? ":1" : ":0");
}

// tool.glyph must be set, since it is dereferenced.
std::string ToolbarView::glyphOf(const App& app, const Tool& tool) {
  return app.glyphs().glyph(*tool.glyph, tool.glyphValue, documentNotation(app.document()),
                            app.preferences().smoothLines);
}

// The classes "off" and "on" are the ones refresh toggles later. finish flushes the start tag so
// the icon or glyph markup can be appended to out directly; a glyph is left out while glyphs are
// pending and filled in later by drawGlyphs through the button's id.
void ToolbarView::writeTool(const App& app, std::string& out, std::size_t index, const ToolState& state) {
  const Tool& tool = toolTable()[index];
  HtmlWriter w(out);
  if (tool.separator) {
    w.open("span").attr("class", "tsep").attr("role", "separator").close();
    return;
  }
  const std::string tip = app.translateLabel(tool.tip);
  std::string classes = tool.glyph ? "tb g" : "tb";
  if (!state.enabled) classes += " off";
  if (state.on) classes += " on";
  w.open("button").attr("type", "button").attr("id", buttonId(index)).attr("class", classes);
  w.attr("data-ui", "tool:" + tool.command).attr("aria-label", tip);
  w.attr("title", state.enabled ? tip : disabledText(app, index));
  if (!state.enabled) w.attr("aria-disabled", "true");
  if (tool.highlight != ToolHighlight::none) w.attr("aria-pressed", state.on ? "true" : "false");
  w.finish();
  if (!tool.glyph) appendIcon(out, tool.icon, 18);
  else if (!glyphsPending_) out += glyphOf(app, tool);
  w.close();
}

// known_ must be filled before statesOf reads it, and glyphsPending_ must be set before writeTool
// reads it.
void ToolbarView::build(const App& app, Host& host, bool withGlyphs) {
  const std::span<const Tool> tools = toolTable();
  glyphsPending_ = !withGlyphs;
  known_.assign(tools.size(), false);
  for (std::size_t at = 0; at < tools.size(); ++at) known_[at] = !tools[at].separator && findCommand(tools[at].command);
  states_ = statesOf(app, factsOf(app), known_);
  barShown_ = barsShownNow(app);
  activeBar_ = app.display().activeBar;
  glyphLook_ = glyphLook(app);

  std::string out;
  HtmlWriter w(out);
  // In touch mode a row of tabs, one per bar, comes before the bars, and only the active bar is
  // shown.
  if (app.touchMode()) {
    w.open("div").attr("class", "segmented bar-tabs").attr("role", "tablist");
    for (const Toolbar& bar : kToolbars) {
      const bool active = bar.key == activeBar_;
      w.open("button").attr("type", "button").attr("id", "bartab-" + std::string(bar.key));
      w.attr("class", active ? "seg on" : "seg").attr("role", "tab").attr("aria-selected", active ? "true" : "false");
      w.attr("data-ui", "bartab:" + std::string(bar.key)).attr("title", app.translateLabel(bar.title));
      w.text(app.translateLabel(bar.touchTitle)).close();
    }
    w.close();
  }
  // at runs over all the tools across the bars, so each bar continues where the last one stopped.
  std::size_t at = 0;
  for (std::size_t bar = 0; bar < std::size(kToolbars); ++bar) {
    const std::string key(kToolbars[bar].key);
    w.open("div").attr("id", "bar-" + key).attr("class", "tbar bar-" + key).attr("role", "toolbar");
    // A hidden bar is still written, so refresh can show it by removing the attribute instead of
    // rebuilding.
    w.attr("aria-label", app.translateLabel(kToolbars[bar].title)).flag("hidden", !barShown_[bar]).finish();
    for (; at < tools.size() && tools[at].bar == bar; ++at) writeTool(app, out, at, states_[at]);
    w.close();
  }
  host.setHtml("toolbar", w.finish());
  built_ = true;
}

// Replaces the content of every glyph button only; icon buttons are left as build wrote them.
void ToolbarView::drawGlyphs(const App& app, Host& host) {
  glyphsPending_ = false;
  glyphLook_ = glyphLook(app);
  const std::span<const Tool> tools = toolTable();
  for (std::size_t at = 0; at < tools.size(); ++at)
    if (tools[at].glyph) host.setHtml(buttonId(at), glyphOf(app, tools[at]));
}

// Calls build when nothing is drawn yet; the comparisons below then find nothing changed.
void ToolbarView::refresh(const App& app, Host& host) {
  if (!built_) build(app, host);
  // Which bars show.
  const std::vector<bool> shown = barsShownNow(app);
  for (std::size_t bar = 0; bar < shown.size(); ++bar) {
    if (shown[bar] == barShown_[bar]) continue;
    const std::string id = "bar-" + std::string(kToolbars[bar].key);
    if (shown[bar]) host.removeAttr(id, "hidden");
    else host.setAttr(id, "hidden", "");
  }
  barShown_ = shown;
  // The active touch tab.
  if (app.touchMode() && activeBar_ != app.display().activeBar) {
    // Only the tabs that were and are now active are updated; every other tab is already off.
    for (const std::string& key : {activeBar_, app.display().activeBar}) {
      const bool active = key == app.display().activeBar;
      host.setClass("bartab-" + key, "on", active);
      host.setAttr("bartab-" + key, "aria-selected", active ? "true" : "false");
    }
    activeBar_ = app.display().activeBar;
  }
  // Glyphs drawn in another notation or line style are drawn again.
  const std::span<const Tool> tools = toolTable();
  // Skipped while glyphs are pending, since none have been drawn yet.
  if (!glyphsPending_ && glyphLook(app) != glyphLook_) drawGlyphs(app, host);
  // Enabled and highlighted states.
  const std::vector<ToolState> states = statesOf(app, factsOf(app), known_);
  for (std::size_t at = 0; at < tools.size(); ++at) {
    // Buttons whose state is unchanged are not touched.
    if (tools[at].separator || states[at] == states_[at]) continue;
    const std::string id = buttonId(at);
    if (states[at].enabled != states_[at].enabled) {
      host.setClass(id, "off", !states[at].enabled);
      if (states[at].enabled) {
        host.removeAttr(id, "aria-disabled");
        // The plain tip replaces the reason shown while the tool was disabled.
        host.setAttr(id, "title", app.translateLabel(tools[at].tip));
      } else {
        host.setAttr(id, "aria-disabled", "true");
        host.setAttr(id, "title", disabledText(app, at));
      }
    }
    if (states[at].on != states_[at].on) {
      host.setClass(id, "on", states[at].on);
      host.setAttr(id, "aria-pressed", states[at].on ? "true" : "false");
    }
  }
  // Remembered so that the next refresh sends only what changes after this one.
  states_ = states;
}

}  // namespace rw::ui
