/*
 * Turns an exported picture into printed pages. The layout's paper is looked up by name, and an
 * unknown name falls back to the first listed paper. The picture's extent is cut into page tiles,
 * and each page is written as a stand-alone SVG measured in millimetres. Inside each page, the
 * picture body sits in an inner svg whose viewBox picks out that page's tile. printSheet runs the
 * whole process: it cuts the body out once, then calls pageSvg for each page and passes the title
 * only to the first page.
 */
#include "render/page_layout.h"

#include <algorithm>
#include <cmath>

#include "render/markup.h"

namespace rw {

namespace {

const PaperSize& paperOf(const PageLayout& layout) {
  const PaperSize* paper = findPaper(layout.paper);
  // paperSizes[0] is Letter, the same as PageLayout's default paper.
  return paper ? *paper : paperSizes[0];
}

// The printable width and height of the layout's paper in its orientation.
void printableArea(const PageLayout& layout, double& pw, double& ph) {
  const PaperSize& paper = paperOf(layout);
  pw = paper.widthMm - 2 * kPrintMarginMm;
  ph = paper.heightMm - 2 * kPrintMarginMm;
  // Example: Letter gives 192 x 255 mm printable; in landscape that becomes 255 x 192.
  if (layout.landscape) std::swap(pw, ph);
}

// The picture markup inside its outer svg element.
std::string_view pictureBody(std::string_view svg) {
  const std::size_t open = svg.find('>');
  const std::size_t close = svg.rfind("</svg>");
  // Without an opening tag and a last closing tag in the right order, the body is empty, and the
  // page shows only its title.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return svg.substr(open + 1, close - open - 1);
}

// One page: the title block when asked for, then the picture's view of the drawing in a box as
// wide as the printable area and as high as its proportions ask, within 250 mm and what is left
// of the page.
std::string pageSvg(std::string_view body, const PageTile& view, std::string_view align, double pageW, double pageH,
                    std::string_view title) {
  std::string s;
  s.reserve(body.size() + 1024);
  MarkupWriter m(s);
  m.open("svg").raw("xmlns", "http://www.w3.org/2000/svg");
  s.append(" width=\"");
  appendNumber(s, pageW);
  s.append("mm\" height=\"");
  appendNumber(s, pageH);
  s.append("mm\" viewBox=\"0 0 ");
  appendNumber(s, pageW);
  s.push_back(' ');
  appendNumber(s, pageH);
  s.append("\">");

  double top = kPrintMarginMm;
  if (!title.empty()) {
    // The baseline sits 0.905 of the font size below top, so the tallest glyphs start at the top
    // margin.
    const double lineHeight = kTitleFontMm * 1.15;
    m.open("text").num("x", kPrintMarginMm).num("y", top + kTitleFontMm * 0.905).num("font-size", kTitleFontMm)
        .raw("font-family", "Arial,Helvetica,sans-serif").raw("font-weight", "600").raw("fill", "#000").content();
    appendEscaped(s, title);
    m.close("text");
    top += lineHeight + kTitleSpaceMm;
  }
  const double width = pageW - 2 * kPrintMarginMm;
  const double room = pageH - kPrintMarginMm - top;
  // Height follows the view's proportions within the cap and the room left. Example: width 255 and
  // a 1000 x 500 view give 127.5 mm. The max with 0 stops a title taller than the page from giving
  // a negative height.
  const double height = std::max(0.0, std::min({kMaxPrintedPictureMm, width * view.h / view.w, room}));
  m.open("svg").num("x", kPrintMarginMm).num("y", top).num("width", width).num("height", height);
  s.append(" viewBox=\"");
  appendNumber(s, view.x);
  s.push_back(' ');
  appendNumber(s, view.y);
  s.push_back(' ');
  appendNumber(s, view.w);
  s.push_back(' ');
  appendNumber(s, view.h);
  s.push_back('"');
  // printSheet centres a single page's picture (xMidYMid) but keeps tiles flush top-left
  // (xMinYMin), so neighbouring pages line up.
  m.raw("preserveAspectRatio", align).content();
  s.append(body);
  m.close("svg");
  // The first close ends the inner picture svg, the second the page svg.
  m.close("svg");
  return s;
}

}  // namespace

const PaperSize* findPaper(std::string_view name) {
  for (const PaperSize& paper : paperSizes)
    if (paper.name == name) return &paper;
  return nullptr;
}

std::vector<PageTile> pageTiles(const MapExtent& e, const PageLayout& layout) {
  double pw = 0, ph = 0;
  printableArea(layout, pw, ph);
  if (layout.pagesWide <= 1) {
    // k is drawing units per printable millimetre. The larger ratio makes the page hold the extent
    // both ways, and the spare room is split evenly on both sides. Example: extent 1000 x 400 on
    // 255 x 192 gives k ≈ 3.92, and the page is about 1000 x 753, starting about 176 units above
    // e.y.
    const double k = std::max(e.w / pw, e.h / ph);
    return {{e.x - (pw * k - e.w) / 2, e.y - (ph * k - e.h) / 2, pw * k, ph * k}};
  }
  const double pageW = static_cast<double>(e.w) / layout.pagesWide;
  const double pageH = pageW * ph / pw;
  // The small subtraction keeps an exact fit, blurred by rounding, from adding an empty row. There
  // is at least one row even for a zero height. Example: 1000 wide over 2 pages gives 500 x about
  // 376.5 tiles, and a height of 800 needs 3 rows, so 6 tiles.
  const int rows = std::max(1, static_cast<int>(std::ceil(e.h / pageH - 0.000001)));
  std::vector<PageTile> tiles;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < layout.pagesWide; ++column)
      tiles.push_back({e.x + column * pageW, e.y + row * pageH, pageW, pageH});
  return tiles;
}

std::string printTitle(std::string_view base, std::string_view map) {
  std::string title(base);
  title += " \u2014 ";
  title += map;
  return title;
}

PrintSheet printSheet(const ExportedPicture& picture, const PageLayout& layout, std::string_view title) {
  const PaperSize& paper = paperOf(layout);
  PrintSheet sheet;
  sheet.widthMm = layout.landscape ? paper.heightMm : paper.widthMm;
  sheet.heightMm = layout.landscape ? paper.widthMm : paper.heightMm;
  const std::string_view body = pictureBody(picture.svg);
  const std::string_view heading = layout.title ? title : std::string_view();
  const MapExtent extent{picture.x, picture.y, picture.w, picture.h};
  // On one page the picture's own box is used rather than pageTiles' padded one, and the centring
  // alignment does the padding.
  if (layout.pagesWide <= 1) {
    const PageTile whole{static_cast<double>(picture.x), static_cast<double>(picture.y), static_cast<double>(picture.w),
                         static_cast<double>(picture.h)};
    sheet.pages.push_back(pageSvg(body, whole, "xMidYMid meet", sheet.widthMm, sheet.heightMm, heading));
    return sheet;
  }
  bool first = true;
  for (const PageTile& tile : pageTiles(extent, layout)) {
    // Only the first tile's page carries the heading.
    sheet.pages.push_back(pageSvg(body, tile, "xMinYMin meet", sheet.widthMm, sheet.heightMm, first ? heading : ""));
    first = false;
  }
  return sheet;
}

}  // namespace rw
