// Table Layout as the user drives it: kinds, filter, sort, scrolling over many rows, in-place
// edits as single changes, row numbers that show the object, the CSV export, and a dialog that
// follows the document when it changes underneath.
#include <regex>

#include "../common/genopro_fixture.h"
#include "edit/table_csv.h"
#include "model/custom_fields.h"
#include "ui/table_grid.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

const char* const kFirstNames[] = {"Anna", "Hanna", "Bob", "Carl", "Johann"};

// People named "<first> Family<i % 37>", born on the 1st of January of 1800 + i.
GenogramDocument people(int count) {
  // Two maps, so the last person, placed on "Other", can test a row number that switches the map.
  std::string xml = "<GenoPro><GenoMaps><GenoMap Name=\"Main\"/><GenoMap Name=\"Other\"/></GenoMaps><Individuals>";
  // The first name is kFirstNames[i % 5]: i=1 gives Hanna, 4 Johann and 5 Anna, so a fifth of the
  // people have each name; the position x is i*100, so ind30 sits at (3000, -50).
  for (int i = 1; i <= count; ++i)
    xml += "<Individual ID=\"ind" + std::to_string(i) + "\"><Name><First>" + kFirstNames[i % 5] + "</First><Last>Family" +
           std::to_string(i % 37) + "</Last></Name><Gender>" + (i % 2 ? "M" : "F") + "</Gender><Birth><Date>1 Jan " +
           std::to_string(1800 + i) + "</Date></Birth><Position GenoMap=\"" + (i == count ? "Other" : "Main") + "\">" +
           std::to_string(i * 100) + ",-50</Position></Individual>";
  return GenogramDocument::parse(xml + "</Individuals></GenoPro>");
}

// A row of the grid as the page shows it: its view row, its number, and each cell's text (an
// editable cell's placeholder text: a choice shows its label).
struct ShownRow {
  std::size_t row = 0;
  int number = 0;
  std::vector<std::string> cells;
};

std::string unescape(std::string text) {
  // "&amp;" is replaced last, so "&amp;lt;" ends as "&lt;" and not "<".
  for (auto [entity, plain] : {std::pair{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::string(entity).size(), plain);
  return text;
}

std::vector<ShownRow> shownRows(const std::string& body) {
  // data-id is the view row; the lazy group stops at the first closing tr, so each row is matched
  // apart.
  static const std::regex row("<tr data-id=\"(\\d+)\">(.*?)</tr>");
  static const std::regex number("data-dialog=\"show:\\d+\" title=\"Show on the GenoMap\">(\\d+)</button>");
  // A cell is either an editable span, whose text is group 1, or plain text in group 2; the td may
  // carry a title or a tcell id.
  static const std::regex cell("<td(?: title=\"[^\"]*\"| id=\"tcell-\\d+-\\d+\")?>(?:<span class=\"cell[^\"]*\" [^>]*>([^<]*)</span>|([^<]*))</td>");
  std::vector<ShownRow> out;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it) {
    ShownRow shown;
    shown.row = std::stoul((*it)[1]);
    const std::string inner = (*it)[2];
    std::smatch n;
    // A row without the number button keeps number 0.
    if (std::regex_search(inner, n, number)) shown.number = std::stoi(n[1]);
    for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell); c != std::sregex_iterator(); ++c)
      shown.cells.push_back(unescape((*c)[1].matched ? (*c)[1] : (*c)[2]));
    out.push_back(std::move(shown));
  }
  return out;
}

class TableLayoutTest : public AppTest {
 protected:
  App& open(GenogramDocument doc, const char* command = "table") {
    App& a = boot();
    // The name "Family.gno" is where the export names "Family - families.csv" and "Family.csv"
    // come from.
    a.openDocument(std::move(doc), "Family.gno");
    EXPECT_TRUE(a.runCommand(command));
    EXPECT_TRUE(a.dialogOpen());
    return a;
  }
  void send(std::string value, std::map<std::string, std::string> fields = {}) {
    app->onDialog(DialogAnswer{std::move(value), std::move(fields)});
  }
  std::vector<ShownRow> rows() { return shownRows(host.html["tableRows"]); }
  // How many cells of the grid were given a value by the app.
  std::size_t cellValuesSet() {
    std::size_t n = 0;
    // rfind from position 0 is a prefix test: only ids starting "tc-" count.
    for (const auto& [id, value] : host.values) n += id.rfind("tc-", 0) == 0;
    return n;
  }
  // The app may set tableCount's text directly; before it does, the count is only in the dialog
  // markup first drawn into modalRoot.
  std::string count() { return host.text.count("tableCount") ? host.text["tableCount"] : countInMarkup(); }
  std::string countInMarkup() {
    std::smatch m;
    const std::string& modal = host.html["modalRoot"];
    return std::regex_search(modal, m, std::regex("id=\"tableCount\" class=\"table-count\">([^<]*)<")) ? m[1].str() : "";
  }
  std::string headings() {
    std::string out;
    // Once the grid is drawn again on its own it is read from tableGrid, otherwise from the dialog
    // markup.
    const std::string& modal = host.html.count("tableGrid") ? host.html["tableGrid"] : host.html["modalRoot"];
    static const std::regex heading("class=\"colhead\" data-dialog=\"sort:\\d+\">([^<]*)<");
    for (auto it = std::sregex_iterator(modal.begin(), modal.end(), heading); it != std::sregex_iterator(); ++it)
      out += (out.empty() ? "" : "|") + (*it)[1].str();
    return out;
  }
  // The column index of a heading.
  std::size_t column(const std::string& name) {
    // Columns are looked up for the individuals kind whatever kind is shown, so other kinds' tests
    // give their column indexes directly.
    const TableView view = tableView("individuals", app->document());
    for (std::size_t c = 0; c < view.cols.size(); ++c)
      if (view.cols[c].name == name) return c;
    ADD_FAILURE() << name;
    return 0;
  }
  // The view row of the person with the ID.
  std::size_t rowOf(const std::string& id) {
    const auto people = app->document().people();
    for (std::size_t r = 0; r < people.size(); ++r)
      if (people[r]->attr("ID") == id) return r;
    ADD_FAILURE() << id;
    return 0;
  }
  std::string cellAnswer(const std::string& id, const std::string& heading) {
    return "cell:" + std::to_string(rowOf(id)) + ":" + std::to_string(column(heading));
  }
};

TEST_F(TableLayoutTest, OpensOnTheKindWithItsHeadingsAndCount) {
  App& a = open(test::genoProFixture("arpad.gno"));
  const std::string& modal = host.html["modalRoot"];
  EXPECT_NE(modal.find("<h3 id=\"modalTitle\">Table Layout</h3>"), std::string::npos);
  EXPECT_NE(modal.find("class=\"modal wide\""), std::string::npos);
  EXPECT_NE(modal.find("<option value=\"individuals\" selected>Individuals</option>"), std::string::npos);
  EXPECT_NE(modal.find("<option value=\"bookmarks\">Bookmarks</option>"), std::string::npos);
  EXPECT_NE(modal.find("placeholder=\"Filter\xE2\x80\xA6\""), std::string::npos);
  EXPECT_NE(modal.find(">Export CSV</button>"), std::string::npos);
  EXPECT_NE(modal.find(">Close</button>"), std::string::npos);
  EXPECT_EQ(headings(), "ID|First name|Middle|Last name|Gender|Birth Date|Birth Place|Death Date|Death Place|Deceased|Occupation|GenoMap");
  // The count reads shown rows "of" all rows.
  EXPECT_EQ(count(), "7 of 7");
  ASSERT_EQ(rows().size(), 7u);
  EXPECT_EQ(rows()[0].number, 1);
  EXPECT_EQ(rows()[0].cells[1], "Konstancia");

  a.runCommand("table:families");
  EXPECT_EQ(headings(), "ID|Parents|Relation|Children|Display Text|GenoMap");
  EXPECT_EQ(count(), "3 of 3");

  send("kind", {{"value", "links"}});
  EXPECT_EQ(headings(), "Individual|Family|Link");
  EXPECT_EQ(count(), "9 of 9");
  send("kind", {{"value", "nonsense"}});
  // An unknown kind from the dialog is ignored; the same name given to the command (below) brings
  // a toast and no dialog.
  EXPECT_EQ(count(), "9 of 9") << "an unknown kind changes nothing";

  a.dialogs().close();
  a.runCommand("table:nonsense");
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(host.text["toast"], "unknown table nonsense");
}

TEST_F(TableLayoutTest, FilterAndSortRunOverAllRowsWhileOnlyAWindowIsDrawn) {
  App& a = open(people(1000));
  EXPECT_EQ(count(), "1000 of 1000");
  // Only kGridFirstRows rows are drawn at first, out of 1000.
  EXPECT_EQ(rows().size(), kGridFirstRows) << "only the first rows are in the page";

  // Scrolled half-way first, so the filter has to bring the list back to the top.
  send("scroll", {{"top", std::to_string(500 * kGridRowHeight)}, {"height", "600"}});
  const std::string grid = host.html["tableGrid"];
  host.scrolledToTop.clear();
  send("filter", {{"value", "ANN"}});  // Anna, Hanna and Johann, every fifth person each
  EXPECT_EQ(count(), "600 of 1000");
  EXPECT_EQ(rows().front().number, 1) << "the rows from the top";
  EXPECT_EQ(host.scrolledToTop, std::vector<std::string>{"tableScroll"});
  // Only the rows change: the grid markup with its heading and scroller is left alone.
  EXPECT_EQ(host.html["tableGrid"], grid) << "the heading and the scroller stay";
  for (const ShownRow& row : rows())
    EXPECT_NE(row.cells[1].find("nn"), std::string::npos) << row.cells[1];

  const std::size_t first = column("First name");
  // The same sort answer twice switches from ascending to descending, shown by the mark after the
  // heading.
  send("sort:" + std::to_string(first));
  EXPECT_NE(headings().find("First name \xE2\x96\xB2"), std::string::npos);
  EXPECT_EQ(rows().front().cells[1], "Anna");
  EXPECT_EQ(rows().front().number, 1);
  send("sort:" + std::to_string(first));
  EXPECT_NE(headings().find("First name \xE2\x96\xBC"), std::string::npos);
  EXPECT_EQ(rows().front().cells[1], "Johann");
  // Sorting is stable: among the Johanns (i % 5 == 4) the earliest in the document, ind4, leads.
  EXPECT_EQ(rows().front().cells[0], "ind4") << "equal values keep the document's order";

  // Scrolling to the end draws the last rows of the sorted, filtered list.
  send("scroll", {{"top", std::to_string(590 * kGridRowHeight)}, {"height", "600"}});
  ASSERT_FALSE(rows().empty());
  EXPECT_EQ(rows().back().number, 600);
  EXPECT_EQ(rows().back().cells[1], "Anna");
  // The window is bounded by the overscan on both sides plus about one screen of rows, not the
  // whole 600.
  EXPECT_LE(rows().size(), 2 * kGridOverscan + 20);
  // A scroll that overlaps what is drawn patches the rows in place.
  const int patchesBefore = host.patches;
  send("scroll", {{"top", std::to_string(560 * kGridRowHeight)}, {"height", "600"}});
  EXPECT_EQ(host.patches, patchesBefore + 1);
  // An overlapping scroll moves the window to start at row 541 while it still ends at 600, with a
  // single patch.
  EXPECT_EQ(rows().front().number, 541);
  EXPECT_EQ(rows().back().number, 600);

  // A new kind removes the sort; the filter stays.
  send("kind", {{"value", "families"}});
  // No sort mark is left after a kind change, even when the kind is switched back.
  EXPECT_EQ(headings().find("\xE2\x96"), std::string::npos);
  send("kind", {{"value", "individuals"}});
  EXPECT_EQ(headings().find("\xE2\x96"), std::string::npos);
  EXPECT_EQ(count(), "600 of 1000");
  (void)a;
}

TEST_F(TableLayoutTest, NumbersSortAsNumbers) {
  GenogramDocument doc = people(12);
  // A family with 10 children and one with 2.
  doc.coll("Families").append(makeElement("Family", {{"ID", "fam1"}}));
  doc.coll("Families").append(makeElement("Family", {{"ID", "fam2"}}));
  for (int child = 1; child <= 12; ++child)
    doc.coll("PedigreeLinks").append(makeElement("PedigreeLink", {{"PedigreeLink", "Biological"},
                                                                  {"Family", child <= 10 ? "fam1" : "fam2"},
                                                                  {"Individual", "ind" + std::to_string(child)}}));
  open(std::move(doc), "table:families");
  // Column 3 sorts by value: 2 comes before 10, where a text sort would put "10" before "2".
  send("sort:3");  // Children
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[0].cells[3], "2");
  EXPECT_EQ(rows()[1].cells[3], "10");
}

TEST_F(TableLayoutTest, AFocusedCellGetsItsFieldInItsPlace) {
  App& a = open(test::genoProFixture("arpad.gno"));
  const std::size_t konstancia = rowOf("ind00009");
  // The box is the cell's wrapper that receives the field markup; cellId names the field inside
  // it.
  const auto box = [&](const std::string& heading) { return cellBoxId(konstancia, column(heading)); };
  const auto focus = [&](const std::string& heading) {
    send("edit:" + std::to_string(konstancia) + ":" + std::to_string(column(heading)));
  };
  focus("Birth Date");
  EXPECT_NE(host.html[box("Birth Date")].find("<input class=\"cell\" id=\"" + cellId(konstancia, column("Birth Date")) +
                                              "\" aria-label=\"Birth Date\""),
            std::string::npos);
  EXPECT_NE(host.html[box("Birth Date")].find("value=\"17 Feb 1180\""), std::string::npos);
  focus("Gender");
  // Gender is a choice, so its field is a select with the stored value selected.
  EXPECT_NE(host.html[box("Gender")].find("<option value=\"F\" selected>F</option>"), std::string::npos);

  // Read-only cells, rows and columns that are not there, and broken answers bring no field.
  const std::size_t filled = host.html.size();
  // Column 0 (ID, read-only), row 700, column 99, a non-numeric row and an answer without a column
  // each add no markup, so the map of html entries stays the same size.
  for (const std::string& answer : {"edit:" + std::to_string(konstancia) + ":0", std::string("edit:700:5"),
                                    std::string("edit:0:99"), std::string("edit:x:1"), std::string("edit:1")})
    send(answer);
  EXPECT_EQ(host.html.size(), filled);

  // After an edit underneath (undo) the field shows the value the document holds then.
  send(cellAnswer("ind00009", "Birth Date"), {{"value", "3 Mar 1177"}});
  a.undo();
  focus("Birth Date");
  EXPECT_NE(host.html[box("Birth Date")].find("value=\"17 Feb 1180\""), std::string::npos);
}

TEST_F(TableLayoutTest, EachCommittedCellIsOneChangeAndTheGridKeepsWhatWasTyped) {
  App& a = open(test::genoProFixture("arpad.gno"));
  // Cleared so cellValuesSet counts only the values this test makes the app set.
  host.values.clear();
  const std::string body = host.html["tableRows"];
  const std::size_t undoBefore = a.session().undoStack().size();
  const std::string drawnBefore = a.drawnWorld();

  send(cellAnswer("ind00009", "Birth Date"), {{"value", "3 Mar 1177"}});
  const XmlElement* konstancia = a.document().byId("ind00009");
  EXPECT_EQ(pathText(konstancia, "Birth/Date"), "3 Mar 1177");
  EXPECT_EQ(a.session().undoStack().size(), undoBefore + 1);
  EXPECT_NE(a.drawnWorld(), drawnBefore) << "the drawing shows the new date";
  // The committed value is already in the input, so the rows are not drawn again.
  EXPECT_EQ(host.html["tableRows"], body) << "the grid is not drawn again";

  struct Case {
    const char* person;
    const char* heading;
    const char* value;
    const char* path;  // what the document then holds there
    const char* want;
  } cases[] = {
      {"ind00009", "Birth Date", "", "Birth/Date", ""},
      {"ind00009", "First name", "Konstanze", "Name/First", "Konstanze"},
      {"ind00015", "Gender", "M", "Gender", "M"},
      {"ind00015", "Deceased", "Y", "IsDead", "Y"},
      {"ind00010", "Occupation", "King, \"the Great\"", "Occupation", "King, \"the Great\""},
  };
  for (const Case& c : cases) {
    const std::size_t depth = a.session().undoStack().size();
    send(cellAnswer(c.person, c.heading), {{"value", c.value}});
    EXPECT_EQ(pathText(a.document().byId(c.person), c.path), c.want) << c.heading;
    EXPECT_EQ(a.session().undoStack().size(), depth + 1) << c.heading;
  }
  const XmlElement* birth = getPath(a.document().byId("ind00009"), "Birth");
  ASSERT_NE(birth, nullptr) << "clearing the date leaves an empty Birth";
  EXPECT_EQ(getPath(birth, "Date"), nullptr);
  EXPECT_EQ(cellValuesSet(), 0u) << "accepted values are left as typed";
}

TEST_F(TableLayoutTest, EditsTheDocumentDoesNotTakeChangeNothingAndShowTheStoredValue) {
  App& a = open(test::genoProFixture("arpad.gno"));
  const std::string before = xml();
  const std::size_t depth = a.session().undoStack().size();
  const std::string gender = cellAnswer("ind00009", "Gender");
  struct Case {
    std::string answer, value;
    const char* restored;  // the value the cell is set back to, or null when it is left alone
  } cases[] = {
      {cellAnswer("ind00009", "ID"), "ind99", nullptr},           // read-only column
      {cellAnswer("ind00009", "GenoMap"), "Elsewhere", nullptr},  // read-only column
      {gender, "Q", "F"},                                         // not one of the choices
      {cellAnswer("ind00009", "First name"), "Konstancia", nullptr},  // the same value: no change
      {"cell:700:1", "x", nullptr},                                   // no such row
      {"cell:0:99", "x", nullptr},                                    // no such column
      {"cell:x:1", "x", nullptr},
  };
  for (const Case& c : cases) {
    host.values.clear();
    send(c.answer, {{"value", c.value}});
    EXPECT_EQ(xml(), before) << c.answer;
    EXPECT_EQ(a.session().undoStack().size(), depth) << c.answer;
    // Only the refused gender choice sets the cell back, to the stored "F"; the other cases leave
    // all cells as typed.
    if (c.restored) EXPECT_EQ(host.values[cellId(rowOf("ind00009"), column("Gender"))], c.restored) << c.answer;
    else EXPECT_EQ(cellValuesSet(), 0u) << c.answer;
  }

  // While the document is read-only the edit is refused with the usual message, and the cell
  // shows the stored value again.
  a.display().readOnly = true;
  // Read-only refuses the edit, shows readOnlyMessage and puts the stored date back in the cell.
  send(cellAnswer("ind00009", "Birth Date"), {{"value", "1 Jan 1100"}});
  EXPECT_EQ(xml(), before);
  EXPECT_EQ(host.text["toast"], App::readOnlyMessage);
  EXPECT_EQ(host.values[cellId(rowOf("ind00009"), column("Birth Date"))], "17 Feb 1180");
}

TEST_F(TableLayoutTest, FollowsTheDocumentWhenItChangesUnderneath) {
  App& a = open(test::genoProFixture("arpad.gno"));
  send(cellAnswer("ind00009", "Birth Date"), {{"value", "3 Mar 1177"}});
  send("filter", {{"value", "konst"}});
  ASSERT_EQ(rows().size(), 1u);
  // Cell 5 is Birth Date, after ID, First name, Middle, Last name and Gender.
  EXPECT_EQ(rows()[0].cells[5], "3 Mar 1177");

  // Undo swaps in another document, so the rows are read again from it while the filter is kept.
  a.undo();
  ASSERT_EQ(rows().size(), 1u) << "the filter still holds";
  EXPECT_EQ(rows()[0].cells[5], "17 Feb 1180") << "the rows are read again from the restored document";
  // Every answer now works on the restored document's elements.
  send(cellAnswer("ind00009", "Birth Date"), {{"value", "4 Apr 1178"}});
  EXPECT_EQ(pathText(a.document().byId("ind00009"), "Birth/Date"), "4 Apr 1178");
  send("scroll", {{"top", "0"}, {"height", "900"}});
  send("sort:1");

  // Another document arrives (a file from the desktop) while the dialog is open.
  send("filter", {{"value", ""}});
  // The filter is cleared first so the count covers every new row; the earlier single sort on
  // column 1 (ascending) carries over to the new document.
  a.openDocument(people(50), "Other.gno");
  EXPECT_EQ(count(), "50 of 50");
  // ind5 is the first Anna in document order, so the stable ascending sort puts it at the top.
  EXPECT_EQ(rows().front().cells[0], "ind5") << "sorted by first name: Anna first";
  // Custom fields add a column: the grid is drawn again with it.
  a.change([&] { setCustomFields(a.editableDocument(), {{"Clan", "Clan name", ""}}); });
  EXPECT_NE(headings().find("|Clan name"), std::string::npos);
}

TEST_F(TableLayoutTest, RowNumbersShowTheObject) {
  App& a = open(people(30));
  // The last person lies on the GenoMap "Other".
  send("show:29");
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"ind30"});
  EXPECT_EQ(a.document().activeMap(), "Other");
  EXPECT_NEAR(a.viewCentre().x, 3000, 1);
  EXPECT_NEAR(a.viewCentre().y, -50, 1);
  EXPECT_TRUE(a.dialogOpen());

  // A pedigree link shows its person; a label without ID shows itself.
  GenogramDocument doc = test::genoProFixture("arpad.gno");
  doc.coll("Labels").kids.emplace_back(makeElement("Label", {}));
  a.openDocument(std::move(doc), "arpad.gno");
  send("kind", {{"value", "links"}});
  send("show:2");
  // A link row selects the person the link names in its Individual attribute.
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{std::string(a.document().links()[2]->attr("Individual"))});
  send("kind", {{"value", "labels"}});
  send("show:0");
  // A label without an ID is selected by its collection and position key.
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"Labels#0"});
  send("show:7");
  // An out-of-range row changes nothing, so the earlier selection stays.
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"Labels#0"}) << "no such row";
}

TEST_F(TableLayoutTest, ExportsTheCurrentKindAsCsv) {
  App& a = open(test::genoProFixture("arpad.gno"));
  send("kind", {{"value", "families"}});
  send("filter", {{"value", "Géza"}});
  send("export");
  ASSERT_EQ(host.downloads.size(), 1u);
  EXPECT_EQ(host.downloads[0].name, "Family - families.csv");
  EXPECT_EQ(host.downloads[0].mime, "text/csv");
  const std::string csv = tableCsv(a.document(), "families");
  // The export ignores the filter and writes every row of the kind.
  EXPECT_EQ(std::string(host.downloads[0].bytes.begin(), host.downloads[0].bytes.end()), csv) << "every row, unfiltered";
  EXPECT_EQ(host.text["toast"], "Exported");
  EXPECT_TRUE(a.dialogOpen());

  // An empty answer closes the dialog; exportText then exports the individuals under the
  // document's own name.
  send("");
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_TRUE(a.runCommand("exportText"));
  ASSERT_EQ(host.downloads.size(), 2u);
  EXPECT_EQ(host.downloads[1].name, "Family.csv");
  EXPECT_EQ(std::string(host.downloads[1].bytes.begin(), host.downloads[1].bytes.end()), tableCsv(a.document(), "individuals"));
}

TEST_F(TableLayoutTest, ExportGoesThroughTheShellsSaveDialog) {
  StartFacts f = facts();
  // With a shell present, export asks the shell for a save dialog and writes nothing until it
  // answers.
  f.shellPresent = true;
  App& a = boot(f);
  host.calls.clear();
  a.openDocument(test::genoProFixture("arpad.gno"), "arpad.gno");
  a.runCommand("exportText");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "save_dialog");
  EXPECT_NE(host.calls[0].args.find("\"defaultPath\":\"arpad.csv\""), std::string::npos);
  EXPECT_NE(host.calls[0].args.find("{\"name\":\"CSV\",\"extensions\":[\"csv\"]}"), std::string::npos);
  auto done = host.calls[0].done;
  host.calls.clear();
  // A cancelled dialog makes no further shell call and shows no "Exported" toast.
  done(true, "null");  // cancelled
  EXPECT_TRUE(host.calls.empty());
  EXPECT_NE(host.text["toast"], "Exported");
}

}  // namespace
}  // namespace rw::ui
