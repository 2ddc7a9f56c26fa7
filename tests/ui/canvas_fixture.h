// Shared set-up of the canvas tests: an app on the canvas document (data/canvas.xml) at a known
// view, and pointer events built from drawing points.
//
// data/canvas.xml (shared with the browser's canvas tests): Adam (ind00001) and Eve (ind00002)
// with their son Cain (ind00003), whose child line (PedigreeLinks#2) bends at (80, -90); Abel
// (ind00004) alone; a closed square household around the couple (Households#0, four corners);
// a red and a black ink stroke (Shapes#0 at y 140..150, Shapes#1 at y 120..130) on the map Main
// and one on the map Other (Shapes#2).
#pragma once

#include <fstream>
#include <iterator>
#include <regex>

#include "ui_fixture.h"

namespace rw::ui::testing {

inline std::string canvasDocument() {
  std::ifstream in(RW_TEST_DATA "/canvas.xml");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CanvasTest : public AppTest {
 protected:
  // The view shows the drawing from (-100, -200) at scale 2 on the 1000 x 600 canvas at (260, 90).
  App& open(StartFacts f) {
    App& a = boot(f);
    a.openDocument(GenogramDocument::parse(canvasDocument()), "canvas.gno");
    a.viewport().view = View{-100, -200, 2};
    a.redraw();
    openedDepth = a.session().undoStack().size();
    return a;
  }
  App& open() { return open(facts()); }
  StartFacts touchFacts() const {
    StartFacts f = facts();
    f.coarsePointer = true;
    return f;
  }

  // An event at the screen point of a drawing point (y down).
  PointerInput at(PointerPhase phase, double wx, double wy, PointerType type = PointerType::mouse, int id = 1,
                  double time = 0) const {
    const View& v = app->viewport().view;
    PointerInput p;
    p.phase = phase;
    p.type = type;
    p.id = id;
    p.time = time;
    p.x = (wx - v.x) * v.s + 260;
    p.y = (wy - v.y) * v.s + 90;
    return p;
  }
  PointerInput on(PointerPhase phase, double wx, double wy, std::string obj, PointerType type = PointerType::mouse,
                  double time = 0) const {
    PointerInput p = at(phase, wx, wy, type, 1, time);
    p.obj = std::move(obj);
    return p;
  }

  std::size_t undoDepth() const { return app->session().undoStack().size() - openedDepth; }
  std::string world() { return host.html["world"]; }
  std::string toast() { return host.text["toast"]; }
  std::size_t count(const std::string& text, const std::string& pattern) const {
    const std::regex re(pattern);
    return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
  }
  std::string points(std::string_view key) const {
    const XmlElement* object = findObject(app->document(), key).object;
    return getPath(object, "Position/Points") ? pathText(object, "Position/Points") : "(none)";
  }

  std::size_t openedDepth = 0;
};

}  // namespace rw::ui::testing
