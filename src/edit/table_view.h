// Table views: the objects of one kind as rows and their fields as columns, for the Table Layout
// dialog and the CSV export.
//
// A view is built fresh from the document and reads nothing until asked: `rows` are the objects,
// and a column's `get` computes one cell. So a dialog can filter and sort over every row
// (`filterRows`, `sortRows`) while it draws only the rows in view. A view is valid while the
// document keeps its objects: editing values through it is fine, but after objects are added or
// removed, or the document is replaced (undo), build a new one.
//
// An in-place edit is `setTableCell`, a free function over the document that addresses the cell
// by the row's object key and the column's key, so it stays right whatever the dialog holds.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

struct TableColumn {
  std::string key;   // unique within the view and stable across fresh views of a document
  std::string name;  // heading
  std::function<std::string(const XmlElement& row)> get;            // the shown value, "" when missing
  std::function<void(XmlElement& row, std::string_view text)> set;  // empty for a read-only column
  std::vector<std::string> options;  // the allowed values of an editable column shown as a choice

  bool editable() const { return static_cast<bool>(set); }
  bool choice() const { return !options.empty(); }
};

struct TableView {
  std::vector<XmlElement*> rows;
  std::vector<TableColumn> cols;
  // The identifier the dialog's show function is given for a row (a person for a pedigree link).
  std::function<std::string(const XmlElement& row)> id;

  const TableColumn* column(std::string_view key) const;
};

// A kind of table: its key, its title in the kind list, and for the generic views the collection
// and element of its rows (empty for the five fixed views).
struct TableKind {
  std::string_view key;
  std::string_view title;
  std::string_view collection;
  std::string_view element;
};

// In the order of the dialog's kind list.
inline constexpr std::array<TableKind, 21> kTableKinds{{
    {"individuals", "Individuals", "", ""},
    {"families", "Families", "", ""},
    {"links", "Pedigree Links", "", ""},
    {"twins", "Twins", "", ""},
    {"emotional", "Emotional Relationships", "", ""},
    {"unions", "Unions", "Marriages", "Marriage"},
    {"socialRel", "Social Relationships", "SocialRelationships", "SocialRelationship"},
    {"socialEntities", "Social Entities", "SocialEntities", "SocialEntity"},
    {"labels", "Labels", "Labels", "Label"},
    {"shapes", "Shapes", "Shapes", "Shape"},
    {"households", "Households", "Households", "Household"},
    {"pictures", "Pictures", "Pictures", "Picture"},
    {"places", "Places and Locations", "Places", "Place"},
    {"contacts", "Contacts", "Contacts", "Contact"},
    {"educations", "Education Records", "Educations", "Education"},
    {"occupations", "Occupations", "Occupations", "Occupation"},
    {"medical", "Medical Records", "MedicalHistory", "Medical"},
    {"sources", "Sources and Citations", "SourcesAndCitations", "SourceCitation"},
    {"secrets", "Secrets", "Secrets", "Secret"},
    {"symbols", "Special Symbols", "SpecialSymbols", "SpecialSymbol"},
    {"bookmarks", "Bookmarks", "Bookmarks", "Bookmark"},
}};

// The kind with that key, or null.
const TableKind* tableKind(std::string_view key);

// The view of a kind. Throws std::invalid_argument "unknown table KEY" for an unknown key.
TableView tableView(std::string_view kind, const GenogramDocument& doc);

// One in-place edit: the column's `set` with the text on the row whose object key (objectKey)
// is rowKey, run by the caller inside one change transaction. Returns false and changes nothing
// when the kind is unknown, no row of the view has the key, the column is missing or read-only,
// or a choice column is given a text that is neither one of its options nor the current value.
bool setTableCell(GenogramDocument& doc, std::string_view kind, std::string_view rowKey, std::string_view columnKey,
                  std::string_view text);

// Rows (as indices into view.rows) whose value in any column, lower-cased, contains the filter,
// lower-cased; every row for an empty filter. Runs over all rows.
std::vector<std::size_t> filterRows(const TableView& view, std::string_view filter);

// Orders the row indices by one column's values: locale-aware comparison (one call to the
// collation service) in which digit runs compare as numbers, reversed when descending; rows
// with equal values keep their order.
void sortRows(const TableView& view, std::size_t column, bool descending, std::vector<std::size_t>& rows);

// Inserts a blank between every lower-case letter and a following capital ("DisplayText" ->
// "Display Text").
std::string spacedName(std::string_view key);

}  // namespace rw
