// The grid of the Table Layout dialog: a header row and the rows of a table view, of which only a
// window is in the page. Every row has the same height, so spacer rows above and below the window
// stand for the rows not drawn and the scroll bar is that of the whole table; scrolling moves the
// window by removing and adding rows at its edges, leaving the rows that stay (and a field being
// typed in) as they are.
//
// Editable cells are drawn as text in a focusable placeholder (role textbox or combobox, named by
// the column's heading); the field itself, an input or a select of the same id and name, takes
// the placeholder's place when it gets the focus (cellFieldMarkup), so that the page lays out and
// paints a window of text rather than hundreds of fields at every keystroke in the filter.
//
// In the page, the grid's elements answer the dialog with:
//   "sort:C"   a click on the heading of column C (an index into view.cols),
//   "show:R"   a click on a row's number (R an index into view.rows),
//   "edit:R:C" an editable cell's placeholder took the focus (its field is wanted in box
//              cellBoxId(R, C)),
//   "cell:R:C" a committed value of an editable cell (the field "value"),
//   "scroll"   the scroller's position (the fields "top" and "height").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/table_view.h"
#include "ui/keyed_markup.h"

namespace rw::ui {

// The column a table is sorted by (its key) and the direction.
struct TableSort {
  std::string column;
  bool descending = false;
};

// The shown rows drawn in the page: positions [first, last) of the shown list.
struct GridWindow {
  std::size_t first = 0, last = 0;
  friend bool operator==(const GridWindow&, const GridWindow&) = default;
};

// What the grid shows: the view, the rows that pass the filter in their shown order (indices into
// view.rows), the sort, and the columns' widths in pixels (gridColumnWidths).
struct GridContent {
  const TableView& view;
  const std::vector<std::size_t>& shown;
  const std::optional<TableSort>& sort;
  const std::vector<int>& widths;
};

inline constexpr int kGridRowHeight = 30;          // pixels; the style sheet gives rows this height
inline constexpr std::size_t kGridFirstRows = 40;  // drawn before the page reports the grid's height
inline constexpr std::size_t kGridOverscan = 20;   // rows drawn beyond each edge of the visible part

// Widths for the view's columns, from their headings and the values of the first rows.
std::vector<int> gridColumnWidths(const TableView& view);

// The window drawn first, before the page has reported a scroll position.
GridWindow firstWindow(std::size_t rowCount);
// The window for a scroll position: `drawn` while it still covers the visible rows with a margin,
// else the visible rows and kGridOverscan rows on either side.
GridWindow windowFor(GridWindow drawn, std::size_t rowCount, double scrollTop, double height);

// The whole grid: the scroller holding the table with its header and the window's rows.
std::string gridMarkup(const GridContent& content, GridWindow window);
// The children of the table's body (id "tableRows"): the top spacer, the window's rows, the
// bottom spacer.
std::string gridRowsMarkup(const GridContent& content, GridWindow window);

// Steps that turn the body drawn for `from` into the body for `to`; `markup` holds the texts the
// steps view. Nothing when the windows share no row (the body is then drawn again).
struct GridPatch {
  std::vector<std::string> markup;
  std::vector<HtmlPatch> steps;
};
std::optional<GridPatch> gridPatch(const GridContent& content, GridWindow from, GridWindow to);

// The page id of an editable cell's field (and of its placeholder before it).
std::string cellId(std::size_t row, std::size_t column);
// The page id of the table cell that holds an editable cell's placeholder or field.
std::string cellBoxId(std::size_t row, std::size_t column);
// The field of an editable cell holding the view's value; nothing for a cell that is not editable
// or not in the view.
std::string cellFieldMarkup(const TableView& view, std::size_t row, std::size_t column);
// How a choice shows a value: spacedName of it, or "—" for the empty value.
std::string choiceLabel(std::string_view value);

}  // namespace rw::ui
