// The editors of relationship lines between two ends: emotional and social relationships.
#include <algorithm>

#include "render/notation.h"
#include "ui/app.h"
#include "ui/emotional_tools.h"
#include "ui/inspector.h"

namespace rw::ui {

namespace {

// The arrow shows the Entity1 → Entity2 direction in the heading.
constexpr std::string_view kArrow = " \xE2\x86\x92 ";

// A social relationship's end: a person's display name, an entity's first line of text, else
// the id.
std::string endName(const GenogramDocument& doc, std::string_view id) {
  // A person end uses its display name. Any other element uses the first line of its Text. A
  // missing end, or an empty result, shows the id.
  const XmlElement* end = doc.byId(id);
  std::string name;
  if (end && end->tag == "Individual") name = doc.displayName(end);
  else if (end) name = firstLine(pathText(end, "Text"));
  return name.empty() ? std::string(id) : name;
}

using Doc = GenogramDocument;
using El = XmlElement;
using Text = std::string_view;

constexpr FieldEdit kEmotionalFields[] = {
    {"EmotionalLink", nullptr, [](Doc&, El& e, Text, Text v) { e.setAttr("EmotionalLink", trimmed(v)); }},
    {"Comment", nullptr, [](Doc&, El& e, Text, Text v) { setFieldText(e, "Comment", trimmed(v)); }},
};

constexpr FieldEdit kSocialFields[] = {
    {"Connection", nullptr, [](Doc&, El& s, Text, Text v) { s.setAttr("Connection", trimmed(v)); }},
    {"LineColor", nullptr, [](Doc&, El& s, Text, Text v) { ensurePath(s, "Display/Color").setAttr("Line", upperCase(v)); }},
    {"CommentTyped", nullptr, [](Doc&, El& s, Text, Text v) { setFieldText(s, "Comment", v); }},
};

}  // namespace

std::vector<Choice> emotionalChoices() {
  std::vector<Choice> choices;
  // The document's link names come first. Then each tool type not already among them is appended,
  // so no value appears twice.
  const auto names = emotionalLinkNames();
  for (std::string_view link : names) choices.push_back({std::string(link), emotionalLabel(link)});
  for (std::string_view link : kEmotionalToolTypes)
    if (std::find(names.begin(), names.end(), link) == names.end())
      choices.push_back({std::string(link), emotionalLabel(link)});
  return choices;
}

void writeEmotionalEditor(const App& app, const XmlElement& relationship, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  out.head("relation", "Emotional relationship",
           nameOrId(doc, relationship.attr("Entity1")) + std::string(kArrow) + nameOrId(doc, relationship.attr("Entity2")));
  writeMeaning(app, relationship, out);
  out.beginSection("Type");
  const std::string_view link = relationship.attr("EmotionalLink");
  // A relationship without an EmotionalLink attribute shows as "Plain".
  out.listField("EmotionalLink", "Relationship", emotionalChoices(), relationship.hasAttr("EmotionalLink") ? link : "Plain");
  out.beginButtons();
  out.button({"swapRel", "Swap direction", "swap"});
  out.button({"straighten", "Straighten line", "straighten"});
  out.endButtons();
  out.hint("Drag the dots on the line to bend it around other symbols; double-click a bend to remove it.");
  out.endSection();
  out.beginSection("Notes");
  out.textField("Comment", "Comment", pathText(&relationship, "Comment"), TextKind::lines);
  out.endSection();
}

void writeSocialEditor(const App& app, const XmlElement& relationship, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  out.head("socialRel",
           endName(doc, relationship.attr("Entity1")) + std::string(kArrow) + endName(doc, relationship.attr("Entity2")),
           "Social relationship");
  out.beginButtons();
  out.button({"swapRel", "Swap", "swap"});
  out.button({"straighten", "Straighten", "straighten"});
  out.endButtons();
  out.beginSection("Connection");
  std::vector<Choice> connections;
  for (std::string_view connection : socialConnections())
    connections.push_back({std::string(connection), splitCamelCase(connection, false)});
  out.listField("Connection", "Connection", connections,
                relationship.hasAttr("Connection") ? relationship.attr("Connection") : "Other");
  out.textField("LineColor", "Line colour",
                colourFieldValue(attrOf(getPath(&relationship, "Display/Color"), "Line"), "#000080"), TextKind::colour);
  out.textField("CommentTyped", "Comment", pathText(&relationship, "Comment"), TextKind::lines);
  out.endSection();
}

std::span<const FieldEdit> emotionalFields() { return kEmotionalFields; }
std::span<const FieldEdit> socialFields() { return kSocialFields; }

}  // namespace rw::ui
