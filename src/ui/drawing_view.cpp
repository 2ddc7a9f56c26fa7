#include "ui/drawing_view.h"

#include <unordered_set>

namespace rw::ui {

namespace {

// The drawn part grows by half the visible size on every side.
DrawingRect drawnAround(const DrawingRect& visible) {
  const double halfWidth = (visible.right - visible.left) / 2, halfHeight = (visible.bottom - visible.top) / 2;
  return DrawingRect{visible.left - halfWidth, visible.top - halfHeight, visible.right + halfWidth,
                     visible.bottom + halfHeight};
}

// Zooming in further than this (drawn width against visible width) draws again, smaller.
constexpr double kOversizeFactor = 9;

}  // namespace

void DrawingView::draw(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
                       std::optional<DrawingRect> visible, Host& host) {
  if (visible) options.cullTo = drawnAround(*visible);
  std::unordered_set<std::string> selected(selection.begin(), selection.end());
  world_.show(SvgRenderer(doc, doc.activeMap(), std::move(selected), options).render(), host);
  cull_ = options.cullTo;
}

bool DrawingView::needsDrawing(std::optional<DrawingRect> visible) const {
  if (!visible) return cull_.has_value();  // drawn culled, now the view is unknown: draw it whole
  if (!cull_) return false;                // drawn whole
  const DrawingRect& drawnPart = *cull_;
  const bool inside = visible->left >= drawnPart.left && visible->right <= drawnPart.right &&
                      visible->top >= drawnPart.top && visible->bottom <= drawnPart.bottom;
  const bool oversized = (drawnPart.right - drawnPart.left) > kOversizeFactor * (visible->right - visible->left);
  return !inside || oversized;
}

}  // namespace rw::ui
