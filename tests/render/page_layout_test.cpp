// Page cutting and the printed sheet: the tiles of one page and of several across, and the page
// documents with their paper size, title block and the picture's view of the drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "render/page_layout.h"
#include "render/svg_numbers.h"

namespace rw {
namespace {

PageLayout layoutOf(std::string paper, bool landscape, int pagesWide, bool title = true) {
  PageLayout l;
  l.paper = std::move(paper);
  l.landscape = landscape;
  l.pagesWide = pagesWide;
  l.title = title;
  return l;
}

void expectTile(const PageTile& t, double x, double y, double w, double h) {
  EXPECT_NEAR(t.x, x, 0.05);
  EXPECT_NEAR(t.y, y, 0.05);
  EXPECT_NEAR(t.w, w, 0.05);
  EXPECT_NEAR(t.h, h, 0.05);
}

TEST(PageTiles, OnePageJustHoldsTheExtentCentred) {
  // Letter landscape: printable 255 x 192 mm; k = max(1000/255, 200/192).
  const std::vector<PageTile> wide = pageTiles({0, 0, 1000, 200}, layoutOf("Letter", true, 1));
  ASSERT_EQ(wide.size(), 1u);
  expectTile(wide[0], 0, -276.5, 1000, 752.9);
  // A tall extent on A4 portrait (186 x 273): the height decides, centred across.
  const std::vector<PageTile> tall = pageTiles({-50, -100, 100, 546}, layoutOf("A4", false, 0));
  ASSERT_EQ(tall.size(), 1u);
  expectTile(tall[0], -50 - (186 * 2 - 100) / 2.0, -100, 372, 546);
}

TEST(PageTiles, SeveralAcrossInRows) {
  // A4 portrait, 2 across: pages 300 wide and 300 x 273 / 186 high, 2 rows.
  const std::vector<PageTile> tiles = pageTiles({10, 20, 600, 500}, layoutOf("A4", false, 2));
  ASSERT_EQ(tiles.size(), 4u);
  const double pageH = 300.0 * 273 / 186;
  expectTile(tiles[0], 10, 20, 300, pageH);
  expectTile(tiles[1], 310, 20, 300, pageH);
  expectTile(tiles[2], 10, 20 + pageH, 300, pageH);
  expectTile(tiles[3], 310, 20 + pageH, 300, pageH);
  // An extent exactly two page heights high needs two rows, not three.
  EXPECT_EQ(pageTiles({0, 0, 255 * 3, 192 * 2}, layoutOf("Letter", true, 3)).size(), 6u);
  // A flat extent still gets one row.
  EXPECT_EQ(pageTiles({0, 0, 1000, 1}, layoutOf("Tabloid", true, 10)).size(), 10u);
  // An unknown paper cuts as Letter.
  EXPECT_EQ(pageTiles({0, 0, 600, 500}, layoutOf("B5", true, 2)).size(),
            pageTiles({0, 0, 600, 500}, layoutOf("Letter", true, 2)).size());
}

TEST(PrintTitle, EmDash) { EXPECT_EQ(printTitle("Family", "GenoMap1"), "Family \u2014 GenoMap1"); }

struct PageView {
  std::string width, height;       // of the page
  std::string title;               // the title text, if any
  std::vector<double> box;         // x, y, width, height of the picture (mm)
  std::string viewBox, align;
  bool hasPicture = false;
};

PageView readPage(const std::string& svg) {
  PageView v;
  const std::unique_ptr<XmlElement> root = parseXml(svg);
  v.width = root->attr("width");
  v.height = root->attr("height");
  for (XmlElement* e : childElements(root.get())) {
    if (e->tag == "text") v.title = textOf(e);
    if (e->tag != "svg") continue;
    for (const char* name : {"x", "y", "width", "height"}) v.box.push_back(svgNumber(e->attr(name)).value_or(-1));
    v.viewBox = e->attr("viewBox");
    v.align = e->attr("preserveAspectRatio");
    v.hasPicture = svg.find("<rect x=\"-200\" y=\"-150\" width=\"400\" height=\"300\" fill=\"#fff\"/>") != std::string::npos;
  }
  return v;
}

ExportedPicture pictureOf(int x, int y, int w, int h) {
  ExportedPicture pic;
  pic.x = x, pic.y = y, pic.w = w, pic.h = h;
  pic.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-200 -150 400 300\" width=\"400\" height=\"300\">"
            "<rect x=\"-200\" y=\"-150\" width=\"400\" height=\"300\" fill=\"#fff\"/></svg>";
  return pic;
}

TEST(PrintSheet, OnePageWholePictureUnderTheTitle) {
  const PrintSheet sheet = printSheet(pictureOf(-200, -150, 400, 300), layoutOf("Letter", true, 1), "A<B \u2014 Map");
  EXPECT_EQ(sheet.widthMm, 279);
  EXPECT_EQ(sheet.heightMm, 216);
  ASSERT_EQ(sheet.pages.size(), 1u);
  const PageView page = readPage(sheet.pages[0]);
  EXPECT_EQ(page.width, "279mm");
  EXPECT_EQ(page.height, "216mm");
  EXPECT_EQ(page.title, "A<B \u2014 Map");
  EXPECT_NE(sheet.pages[0].find("A&lt;B"), std::string::npos);
  EXPECT_EQ(page.viewBox, "-200 -150 400 300");
  EXPECT_EQ(page.align, "xMidYMid meet");
  EXPECT_TRUE(page.hasPicture);
  // Printable width 255 mm; the picture's proportions would ask 191.25 mm, but only what the
  // title block leaves of the 192 mm is there.
  const double top = 12 + kTitleFontMm * 1.15 + 6;
  ASSERT_EQ(page.box.size(), 4u);
  EXPECT_DOUBLE_EQ(page.box[0], 12);
  EXPECT_NEAR(page.box[1], top, 1e-9);
  EXPECT_DOUBLE_EQ(page.box[2], 255);
  EXPECT_NEAR(page.box[3], 216 - 12 - top, 1e-9);

  // Without the title the proportions decide; on Legal portrait a tall picture stops at 250 mm.
  EXPECT_DOUBLE_EQ(readPage(printSheet(pictureOf(-200, -150, 400, 300), layoutOf("Letter", true, 1, false), "T").pages[0]).box[3],
                   191.25);
  const PageView tall = readPage(printSheet(pictureOf(0, 0, 100, 1000), layoutOf("Legal", false, 1), "T").pages[0]);
  EXPECT_EQ(tall.width, "216mm");
  EXPECT_EQ(tall.height, "356mm");
  EXPECT_DOUBLE_EQ(tall.box[3], 250);
}

TEST(PrintSheet, SeveralPagesEachATile) {
  const ExportedPicture pic = pictureOf(10, 20, 600, 500);
  const PrintSheet sheet = printSheet(pic, layoutOf("A4", false, 2), "Title");
  EXPECT_EQ(sheet.widthMm, 210);
  EXPECT_EQ(sheet.heightMm, 297);
  const std::vector<PageTile> tiles = pageTiles({10, 20, 600, 500}, layoutOf("A4", false, 2));
  ASSERT_EQ(sheet.pages.size(), tiles.size());
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    SCOPED_TRACE(k);
    const PageView page = readPage(sheet.pages[k]);
    EXPECT_EQ(page.title, k == 0 ? "Title" : "");
    EXPECT_EQ(page.align, "xMinYMin meet");
    EXPECT_TRUE(page.hasPicture);
    const std::vector<double> view = svgNumberList(page.viewBox);
    ASSERT_EQ(view.size(), 4u);
    EXPECT_DOUBLE_EQ(view[0], tiles[k].x);
    EXPECT_DOUBLE_EQ(view[1], tiles[k].y);
    EXPECT_DOUBLE_EQ(view[2], tiles[k].w);
    EXPECT_DOUBLE_EQ(view[3], tiles[k].h);
    // Pages without the title: the printable width, and its page height of 273 mm held to 250.
    if (k > 0) {
      EXPECT_EQ(page.box, (std::vector<double>{12, 12, 186, 250}));
    }
  }
  EXPECT_EQ(readPage(sheet.pages[0]).box[3], 250) << "room enough under the title";
  // Letter landscape, 2 across: the first page's picture gives way to the title block.
  const PrintSheet letter = printSheet(pic, layoutOf("Letter", true, 2), "Title");
  EXPECT_NEAR(readPage(letter.pages[0]).box[3], 216 - 24 - kTitleFontMm * 1.15 - 6, 1e-9);
  EXPECT_DOUBLE_EQ(readPage(letter.pages[1]).box[3], 192);
  EXPECT_EQ(printSheet(pic, layoutOf("A4", false, 2, false), "Title").pages[0].find("<text"), std::string::npos);
}

}  // namespace
}  // namespace rw
