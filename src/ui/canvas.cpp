// Pointer gestures on the canvas: selecting, toggling, box selection, panning and moving the
// selection with a live preview drawn from a scratch copy of the document.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "edit/move.h"
#include "model/values.h"
#include "ui/app.h"

namespace rw::ui {

namespace {

constexpr double kMoveThreshold = 3;  // screen pixels, |dx| + |dy|

std::string numText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace

void App::onWheel(double deltaY, double x, double y) {
  if (deltaY == 0) return;
  zoomAbout(deltaY < 0 ? 1.12 : 1 / 1.12, std::make_pair(x, y));
}

void App::onPointer(const PointerInput& p) {
  AppState& st = state_;
  if (p.type == "down") {
    pointers_[p.id] = {p.x, p.y};
    if (p.kind != "mouse" && touchMode_) setPanel(false, true);
    if (p.button != 0) return;  // the context menu follows a secondary press
    if (!p.obj.empty() && findObject(st.doc, p.obj)) {
      if (p.shift || p.ctrl || p.meta || multiSelect_) {
        toggleSelected(p.obj);
        redraw();
        return;
      }
      if (std::find(st.selection.begin(), st.selection.end(), p.obj) == st.selection.end()) {
        st.selection = {p.obj};
        redraw();
      }
      WorldPoint w = screenToWorld(p.x, p.y);
      gesture_ = Gesture{"move", p.x, p.y, st.view.x, st.view.y, w.x, w.y, false, ""};
      return;
    }
    WorldPoint w = screenToWorld(p.x, p.y);
    bool box = p.shift || multiSelect_;
    gesture_ = Gesture{box ? "box" : "pan", p.x, p.y, st.view.x, st.view.y, w.x, w.y, false, ""};
    if (!box) host_.setClass("canvas", "grabbing", true);
    return;
  }

  if (p.type == "move") {
    if (pointers_.count(p.id)) pointers_[p.id] = {p.x, p.y};
    if (!gesture_) return;
    Gesture& g = *gesture_;
    double dx = p.x - g.x0, dy = p.y - g.y0;
    if (std::abs(dx) + std::abs(dy) > kMoveThreshold) g.moved = true;
    if (g.kind == "pan") {
      st.view.x = g.vx - dx / st.view.s;
      st.view.y = g.vy - dy / st.view.s;
      applyView();
    } else if (g.kind == "move") {
      double ox = snapToGrid(dx / st.view.s), oy = snapToGrid(dy / st.view.s);
      std::string offset = numText(ox) + "," + numText(oy);
      if (offset == g.last) return;
      g.last = offset;
      // The document does not change during the gesture: each step moves a fresh copy of it.
      GenogramDocument scratch = st.doc.clone();
      moveObjects(scratch, st.selection, ox, -oy);
      drawWorld(scratch);
    } else if (g.kind == "box") {
      WorldPoint w = screenToWorld(p.x, p.y);
      double x0 = std::min(g.wx, w.x), x1 = std::max(g.wx, w.x);
      double y0 = std::min(g.wy, w.y), y1 = std::max(g.wy, w.y);
      host_.setAttr("marquee", "x", numText((x0 - st.view.x) * st.view.s));
      host_.setAttr("marquee", "y", numText((y0 - st.view.y) * st.view.s));
      host_.setAttr("marquee", "width", numText((x1 - x0) * st.view.s));
      host_.setAttr("marquee", "height", numText((y1 - y0) * st.view.s));
      host_.removeAttr("marquee", "visibility");
    }
    return;
  }

  if (p.type == "cancel") {
    pointers_.erase(p.id);
    bool preview = gesture_ && gesture_->kind == "move";
    gesture_.reset();
    host_.setClass("canvas", "grabbing", false);
    host_.setAttr("marquee", "visibility", "hidden");
    if (preview) redraw();
    return;
  }

  if (p.type != "up") return;
  pointers_.erase(p.id);
  if (!gesture_) return;
  Gesture g = std::move(*gesture_);
  gesture_.reset();
  host_.setClass("canvas", "grabbing", false);
  if (g.kind == "pan") {
    if (!g.moved) {
      st.selection.clear();
      if (touchMode_) setPanel(true, true);
      redraw();
    }
    return;
  }
  if (g.kind == "move") {
    if (!g.moved) {
      if (touchMode_) {
        setPanel(true, false);
        redraw();
      }
      return;
    }
    double ox = snapToGrid((p.x - g.x0) / st.view.s), oy = snapToGrid((p.y - g.y0) / st.view.s);
    if (ox != 0 || oy != 0) {
      std::vector<std::string> keys = st.selection;
      change([&st, keys, ox, oy] { moveObjects(st.doc, keys, ox, -oy); });
    } else {
      redraw();  // drops the preview
    }
    return;
  }
  if (g.kind == "box") {
    host_.setAttr("marquee", "visibility", "hidden");
    WorldPoint w = screenToWorld(p.x, p.y);
    double x0 = std::min(g.wx, w.x), x1 = std::max(g.wx, w.x);
    double y0 = std::min(g.wy, w.y), y1 = std::max(g.wy, w.y);
    auto inside = [&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    const std::string map = st.doc.activeMap();
    std::vector<std::string> ids = st.selection;
    auto add = [&ids](std::string id) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    };
    for (auto* person : st.doc.individuals()) {
      if (st.doc.mapOf(person) != map) continue;
      Point pt = st.doc.pos(person);
      if (inside(pt.x, -pt.y)) add(objectKey(st.doc, person));
    }
    for (auto* family : st.doc.families()) {
      if (st.doc.mapOf(family) != map) continue;
      FamGeom geom = st.doc.famGeom(family);
      if (inside((geom.tl.x + geom.tr.x) / 2, -geom.c.y)) add(objectKey(st.doc, family));
    }
    st.selection = std::move(ids);
    redraw();
  }
}

}  // namespace rw::ui
