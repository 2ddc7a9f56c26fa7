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
  auto markup = std::make_unique<std::string>(under.empty() ? std::move(drawing) : std::move(under) + drawing);
  if (over) *markup += over(*markup);
  std::optional<std::vector<MarkupItem>> items = topLevelElements(*markup);
  std::optional<std::vector<HtmlPatch>> patch;
  if (items && markup_) patch = patchBetween(items_, *items, 32 + items->size() / 8);
  if (patch) {
    if (!patch->empty()) host.patchHtml("world", *patch);
  } else {
    host.setHtml("world", *markup);
    liveStroke_ = false;
  }
  items_ = items ? std::move(*items) : std::vector<MarkupItem>{};
  markup_ = items ? std::move(markup) : nullptr;
  changed_.clear();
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
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].key != key) continue;
    const std::string_view group = items_[i].markup;
    const std::size_t openingEnd = group.find('>');
    if (openingEnd == std::string_view::npos) return;
    // The opening tag of a group is never self-closing: the attribute goes before its '>'.
    std::string& faded = changed_.emplace_back(group.substr(0, openingEnd));
    faded += " opacity=\"0.15\"";
    faded += group.substr(openingEnd);
    items_[i].markup = faded;
    host.patchHtml("world", {HtmlPatch{HtmlPatch::Kind::replace, i, faded}});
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
  host.patchHtml("world", {HtmlPatch{HtmlPatch::Kind::insert, items_.size(), path}});
  liveStroke_ = true;
}

void DrawingView::removeLiveStroke(Host& host) {
  if (!liveStroke_) return;
  host.patchHtml("world", {HtmlPatch{HtmlPatch::Kind::remove, items_.size(), {}}});
  liveStroke_ = false;
}

}  // namespace rw::ui
