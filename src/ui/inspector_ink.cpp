// The ink editor: the colour of the selected freehand strokes, and their conversion into a
// person or a relationship line.
#include "render/notation.h"
#include "ui/app.h"
#include "ui/inspector.h"

namespace rw::ui {

namespace {

// Shown when the first stroke has no Fill colour.
constexpr std::string_view kDefaultInk = "#111827";

// Values are "" (nothing chosen), "family:<relation>" or "emotional:<link>". A plain couple is
// "family:" with an empty relation. The value is pasted into the conversion button's command.
std::vector<Choice> relationshipTypes() {
  std::vector<Choice> types{{"", "Choose a relationship"}};
  types.push_back({"family:", "Couple \xC2\xB7 " + relationLabel("").label});
  for (std::string_view relation : relationNames())
    types.push_back({"family:" + std::string(relation), "Couple \xC2\xB7 " + relationLabel(relation).label});
  for (std::string_view link : emotionalLinkNames())
    types.push_back({"emotional:" + std::string(link), "Emotional \xC2\xB7 " + emotionalLabel(link)});
  return types;
}

std::vector<Choice> peopleOnMap(const GenogramDocument& doc) {
  std::vector<Choice> people{{"", "Choose a person"}};
  // Only people on the active map are offered.
  const OnMap onMap(doc, doc.activeMap());
  for (const XmlElement* person : doc.people()) {
    if (!onMap(person)) continue;
    const std::string name = doc.displayName(person);
    const std::string id(person->attr("ID"));
    // The label is "Name (id)", or "Unnamed (id)" when the person has no display name.
    people.push_back({id, (name.empty() ? std::string("Unnamed") : name) + " (" + id + ")"});
  }
  return people;
}

void writeConversion(const App& app, const InspectorState& state, PanelWriter& out) {
  // The form's choices hold only for the ink they were made for.
  const bool sameInk = state.inkScope == joinedKeys(app.selection().keys(), '\n');
  const std::string type = sameInk ? state.inkType : "", from = sameInk ? state.inkFrom : "",
                    to = sameInk ? state.inkTo : "";
  out.beginSection("Convert to person");
  out.hint("Replace only the selected ink with a person you can name, move, resize and connect. Undo restores the drawing.");
  out.beginButtons();
  out.button({"inkPerson:F", "Female symbol", "female"});
  out.button({"inkPerson:M", "Male symbol", "male"});
  out.endButtons();
  out.endSection();

  out.beginSection("Convert to relationship");
  const std::vector<Choice> people = peopleOnMap(app.document());
  // The list always starts with the placeholder, so a size below 3 means fewer than two people are
  // on the map.
  out.hint(people.size() < 3 ? "Add or convert two people first, then choose how they are connected."
                             : "Choose what the line means and who it connects. For an arrow, From \xE2\x86\x92 To sets "
                               "its direction.");
  out.listField("inkType", "Relationship type", relationshipTypes(), type);
  out.listField("inkFrom", "From person", people, from);
  out.listField("inkTo", "To person", people, to);
  // The two ends must be different people.
  const bool ready = !type.empty() && !from.empty() && !to.empty() && from != to;
  out.beginButtons();
  // Example: type "family:", from "I1" and to "I2" give the command "inkRelation:family::I1:I2".
  // The last argument is empty only when the form is ready.
  out.button({"inkRelation:" + type + ":" + from + ":" + to, "Convert to relationship", "relation", ButtonStyle::primary,
              ready ? "" : "Choose a relationship type and two different people first."});
  out.endButtons();
  out.endSection();
}

using Doc = GenogramDocument;
using El = XmlElement;
using Text = std::string_view;

// Line and Fill both get the chosen colour, and the editor reads Fill back. The value is stored as
// given, without upper-casing.
constexpr FieldEdit kInkFields[] = {
    {"InkColor", nullptr,
     [](Doc&, El& shape, Text, Text v) {
       XmlElement& colour = ensurePath(shape, "Display/Color");
       colour.setAttr("Line", v);
       colour.setAttr("Fill", v);
     }},
};

}  // namespace

void writeInkEditor(const App& app, const std::vector<XmlElement*>& shapes, const InspectorState& state,
                    PanelWriter& out) {
  out.head("pen", shapes.size() == 1 ? std::string("Drawing") : std::to_string(shapes.size()) + " drawing strokes",
           "Ink \xC2\xB7 drag with Move or edit");
  out.beginSection("Ink");
  out.hint("Keep drawing as ink. Use Move or edit to tap a stroke, or Select several to select a line and its slash "
           "marks together.");
  // The field shows only the first stroke's colour, and shapes must not be empty. A commit applies
  // the colour to every selected stroke.
  out.textField("InkColor", "Ink colour", colourFieldValue(attrOf(getPath(shapes[0], "Display/Color"), "Fill"), kDefaultInk),
                TextKind::colour);
  out.beginButtons();
  out.button({"delete", "Delete drawing", "trash", ButtonStyle::danger});
  out.endButtons();
  out.endSection();
  // The conversion form follows the colour section.
  writeConversion(app, state, out);
}

std::span<const FieldEdit> inkFields() { return kInkFields; }

}  // namespace rw::ui
