// Table Layout: the objects of one kind as a grid over a fresh table view of the document (read
// again whenever the document changed). Filter and sort run over all rows; the page holds only
// the rows in view, editable cells as text until one takes the focus (table_grid.h). A committed
// cell is one change transaction; the grid is then left as it is, so it keeps what was typed
// elsewhere, unless the document did not take the value (a read-only document, a refused
// choice), when the cell shows the stored value again.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>

#include "edit/table_csv.h"
#include "edit/table_view.h"
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/navigator.h"
#include "ui/table_grid.h"
#include "ui/tool_dialogs.h"

namespace rw::ui {

namespace {

// The numbers of an answer such as "cell:12:3" after its name, or nothing when they are not
// all there.
template <std::size_t N>
std::optional<std::array<std::size_t, N>> answerNumbers(std::string_view answer) {
  std::array<std::size_t, N> numbers{};
  std::size_t at = answer.find(':');
  for (std::size_t i = 0; i < N; ++i) {
    if (at == std::string_view::npos) return std::nullopt;
    const char* begin = answer.data() + at + 1;
    const char* end = answer.data() + answer.size();
    auto [next, error] = std::from_chars(begin, end, numbers[i]);
    if (error != std::errc() || next == begin || (next != end && *next != ':')) return std::nullopt;
    at = next == end ? std::string_view::npos : static_cast<std::size_t>(next - answer.data());
  }
  if (at != std::string_view::npos) return std::nullopt;
  return numbers;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

double numberField(const DialogAnswer& answer, const std::string& name) {
  return std::strtod(answer.field(name).c_str(), nullptr);
}

class TableDialog : public std::enable_shared_from_this<TableDialog> {
 public:
  TableDialog(App& app, std::string kind) : app_(app), kind_(std::move(kind)) {}

  void open() {
    rebuild();
    const std::weak_ptr<TableDialog> weak = weak_from_this();
    app_.dialogs().show(Dialog{"Table Layout", bodyMarkup(), {{"Close", ""}}, true},
                        [self = shared_from_this()](DialogAnswer answer) { self->onAnswer(answer); },
                        [weak] {
                          if (auto self = weak.lock()) self->followDocument();
                        });
  }

 private:
  GridContent content() const { return {view_, shown_, sort_, widths_}; }

  void onAnswer(const DialogAnswer& answer) {
    const std::string& value = answer.value;
    if (value.empty()) {
      app_.dialogs().close();
      return;
    }
    followDocument();
    if (value == "kind") chooseKind(answer.field("value"));
    else if (value == "filter") setFilter(answer.field("value"));
    else if (value == "scroll") scrolled(numberField(answer, "top"), numberField(answer, "height"));
    else if (value == "export") exportTableCsv(app_, kind_, baseName(app_.session().name()) + " - " + kind_ + ".csv");
    else if (startsWith(value, "sort:")) {
      if (auto column = answerNumbers<1>(value)) sortBy((*column)[0]);
    } else if (startsWith(value, "show:")) {
      if (auto row = answerNumbers<1>(value)) show((*row)[0]);
    } else if (startsWith(value, "edit:")) {
      if (auto cell = answerNumbers<2>(value)) edit((*cell)[0], (*cell)[1]);
    } else if (startsWith(value, "cell:")) {
      if (auto cell = answerNumbers<2>(value)) commit((*cell)[0], (*cell)[1], answer.field("value"));
    }
  }

  // A fresh view of the document, filtered and sorted; the column widths follow the columns.
  void rebuild() {
    std::vector<std::string> keysBefore;
    for (const TableColumn& column : view_.cols) keysBefore.push_back(column.key);
    view_ = tableView(kind_, app_.document());
    revision_ = app_.session().revision();
    std::vector<std::string> keys;
    for (const TableColumn& column : view_.cols) keys.push_back(column.key);
    columnsChanged_ = keys != keysBefore || widths_.empty();
    if (columnsChanged_) widths_ = gridColumnWidths(view_);
    refilter();
  }

  // The view's rows that pass the filter, in the sorted order.
  void refilter() {
    shown_ = filterRows(view_, filter_);
    if (!sort_) return;
    for (std::size_t c = 0; c < view_.cols.size(); ++c)
      if (view_.cols[c].key == sort_->column) {
        sortRows(view_, c, sort_->descending, shown_);
        return;
      }
    sort_.reset();  // the sorted column is gone
  }

  // When the document changed by anything but this dialog (undo, another document), the rows
  // are read again and drawn where the grid was scrolled to.
  void followDocument() {
    if (committing_ || revision_ == app_.session().revision()) return;
    rebuild();
    if (columnsChanged_) {
      drawGrid();
      return;
    }
    window_ = windowFor({}, shown_.size(), scrollTop_, scrollHeight_);
    app_.dialogs().replace("tableRows", gridRowsMarkup(content(), window_));
    app_.dialogs().setText("tableCount", countText());
  }

  std::string countText() const { return std::to_string(shown_.size()) + " of " + std::to_string(view_.rows.size()); }

  std::string bodyMarkup() {
    window_ = firstWindow(shown_.size());
    std::string out;
    HtmlWriter w(out);
    w.open("div").attr("class", "table-layout");
    w.open("div").attr("class", "table-bar");
    w.open("select").attr("class", "field").attr("aria-label", "Table").attr("data-dialog-change", "kind");
    for (const TableKind& kind : kTableKinds)
      w.open("option").attr("value", kind.key).flag("selected", kind.key == kind_).text(kind.title).close();
    w.close();
    w.single("input").attr("class", "field filter").attr("type", "search").attr("placeholder", "Filter\xE2\x80\xA6");
    w.attr("aria-label", "Filter").attr("spellcheck", "false").attr("data-dialog-input", "filter").attr("value", filter_);
    w.open("button").attr("class", "btn").attr("data-dialog", "export").text("Export CSV").close();
    w.close();
    w.open("div").attr("id", "tableGrid").attr("class", "table-grid");
    w.finish() += gridMarkup(content(), window_);
    w.close();
    w.open("p").attr("id", "tableCount").attr("class", "table-count").text(countText()).close();
    w.close();
    return w.finish();
  }

  // The grid drawn again from its top (a new scroller starts at the top).
  void drawGrid() {
    window_ = firstWindow(shown_.size());
    scrollTop_ = 0;
    app_.dialogs().replace("tableGrid", gridMarkup(content(), window_));
    app_.dialogs().setText("tableCount", countText());
  }

  void chooseKind(const std::string& key) {
    if (!tableKind(key) || key == kind_) return;
    kind_ = key;
    sort_.reset();
    rebuild();
    drawGrid();
  }

  // The view stands: the document has not changed since it was read (followDocument runs
  // before every answer). Only the rows are drawn again, from the top; the heading and the
  // scroller stay.
  void setFilter(std::string text) {
    filter_ = std::move(text);
    refilter();
    window_ = firstWindow(shown_.size());
    scrollTop_ = 0;
    app_.dialogs().scrollToTop("tableScroll");
    app_.dialogs().replace("tableRows", gridRowsMarkup(content(), window_));
    app_.dialogs().setText("tableCount", countText());
  }

  // A click on a heading sorts by it ascending, or turns the direction when it is sorted already.
  void sortBy(std::size_t column) {
    if (column >= view_.cols.size()) return;
    const std::string& key = view_.cols[column].key;
    if (sort_ && sort_->column == key) sort_->descending = !sort_->descending;
    else sort_ = TableSort{key, false};
    refilter();
    drawGrid();
  }

  void scrolled(double top, double height) {
    scrollTop_ = top;
    scrollHeight_ = height;
    const GridWindow next = windowFor(window_, shown_.size(), top, height);
    if (next == window_) return;
    if (std::optional<GridPatch> patch = gridPatch(content(), window_, next))
      app_.dialogs().patch("tableRows", patch->steps);
    else
      app_.dialogs().replace("tableRows", gridRowsMarkup(content(), next));
    window_ = next;
  }

  void show(std::size_t row) {
    if (row >= view_.rows.size()) return;
    const XmlElement& element = *view_.rows[row];
    // The row's identifier names what it is about (a link's person); rows without one are
    // shown themselves.
    std::string key = view_.id ? view_.id(element) : std::string();
    if (key.empty() || !findObject(app_.document(), key)) key = objectKey(app_.document(), &element);
    showObject(app_, key);
  }

  // The placeholder of an editable cell took the focus: its field takes its place (the page
  // keeps the focus on the element of the same id).
  void edit(std::size_t row, std::size_t column) {
    const std::string field = cellFieldMarkup(view_, row, column);
    if (!field.empty()) app_.dialogs().replace(cellBoxId(row, column), field);
  }

  void commit(std::size_t row, std::size_t column, const std::string& text) {
    if (row >= view_.rows.size() || column >= view_.cols.size()) return;
    const TableColumn& cell = view_.cols[column];
    XmlElement& element = *view_.rows[row];
    const std::string current = cell.get(element);
    if (!cell.editable() || text == current) return;
    const std::string rowKey = objectKey(app_.document(), &element);
    const bool allowed = !cell.choice() || std::find(cell.options.begin(), cell.options.end(), text) != cell.options.end();
    if (allowed) {
      committing_ = true;
      try {
        app_.change([&] { setTableCell(app_.editableDocument(), kind_, rowKey, cell.key, text); });
      } catch (...) {
        committing_ = false;
        throw;
      }
      committing_ = false;
      // An edit of a value changes no row of the view, whose elements therefore stand.
      revision_ = app_.session().revision();
    }
    const std::string stored = cell.get(element);
    if (stored != text) app_.dialogs().setValue(cellId(row, column), stored);
  }

  App& app_;
  std::string kind_;
  std::string filter_;
  std::optional<TableSort> sort_;
  TableView view_;
  std::vector<std::size_t> shown_;
  std::vector<int> widths_;
  bool columnsChanged_ = false;
  GridWindow window_;
  double scrollTop_ = 0;
  double scrollHeight_ = kGridFirstRows * kGridRowHeight;
  std::uint64_t revision_ = 0;
  bool committing_ = false;  // an edit of this dialog is running
};

}  // namespace

void openTableLayout(App& app, std::string kind) { std::make_shared<TableDialog>(app, std::move(kind))->open(); }

void exportTableCsv(App& app, std::string_view kind, std::string fileName) {
  const std::string csv = tableCsv(app.document(), kind);
  app.saveFile(std::move(fileName), std::vector<std::uint8_t>(csv.begin(), csv.end()), "CSV", "csv", "text/csv",
               [&app](bool written) {
                 if (written) app.toast("Exported");
               });
}

}  // namespace rw::ui
