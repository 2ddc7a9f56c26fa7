// The drawing region: the active GenoMap drawn into the canvas's world group. It draws around
// what the window shows (the visible part plus half a window on every side) and updates the
// page's drawing in place, so that panning a little needs no new drawing and an edit sends only
// the object groups that changed.
//
// The canvas's own markup goes into the world with the drawing: page outlines under it, editing
// handles over it, and while a stroke is drawn the live stroke after everything.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"
#include "ui/host.h"
#include "ui/patched_region.h"

namespace rw::ui {

class DrawingView {
 public:
  // Markup the canvas adds over the drawing, made from the drawing's markup (the handles).
  using Overlay = std::function<std::string(std::string_view drawing)>;

  // Draws `under`, the document's active GenoMap with the selection and options around the
  // visible part (all of it when that is unknown) and what `over` adds, replacing or patching
  // what the page holds.
  void draw(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
            std::optional<DrawingRect> visible, Host& host, std::string under = {}, const Overlay& over = {});
  // Whether a view showing `visible` lies outside the drawn part, or zooming in has made the
  // drawn part far larger than needed.
  bool needsDrawing(std::optional<DrawingRect> visible) const;
  // The markup the page holds, when it was kept.
  std::string drawn() const { return world_.held(); }

  // Shows the object's group faded (an eraser passed over it) until the next drawing.
  void fade(std::string_view key, Host& host);

  // The live ink stroke, the path `inkLive` after the drawing: its path data and fill colour.
  // Drawing again keeps it when the world was patched and drops it when it was replaced.
  void showLiveStroke(std::string_view pathData, std::string_view colour, Host& host);
  void removeLiveStroke(Host& host);
  bool showsLiveStroke() const { return liveStroke_; }

 private:
  PatchedRegion world_{"world"};
  std::optional<DrawingRect> cull_;
  bool liveStroke_ = false;
};

}  // namespace rw::ui
