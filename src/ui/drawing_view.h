// The drawing region: the active GenoMap drawn into the canvas's world group. It draws around
// what the window shows (the visible part plus half a window on every side) and updates the
// page's drawing in place, so that panning a little needs no new drawing and an edit sends only
// the object groups that changed.
#pragma once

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
  // Draws the document's active GenoMap with the selection and options around the visible part
  // (all of it when that is unknown), replacing or patching what the page holds.
  void draw(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
            std::optional<DrawingRect> visible, Host& host);
  // Whether a view showing `visible` lies outside the drawn part, or zooming in has made the
  // drawn part far larger than needed.
  bool needsDrawing(std::optional<DrawingRect> visible) const;
  // The markup the page holds, when it was kept.
  std::string drawn() const { return world_.held(); }

 private:
  PatchedRegion world_{"world"};
  std::optional<DrawingRect> cull_;
};

}  // namespace rw::ui
