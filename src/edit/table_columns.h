// Building blocks of the table views, shared by the fixed and the generic views.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "edit/table_view.h"

namespace rw {

// A getter of one attribute's value.
std::function<std::string(const XmlElement&)> attributeOf(std::string attribute);

// A column whose key is its heading.
TableColumn readOnlyColumn(std::string heading, std::function<std::string(const XmlElement&)> get);
TableColumn editableColumn(std::string heading, std::function<std::string(const XmlElement&)> get,
                           std::function<void(XmlElement&, std::string_view)> set,
                           std::vector<std::string> options = {});
// The text at a path of the row, edited with setPathText (the empty text removes it).
TableColumn pathColumn(std::string heading, std::string path);
// An attribute shown as a choice, `fallback` shown when it is absent or empty.
TableColumn attributeChoiceColumn(std::string heading, std::string attribute, std::string fallback,
                                  std::vector<std::string> options);

// The generic view of a collection: a column for every attribute and every simple child.
TableView genericView(const GenogramDocument& doc, std::string_view collection, std::string_view element);

}  // namespace rw
