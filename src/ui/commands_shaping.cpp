// Commands that shape the selection and the drawing: symbol sizes, stacking order, the grid,
// scale, the deceased mark, the GenoMap of the selection, centring the drawing, and the bends and
// direction of a connector. The Size, Position and Individuals menus call the families `size:`,
// `zorder:`, `scale:` and `moveToMap:` and the command `deceased`.
#include <algorithm>
#include <array>

#include "edit/deceased.h"
#include "edit/move.h"
#include "edit/move_to_map.h"
#include "edit/rescale.h"
#include "edit/size.h"
#include "edit/stacking.h"
#include "layout/metrics.h"
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

constexpr std::array<std::string_view, 11> kSizeChanges{"+1", "-1", "equal", "T", "S", "M", "L", "X", "XX", "XXX", "XXXX"};
constexpr std::array<std::string_view, 5> kZOrders{"front", "back", "forward", "backward", "restore"};

bool listed(std::span<const std::string_view> list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// --- refusals: all silent, for these commands are reached from menus that show them only when
// they apply.

std::optional<Refusal> needsSelection(const App& app, std::string_view) {
  if (app.selection().empty()) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsSizeChange(const App& app, std::string_view change) {
  if (app.selection().empty() || !listed(kSizeChanges, change)) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsZOrder(const App& app, std::string_view operation) {
  if (app.selection().empty() || !listed(kZOrders, operation)) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsTwoAndFactor(const App& app, std::string_view factor) {
  if (app.selection().size() < 2 || !positiveNumberArgument(factor)) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsPeople(const App& app, std::string_view) {
  if (app.selectedPeople().empty()) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsOtherMap(const App& app, std::string_view map) {
  const GenogramDocument& doc = app.document();
  if (app.selection().empty() || map.empty() || map == doc.activeMap()) return Refusal{};
  for (const XmlElement* genoMap : doc.genoMaps())
    if (genoMap->attr("Name") == map) return std::nullopt;
  return Refusal{};
}

// The single selected connector with bends to take away.
std::optional<Refusal> needsConnector(const App& app, std::string_view) {
  const XmlElement* object = app.singleSelected();
  if (!object || (object->tag != "PedigreeLink" && object->tag != "EmotionalRelationship" &&
                  object->tag != "SocialRelationship"))
    return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsRelationship(const App& app, std::string_view) {
  const XmlElement* object = app.singleSelected();
  if (!object || (object->tag != "EmotionalRelationship" && object->tag != "SocialRelationship")) return Refusal{};
  return std::nullopt;
}

// --- actions (each runs inside a change transaction)

void changeSize(App& app, std::string_view change) {
  const std::vector<std::string> keys = app.selection().keys();
  setSize(app.editableDocument(), keys, change);
}

void changeZOrder(App& app, std::string_view operation) {
  const std::vector<std::string> keys = app.selection().keys();
  setZOrder(app.editableDocument(), keys, operation);
}

void snapSelection(App& app, std::string_view) {
  const std::vector<std::string> keys = app.selection().keys();
  resnap(app.editableDocument(), keys);
}

void scaleSelection(App& app, std::string_view factor) {
  const std::vector<std::string> keys = app.selection().keys();
  scaleObjects(app.editableDocument(), keys, *positiveNumberArgument(factor));
}

// All deceased, unless all already are: then all living.
void toggleDeceased(App& app, std::string_view) {
  const std::vector<std::string> keys = app.selection().keys();
  const bool on = !allMarkedDeceased(app.document(), keys);
  setDeceased(app.editableDocument(), keys, on);
}

void moveSelectionToMap(App& app, std::string_view map) {
  const std::vector<std::string> keys = app.selection().keys();
  moveToMap(app.editableDocument(), keys, map);
  app.selection().clear();
}

// Moves everything on the active GenoMap so that its drawing is centred on the origin, then fits
// the view to it.
void balanceMap(App& app, std::string_view) {
  const std::string map = app.document().activeMap();
  const MapExtent box = mapExtent(app.document(), map);
  const double dx = -snapToGrid(box.x + box.w / 2.0), dy = snapToGrid(box.y + box.h / 2.0);
  if (dx != 0 || dy != 0) {
    app.change([&] {
      GenogramDocument& doc = app.editableDocument();
      moveObjects(doc, keysDrawnOn(doc, map), dx, dy);
    });
  }
  app.fitToView();
}

void straightenConnector(App& app, std::string_view) {
  XmlElement* connector = app.selection().single(app.editableDocument());
  setPathText(*connector, "Position/Points", "");
}

void swapEnds(App& app, std::string_view) {
  XmlElement* relationship = app.selection().single(app.editableDocument());
  const std::string first(relationship->attr("Entity1"));
  relationship->setAttr("Entity1", relationship->attr("Entity2"));
  relationship->setAttr("Entity2", first);
}

// Every selected object has the size code (absent counts as M); never for the relative changes.
bool allOfSize(const App& app, std::string_view code) {
  if (code == "+1" || code == "-1" || code == "equal") return false;
  const std::vector<XmlElement*> objects = app.selectedObjects();
  return !objects.empty() && std::all_of(objects.begin(), objects.end(), [code](const XmlElement* object) {
    const XmlElement* position = firstChild(object, "Position");
    const std::string_view size = position ? position->attr("Size") : std::string_view();
    return (size.empty() ? std::string_view("M") : size) == code;
  });
}

bool allDeceased(const App& app, std::string_view) { return allMarkedDeceased(app.document(), app.selection().keys()); }

constexpr Command kCommands[] = {
    {.id = "enlarge", .label = "Enlarge", .icon = "enlarge", .touches = Touches::document, .refusal = needsSelection,
     .action = [](App& app, std::string_view) { changeSize(app, "+1"); }},
    {.id = "reduce", .label = "Reduce", .icon = "reduce", .touches = Touches::document, .refusal = needsSelection,
     .action = [](App& app, std::string_view) { changeSize(app, "-1"); }},
    // "size:+1", "size:-1", "size:equal" or a size code "size:T" ... "size:XXXX".
    {.id = "size", .family = true, .label = "Size", .touches = Touches::document, .refusal = needsSizeChange,
     .action = changeSize,
     .checked = allOfSize},
    {.id = "zorder", .family = true, .label = "Z-Order", .touches = Touches::document, .refusal = needsZOrder,
     .action = changeZOrder},
    {.id = "resnap", .label = "Re-Snap To Grid", .touches = Touches::document, .refusal = needsSelection,
     .action = snapSelection},
    // "scale:0.8" compresses, "scale:1.25" inflates.
    {.id = "scale", .family = true, .label = "Scale", .touches = Touches::document, .refusal = needsTwoAndFactor,
     .action = scaleSelection},
    {.id = "deceased", .label = "Individuals Deceased", .touches = Touches::document, .refusal = needsPeople,
     .action = toggleDeceased,
     .checked = allDeceased},
    {.id = "moveToMap", .family = true, .label = "Move To GenoMap", .touches = Touches::document,
     .refusal = needsOtherMap, .action = moveSelectionToMap},
    {.id = "balance", .label = "Balance Tree at Origin", .action = balanceMap},
    {.id = "straighten", .label = "Straighten Line", .touches = Touches::document, .refusal = needsConnector,
     .action = straightenConnector},
    {.id = "swapRel", .label = "Swap direction", .touches = Touches::document, .refusal = needsRelationship,
     .action = swapEnds},
};

}  // namespace

std::span<const Command> shapingCommands() { return kCommands; }

}  // namespace rw::ui
