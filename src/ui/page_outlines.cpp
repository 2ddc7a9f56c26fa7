/*
 * Draws the page outlines: pageTiles cuts the active GenoMap's extent by the layout, and each tile
 * becomes a frame and a number.
 */
#include "ui/page_outlines.h"

#include "layout/metrics.h"
#include "render/markup.h"

namespace rw::ui {

std::string pageOutlinesMarkup(const GenogramDocument& doc, const PageLayout& layout) {
  std::string out;
  const std::vector<PageTile> pages = pageTiles(mapExtent(doc, doc.activeMap()), layout);
  MarkupWriter m(out);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PageTile& page = pages[i];
    m.open("rect").raw("class", "pagebox").num("x", page.x).num("y", page.y).num("width", page.w).num("height", page.h)
        .end();
    m.open("text").raw("class", "pagenum").num("x", page.x + 6).num("y", page.y + 14).content();
    // Written between content() and close(), so the number is the text element's body.
    out += std::to_string(i + 1);
    m.close("text");
  }
  return out;
}

}  // namespace rw::ui
