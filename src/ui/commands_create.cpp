// Commands that create and link people and families, and arrange them.
#include "edit/create.h"
#include "layout/arrange_document.h"
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// --- refusals

std::optional<Refusal> needsOnePerson(const App& app, std::string_view) {
  // The create table pairs this refusal with createMate and createParents, whose actions
  // dereference the same singleSelected("Individual") lookup without checking it for null.
  if (!app.singleSelected("Individual")) return Refusal{"Select a person first."};
  return std::nullopt;
}

// The table pairs this with the son, daughter and child entries, and createChild dereferences
// singleSelected() unchecked.
std::optional<Refusal> needsPersonOrFamily(const App& app, std::string_view) {
  // Either tag is accepted because newChild is given a person or a family; a missing selection or
  // any other tag is refused.
  const XmlElement* target = app.singleSelected();
  if (!target || (target->tag != "Individual" && target->tag != "Family"))
    return Refusal{"Select a person or a family first."};
  return std::nullopt;
}

std::optional<Refusal> needsTwoPeople(const App& app, std::string_view) {
  // Both counts must be two, so people alone are allowed. For example, two people plus one family
  // gives selectedPeople() 2 but selection() 3, and the command is refused.
  if (app.selectedPeople().size() != 2 || app.selection().size() != 2)
    return Refusal{"Select exactly two people (Shift+click)."};
  return std::nullopt;
}

std::optional<Refusal> needsSeveralSelected(const App& app, std::string_view) {
  // A single object is refused as well as an empty selection, since arranging needs at least two
  // objects.
  if (app.selection().size() < 2) return Refusal{"Select the people and families to arrange first (Shift+drag)."};
  return std::nullopt;
}

// --- actions (each runs inside a change transaction)

void createPerson(App& app, std::string_view gender) {
  // The editable document is taken here because, per the section note, the action runs inside the
  // change transaction.
  GenogramDocument& doc = app.editableDocument();
  // The gender code comes from the table ("M", "F" or "P"), and the new symbol is placed at the
  // centre of the view on the active GenoMap.
  XmlElement& person = newIndividual(doc, gender, app.viewCentre(), doc.activeMap());
  // Selecting only the new person lets a following command, such as New Mate or New Son, act on
  // it.
  app.selection().replace({objectKey(doc, &person)});
}

// A new partner of the selected person, selected.
void createMate(App& app, std::string_view) {
  XmlElement* person = app.singleSelected("Individual");
  // The ID is copied into an owned string before newMate edits the document, and is used to tell
  // the selected person from the new partner.
  const std::string personId(person->attr("ID"));
  GenogramDocument& doc = app.editableDocument();
  MateResult mate = newMate(doc, *person);
  const std::string family(mate.family ? mate.family->attr("ID") : "");
  // The first parent of the mate's family that is not the selected person becomes the selection.
  // If there is no such parent, the selection stays as it was.
  for (const auto& parent : doc.parentsOf(family))
    if (parent != personId) {
      app.selection().replace({parent});
      return;
    }
}

void createChild(App& app, std::string_view gender) {
  XmlElement* target = app.singleSelected();
  GenogramDocument& doc = app.editableDocument();
  // The new child's relation to its family is always "Biological"; the gender is "M", "F", or ""
  // for unknown, as the table passes it.
  XmlElement& child = newChild(doc, *target, gender, "Biological");
  app.selection().replace({objectKey(doc, &child)});
}

// The family the selected person is a child of, or a new couple with a new family; selected.
void createParents(App& app, std::string_view) {
  // The refusal needsOnePerson guards this unchecked dereference.
  XmlElement* person = app.singleSelected("Individual");
  GenogramDocument& doc = app.editableDocument();
  XmlElement& family = newParents(doc, *person);
  // The family that newParents returns is selected, so the selection moves from the child to the
  // parents' family.
  app.selection().replace({objectKey(doc, &family)});
}

void createEmotional(App& app, std::string_view) {
  const auto people = app.selectedPeople();
  // needsTwoPeople guarantees exactly two entries. Their order in selectedPeople() decides which
  // person is `from` and which is `to`.
  const std::string from(people[0]->attr("ID")), to(people[1]->attr("ID"));
  // Every relationship made here starts as "Friendship".
  newEmotionalRelationship(app.editableDocument(), from, to, "Friendship");
}

void createLabel(App& app, std::string_view) {
  GenogramDocument& doc = app.editableDocument();
  // The label is placed at the centre of the view on the active GenoMap, like a new person.
  newLabel(doc, app.viewCentre(), doc.activeMap());
}

void arrangeMap(App& app, std::string_view) {
  GenogramDocument& doc = app.editableDocument();
  // Every object on the active GenoMap is arranged, with no restriction to the selection.
  autoArrange(doc, doc.activeMap());
}

void arrangeSelection(App& app, std::string_view) {
  // The selected keys are read before the document is taken for editing, and they limit the
  // arrangement to those objects.
  const std::vector<std::string> keys = app.selection().keys();
  GenogramDocument& doc = app.editableDocument();
  autoArrange(doc, doc.activeMap(), keys);
}

void arrangeTrivially(App& app, std::string_view) {
  GenogramDocument& doc = app.editableDocument();
  // trivialArrange is given the whole active GenoMap, with no selection to limit it.
  trivialArrange(doc, doc.activeMap());
}

// Entries with no `.refusal` may run on any selection. Every entry here is marked
// Touches::document, so its action runs as a document change.
constexpr Command kCommands[] = {
    {.id = "male", .label = "New Male", .icon = "male", .shortcut = "M", .touches = Touches::document,
     .action = [](App& app, std::string_view) { createPerson(app, "M"); }},
    {.id = "female", .label = "New Female", .icon = "female", .shortcut = "W", .touches = Touches::document,
     .action = [](App& app, std::string_view) { createPerson(app, "F"); }},
    {.id = "pet", .label = "New Pet", .icon = "pet", .touches = Touches::document,
     .action = [](App& app, std::string_view) { createPerson(app, "P"); }},
    {.id = "spouse", .label = "New Mate", .icon = "partner", .shortcut = "F", .touches = Touches::document,
     .refusal = needsOnePerson, .action = createMate},
    {.id = "son", .label = "New Son", .icon = "son", .shortcut = "S", .touches = Touches::document,
     .refusal = needsPersonOrFamily, .action = [](App& app, std::string_view) { createChild(app, "M"); }},
    {.id = "daughter", .label = "New Daughter", .icon = "daughter", .shortcut = "D", .touches = Touches::document,
     .refusal = needsPersonOrFamily, .action = [](App& app, std::string_view) { createChild(app, "F"); }},
    {.id = "child", .label = "New Child (unknown gender)", .icon = "child", .touches = Touches::document,
     .refusal = needsPersonOrFamily, .action = [](App& app, std::string_view) { createChild(app, ""); }},
    {.id = "parents", .label = "New Parents", .icon = "parents", .shortcut = "P", .touches = Touches::document,
     .refusal = needsOnePerson, .action = createParents},
    {.id = "emotional", .label = "New Emotional Relationship", .icon = "relation", .shortcut = "E",
     .touches = Touches::document, .refusal = needsTwoPeople, .action = createEmotional},
    {.id = "label", .label = "New Text Label", .icon = "label", .shortcut = "L", .touches = Touches::document,
     .action = createLabel},
    {.id = "arrange", .label = "AutoArrange GenoMap", .icon = "arrange", .shortcut = "A", .touches = Touches::document,
     .action = arrangeMap},
    {.id = "arrangeSel", .label = "AutoArrange Selection", .icon = "arrange", .shortcut = "Shift+A",
     .touches = Touches::document, .refusal = needsSeveralSelected, .action = arrangeSelection},
    {.id = "arrangeTrivial", .label = "Trivial AutoArrange", .touches = Touches::document, .action = arrangeTrivially},
};

}  // namespace

// The span views the static table, so it stays valid for the program's lifetime.
std::span<const Command> createCommands() { return kCommands; }

}  // namespace rw::ui
