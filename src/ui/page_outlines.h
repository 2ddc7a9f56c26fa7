// The outlines of the printed pages on the canvas (the `showPages` display flag): the page
// cutting of printing over the active GenoMap's extent, each page a dashed frame with its number
// in its top-left corner. They lie under the drawing and ignore the pointer.
#pragma once

#include <string>

#include "model/document.h"
#include "render/page_layout.h"

namespace rw::ui {

// A rectangle of class "pagebox" and a text of class "pagenum" at (x + 6, y + 14) per page,
// numbered from 1.
std::string pageOutlinesMarkup(const GenogramDocument& doc, const PageLayout& layout);

}  // namespace rw::ui
