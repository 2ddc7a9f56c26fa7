// Commands of freehand ink: the ink tool and the controls of its bar (Move or edit, the pen's
// swatches, the eraser, clearing the GenoMap's drawings), and the conversions of selected ink
// into a person or a relationship line.
#include "edit/delete.h"
#include "edit/ink.h"
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// Both conversions show this message, for person and for relationship, when the ink cannot be
// turned into an object.
constexpr std::string_view kNotConverted = "Could not convert this selection. The ink has been kept.";

// The bar's controls answer only while the ink tool is on.
std::optional<Refusal> inkOff(const App& app, std::string_view) {
  // The refusal is silent, carrying no message.
  if (!app.ink().on()) return Refusal{};
  return std::nullopt;
}

// Bar names other than these three give no tool.
std::optional<InkTool> barToolNamed(std::string_view name) {
  if (name == "move") return InkTool::move;
  if (name == "erase") return InkTool::erase;
  if (name == "pen") return InkTool::pen;
  return std::nullopt;
}

// Unknown names are refused before the ink-off check, so an unknown tool is refused whether or not
// ink is on.
std::optional<Refusal> unknownBarTool(const App& app, std::string_view tool) {
  if (!barToolNamed(tool)) return Refusal{};
  return inkOff(app, tool);
}

// A colour is accepted only if findSwatch knows it and the ink tool is on.
std::optional<Refusal> unknownSwatch(const App& app, std::string_view colour) {
  if (!findSwatch(colour)) return Refusal{};
  return inkOff(app, colour);
}

// Drawing and erasing start from nothing selected; Move or edit keeps the selection.
void chooseTool(App& app, InkTool tool) {
  app.ink().tool = tool;
  // For example, choosing erase clears the selection, while choosing move keeps whatever was
  // selected.
  if (tool != InkTool::move) app.selection().clear();
}

void toggleInk(App& app, std::string_view) {
  InkToolState& ink = app.ink();
  if (ink.on()) {
    // Resetting the tool is how ink is turned off here; turning ink on always starts with the pen
    // and resets penSeen.
    ink.tool.reset();
    return;
  }
  ink.penSeen = false;
  chooseTool(app, InkTool::pen);
}

void chooseBarTool(App& app, std::string_view name) {
  // The dereference relies on unknownBarTool having refused unknown names.
  const InkTool tool = *barToolNamed(name);
  chooseTool(app, tool);
  if (tool == InkTool::move) app.toast("Tap a drawing or symbol to select it, drag to move it, or choose Convert.");
}

void chooseSwatch(App& app, std::string_view colour) {
  app.ink().colour = std::string(colour);
  // Picking a colour also switches to the pen and clears the selection.
  chooseTool(app, InkTool::pen);
}

void clearDrawings(App& app, std::string_view) {
  std::vector<std::string> keys;
  // The keys are moved out of the records drawnInk returns, since only the keys are needed for
  // deletion.
  for (DrawnInk& ink : drawnInk(app.document())) keys.push_back(std::move(ink.key));
  if (keys.empty()) return app.toast("No drawings on this GenoMap");
  // The revision is recorded so the code can tell afterwards whether the change below took effect.
  const std::uint64_t revision = app.session().revision();
  app.change([&] {
    // The selection is cleared in the same change as the deletion, so it never holds keys of
    // deleted drawings.
    app.selection().clear();
    deleteObjects(app.editableDocument(), keys);
  });
  // An unchanged revision means the change did not happen, so no success toast is shown.
  if (app.session().revision() == revision) return;  // refused (read-only)
  // For example, two keys give "Cleared 2 drawings. Undo brings them back."
  app.toast("Cleared " + std::to_string(keys.size()) + (keys.size() == 1 ? " drawing" : " drawings") +
            ". Undo brings them back.");
}

std::optional<Refusal> needsOnlyInk(const App& app, std::string_view) {
  if (!onlyInkSelected(app)) return Refusal{"Use Move or edit to select a drawing first."};
  return std::nullopt;
}

// The ink pane of the details panel offers the conversions.
void showConversions(App& app, std::string_view) {
  // The details tab of the panel is chosen and the panel is opened. After the redraw, the element
  // "props" is scrolled to its top so the ink pane is visible.
  app.display().inspectorTab = InspectorTab::details;
  app.setPanel(true, false);
  app.redraw();
  app.host().scrollToTop("props");
}

std::optional<Refusal> unconvertibleToPerson(const App& app, std::string_view gender) {
  // Any gender other than "M" or "F" is refused silently; a selection with no ink extent gets the
  // kNotConverted message instead.
  if (gender != "M" && gender != "F") return Refusal{};
  if (!inkExtent(app.document(), app.selection().keys())) return Refusal{kNotConverted};
  return std::nullopt;
}

void convertToPerson(App& app, std::string_view gender) {
  GenogramDocument& doc = app.editableDocument();
  // When inkToPerson returns null, the selection is left unchanged.
  if (const XmlElement* person = inkToPerson(doc, app.selection().keys(), gender))
    app.selection().replace({objectKey(doc, person)});
}

// The argument of `inkRelation:`: the kind, the type and the two people, as
// "family:Marriage:ind00001:ind00002" (the type may be empty: "family::ind00001:ind00002").
struct RelationRequest {
  // The three views point into the command's argument string and are valid only while that string
  // lives.
  InkRelationKind kind;
  std::string_view type, from, to;
};

std::optional<RelationRequest> relationRequest(std::string_view argument) {
  std::string_view parts[4];
  // Only the first three colons split the argument; everything after the third colon, colons
  // included, becomes the second person. For example, "family:Marriage:ind00001:ind00002" gives
  // kind "family", type "Marriage", from "ind00001" and to "ind00002".
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = argument.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    parts[i] = argument.substr(0, colon);
    argument.remove_prefix(colon + 1);
  }
  parts[3] = argument;
  const std::optional<InkRelationKind> kind = inkRelationKindNamed(parts[0]);
  // The type may be empty, but an unknown kind or an empty person ID rejects the whole argument.
  if (!kind || parts[2].empty() || parts[3].empty()) return std::nullopt;
  return RelationRequest{*kind, parts[1], parts[2], parts[3]};
}

std::optional<Refusal> unreadableRelation(const App&, std::string_view argument) {
  if (!relationRequest(argument)) return Refusal{};
  return std::nullopt;
}

void convertToRelationship(App& app, std::string_view argument) {
  // unreadableRelation has already refused arguments that relationRequest cannot parse, which this
  // dereference relies on.
  const RelationRequest request = *relationRequest(argument);
  const GenogramDocument& doc = app.document();
  const std::vector<std::string> keys = app.selection().keys();
  // A couple-line conversion stops when the two people have more than one couple on the active
  // map, because it could not tell which couple line is meant.
  if (request.kind == InkRelationKind::family && couplesOnActiveMap(doc, request.from, request.to).size() > 1)
    return app.toast("These people have several couple lines. Edit the intended couple line directly.");
  // The conversion is checked against the unedited document, so a refused one never opens a
  // change.
  if (inkRelationshipRefused(doc, keys, request.from, request.to, request.kind, request.type))
    return app.toast(kNotConverted);
  // This entry declares no touches, and the edit is wrapped in its own change here.
  app.change([&] {
    GenogramDocument& edited = app.editableDocument();
    // If no element is made, the selection keeps its ink keys.
    if (const XmlElement* made = inkToRelationship(edited, keys, request.from, request.to, request.kind, request.type))
      app.selection().replace({objectKey(edited, made)});
  });
}

// Ink, the tool bar and the swatches only touch the selection. inkClear and inkRelation run their
// own changes.
constexpr Command kCommands[] = {
    {.id = "ink", .label = "Freehand Ink", .icon = "pen", .touches = Touches::selection, .action = toggleInk,
     .checked = [](const App& app, std::string_view) { return app.ink().on(); }},
    // The ink bar: "inkTool:move", "inkTool:erase" or "inkTool:pen"; "inkColor:" and a swatch's
    // colour takes the pen in that colour.
    {.id = "inkTool", .family = true, .label = "Ink Tool", .touches = Touches::selection, .refusal = unknownBarTool,
     .action = chooseBarTool},
    {.id = "inkColor", .family = true, .label = "Ink Colour", .touches = Touches::selection, .refusal = unknownSwatch,
     .action = chooseSwatch},
    {.id = "inkClear", .label = "Clear Drawings", .icon = "trash", .refusal = inkOff, .action = clearDrawings},
    {.id = "convertInk", .label = "Convert Drawing", .refusal = needsOnlyInk, .action = showConversions},
    // "inkPerson:F" or "inkPerson:M".
    {.id = "inkPerson", .family = true, .label = "Convert Drawing to Person", .touches = Touches::document,
     .refusal = unconvertibleToPerson, .action = convertToPerson},
    {.id = "inkRelation", .family = true, .label = "Convert Drawing to Relationship", .icon = "relation",
     .refusal = unreadableRelation, .action = convertToRelationship},
};

}  // namespace

// Returns a view of the static table above.
std::span<const Command> inkCommands() { return kCommands; }

}  // namespace rw::ui
