// The commands `legend`, `legend:KIND` and `report`: where a legend goes, what is selected and
// undone, and the report handed to the save service with the user's phrases.
#include "ui_fixture.h"
#include "ui/regions.h"

#include "layout/metrics.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Copies the text's bytes into the vector that openFile takes.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// A married couple with a son, far from the origin so that the placement shows.
const std::string kFamily =
    "<GenoPro><GenoMaps><GenoMap Name=\"Kin\"/></GenoMaps><Individuals>"
    "<Individual ID=\"ind00001\"><Name><Display>Ann &amp; Co</Display></Name><Gender>F</Gender>"
    "<Position>300,220</Position></Individual>"
    "<Individual ID=\"ind00002\"><Gender>M</Gender><Position>380,220</Position></Individual>"
    "<Individual ID=\"ind00003\"><Gender>M</Gender><Position>340,120</Position></Individual>"
    "</Individuals><Families><Family ID=\"fam00001\"><Relation>Marriage</Relation><Position>340,170</Position>"
    "</Family></Families><PedigreeLinks>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam00001\" Individual=\"ind00001\"/>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam00001\" Individual=\"ind00002\"/>"
    "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam00001\" Individual=\"ind00003\"/>"
    "</PedigreeLinks></GenoPro>";

TEST_F(AppTest, LegendStandsRightOfTheMapAndIsSelected) {
  struct Case {
    const char* command;
    std::size_t selected;  // sample people and couples
    // frames is the least number of labels expected; only labels[0] has its position checked.
    std::size_t frames;
  } cases[] = {
      {"legend", 5 + 3, 2},  // analyze: symbols (couple, Male, Female) and the one relation
      {"legend:", 5 + 3, 2},
      {"legend:analyze", 5 + 3, 2},
      {"legend:common", 3 + 11, 1},
      {"legend:illness", 9, 1},
  };
  for (const Case& c : cases) {
    App& a = boot();
    a.openFile("Family.xml", bytesOf(kFamily));
    // Snapshot of the XML to compare with after the undo.
    const std::string before = xml();
    // The extent is measured before the command, so the expected corner comes from the map without
    // the legend.
    const MapExtent box = mapExtent(a.document(), "Kin");
    const auto depth = a.session().undoStack().size();
    EXPECT_TRUE(a.runCommand(c.command)) << c.command;
    // Every sample and frame of a legend is added in one undo step.
    EXPECT_EQ(a.session().undoStack().size(), depth + 1) << c.command << ": one undo step";
    EXPECT_EQ(a.selection().size(), c.selected) << c.command;
    // Each selected object must be a label, so the selection holds only the legend's samples.
    for (const XmlElement* selected : a.selectedObjects()) EXPECT_EQ(selected->attr("IsLabel"), "Y") << c.command;
    const std::vector<XmlElement*> labels = a.document().labels();
    ASSERT_GE(labels.size(), c.frames) << c.command;
    // Expected corner: the map's right edge plus an 80-unit gap for x, and the negated top for y,
    // both snapped to the grid.
    EXPECT_EQ(pathText(labels[0], "Position"),
              formatPoint({snapToGrid(box.x + box.w + 80), snapToGrid(-box.y)}))
        << c.command << ": the first frame's corner, right of the map and level with its top";
    // The samples are labels, so the people count stays at the three in the family.
    EXPECT_EQ(a.document().people().size(), 3u) << c.command;
    EXPECT_EQ(host.text["status"], peopleStatus(3, "Kin", 3, 1)) << c.command << ": the samples are not counted";
    a.undo();
    // One undo must restore the document exactly.
    EXPECT_EQ(xml(), before) << c.command;
  }
}

TEST_F(AppTest, LegendOfAnUnknownKindIsRefused) {
  App& a = boot();
  a.openFile("Family.xml", bytesOf(kFamily));
  const std::string before = xml();
  const auto depth = a.session().undoStack().size();
  // The command is still reported as handled; the refusal is a toast, with no change to the
  // document and no undo step.
  EXPECT_TRUE(a.runCommand("legend:everything"));
  EXPECT_EQ(host.text["toast"], "There is no legend of that kind.");
  EXPECT_EQ(xml(), before);
  EXPECT_EQ(a.session().undoStack().size(), depth);
}

TEST_F(AppTest, ReportIsSavedWithTheUsersPhrases) {
  store->data["rootweaver:prefs"] = R"({"phrases":{"Individuals":"Personen","Families":""}})";
  App& a = boot();
  a.openFile("Family.gno", bytesOf(kFamily));
  a.runCommand("legend:common");
  // The report is still made in read-only mode.
  a.runCommand("readOnly");  // a report only reads the document
  // Cleared so that only the report's download is counted.
  host.downloads.clear();
  EXPECT_TRUE(a.runCommand("report"));
  ASSERT_EQ(host.downloads.size(), 1u);
  // The download name is the document's name without its extension, followed by " - report.html".
  EXPECT_EQ(host.downloads[0].name, "Family - report.html");
  EXPECT_EQ(host.downloads[0].mime, "text/html");
  const std::string page(host.downloads[0].bytes.begin(), host.downloads[0].bytes.end());
  EXPECT_NE(page.find("<title>Family</title>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Personen</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Families</h2>"), std::string::npos);
  // The counts leave out the legend's samples.
  EXPECT_NE(page.find(">3 people \xC2\xB7 1 families"), std::string::npos) << "the legend is not counted";
  // Names are HTML-escaped in the table.
  EXPECT_NE(page.find("<td>Ann &amp; Co</td>"), std::string::npos);
  EXPECT_EQ(host.text["toast"], "Report saved. It contains personal information: keep it private.");
}

TEST_F(AppTest, ReportGoesThroughTheShellsSaveDialog) {
  StartFacts f = facts();
  // With the shell present, the report goes through host calls rather than a download.
  f.shellPresent = true;
  App& a = boot(f);
  a.openFile("Family.gno", bytesOf(kFamily));
  host.calls.clear();
  a.runCommand("report");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "save_dialog");
  EXPECT_EQ(host.calls[0].args,
            R"({"defaultPath":"Family - report.html","filters":[{"name":"HTML report","extensions":["html"]}]})");
  // The completion is moved out before the calls are cleared, since clearing would destroy it.
  auto dialogDone = std::move(host.calls[0].done);
  host.calls.clear();
  // A JSON null path means the dialog was cancelled, so nothing is written and no toast of success
  // appears.
  dialogDone(true, "null");
  EXPECT_NE(host.text["toast"], "Report saved. It contains personal information: keep it private.")
      << "a cancelled dialog saved nothing";
  a.runCommand("report");
  dialogDone = std::move(host.calls[0].done);
  host.calls.clear();
  // A JSON string path means a file was chosen; the app then sends a single write_file call.
  dialogDone(true, "\"/home/u/Family - report.html\"");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "write_file");
  // The success toast appears only once write_file reports true.
  host.calls[0].done(true, "true");
  EXPECT_EQ(host.text["toast"], "Report saved. It contains personal information: keep it private.");
}

}  // namespace
}  // namespace rw::ui
