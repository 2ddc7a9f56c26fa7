/*
 * Reads and writes custom field definitions, kept in a Tags element of Global, and per-object
 * values, kept as child elements named like the field. Reading and replacing both locate the
 * definitions through tagsOf, and setCustomFields swaps the whole element for one that tagsElement
 * builds from the list. The value functions never consult the definitions.
 */
#include "model/custom_fields.h"

namespace rw {

namespace {

// Only the first Tags child with a matching ID is found, so a later one of the same kind is
// neither read nor replaced.
XmlElement* tagsOf(const XmlElement* global, std::string_view kind) {
  for (XmlElement* child : childElements(global, "Tags"))
    if (child->attr("ID") == kind) return child;
  return nullptr;
}

// An empty display is written as the name. The layout lists every name joined by ", ", so fields
// Birth and Clan give "Birth, Clan".
std::unique_ptr<XmlElement> tagsElement(const std::vector<CustomField>& fields, std::string_view kind) {
  auto tags = makeElement("Tags", {{"ID", std::string(kind)}});
  std::string names;
  for (const CustomField& field : fields) {
    XmlElement& data = tags->append(makeElement("TagData", {{"Name", field.name}}));
    data.append(makeElement("DisplayName", {}, field.display.empty() ? field.name : field.display));
    if (!field.description.empty()) data.append(makeElement("Description", {}, field.description));
    if (!names.empty()) names += ", ";
    names += field.name;
  }
  tags->append(makeElement("DialogLayout", {{"Name", "Custom Tags"}}, makeElement("Tags", {}, names)));
  return tags;
}

}  // namespace

std::vector<CustomField> customFields(const GenogramDocument& doc, std::string_view kind) {
  std::vector<CustomField> fields;
  const XmlElement* tags = tagsOf(firstChild(doc.root.get(), "Global"), kind);
  for (const XmlElement* data : childElements(tags, "TagData")) {
    CustomField field{std::string(data->attr("Name")), textOf(firstChild(data, "DisplayName")),
                      textOf(firstChild(data, "Description"))};
    if (field.display.empty()) field.display = field.name;
    fields.push_back(std::move(field));
  }
  return fields;
}

void setCustomFields(GenogramDocument& doc, const std::vector<CustomField>& fields, std::string_view kind) {
  if (!doc.root) doc.root = makeElement("GenoPro");
  XmlElement& global = ensurePath(*doc.root, "Global");
  if (const XmlElement* old = tagsOf(&global, kind)) removeChild(global, old);
  if (!fields.empty()) global.append(tagsElement(fields, kind));
}

std::string customValue(const XmlElement& object, std::string_view field) {
  return field.empty() ? std::string() : textOf(firstChild(&object, field));
}

void setCustomValue(XmlElement& object, std::string_view field, std::string_view text) {
  if (field.empty()) return;
  if (!text.empty()) {
    XmlElement* child = firstChild(&object, field);
    // Only the first child named like the field is rewritten. Later duplicates keep their text
    // until an empty value removes them all.
    setText(child ? *child : object.append(makeElement(field)), text);
    return;
  }
  for (const XmlElement* child : childElements(&object, field)) removeChild(object, child);
}

}  // namespace rw
