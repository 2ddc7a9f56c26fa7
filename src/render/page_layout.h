// Page layout: the paper sizes, how a GenoMap's extent is cut into pages, and the printed sheet
// (title block, margins, one picture per page) as one SVG document per page, which the PDF
// export draws and the page's print sheet shows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "layout/metrics.h"
#include "render/export_picture.h"

namespace rw {

struct PaperSize {
  std::string_view name;
  double widthMm;  // portrait
  double heightMm;
};

// In the order the page layout dialog lists them.
inline constexpr std::array<PaperSize, 5> paperSizes{{
    {"Letter", 216, 279}, {"Legal", 216, 356}, {"Tabloid", 279, 432}, {"A4", 210, 297}, {"A3", 297, 420}}};

// The paper of that name, or null.
const PaperSize* findPaper(std::string_view name);

inline constexpr double kPrintMarginMm = 12;
// The picture on a printed page is at most this high.
inline constexpr double kMaxPrintedPictureMm = 250;
// The title block: 14 pt semi-bold, then 6 mm of space.
inline constexpr double kTitleFontMm = 14 * 25.4 / 72;
inline constexpr double kTitleSpaceMm = 6;

// The page layout record (the layout preference).
struct PageLayout {
  std::string paper = "Letter";  // an unknown name prints on Letter
  bool landscape = true;
  int pagesWide = 1;  // 1 to 10
  bool title = true;
};

// A page's part of the drawing (drawing units, y down).
struct PageTile {
  double x = 0, y = 0, w = 0, h = 0;
};

// The pages the extent is printed on: one page of the printable area's proportions that just
// holds the extent, centred on it; or, for several pages across, columns of equal width and as
// many rows of the printable proportions as the extent needs, row by row.
std::vector<PageTile> pageTiles(const MapExtent& extent, const PageLayout& layout);

// "{base} — {GenoMap}".
std::string printTitle(std::string_view base, std::string_view map);

// The printed sheet: the paper in the layout's orientation and one stand-alone SVG document per
// page, in millimetres, holding the title block on the first page (when asked for) and the
// picture (the whole of it on one page, else the page's tile) scaled to the printable width.
struct PrintSheet {
  double widthMm = 0;
  double heightMm = 0;
  std::vector<std::string> pages;
};
PrintSheet printSheet(const ExportedPicture& picture, const PageLayout& layout, std::string_view title);

}  // namespace rw
