// The drawing region: the active GenoMap drawn into the canvas's world group. It draws around
// what the window shows (the visible part plus half a window on every side) and updates the
// page's drawing in place, so that panning a little needs no new drawing and an edit sends only
// the object groups that changed.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/document.h"
#include "model/xml_journal.h"
#include "render/renderer.h"
#include "ui/host.h"
#include "ui/keyed_markup.h"

namespace rw::ui {

class DrawingView {
 public:
  DrawingView();
  ~DrawingView();

  // Draws the document's active GenoMap with the selection and options around the visible part
  // (all of it when that is unknown), replacing or patching what the page holds.
  void draw(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
            std::optional<DrawingRect> visible, Host& host);
  // Whether a view showing `visible` lies outside the drawn part, or zooming in has made the
  // drawn part far larger than needed.
  bool needsDrawing(std::optional<DrawingRect> visible) const;

  // The steps of a gesture that changes the same objects again and again (a move preview): call
  // startSteps with the document as it is, then, for each step, drawStep with the step's changes
  // (recorded while they were made). A step draws again only the objects that may have changed:
  // the moving ones and those drawn from them (their families, relationships and households);
  // whatever else the changes reached is drawn as draw() does. The next draw ends the steps.
  void startSteps(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
                  std::optional<DrawingRect> visible);
  void drawStep(const GenogramDocument& doc, const XmlJournal& changes, const std::vector<std::string>& selection,
                RenderOptions options, std::optional<DrawingRect> visible, Host& host);
  // The markup the page holds, when it was kept.
  std::string drawn() const;

 private:
  struct Steps;
  // Draws the step's objects again into a patch; false when the step needs a whole drawing.
  bool patchStep(const XmlJournal& changes, Host& host);

  std::unique_ptr<const std::string> markup_;
  std::vector<MarkupItem> items_;  // the markup's top-level elements (views of it)
  std::optional<DrawingRect> cull_;
  std::unique_ptr<Steps> steps_;
};

}  // namespace rw::ui
