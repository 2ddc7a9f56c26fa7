#include "ui/drawing_view.h"

#include <unordered_set>

#include "render/markup.h"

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
                       std::optional<DrawingRect> visible, Host& host, std::string under, const Overlay& over) {
  if (visible) options.cullTo = drawnAround(*visible);
  std::unordered_set<std::string> selected(selection.begin(), selection.end());
  std::string drawing = SvgRenderer(doc, doc.activeMap(), std::move(selected), options).render();
  std::string markup = under.empty() ? std::move(drawing) : std::move(under) + drawing;
  if (over) markup += over(markup);
  if (world_.show(std::move(markup), host)) liveStroke_ = false;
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

void DrawingView::fade(std::string_view key, Host& host) {
  for (const MarkupItem& item : world_.elements()) {
    if (item.key != key) continue;
    const std::string_view group = item.markup;
    const std::size_t openingEnd = group.find('>');
    if (openingEnd == std::string_view::npos) return;
    // The opening tag of a group is never self-closing: the attribute goes before its '>'.
    std::string faded(group.substr(0, openingEnd));
    faded += " opacity=\"0.15\"";
    faded += group.substr(openingEnd);
    world_.replaceElement(key, std::move(faded), host);
    return;
  }
}

void DrawingView::showLiveStroke(std::string_view pathData, std::string_view colour, Host& host) {
  if (liveStroke_) {
    host.setAttr("inkLive", "d", pathData);
    return;
  }
  std::string path = "<path id=\"inkLive\" class=\"ink-live\" fill=\"";
  appendEscaped(path, colour);
  path += "\" d=\"";
  path += pathData;
  path += "\"/>";
  host.patchHtml(world_.id(), {HtmlPatch{HtmlPatch::Kind::insert, world_.elements().size(), path}});
  liveStroke_ = true;
}

void DrawingView::removeLiveStroke(Host& host) {
  if (!liveStroke_) return;
  host.patchHtml(world_.id(), {HtmlPatch{HtmlPatch::Kind::remove, world_.elements().size(), {}}});
  liveStroke_ = false;
}

}  // namespace rw::ui
