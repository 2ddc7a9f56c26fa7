/*
 * Turns SVG page texts into one PDF in memory. Cairo's PDF surface streams its output through
 * appendToBytes into a byte buffer. Each page is parsed by RsvgDocument and drawn across the full
 * page before the page is emitted.
 */
#include "platform/native/pdf_cairo.h"

#include <cairo-pdf.h>

#include <memory>

#include "platform/native/rsvg_support.h"

namespace rw::platform {

Bytes svgPagesToPdf(const std::vector<std::string>& pages, double pageWidthMm, double pageHeightMm,
                    const std::string& title) {
  // 72 points per inch over 25.4 mm per inch, so a 210 mm width becomes about 595.3 points.
  constexpr double kPointsPerMm = 72 / 25.4;
  const double width = pageWidthMm * kPointsPerMm;
  const double height = pageHeightMm * kPointsPerMm;
  Bytes pdf;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_pdf_surface_create_for_stream(appendToBytes, &pdf, width, height), cairo_surface_destroy);
  checkCairo(cairo_surface_status(surface.get()), "Could not make the PDF");
  if (!title.empty()) cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Rootweaver");
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  for (const std::string& page : pages) {
    const RsvgDocument document(page);
    document.render(cr.get(), 0, 0, width, height);
    cairo_show_page(cr.get());
    checkCairo(cairo_status(cr.get()), "Could not draw a page");
  }
  cr.reset();
  // Finishing writes the rest of the PDF into the buffer, and only after it does the status tell
  // whether the whole file was written.
  cairo_surface_finish(surface.get());
  checkCairo(cairo_surface_status(surface.get()), "Could not write the PDF");
  return pdf;
}

}  // namespace rw::platform
