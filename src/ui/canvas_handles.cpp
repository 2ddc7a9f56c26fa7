// The editing handles of the one selected polygon or connector: drawn over the drawing, dragged
// with a preview of the edited object (one change on release), and removed by a double-click or
// double tap. Also the world's drawing with the canvas's own markup.
#include "edit/handles.h"
#include "ui/app.h"
#include "ui/handle_markup.h"
#include "ui/page_outlines.h"

namespace rw::ui {

void App::drawWorld(const GenogramDocument& doc, bool withHandles) {
  std::string pages = display_.showPages ? pageOutlinesMarkup(doc, prefs_.layout) : std::string();
  DrawingView::Overlay handles;
  if (withHandles && selection_.size() == 1) {
    handles = [key = selection_.keys()[0], radius = handleRadius(touchMode_, viewport_.view.s)](std::string_view drawing) {
      return handlesMarkup(drawing, key, radius);
    };
  }
  drawing_.draw(doc, selection_.keys(), canvasRenderOptions(), viewport_.visibleRect(), host_, std::move(pages),
                handles, &session_);
}

void App::previewBend(Gesture& gesture, const PointerInput& input) {
  if (!gesture.moved || selection_.empty()) return;
  const WorldPoint at = screenToWorld(input.x, input.y);
  // The edit lands on the grid: a step that keeps the grid point draws nothing new.
  std::string point = attributeNumber(snapToGrid(at.x)) + "," + attributeNumber(snapToGrid(at.y));
  if (point == gesture.last) return;
  gesture.last = std::move(point);
  // A handle moves points of a polygon or a connector, which the page cutting does not read: the
  // page outlines stay.
  const std::string key = selection_.keys()[0];
  drawPreviewStep(DrawingView::Under::stays,
                  [&](GenogramDocument& doc) { editHandle(doc, key, gesture.handle, at.x, at.y); });
}

void App::finishBend(const Gesture& gesture, const PointerInput& input) {
  if (!gesture.moved || selection_.empty()) return;
  const std::string key = selection_.keys()[0];
  const WorldPoint at = screenToWorld(input.x, input.y);
  change([&] { editHandle(editableDocument(), key, gesture.handle, at.x, at.y); });
}

void App::doubleActivate(std::string_view objectKey, std::optional<HandleRef> handle) {
  if (handle) {
    const bool removable = handle->kind == HandleKind::vert || handle->kind == HandleKind::bend;
    if (!removable || selection_.empty()) return;  // insertion handles only add points
    const std::string key = selection_.keys()[0];
    change([&] {
      if (handle->kind == HandleKind::vert) removeVertex(editableDocument(), key, handle->index);
      else removeBend(editableDocument(), key, handle->index);
    });
    return;
  }
  if (!objectKey.empty() && findObject(document(), objectKey)) runCommand("properties");
}

}  // namespace rw::ui
