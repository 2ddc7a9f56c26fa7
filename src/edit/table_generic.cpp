// The generic table views: any collection of the document, with a column for every attribute
// and every simple child element found on its objects, so data kept only for GenoPro (places,
// contacts, sources) can be seen and edited too.
#include <unordered_set>

#include "edit/table_columns.h"

namespace rw {

namespace {

TableColumn attributeColumn(const std::string& attribute) {
  TableColumn column = readOnlyColumn(spacedName(attribute), attributeOf(attribute));
  column.key = "@" + attribute;
  if (attribute != "ID") {
    column.set = [attribute](XmlElement& row, std::string_view text) {
      if (text.empty())
        row.removeAttr(attribute);
      else
        row.setAttr(attribute, text);
    };
  }
  return column;
}

TableColumn childColumn(const std::string& tag) {
  TableColumn column = pathColumn(spacedName(tag), tag);
  column.key = tag;
  return column;
}

}  // namespace

TableView genericView(const GenogramDocument& doc, std::string_view collection, std::string_view element) {
  TableView view;
  view.rows = doc.list(collection, element);
  std::vector<std::string> attributes, children;
  std::unordered_set<std::string> seenAttributes, seenChildren;
  bool anyText = false;
  for (const XmlElement* row : view.rows) {
    for (const XmlAttr& a : row->attrs)
      if (seenAttributes.insert(a.name).second) attributes.push_back(a.name);
    for (const XmlElement* child : childElements(row)) {
      if (child->tag == "Text") anyText = true;
      // Only simple children (text or nothing inside) get a column; Position never does.
      if (child->tag == "Position" || firstChild(child, "")) continue;
      if (seenChildren.insert(child->tag).second) children.push_back(child->tag);
    }
  }
  for (const std::string& attribute : attributes) view.cols.push_back(attributeColumn(attribute));
  for (const std::string& tag : children) view.cols.push_back(childColumn(tag));
  if (anyText) {
    TableColumn text = readOnlyColumn("Text", [](const XmlElement& row) { return firstLine(textOf(firstChild(&row, "Text"))); });
    text.key = "Text (first line)";
    view.cols.push_back(std::move(text));
  }
  view.id = [](const XmlElement& row) {
    std::string_view id = row.attr("ID");
    return std::string(id.empty() ? row.attr("Entity1") : id);
  };
  return view;
}

}  // namespace rw
