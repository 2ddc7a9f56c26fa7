// The five fixed table views (people, families, pedigree links, twins, emotional relationships)
// and the choice of view by kind; the generic views are in table_generic.cpp.
#include "edit/table_view.h"

#include <memory>
#include <stdexcept>

#include "edit/create.h"
#include "edit/table_columns.h"
#include "model/custom_fields.h"
#include "model/document_index.h"
#include "render/notation.h"

namespace rw {

namespace {

using Index = std::shared_ptr<const DocumentIndex>;

// Copies any range of string-like values into option strings for the vocabulary lists.
template <class List>
std::vector<std::string> optionsOf(const List& values) {
  return std::vector<std::string>(values.begin(), values.end());
}

// The family relation choices are the keys of kRelationKeys, in its order.
std::vector<std::string> relationOptions() {
  std::vector<std::string> keys;
  for (const RelationKey& relation : kRelationKeys) keys.emplace_back(relation.key);
  return keys;
}

// An empty view of the rows, identified for the show function by one of their attributes.
TableView viewOf(std::vector<XmlElement*> rows, std::string idAttribute) {
  TableView view;
  view.rows = std::move(rows);
  // id yields the chosen attribute's value, which is empty for rows without it.
  view.id = attributeOf(std::move(idAttribute));
  return view;
}

// The name of the object one attribute of the row identifies.
TableColumn namedColumn(std::string heading, std::string attribute, const Index& index) {
  // The index is shared by pointer, so every column closure keeps it alive after tableView
  // returns.
  return readOnlyColumn(std::move(heading), [attribute = std::move(attribute), index](const XmlElement& row) {
    return index->nameOf(row.attr(attribute));
  });
}

TableColumn nameColumn(std::string heading, std::string part) {
  return editableColumn(
      heading, [path = "Name/" + part](const XmlElement& row) { return pathText(&row, path); },
      [part](XmlElement& row, std::string_view text) { setNameParts(row, {{part, std::string(text)}}); });
}

TableView individualsView(const GenogramDocument& doc) {
  // The Gender and GenoMap getters capture doc by reference, so the view must not outlive the
  // document.
  TableView view = viewOf(doc.people(), "ID");
  view.cols.push_back(readOnlyColumn("ID", attributeOf("ID")));
  view.cols.push_back(nameColumn("First name", "First"));
  view.cols.push_back(nameColumn("Middle", "Middle"));
  view.cols.push_back(nameColumn("Last name", "Last"));
  view.cols.push_back(editableColumn(
      "Gender", [&doc](const XmlElement& row) { return doc.gender(&row); },
      [](XmlElement& row, std::string_view text) { setGender(row, text); }, {"", "M", "F", "P"}));
  view.cols.push_back(pathColumn("Birth Date", "Birth/Date"));
  view.cols.push_back(pathColumn("Birth Place", "Birth/Place"));
  view.cols.push_back(pathColumn("Death Date", "Death/Date"));
  view.cols.push_back(pathColumn("Death Place", "Death/Place"));
  view.cols.push_back(editableColumn(
      "Deceased",
      [](const XmlElement& row) {
        // Shows Y when IsDead is a flag or a death date exists, but writes only IsDead, so
        // clearing the cell of a row with a death date still shows Y.
        return isFlag(pathText(&row, "IsDead")) || !pathText(&row, "Death/Date").empty() ? "Y" : "";
      },
      [](XmlElement& row, std::string_view text) { setPathText(row, "IsDead", text); }, {"", "Y"}));
  view.cols.push_back(pathColumn("Occupation", "Occupation"));
  view.cols.push_back(readOnlyColumn("GenoMap", [&doc](const XmlElement& row) { return doc.mapOf(&row); }));
  // One column per custom field, keyed "Custom:" plus its name to keep it apart from the fixed
  // headings; a field with an empty name stays read-only.
  for (const CustomField& field : customFields(doc)) {
    TableColumn column = readOnlyColumn(field.display, [name = field.name](const XmlElement& row) {
      return customValue(row, name);
    });
    column.key = "Custom:" + field.name;
    if (!field.name.empty())
      column.set = [name = field.name](XmlElement& row, std::string_view text) { setCustomValue(row, name, text); };
    view.cols.push_back(std::move(column));
  }
  return view;
}

TableView familiesView(const GenogramDocument& doc, const Index& index) {
  TableView view = viewOf(doc.families(), "ID");
  view.cols.push_back(readOnlyColumn("ID", attributeOf("ID")));
  view.cols.push_back(
      readOnlyColumn("Parents", [index](const XmlElement& row) { return index->parentNames(row.attr("ID")); }));
  view.cols.push_back(editableColumn(
      "Relation",
      [](const XmlElement& row) {
        std::string relation = pathText(&row, "Relation");
        // An absent or empty Relation shows as Marriage, while choosing Marriage writes it out
        // explicitly.
        return relation.empty() ? std::string("Marriage") : relation;
      },
      [](XmlElement& row, std::string_view text) { setPathText(row, "Relation", text); }, relationOptions()));
  view.cols.push_back(readOnlyColumn(
      "Children", [index](const XmlElement& row) { return std::to_string(index->childCount(row.attr("ID"))); }));
  view.cols.push_back(pathColumn("Display Text", "DisplayText"));
  view.cols.push_back(readOnlyColumn("GenoMap", [&doc](const XmlElement& row) { return doc.mapOf(&row); }));
  return view;
}

TableView linksView(const GenogramDocument& doc, const Index& index) {
  TableView view = viewOf(doc.links(), "Individual");
  view.cols.push_back(namedColumn("Individual", "Individual", index));
  view.cols.push_back(readOnlyColumn("Family", [index](const XmlElement& row) {
    std::string parents = index->parentNames(row.attr("Family"));
    // Falls back to the raw Family ID when the index gives no parent names.
    return parents.empty() ? std::string(row.attr("Family")) : parents;
  }));
  // With an empty fallback, an absent PedigreeLink shows as empty; setTableCell accepts a value
  // outside the options only when it equals the current one.
  view.cols.push_back(attributeChoiceColumn("Link", "PedigreeLink", "", optionsOf(kPedigreeLinkTypes)));
  return view;
}

TableView twinsView(const GenogramDocument& doc, const Index& index) {
  // Rows are identified by their Family attribute, while the ID column shows their own ID.
  TableView view = viewOf(doc.twins(), "Family");
  view.cols.push_back(readOnlyColumn("ID", attributeOf("ID")));
  view.cols.push_back(readOnlyColumn("Twins", [index](const XmlElement& row) {
    std::string names;
    // The names of the individuals linked to this twin's ID, joined with commas.
    for (const XmlElement* link : index->twinLinks(row.attr("ID"))) {
      if (!names.empty()) names += ", ";
      names += index->nameOf(link->attr("Individual"));
    }
    return names;
  }));
  // An absent or empty TwinLink shows as Fraternal.
  view.cols.push_back(attributeChoiceColumn("Type", "TwinLink", "Fraternal", {"Fraternal", "Identical", "Unknown"}));
  return view;
}

TableView emotionalView(const GenogramDocument& doc, const Index& index) {
  // Rows are identified by Entity1, the first party of the relationship.
  TableView view = viewOf(doc.emotional(), "Entity1");
  view.cols.push_back(namedColumn("From", "Entity1", index));
  view.cols.push_back(namedColumn("To", "Entity2", index));
  view.cols.push_back(attributeChoiceColumn("Relationship", "EmotionalLink", "", optionsOf(kEmotionalKeys)));
  return view;
}

}  // namespace

const TableColumn* TableView::column(std::string_view key) const {
  // A linear search in which the first column with the key wins; null means there is no such
  // column.
  for (const TableColumn& c : cols)
    if (c.key == key) return &c;
  return nullptr;
}

const TableKind* tableKind(std::string_view key) {
  for (const TableKind& kind : kTableKinds)
    if (kind.key == key) return &kind;
  return nullptr;
}

// Gives generic columns readable headings from camel-case attribute and child names.
std::string spacedName(std::string_view key) { return splitCamelCase(key, false); }

TableView tableView(std::string_view kind, const GenogramDocument& doc) {
  const TableKind* found = tableKind(kind);
  // Unknown kinds throw; setTableCell checks tableKind first so that it can return false instead.
  if (!found) throw std::invalid_argument("unknown table " + std::string(kind));
  // A kind with a collection gets the generic view; of the fixed views, only those after
  // individuals build a DocumentIndex.
  if (!found->collection.empty()) return genericView(doc, found->collection, found->element);
  if (kind == "individuals") return individualsView(doc);
  const Index index = std::make_shared<const DocumentIndex>(doc);
  if (kind == "families") return familiesView(doc, index);
  if (kind == "links") return linksView(doc, index);
  if (kind == "twins") return twinsView(doc, index);
  // Any fixed kind not matched above gets the emotional view.
  return emotionalView(doc, index);
}

}  // namespace rw
