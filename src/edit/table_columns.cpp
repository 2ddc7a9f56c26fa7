/*
 * Factories for TableColumn values. readOnlyColumn fills the key, name and getter, and
 * editableColumn adds a setter and options on top of it. pathColumn and attributeChoiceColumn wrap
 * editableColumn with lambdas that read and write a path or an attribute of the row.
 */
#include "edit/table_columns.h"

#include <utility>

namespace rw {

std::function<std::string(const XmlElement&)> attributeOf(std::string attribute) {
  // The attribute name is moved into the closure, so the getter does not depend on the caller's
  // string.
  return [attribute = std::move(attribute)](const XmlElement& row) { return std::string(row.attr(attribute)); };
}

TableColumn readOnlyColumn(std::string heading, std::function<std::string(const XmlElement&)> get) {
  TableColumn column;
  // Copied before the heading is moved into name, so key and name start equal.
  column.key = heading;
  column.name = std::move(heading);
  column.get = std::move(get);
  return column;
}

TableColumn editableColumn(std::string heading, std::function<std::string(const XmlElement&)> get,
                           std::function<void(XmlElement&, std::string_view)> set, std::vector<std::string> options) {
  TableColumn column = readOnlyColumn(std::move(heading), std::move(get));
  column.set = std::move(set);
  column.options = std::move(options);
  return column;
}

TableColumn pathColumn(std::string heading, std::string path) {
  // path is captured by copy in each lambda, since both outlive this call.
  return editableColumn(
      std::move(heading), [path](const XmlElement& row) { return pathText(&row, path); },
      [path](XmlElement& row, std::string_view text) { setPathText(row, path, text); });
}

TableColumn attributeChoiceColumn(std::string heading, std::string attribute, std::string fallback,
                                  std::vector<std::string> options) {
  return editableColumn(
      std::move(heading),
      [attribute, fallback = std::move(fallback)](const XmlElement& row) {
        std::string_view value = row.attr(attribute);
        // A present but empty attribute also shows the fallback, while the setter writes the text
        // as given, even when it is empty.
        return std::string(value.empty() ? std::string_view(fallback) : value);
      },
      [attribute](XmlElement& row, std::string_view text) { row.setAttr(attribute, text); }, std::move(options));
}

}  // namespace rw
