// A PDF of pages that are each one stand-alone SVG document, drawn by librsvg onto cairo's PDF
// surface: every page document fills its page.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

namespace rw::platform {

// Throws std::runtime_error when a page cannot be read or drawn.
Bytes svgPagesToPdf(const std::vector<std::string>& pages, double pageWidthMm, double pageHeightMm,
                    const std::string& title);

}  // namespace rw::platform
