// The editors of a couple line (Family) and of a child line (PedigreeLink).
#include "edit/create.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/inspector.h"

namespace rw::ui {

namespace {

// The checkbox reflects the computed family geometry, not a stored flag: it is ticked whenever
// famGeom yields a bl value.
bool hasChildrenLine(const GenogramDocument& doc, const XmlElement& family) {
  return doc.famGeom(&family).bl.has_value();
}

using Doc = GenogramDocument;
using El = XmlElement;
using Text = std::string_view;

// Every text value is trimmed before storing. A blank or whitespace-only entry therefore reaches
// setFieldText as empty and removes the element instead of storing spaces.
constexpr FieldEdit kFamilyFields[] = {
    {"Relation", nullptr, [](Doc&, El& f, Text, Text v) { setFieldText(f, "Relation", trimmed(v)); }},
    {"DisplayText", nullptr, [](Doc&, El& f, Text, Text v) { setFieldText(f, "DisplayText", trimmed(v)); }},
    {"FamilyLine", nullptr, [](Doc&, El& f, Text, Text v) { setFieldText(f, "FamilyLine", trimmed(v)); }},
    {"ChildrenLine", nullptr, [](Doc& doc, El& f, Text, Text v) { setChildLine(doc, f, v == "Y"); }},
    {"Comment", nullptr, [](Doc&, El& f, Text, Text v) { setFieldText(f, "Comment", trimmed(v)); }},
};

// Link passes the chosen kind to setLinkKind unchanged. LineColor is stored exactly as given,
// without upper-casing.
constexpr FieldEdit kChildLineFields[] = {
    {"Link", nullptr, [](Doc&, El& link, Text, Text v) { setLinkKind(link, v); }},
    {"LineColor", nullptr, [](Doc&, El& link, Text, Text v) { ensurePath(link, "Display").setAttr("Color", v); }},
};

}  // namespace

void writeFamilyEditor(const App& app, const XmlElement& family, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  const std::string_view id = family.attr("ID");
  // With no parents, names is empty and the title falls back to "Family".
  const std::string names = parentNames(doc, id);
  out.head("partner", names.empty() ? "Family" : names,
           std::to_string(doc.childrenOf(id).size()) + " children \xC2\xB7 " + std::string(id));
  out.beginButtons();
  out.button({"son", "Son", "son"});
  out.button({"daughter", "Daughter", "daughter"});
  out.endButtons();
  writeMeaning(app, family, out);

  out.beginSection("Relationship");
  // The first entry, with value "", stands for no relation. Every name from relationNames follows
  // it, each labelled by relationLabel.
  std::vector<Choice> relations{{"", relationLabel("").label}};
  for (std::string_view relation : relationNames())
    relations.push_back({std::string(relation), relationLabel(relation).label});
  out.listField("Relation", "Relation", relations, pathText(&family, "Relation"));
  out.textField("DisplayText", "Caption above the line", pathText(&family, "DisplayText"));
  // Choosing "Not set" commits "", which setFieldText turns into removal of the FamilyLine
  // element.
  const Choice lines[] = {{"", "Not set"},
                          {"NoMoreChildren", "No more children"},
                          {"PossiblyMoreChildren", "Possibly more children"},
                          {"ToBeCompleted", "To be completed"}};
  out.listField("FamilyLine", "Family line", lines, pathText(&family, "FamilyLine"));
  out.checkBox("ChildrenLine", "Separate line for the children", hasChildrenLine(doc, family));
  out.endSection();
  out.beginSection("Notes");
  out.textField("Comment", "Comment", pathText(&family, "Comment"), TextKind::lines);
  out.endSection();
}


void writeChildLineEditor(const App& app, const XmlElement& link, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  // The child is found through the link's Individual attribute. If it is missing or has no display
  // name, the title is "Child".
  const XmlElement* child = doc.byId(link.attr("Individual"));
  const std::string name = child ? doc.displayName(child) : std::string();
  // Unnamed parents show "Unnamed". A family with no parents gives an empty string, shown as "a
  // family".
  const std::string parents = parentNames(doc, link.attr("Family"), "Unnamed");
  out.head("son", name.empty() ? "Child" : name, "Child of " + (parents.empty() ? std::string("a family") : parents));
  writeMeaning(app, link, out);
  out.beginSection("Child line");
  out.listField("Link", "Link", pedigreeChoices(), link.attr("PedigreeLink"));
  // A link with no Display colour shows black.
  out.textField("LineColor", "Line colour", colourFieldValue(attrOf(firstChild(&link, "Display"), "Color"), "#000000"),
                TextKind::colour);
  out.beginButtons();
  out.button({"straighten", "Straighten line", "straighten"});
  out.endButtons();
  out.hint("Drag the dot on the line to bend it; double-click a bend to remove it.");
  out.endSection();
}

std::span<const FieldEdit> familyFields() { return kFamilyFields; }
std::span<const FieldEdit> childLineFields() { return kChildLineFields; }

}  // namespace rw::ui
