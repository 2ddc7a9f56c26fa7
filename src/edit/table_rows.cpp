// Working on a table view's rows: filtering and sorting over all of them, and editing one cell.
#include <algorithm>
#include <numeric>

#include "edit/table_view.h"
#include "model/values.h"
#include "platform/services.h"

namespace rw {

std::vector<std::size_t> filterRows(const TableView& view, std::string_view filter) {
  std::vector<std::size_t> kept;
  const std::string wanted = lowerCase(filter);
  for (std::size_t r = 0; r < view.rows.size(); ++r) {
    const bool match = wanted.empty() || std::any_of(view.cols.begin(), view.cols.end(), [&](const TableColumn& c) {
                         return lowerCase(c.get(*view.rows[r])).find(wanted) != std::string::npos;
                       });
    if (match) kept.push_back(r);
  }
  return kept;
}

void sortRows(const TableView& view, std::size_t column, bool descending, std::vector<std::size_t>& rows) {
  if (column >= view.cols.size() || rows.size() < 2) return;
  std::vector<std::string> values;
  values.reserve(rows.size());
  for (std::size_t r : rows) values.push_back(view.cols[column].get(*view.rows[r]));
  const std::vector<int> ranks = platform::services().collation->ranks(values, {.numeric = true});
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return descending ? ranks[b] < ranks[a] : ranks[a] < ranks[b];
  });
  std::vector<std::size_t> sorted;
  sorted.reserve(rows.size());
  for (std::size_t i : order) sorted.push_back(rows[i]);
  rows = std::move(sorted);
}

bool setTableCell(GenogramDocument& doc, std::string_view kind, std::string_view rowKey, std::string_view columnKey,
                  std::string_view text) {
  if (!tableKind(kind)) return false;
  const TableView view = tableView(kind, doc);
  const TableColumn* column = view.column(columnKey);
  XmlElement* row = findObject(doc, rowKey).object;
  if (!column || !column->editable() || !row) return false;
  // The key must name one of this view's rows: a hyperlink or a label person is no row of the
  // people table, and a family's key reaches no row of the places table.
  if (std::find(view.rows.begin(), view.rows.end(), row) == view.rows.end()) return false;
  if (column->choice() && std::find(column->options.begin(), column->options.end(), text) == column->options.end() &&
      text != column->get(*row))
    return false;
  column->set(*row, text);
  return true;
}

}  // namespace rw
