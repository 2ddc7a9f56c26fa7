// The Table Layout grid: which rows are in the page for a scroll position, and the patch that
// moves them, which must give the body a fresh drawing would and leave the rows that stay alone.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <regex>

#include "model/document.h"
#include "ui/table_grid.h"

namespace rw::ui {
namespace {

GenogramDocument people(int count) {
  std::string xml = "<GenoPro><Individuals>";
  for (int i = 1; i <= count; ++i)
    xml += "<Individual ID=\"ind" + std::to_string(i) + "\"><Name><First>P" + std::to_string(i) +
           "</First></Name><Gender>" + (i % 2 ? "M" : "F") + "</Gender></Individual>";
  return GenogramDocument::parse(xml + "</Individuals></GenoPro>");
}

std::vector<std::string> children(const std::string& markup) {
  auto items = topLevelElements(markup);
  EXPECT_TRUE(items) << markup.substr(0, 200);
  std::vector<std::string> out;
  if (items)
    for (const MarkupItem& item : *items) out.emplace_back(item.markup);
  return out;
}

TEST(TableGrid, WindowFollowsTheScrollPosition) {
  const std::size_t rows = 1000;
  const std::size_t overscan = kGridOverscan;
  struct Case {
    const char* name;
    GridWindow drawn;
    double top, height;
    GridWindow want;
  } cases[] = {
      {"first drawing", firstWindow(rows), 0, 600, firstWindow(rows)},
      {"a jump to the middle", firstWindow(rows), 500.0 * kGridRowHeight, 600, {500 - overscan, 520 + overscan}},
      {"a small scroll inside the margin keeps what is drawn", {480, 540}, 505.0 * kGridRowHeight, 600, {480, 540}},
      {"nearing the bottom edge moves the window", {480, 540}, 515.0 * kGridRowHeight, 600, {515 - overscan, 535 + overscan}},
      {"the end of the table", {480, 540}, 990.0 * kGridRowHeight, 600, {990 - overscan, rows}},
      {"past the end", {0, 40}, 1e9, 600, {rows - overscan, rows}},
      {"nonsense from the page", {480, 540}, -5, std::nan(""), {0, overscan}},
  };
  for (const Case& c : cases) EXPECT_EQ(windowFor(c.drawn, rows, c.top, c.height), c.want) << c.name;
  EXPECT_EQ(windowFor({0, 40}, 0, 0, 600), GridWindow{}) << "no rows";
  EXPECT_EQ(firstWindow(7), (GridWindow{0, 7}));
  EXPECT_EQ(windowFor({0, 40}, 25, 0, 600), (GridWindow{0, 25})) << "a drawn window beyond fewer rows is redrawn";
}

TEST(TableGrid, PatchGivesTheFreshBodyAndKeepsTheRowsThatStay) {
  const GenogramDocument doc = people(300);
  const TableView view = tableView("individuals", doc);
  std::vector<std::size_t> shown(view.rows.size());
  std::iota(shown.rbegin(), shown.rend(), 0);  // reversed, as a sort would leave them
  const std::optional<TableSort> sort;
  const std::vector<int> widths = gridColumnWidths(view);
  const GridContent content{view, shown, sort, widths};
  struct Case {
    GridWindow from, to;
  } cases[] = {{{0, 40}, {20, 80}}, {{100, 160}, {70, 130}}, {{100, 160}, {90, 200}}, {{100, 160}, {110, 150}},
               {{240, 300}, {200, 300}}, {{0, 40}, {0, 40}}};
  for (const Case& c : cases) {
    std::vector<std::string> page = children(gridRowsMarkup(content, c.from));
    const std::optional<GridPatch> patch = gridPatch(content, c.from, c.to);
    ASSERT_TRUE(patch);
    for (const HtmlPatch& step : patch->steps) {
      // A kept row is never touched: only spacers are replaced, only leaving rows removed.
      if (step.kind == HtmlPatch::Kind::replace) EXPECT_NE(step.markup.find("class=\"pad\""), std::string_view::npos);
      if (step.kind == HtmlPatch::Kind::remove) {
        ASSERT_LT(step.index, page.size());
        EXPECT_EQ(page[step.index].find("class=\"pad\""), std::string::npos) << "a spacer removed";
      }
      ASSERT_TRUE(applyPatch(page, {step}));
      if (step.kind == HtmlPatch::Kind::insert) page = children(std::accumulate(page.begin(), page.end(), std::string()));
    }
    EXPECT_EQ(page, children(gridRowsMarkup(content, c.to))) << c.from.first << "-" << c.from.last << " to " << c.to.first
                                                               << "-" << c.to.last;
  }
  EXPECT_FALSE(gridPatch(content, {0, 40}, {100, 140})) << "windows without a common row are drawn again";
}

TEST(TableGrid, RowsCarryNumbersCellsAndChoices) {
  GenogramDocument doc = people(3);
  setPathText(*doc.people()[1], "Birth/Date", "1 \"May\" <1900>");
  const TableView view = tableView("individuals", doc);
  const std::vector<std::size_t> shown{2, 1};
  const std::optional<TableSort> sort = TableSort{"Last name", true};
  const std::vector<int> widths = gridColumnWidths(view);
  const std::string grid = gridMarkup({view, shown, sort, widths}, {0, 2});
  // Headings: "#", then the columns, the sorted one with its arrow.
  EXPECT_NE(grid.find("<th class=\"num\">#</th>"), std::string::npos);
  EXPECT_NE(grid.find("<th aria-sort=\"descending\"><button class=\"colhead\" data-dialog=\"sort:3\">Last name \xE2\x96\xBC</button>"),
            std::string::npos);
  // Numbers from 1 in shown order, each showing its own row of the view.
  EXPECT_NE(grid.find("data-dialog=\"show:2\" title=\"Show on the GenoMap\">1</button>"), std::string::npos);
  EXPECT_NE(grid.find("data-dialog=\"show:1\" title=\"Show on the GenoMap\">2</button>"), std::string::npos);
  // Read-only values as text; editable ones as the escaped value in a placeholder named by the
  // column, which asks for its field when it takes the focus; choices show their label.
  EXPECT_NE(grid.find("<td title=\"ind3\">ind3</td>"), std::string::npos);
  EXPECT_NE(grid.find("<td id=\"tcell-1-5\"><span class=\"cell\" id=\"tc-1-5\" tabindex=\"0\" role=\"textbox\" "
                      "aria-label=\"Birth Date\" data-dialog-focus=\"edit:1:5\">1 &quot;May&quot; &lt;1900&gt;</span></td>"),
            std::string::npos);
  EXPECT_NE(grid.find("<td id=\"tcell-1-4\"><span class=\"cell choice\" id=\"tc-1-4\" tabindex=\"0\" role=\"combobox\" "
                      "aria-label=\"Gender\" data-dialog-focus=\"edit:1:4\">F</span></td>"),
            std::string::npos);
  EXPECT_EQ(grid.find("<input"), std::string::npos);
  EXPECT_EQ(grid.find("<select"), std::string::npos);

  // The fields: a text field holding the escaped value; a choice with the current value first,
  // then the other options, the empty one as "—"; each with the placeholder's id and name.
  EXPECT_EQ(cellFieldMarkup(view, 1, 5), "<input class=\"cell\" id=\"tc-1-5\" aria-label=\"Birth Date\" "
                                         "data-dialog-change=\"cell:1:5\" spellcheck=\"false\" "
                                         "value=\"1 &quot;May&quot; &lt;1900&gt;\" />");
  EXPECT_EQ(cellFieldMarkup(view, 1, 4),
            "<select class=\"cell\" id=\"tc-1-4\" aria-label=\"Gender\" data-dialog-change=\"cell:1:4\">"
            "<option value=\"F\" selected>F</option><option value=\"\">\xE2\x80\x94</option>"
            "<option value=\"M\">M</option><option value=\"P\">P</option></select>");
  for (auto [row, column] : {std::pair<std::size_t, std::size_t>{1, 0}, {3, 5}, {1, 99}})
    EXPECT_EQ(cellFieldMarkup(view, row, column), "") << "read-only or outside the view: " << row << ", " << column;
  EXPECT_NE(grid.find("style=\"width:"), std::string::npos);
  EXPECT_EQ(choiceLabel("NonSentimentalCohabitation"), "Non Sentimental Cohabitation");
}

}  // namespace
}  // namespace rw::ui
