#include "ui/table_grid.h"

#include <algorithm>
#include <cmath>

#include "layout/metrics.h"
#include "ui/html_writer.h"

namespace rw::ui {

namespace {

constexpr std::string_view kAscending = " \xE2\x96\xB2";   // " ▲"
constexpr std::string_view kDescending = " \xE2\x96\xBC";  // " ▼"
constexpr std::size_t kSampledRows = 100;
constexpr int kMinWidth = 56, kMaxWidth = 280;

// The text's width in the interface's 13-pixel type, from the 11-pixel width table.
int typeWidth(std::string_view text) { return (textWidth(text, 11) * 13 + 10) / 11; }

// The number column: wide enough for the largest row number.
int numberWidth(std::size_t rowCount) { return 28 + 8 * static_cast<int>(std::to_string(std::max<std::size_t>(rowCount, 1)).size()); }

std::optional<std::size_t> sortedColumn(const GridContent& content) {
  if (!content.sort) return std::nullopt;
  for (std::size_t c = 0; c < content.view.cols.size(); ++c)
    if (content.view.cols[c].key == content.sort->column) return c;
  return std::nullopt;
}

std::string rowValue(std::size_t value) { return std::to_string(value); }

void writeChoice(HtmlWriter& w, const TableColumn& column, const std::string& current, const std::string& id,
                 const std::string& answer) {
  w.open("select").attr("class", "cell").attr("id", id).attr("aria-label", column.name).attr("data-dialog-change", answer);
  // The current value first, then the options, each value once.
  auto option = [&w](const std::string& value, bool selected) {
    w.open("option").attr("value", value).flag("selected", selected).text(choiceLabel(value)).close();
  };
  option(current, true);
  for (const std::string& value : column.options)
    if (value != current) option(value, false);
  w.close();
}

// An editable cell's field: a text field or a choice, named by its column's heading.
void writeField(HtmlWriter& w, const TableColumn& column, const std::string& value, std::size_t row, std::size_t c) {
  const std::string id = cellId(row, c);
  const std::string answer = "cell:" + rowValue(row) + ":" + rowValue(c);
  if (column.choice()) {
    writeChoice(w, column, value, id, answer);
    return;
  }
  w.single("input").attr("class", "cell").attr("id", id).attr("aria-label", column.name).attr("data-dialog-change", answer);
  w.attr("spellcheck", "false").attr("value", value);
}

// An editable cell as the grid draws it: its value as text in a focusable placeholder with the
// field's id, role and name, which asks for the field ("edit:R:C") when it takes the focus. A
// page lays out and paints text far faster than fields, above all choices.
void writePlaceholder(HtmlWriter& w, const TableColumn& column, const std::string& value, std::size_t row,
                      std::size_t c) {
  w.open("span").attr("class", column.choice() ? "cell choice" : "cell").attr("id", cellId(row, c));
  w.attr("tabindex", "0").attr("role", column.choice() ? "combobox" : "textbox").attr("aria-label", column.name);
  w.attr("data-dialog-focus", "edit:" + rowValue(row) + ":" + rowValue(c));
  w.text(column.choice() ? choiceLabel(value) : value).close();
}

void writeRow(HtmlWriter& w, const GridContent& content, std::size_t position) {
  const std::size_t row = content.shown[position];
  const XmlElement& element = *content.view.rows[row];
  w.open("tr").attr("data-id", static_cast<long long>(row));
  w.open("td").attr("class", "num");
  w.open("button").attr("class", "rowlink").attr("data-dialog", "show:" + rowValue(row)).attr("title", "Show on the GenoMap");
  w.text(rowValue(position + 1)).close().close();
  for (std::size_t c = 0; c < content.view.cols.size(); ++c) {
    const TableColumn& column = content.view.cols[c];
    const std::string value = column.get(element);
    if (!column.editable()) {
      w.open("td");
      if (!value.empty()) w.attr("title", value);
      w.text(value);
    } else {
      w.open("td").attr("id", cellBoxId(row, c));
      writePlaceholder(w, column, value, row, c);
    }
    w.close();
  }
  w.close();
}

// A row standing for `rows` rows that are not drawn.
void writeSpacer(HtmlWriter& w, const GridContent& content, std::size_t rows) {
  w.open("tr").attr("class", "pad").attr("aria-hidden", "true");
  w.open("td").attr("colspan", static_cast<long long>(content.view.cols.size() + 1));
  w.attr("style", "height:" + std::to_string(rows * kGridRowHeight) + "px").close();
  w.close();
}

std::string spacerMarkup(const GridContent& content, std::size_t rows) {
  std::string out;
  HtmlWriter w(out);
  writeSpacer(w, content, rows);
  return w.finish();
}

std::string rowMarkup(const GridContent& content, std::size_t first, std::size_t last) {
  std::string out;
  HtmlWriter w(out);
  for (std::size_t position = first; position < last; ++position) writeRow(w, content, position);
  return w.finish();
}

void writeHeader(HtmlWriter& w, const GridContent& content) {
  const std::optional<std::size_t> sorted = sortedColumn(content);
  w.open("thead").open("tr");
  w.open("th").attr("class", "num").text("#").close();
  for (std::size_t c = 0; c < content.view.cols.size(); ++c) {
    const bool isSorted = sorted == c;
    w.open("th");
    if (isSorted) w.attr("aria-sort", content.sort->descending ? "descending" : "ascending");
    w.open("button").attr("class", "colhead").attr("data-dialog", "sort:" + rowValue(c));
    std::string heading = content.view.cols[c].name;
    if (isSorted) heading += content.sort->descending ? kDescending : kAscending;
    w.text(heading).close().close();
  }
  w.close().close();
}

}  // namespace

std::vector<int> gridColumnWidths(const TableView& view) {
  std::vector<int> widths;
  widths.push_back(numberWidth(view.rows.size()));
  const std::size_t sampled = std::min(view.rows.size(), kSampledRows);
  for (const TableColumn& column : view.cols) {
    int width = typeWidth(column.name + std::string(kAscending));
    for (std::size_t r = 0; r < sampled; ++r) width = std::max(width, typeWidth(column.get(*view.rows[r])));
    for (const std::string& option : column.options) width = std::max(width, typeWidth(choiceLabel(option)));
    // Room for the cell's padding, a field's border and a list's arrow.
    width += column.choice() ? 40 : column.editable() ? 26 : 16;
    widths.push_back(std::clamp(width, kMinWidth, kMaxWidth));
  }
  return widths;
}

GridWindow firstWindow(std::size_t rowCount) { return {0, std::min(rowCount, kGridFirstRows)}; }

GridWindow windowFor(GridWindow drawn, std::size_t rowCount, double scrollTop, double height) {
  if (rowCount == 0) return {};
  if (!std::isfinite(scrollTop) || scrollTop < 0) scrollTop = 0;
  if (!std::isfinite(height) || height < 0) height = 0;
  const double rowsAbove = std::floor(scrollTop / kGridRowHeight);
  const double rowsTo = std::ceil((scrollTop + height) / kGridRowHeight);
  const std::size_t visibleFirst = std::min(rowCount, static_cast<std::size_t>(std::min(rowsAbove, 1e15)));
  const std::size_t visibleLast = std::clamp(static_cast<std::size_t>(std::min(rowsTo, 1e15)), visibleFirst, rowCount);
  // What is drawn stands while the visible rows lie inside it with half the overscan to spare,
  // or the drawn rows reach the table's end on that side.
  const std::size_t margin = kGridOverscan / 2;
  const bool coversTop = drawn.first == 0 || drawn.first + margin <= visibleFirst;
  const bool coversBottom = drawn.last == rowCount || visibleLast + margin <= drawn.last;
  if (drawn.last <= rowCount && drawn.first <= visibleFirst && visibleLast <= drawn.last && drawn.first < drawn.last &&
      coversTop && coversBottom)
    return drawn;
  return {visibleFirst - std::min(visibleFirst, kGridOverscan), std::min(rowCount, visibleLast + kGridOverscan)};
}

std::string gridMarkup(const GridContent& content, GridWindow window) {
  int total = 0;
  for (int width : content.widths) total += width;
  std::string out;
  HtmlWriter w(out);
  w.open("div").attr("class", "table-scroll").attr("id", "tableScroll").attr("data-dialog-scroll", "scroll");
  w.open("table").attr("class", "grid").attr("style", "width:" + std::to_string(total) + "px");
  w.open("colgroup");
  for (int width : content.widths) w.single("col").attr("style", "width:" + std::to_string(width) + "px");
  w.close();
  writeHeader(w, content);
  w.open("tbody").attr("id", "tableRows");
  w.finish() += gridRowsMarkup(content, window);
  w.close().close().close();
  return w.finish();
}

std::string gridRowsMarkup(const GridContent& content, GridWindow window) {
  std::string out;
  HtmlWriter w(out);
  writeSpacer(w, content, window.first);
  w.finish() += rowMarkup(content, window.first, window.last);
  writeSpacer(w, content, content.shown.size() - window.last);
  return w.finish();
}

std::optional<GridPatch> gridPatch(const GridContent& content, GridWindow from, GridWindow to) {
  const std::size_t keptFirst = std::max(from.first, to.first), keptLast = std::min(from.last, to.last);
  if (keptFirst >= keptLast) return std::nullopt;
  GridPatch patch;
  // Texts first: the steps view them, so the list may not grow once a step points into it.
  patch.markup.push_back(spacerMarkup(content, to.first));
  patch.markup.push_back(spacerMarkup(content, content.shown.size() - to.last));
  patch.markup.push_back(rowMarkup(content, keptLast, to.last));
  patch.markup.push_back(rowMarkup(content, to.first, keptFirst));
  using Kind = HtmlPatch::Kind;
  // The body's children: the top spacer, rows from.first .. from.last - 1, the bottom spacer.
  // Rows leaving at the bottom go first, from the last, then rows leaving at the top.
  for (std::size_t position = from.last; position-- > keptLast;) patch.steps.push_back({Kind::remove, 1 + position - from.first, {}});
  for (std::size_t position = from.first; position < keptFirst; ++position) patch.steps.push_back({Kind::remove, 1, {}});
  const std::size_t kept = keptLast - keptFirst;
  patch.steps.push_back({Kind::replace, 0, patch.markup[0]});
  patch.steps.push_back({Kind::replace, 1 + kept, patch.markup[1]});
  // New rows: below the kept ones (before the bottom spacer), then above them. Each insertion is
  // one step holding all its rows, and the top one comes last, so no later step counts children
  // behind a multi-row insertion.
  if (to.last > keptLast) patch.steps.push_back({Kind::insert, 1 + kept, patch.markup[2]});
  if (keptFirst > to.first) patch.steps.push_back({Kind::insert, 1, patch.markup[3]});
  return patch;
}

std::string cellId(std::size_t row, std::size_t column) { return "tc-" + rowValue(row) + "-" + rowValue(column); }

std::string cellBoxId(std::size_t row, std::size_t column) { return "tcell-" + rowValue(row) + "-" + rowValue(column); }

std::string cellFieldMarkup(const TableView& view, std::size_t row, std::size_t column) {
  if (row >= view.rows.size() || column >= view.cols.size() || !view.cols[column].editable()) return {};
  std::string out;
  HtmlWriter w(out);
  writeField(w, view.cols[column], view.cols[column].get(*view.rows[row]), row, column);
  return w.finish();
}

std::string choiceLabel(std::string_view value) {
  if (value.empty()) return "\xE2\x80\x94";  // "—"
  return spacedName(value);
}

}  // namespace rw::ui
