// Commands that link the selection to other objects: the pick modes (child, parent, mate,
// emotional and social relationships, couple-line marks), emotional relationship types and twins.
#include <algorithm>

#include "edit/create.h"
#include "edit/twins.h"
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// A relationship type: a name of letters, as the emotional keys are.
bool isTypeName(std::string_view type) {
  return !type.empty() && std::all_of(type.begin(), type.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

std::optional<Refusal> needsTypeName(const App&, std::string_view type) {
  if (!isTypeName(type)) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> needsMarkLetter(const App&, std::string_view letter) {
  if (letter != "s" && letter != "r" && letter != "d" && letter != "m") return Refusal{};
  return std::nullopt;
}

std::vector<std::string> selectedIds(const App& app, std::string_view tag) {
  std::vector<std::string> ids;
  for (const XmlElement* object : app.selectedObjects())
    if (object->tag == tag && object->hasAttr("ID")) ids.emplace_back(object->attr("ID"));
  return ids;
}

// Selected emotional relationships take the type; else two selected people get a new one of that
// type; else one selected person waits for a click on the other.
void emotionalOfType(App& app, std::string_view type) {
  const std::vector<XmlElement*> selected = app.selectedObjects();
  const bool relationships = std::any_of(selected.begin(), selected.end(), [](const XmlElement* object) {
    return object->tag == "EmotionalRelationship";
  });
  const std::vector<std::string> people = selectedIds(app, "Individual");
  if (relationships) {
    app.change([&] {
      for (XmlElement* object : app.selection().objects(app.editableDocument()))
        if (object->tag == "EmotionalRelationship") object->setAttr("EmotionalLink", type);
    });
  } else if (people.size() == 2) {
    app.change([&] { newEmotionalRelationship(app.editableDocument(), people[0], people[1], type); });
  } else if (people.size() == 1) {
    app.startPick(PickKind::emotional, std::string(type));
  } else {
    app.toast("Select two people, or one person and then click the other.");
  }
}

void twinSelected(App& app, std::string_view) {
  const std::vector<std::string> people = selectedIds(app, "Individual");
  if (!makeTwins(app.editableDocument(), people)) app.toast("Select two or more siblings of the same family.");
}

// The only selected object is an emotional relationship of the type (absent counts as Plain).
bool singleOfType(const App& app, std::string_view type) {
  const XmlElement* relationship = app.singleSelected("EmotionalRelationship");
  if (!relationship) return false;
  return (relationship->hasAttr("EmotionalLink") ? relationship->attr("EmotionalLink") : "Plain") == type;
}

constexpr Command kCommands[] = {
    {.id = "linkChild", .label = "Link as Child", .icon = "linkChild",
     .action = [](App& app, std::string_view) { app.startPick(PickKind::child); }},
    {.id = "linkParent", .label = "Link as Parent", .icon = "linkParent",
     .action = [](App& app, std::string_view) { app.startPick(PickKind::parent); }},
    {.id = "linkMate", .label = "Link as Mate", .icon = "linkMate",
     .action = [](App& app, std::string_view) { app.startPick(PickKind::mate); }},
    {.id = "caretaker", .label = "Caretaker",
     .action = [](App& app, std::string_view) { app.startPick(PickKind::emotional, "Caretaker"); }},
    {.id = "socialRel", .label = "New Social Relationship", .icon = "socialRel",
     .action = [](App& app, std::string_view) { app.startPick(PickKind::social, "Other"); }},
    // "mark:s" separation, "mark:r" separation repaired, "mark:d" divorce, "mark:m" divorce repaired.
    {.id = "mark", .family = true, .label = "Couple-Line Mark", .refusal = needsMarkLetter,
     .action = [](App& app, std::string_view letter) { app.startPick(PickKind::mark, std::string(letter)); }},
    {.id = "emo", .family = true, .label = "Emotional Relationship", .icon = "relation", .refusal = needsTypeName,
     .action = emotionalOfType,
     .checked = singleOfType},
    // A refused request still leaves its (empty) undo step.
    {.id = "twins", .label = "New Twins (select the siblings)", .icon = "twins", .touches = Touches::document,
     .action = twinSelected},
};

}  // namespace

std::span<const Command> linkCommands() { return kCommands; }

}  // namespace rw::ui
