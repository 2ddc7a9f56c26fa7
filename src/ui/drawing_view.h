// The drawing region: the active GenoMap drawn into the canvas's world group. It draws around
// what the window shows (the visible part plus half a window on every side) and updates the
// page's drawing in place, so that panning a little needs no new drawing and an edit sends only
// the object groups that changed.
//
// The canvas's own markup goes into the world with the drawing: page outlines under it, editing
// handles over it, and while a stroke is drawn the live stroke after everything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/document.h"
#include "model/xml_journal.h"
#include "render/renderer.h"
#include "ui/document_session.h"
#include "ui/host.h"
#include "ui/patched_region.h"

namespace rw::ui {

class DrawingView {
 public:
  DrawingView();
  ~DrawingView();

  // Markup the canvas adds over the drawing, made from the drawing's markup (the handles).
  using Overlay = std::function<std::string(std::string_view drawing)>;

  // Draws `under`, the document's active GenoMap with the selection and options around the
  // visible part (all of it when that is unknown) and what `over` adds, replacing or patching
  // what the page holds. When the document is the session's and the page holds a drawing of it
  // that is still right but for the changes the session recorded since and the selection, only
  // the objects these may have altered are drawn again (the drawn part is kept while it covers
  // the view).
  void draw(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
            std::optional<DrawingRect> visible, Host& host, std::string under = {}, const Overlay& over = {},
            const DocumentSession* session = nullptr);
  // Whether a view showing `visible` lies outside the drawn part, zooming in has made the drawn
  // part far larger than needed, or the view's smallest legible text would add or leave out texts.
  bool needsDrawing(std::optional<DrawingRect> visible, double smallestText) const;
  // The markup the page holds, when it was kept.
  std::string drawn() const { return world_.held(); }

  // Whether the steps of a gesture may change the canvas's markup under the drawing (the page
  // outlines, which follow the extent of the people, families and boxes).
  enum class Under { follows, stays };

  // The steps of a gesture that changes the same objects again and again (a move preview, a
  // handle's drag): call startSteps with the document as it is, then, for each step, drawStep
  // with the step's changes (recorded while they were made). A step draws again only the objects
  // that may have changed: the changed ones and those drawn from them (their families,
  // relationships and households). The first step takes the handles away (steps are drawn
  // without them); the page outlines stay where they are when `under` says they do. drawStep is
  // false, and draws nothing, when the step must be drawn whole: the changes reached further, an
  // object came into or left the drawn part, the page outlines may follow the change, or the
  // drawing is not culled or holds the live stroke; the caller then draws it, and the rest of
  // the gesture is drawn whole. endSteps starts afresh (at the next gesture).
  void startSteps(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
                  std::optional<DrawingRect> visible, Under under = Under::follows);
  bool drawStep(const GenogramDocument& doc, const XmlJournal& changes, const std::vector<std::string>& selection,
                Host& host);
  void endSteps();

  // Shows the object's group faded (an eraser passed over it) until the next drawing: its fill
  // and stroke at 0.15 opacity, set on the page's group.
  void fade(std::string_view key, Host& host);

  // The live ink stroke, the path `inkLive` after the drawing: its path data and fill colour.
  // Drawing again keeps it when the world was patched and drops it when it was replaced.
  void showLiveStroke(std::string_view pathData, std::string_view colour, Host& host);
  void removeLiveStroke(Host& host);
  bool showsLiveStroke() const { return liveStroke_; }

 private:
  struct Steps;
  // Draws the step's objects again into a patch; false when the step needs a whole drawing.
  bool patchStep(const XmlJournal& changes, Host& host);

  // What the drawing the page holds was made from, while it is right for it: each object's
  // element with its place among the world's elements.
  struct Drawn {
    DocumentSession::Moment moment;
    std::string map, today, under;
    std::unordered_set<std::string> selection;
    RenderOptions options;
    std::unordered_map<const XmlElement*, std::size_t> items;
  };
  // The objects to draw again when the held drawing can be kept for the rest (it then sets the
  // options' drawn part to the one held); nothing when everything must be drawn.
  std::optional<std::unordered_set<const XmlElement*>> reusable(const GenogramDocument& doc,
                                                                const std::unordered_set<std::string>& selected,
                                                                RenderOptions& options,
                                                                std::optional<DrawingRect> visible,
                                                                const std::string& under,
                                                                const DocumentSession* session) const;

  PatchedRegion world_{"world"};
  std::optional<Drawn> drawn_;
  std::optional<DrawingRect> cull_;
  TextSizes texts_;  // of the drawing the page holds
  bool liveStroke_ = false;
  // How many elements of the canvas's own markup the drawing holds under and over it (page
  // outlines, handles); nothing when that markup is not a run of elements.
  std::optional<std::size_t> underCount_ = 0, overCount_ = 0;
  std::unique_ptr<Steps> steps_;
  bool stepsGaveUp_ = false;  // this gesture's steps are drawn whole
};

}  // namespace rw::ui
