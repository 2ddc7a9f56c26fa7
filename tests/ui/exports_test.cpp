// Exports from the window: the picture files and GEDCOM with their names, filters and messages,
// cancelled saves, and printing through the print sheet in the page and in the shell.
#include <regex>

#include "platform/image_types.h"
#include "platform/json.h"
#include "render/page_layout.h"
#include "render/picture_exports.h"
#include "ui/exports.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Bytes as text, for the prefix and substring checks.
std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The width and height of a PNG, from its header.
std::pair<int, int> pngSizeOf(const std::vector<std::uint8_t>& png) {
  // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type, so
  // the width is the big-endian 32-bit number at offset 16 and the height the one at offset 20.
  auto number = [&](std::size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  return {number(16), number(20)};
}

// Counts non-overlapping matches by resuming the search past each one; for example, "aaaa" with
// "aa" gives 2.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A family drawn on the map "Kin".
const std::string kFamily =
    "<GenoPro><GenoMaps><GenoMap Name=\"Kin\"/></GenoMaps><Individuals>"
    "<Individual ID=\"ind00001\"><Name>Ann &lt;Smith&gt;</Name><Gender>F</Gender><Position>0,0</Position></Individual>"
    "<Individual ID=\"ind00002\"><Gender>M</Gender><Position>900,0</Position></Individual></Individuals></GenoPro>";

// Each export makes exactly one download, named after the document and, for pictures, the map. It
// has its media type and message, and it does not leave the window busy. kFamily's name "Ann
// <Smith>" is stored escaped, so the SVG must escape it again.
TEST_F(AppTest, PictureExportsDownloadUnderTheirNamesWithTheirMessages) {
  struct Case {
    const char* command;
    const char* name;
    const char* mime;
    const char* toast;
  } cases[] = {
      {"exportSvg", "Family - Kin.svg", "image/svg+xml", "SVG exported"},
      {"exportPng", "Family - Kin.png", "image/png", "PNG exported"},
      {"exportEmf", "Family - Kin.emf", "image/emf", "MetaFile exported"},
      {"exportGedcom", "Family.ged", "application/x-gedcom", "GEDCOM exported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Reset so that each case sees only its own download and toast.
    host = {};
    App& a = boot();
    a.openDocument(GenogramDocument::parse(kFamily), "Family.gno");
    // Read-only is set to show that exports work while the document cannot be edited.
    a.display().readOnly = true;  // exports only read the document
    EXPECT_TRUE(a.runCommand(c.command));
    ASSERT_EQ(host.downloads.size(), 1u);
    const auto& file = host.downloads[0];
    EXPECT_EQ(file.name, c.name);
    EXPECT_EQ(file.mime, c.mime);
    EXPECT_EQ(host.text["toast"], c.toast);
    EXPECT_FALSE(host.hasClass("", "busy")) << "the window is not left busy";
    const std::string text = textOf(file.bytes);
    const std::string command = c.command;
    if (command == "exportSvg") {
      // The file starts with the svg element, and the interactive hit areas of the canvas drawing
      // are left out.
      EXPECT_EQ(text.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
      EXPECT_EQ(text.find("class=\"hit\""), std::string::npos) << "no hit areas";
      EXPECT_NE(text.find(">&lt;Smith&gt;</text>"), std::string::npos) << "the name, escaped (wrapped after Ann)";
    } else if (command == "exportPng") {
      // The pixel size is the one pngSize gives for the picture that exportPicture makes of Kin
      // with the app's render options.
      ASSERT_EQ(platform::imageMediaType(file.bytes.data(), file.bytes.size()), "image/png");
      const ExportedPicture picture = exportPicture(a.document(), "Kin", a.renderOptions());
      const PixelSize size = pngSize(picture.w, picture.h);
      EXPECT_EQ(pngSizeOf(file.bytes), std::make_pair(size.width, size.height));
    } else if (command == "exportEmf") {
      // An EMF starts with its header record: type 1 at byte 0, the " EMF" signature at offset 40,
      // and at least 108 bytes.
      ASSERT_GE(file.bytes.size(), 108u);
      EXPECT_EQ(file.bytes[0], 1) << "EMR_HEADER";
      EXPECT_EQ(text.substr(40, 4), " EMF");
    } else {
      // GEDCOM lines end in CRLF; the file starts with the HEAD record and has one INDI record per
      // person.
      EXPECT_EQ(text.rfind("0 HEAD\r\n", 0), 0u);
      EXPECT_EQ(count(text, " INDI\r\n"), 2) << text;
    }
  }
}

// An untitled document is named "Untitled" with its active map. A file name that is only the
// extension gives "genogram".
TEST_F(AppTest, AnUntitledDocumentOnItsFirstMapExportsAsGenogram) {
  App& a = boot();
  EXPECT_EQ(pictureFileName(a, PictureFormat::png), "Untitled - " + a.document().activeMap() + ".png");
  a.openDocument(GenogramDocument::parse(kFamily), ".gno");
  EXPECT_EQ(pictureFileName(a, PictureFormat::emf), "genogram - Kin.emf");
}

// In the shell, an export never downloads. It first calls save_dialog with one filter, and a
// returned path leads to one write_file call and then the message. A null answer, which is a
// cancel, writes nothing and shows no message.
TEST_F(AppTest, ExportsThroughTheShellsSaveDialog) {
  StartFacts f = facts();
  f.shellPresent = true;
  struct Case {
    const char* command;
    const char* filter;
    const char* path;
    const char* toast;
  } cases[] = {
      {"exportPng", R"({"name":"PNG","extensions":["png"]})", "\"/home/u/Kin.png\"", "PNG exported"},
      {"exportSvg", R"({"name":"SVG","extensions":["svg"]})", "\"/home/u/Kin.svg\"", "SVG exported"},
      {"exportEmf", R"({"name":"Enhanced Metafile","extensions":["emf"]})", "\"/home/u/Kin.emf\"", "MetaFile exported"},
      {"exportGedcom", R"({"name":"GEDCOM","extensions":["ged"]})", "\"/home/u/Family.ged\"", "GEDCOM exported"},
      // Cancelling the save dialog shows no message.
      {"exportPng", R"({"name":"PNG","extensions":["png"]})", "null", ""},
      {"exportEmf", R"({"name":"Enhanced Metafile","extensions":["emf"]})", "null", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " to " + c.path);
    host = {};
    App& a = boot(f);
    a.openDocument(GenogramDocument::parse(kFamily), "Family.gno");
    host.calls.clear();
    host.text["toast"] = "";
    a.runCommand(c.command);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].command, "save_dialog");
    // The first filter is parsed and written back, so the comparison does not depend on the
    // spacing the app used.
    EXPECT_EQ(json::write(json::parse(host.calls[0].args)["filters"].items()[0]), c.filter);
    auto answer = std::move(host.calls[0].done);
    host.calls.clear();
    // The dialog's answer comes as JSON text: a quoted path, or null.
    answer(true, c.path);
    if (std::string(c.path) != "null") {
      ASSERT_EQ(host.calls.size(), 1u);
      EXPECT_EQ(host.calls[0].command, "write_file");
      host.calls[0].done(true, "true");
    }
    // Checked for cancels as well as successful saves.
    EXPECT_TRUE(host.downloads.empty());
    EXPECT_EQ(host.text["toast"], c.toast);
  }
}

// The print sheet's pages and the paper the page asks for.
struct SheetFacts {
  // Pages on the print sheet, the paper size from its @page rule, and the number of titles.
  int pages = 0;
  std::string paper;
  int titles = 0;
};

SheetFacts sheetFacts(const std::string& markup) {
  SheetFacts facts;
  facts.pages = count(markup, "<div class=\"print-page\">");
  std::smatch paper;
  // Captures the size value between "size:" and the semicolon, such as "279mm 216mm".
  if (std::regex_search(markup, paper, std::regex("@page\\{size:([^;]*);margin:0\\}"))) facts.paper = paper[1];
  // Titles are the only text counted here with weight 600.
  facts.titles = count(markup, "font-weight=\"600\"");
  return facts;
}

// Ctrl+P lays out the sheet and asks for a "print" frame, but prints nothing yet. Only
// Timer::print hands the host exactly the sheet markup. Each page box is 10mm short of the paper
// both ways. An unknown paper falls back to Letter landscape, with the title shown.
TEST_F(AppTest, PrintPreparesTheSheetAndPrintsItAtTheNextFrame) {
  struct Case {
    const char* layout;
    int pages;
    const char* paper;
    const char* pageBox;  // short of the paper, so that no page spills onto another
    int titles;
  } cases[] = {
      {R"({"paper":"Letter","landscape":true,"pagesWide":1,"title":true})", 1, "279mm 216mm", "width:269mm;height:206mm", 1},
      {R"({"paper":"A4","landscape":false,"pagesWide":2,"title":true})", 0, "210mm 297mm", "width:200mm;height:287mm", 1},
      {R"({"paper":"A3","landscape":true,"pagesWide":3,"title":false})", 0, "420mm 297mm", "width:410mm;height:287mm", 0},
      {R"({"paper":"Nowhere","landscape":true,"pagesWide":40})", 0, "279mm 216mm", "width:269mm;height:206mm", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    host = {};
    // Stored before boot so the app starts with this layout.
    store->data["rootweaver:prefs"] = std::string(R"({"layout":)") + c.layout + "}";
    App& a = boot();
    a.openDocument(GenogramDocument::parse(kFamily), "Family.gno");
    host.frames.clear();
    a.onKey("p", true, false, false, false, false);
    EXPECT_EQ(host.frames, std::vector<std::string>{"print"});
    EXPECT_TRUE(host.printed.empty()) << "printing waits for the sheet to be laid out";
    const std::string sheet = host.html["printSheet"];
    const SheetFacts facts = sheetFacts(sheet);
    // A case with pages 0 takes the count from pageTiles over Kin's extent, and it must come to
    // more than one page.
    const int pages = c.pages ? c.pages
                              : static_cast<int>(pageTiles(mapExtent(a.document(), "Kin"), a.preferences().layout).size());
    if (!c.pages) EXPECT_GT(pages, 1) << "several pages across";
    EXPECT_EQ(facts.pages, pages);
    EXPECT_EQ(facts.paper, c.paper);
    EXPECT_NE(sheet.find(std::string(".print-page{") + c.pageBox + "}"), std::string::npos) << sheet.substr(0, 160);
    EXPECT_EQ(facts.titles, c.titles);
    if (c.titles) EXPECT_NE(sheet.find("Family \xE2\x80\x94 Kin"), std::string::npos);
    EXPECT_EQ(sheet.find("class=\"hit\""), std::string::npos);
    // Every page has clip ids of its own.
    const std::regex idPattern(" id=\"([^\"]*)\"");
    // Every id on the sheet must start with "print"; rfind at position 0 is a starts-with test.
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), idPattern); it != std::sregex_iterator(); ++it)
      EXPECT_EQ((*it)[1].str().rfind("print", 0), 0u) << (*it)[1];
    a.onTimer(Timer::print);
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_EQ(host.printed[0], sheet);
  }
}

// With the shell present, the timer calls the shell's print with the paper in millimetres instead
// of the browser's print. Its answer ends the job: success with "true" or "false" is reported as
// printed or cancelled through test_report, in shell test mode, and a failure shows its message.
// The sheet is emptied in every case.
TEST_F(AppTest, PrintInTheShellGoesThroughItsPrintOperation) {
  StartFacts f = facts();
  f.shellPresent = true;
  f.shellTestMode = true;
  struct Case {
    bool ok;
    const char* answer;
    const char* report;
    const char* toast;
  } cases[] = {
      {true, "true", R"({"event":"print","names":["printed"]})", ""},
      {true, "false", R"({"event":"print","names":["cancelled"]})", ""},
      {false, "could not print: no printer", nullptr, "Could not print: could not print: no printer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    host = {};
    // A4 portrait, so the call below carries 210 by 297 mm.
    store->data["rootweaver:prefs"] = R"({"layout":{"paper":"A4","landscape":false}})";
    App& a = boot(f);
    a.openDocument(GenogramDocument::parse(kFamily), "Family.gno");
    host.calls.clear();
    host.text["toast"] = "";
    a.runCommand("print");
    EXPECT_FALSE(host.html["printSheet"].empty());
    a.onTimer(Timer::print);
    EXPECT_TRUE(host.printed.empty()) << "not the browser's print";
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].command, "print");
    EXPECT_EQ(host.calls[0].args, R"({"widthMm":210,"heightMm":297})");
    auto done = std::move(host.calls[0].done);
    host.calls.clear();
    // The shell's answer: ok with "true" or "false", or a failure carrying its error text.
    done(c.ok, c.answer);
    // Emptied whether the print succeeded, was cancelled or failed.
    EXPECT_EQ(host.html["printSheet"], "") << "the sheet is emptied";
    EXPECT_EQ(host.text["toast"], c.toast);
    if (c.report) {
      ASSERT_EQ(host.calls.size(), 1u);
      EXPECT_EQ(host.calls[0].command, "test_report");
      EXPECT_EQ(host.calls[0].args, c.report);
    }
  }
}

}  // namespace
}  // namespace rw::ui
