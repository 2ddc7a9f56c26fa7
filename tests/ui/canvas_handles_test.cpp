// The editing handles on the canvas: where they are drawn, dragging a bend or vertex with its
// preview and one change on release, removing a vertex or bend with a double-click or double tap,
// and the page outlines drawn under the drawing.
#include "canvas_fixture.h"
#include "edit/handles.h"
#include "edit/move.h"
#include "render/page_layout.h"
#include "ui/drawing_view.h"
#include "ui/handle_markup.h"
#include "ui/page_outlines.h"

namespace rw::ui {
namespace {

using testing::CanvasTest;
using P = PointerPhase;

// The world as a whole drawing of the document shows it: the page outlines when shown, the
// drawing and, when asked, the handles of the one selected object.
std::string wholeWorld(const App& a, const GenogramDocument& doc, bool withHandles) {
  testing::RecordingHost whole;
  DrawingView view;
  const std::vector<std::string> keys = a.selection().keys();
  DrawingView::Overlay handles;
  if (withHandles)
    handles = [&](std::string_view drawing) { return handlesMarkup(drawing, keys[0], handleRadius(false, a.viewport().view.s)); };
  view.draw(doc, keys, a.renderOptions(), a.viewport().visibleRect(), whole,
            a.display().showPages ? pageOutlinesMarkup(doc, a.preferences().layout) : std::string(), handles);
  return whole.html["world"];
}

// The patch steps that replaced elements, by the key put in place.
std::vector<std::string> replacedKeys(const std::vector<std::string>& steps) {
  std::vector<std::string> keys;
  for (const std::string& step : steps)
    if (step.rfind("replace ", 0) == 0) keys.push_back(step.substr(step.rfind(' ') + 1));
  return keys;
}

std::size_t removals(const std::vector<std::string>& steps) {
  return static_cast<std::size_t>(std::count_if(steps.begin(), steps.end(), [](const std::string& step) {
    return step.rfind("remove ", 0) == 0;
  }));
}

TEST_F(CanvasTest, HandlesOfTheOneSelectedPolygonOrConnector) {
  struct Case {
    std::vector<std::string> selected;
    std::size_t vert, vseg, bend, seg;
  } cases[] = {
      {{"Households#0"}, 4, 4, 0, 0},      // closed: no handle on the closing point
      {{"PedigreeLinks#2"}, 0, 0, 1, 2},   // start, one bend, end
      {{"ind00001"}, 0, 0, 0, 0},          // a person has none
      {{"Households#0", "PedigreeLinks#2"}, 0, 0, 0, 0},  // only for a single selection
      {{"Shapes#0"}, 0, 0, 0, 0},          // nor has ink
  };
  App& a = open();
  for (const Case& c : cases) {
    a.selection().replace(c.selected);
    a.redraw();
    const std::string w = world();
    EXPECT_EQ(count(w, R"(<circle class="handle" data-vert=)"), c.vert) << c.selected[0];
    EXPECT_EQ(count(w, R"(<circle class="handle add" data-vseg=)"), c.vseg) << c.selected[0];
    EXPECT_EQ(count(w, R"(<circle class="handle" data-bend=)"), c.bend) << c.selected[0];
    EXPECT_EQ(count(w, R"(<circle class="handle add" data-seg=)"), c.seg) << c.selected[0];
  }
  a.selection().replace({"PedigreeLinks#2"});
  a.redraw();
  EXPECT_NE(world().find(R"(<circle class="handle" data-bend="0" cx="80" cy="90" r="2.5"/>)"), std::string::npos)
      << "on the bend, radius 5 / scale";
  a.selection().replace({"Households#0"});
  a.redraw();
  EXPECT_NE(world().find(R"(<circle class="handle add" data-vseg="3" cx="-40" cy="0" r="2"/>)"), std::string::npos)
      << "the middle of the closing side, 0.8 of the radius";
}

TEST_F(CanvasTest, HandlesGrowForFingersAndStayReachableZoomedOut) {
  App& a = open(touchFacts());
  a.selection().replace({"PedigreeLinks#2"});
  a.viewport().view.s = 0.25;
  a.redraw();
  EXPECT_NE(world().find(R"(data-bend="0" cx="80" cy="90" r="30"/>)"), std::string::npos) << "12 / max(0.4, 0.25)";
}

TEST_F(CanvasTest, DraggingABendPreviewsAndCommitsOneChange) {
  App& a = open();
  a.selection().replace({"PedigreeLinks#2"});
  a.redraw();
  const std::string before = xml();
  PointerInput press = at(P::down, 80, 90);
  press.handle = HandleRef{HandleKind::bend, 0};
  a.onPointer(press);
  a.onPointer(at(P::move, 81, 90));  // under the threshold: no preview
  EXPECT_EQ(count(world(), R"(data-route="[^"]* 80,90 )"), 1u);
  a.onPointer(at(P::move, 92, 101));
  EXPECT_EQ(xml(), before) << "the document is untouched while dragging";
  EXPECT_EQ(count(world(), R"(data-route="[^"]* 90,100 )"), 1u) << "the preview shows the bend on the grid";
  EXPECT_EQ(count(world(), "class=\"handle"), 0u) << "the preview has no handles";
  a.onPointer(at(P::up, 93, 101));
  EXPECT_EQ(points("PedigreeLinks#2"), "95,-100");
  EXPECT_EQ(undoDepth(), 1u);
  EXPECT_EQ(count(world(), R"(data-bend="0" cx="95" cy="100")"), 1u) << "the handles follow the bend";
  a.undo();
  EXPECT_EQ(xml(), before);

  // Dragging the insertion handle of the household's closing side adds a corner before the
  // closing point.
  a.selection().replace({"Households#0"});
  press = at(P::down, -40, 0);
  press.handle = HandleRef{HandleKind::vseg, 3};
  a.onPointer(press);
  a.onPointer(at(P::move, -60, 0));
  a.onPointer(at(P::up, -60, 0));
  EXPECT_EQ(points("Households#0"), "-40,40, 140,40, 140,-40, -40,-40, -60,0, -40,40");
  EXPECT_EQ(undoDepth(), 1u);
}

// Each step of a handle's drag (or of a move of the object with handles) patches the one group that
// draws the edited object (a child line is drawn by its family's group) and, at the first step,
// takes the handles away; the page outlines stay. What the page holds is at every step the whole
// drawing of the edited document, and after the release the whole drawing of the changed
// document with its handles.
TEST_F(CanvasTest, BendPreviewStepsPatchOnlyTheBentObjectsGroup) {
  struct Case {
    const char* name;
    std::string key;
    std::optional<HandleRef> handle;  // none: the object itself is dragged (a move)
    double x, y;          // the pressed drawing point
    std::string group;    // the group patched at each step
    std::size_t handles;  // drawn over the selected object at rest
    bool pages;
  } cases[] = {
      {"a child line's bend", "PedigreeLinks#2", HandleRef{HandleKind::bend, 0}, 80, 90, "fam00001", 3, false},
      {"a child line's new bend, pages shown", "PedigreeLinks#2", HandleRef{HandleKind::seg, 1}, 65, 105, "fam00001", 3, true},
      {"a household's corner", "Households#0", HandleRef{HandleKind::vert, 1}, 140, 40, "Households#0", 8, false},
      {"a child line moved", "PedigreeLinks#2", std::nullopt, 80, 100, "fam00001", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App& a = open();
    if (c.pages) a.runCommand("showPages");
    a.selection().replace({c.key});
    a.redraw();
    ASSERT_EQ(count(world(), "class=\"handle"), c.handles);
    const std::string pages = c.pages ? pageOutlinesMarkup(a.document(), a.preferences().layout) : std::string();
    const std::string before = xml();
    const int wholeBefore = host.htmlSets["world"];
    PointerInput press = c.handle ? at(P::down, c.x, c.y) : on(P::down, c.x, c.y, c.key);
    press.handle = c.handle;
    a.onPointer(press);
    for (int step = 1; step <= 4; ++step) {
      host.patchSteps["world"].clear();
      const double x = c.x + 10 * step, y = c.y + 5 * step;
      a.onPointer(at(P::move, x, y));
      EXPECT_EQ(replacedKeys(host.patchSteps["world"]), std::vector<std::string>{c.group}) << "step " << step;
      EXPECT_EQ(removals(host.patchSteps["world"]), step == 1 ? c.handles : 0u) << "step " << step;
      GenogramDocument edited = a.document().clone();
      if (c.handle) editHandle(edited, c.key, *c.handle, x, y);
      else moveObjects(edited, {c.key}, x - c.x, -(y - c.y));
      EXPECT_EQ(world(), wholeWorld(a, edited, false)) << "step " << step;
      EXPECT_EQ(a.drawnWorld(), world()) << "what the app says the page holds, step " << step;
      EXPECT_EQ(world().rfind(pages, 0), 0u) << "the page outlines stay under the drawing, step " << step;
      EXPECT_EQ(xml(), before) << "step " << step;
    }
    EXPECT_EQ(host.htmlSets["world"], wholeBefore) << "no step replaced the drawing whole";
    a.onPointer(at(P::up, c.x + 40, c.y + 20));
    EXPECT_EQ(undoDepth(), 1u);
    EXPECT_EQ(world(), wholeWorld(a, a.document(), true)) << "after the release";
    EXPECT_EQ(a.drawnWorld(), world());
  }
}

// Steps that cannot be patched are drawn whole and still show the edited document: a drawing
// made without knowing the view (not culled), or a move under page outlines, which follow the
// people's extent.
TEST_F(CanvasTest, PreviewStepsThatCannotBePatchedAreDrawnWhole) {
  struct Case {
    const char* name;
    bool viewUnknown, pages;
    std::string key;
    double x, y;  // the pressed drawing point: a bend handle of a child line, or a person
    double step;  // drawing units per step, across and down
  } cases[] = {
      {"a bend, the view unknown", true, false, "PedigreeLinks#2", 80, 90, 10},
      {"the leftmost person moved further out, pages shown", false, true, "ind00001", 0, 0, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App& a = open();
    if (c.viewUnknown) a.viewport().canvas.width = 0;
    if (c.pages) a.runCommand("showPages");
    const bool bend = c.key.rfind("PedigreeLinks", 0) == 0;
    a.selection().replace({c.key});
    a.redraw();
    const std::string pagesAtRest = pageOutlinesMarkup(a.document(), a.preferences().layout);
    PointerInput press = bend ? at(P::down, c.x, c.y) : on(P::down, c.x, c.y, c.key);
    if (bend) press.handle = HandleRef{HandleKind::bend, 0};
    a.onPointer(press);
    for (int step = 1; step <= 3; ++step) {
      const double d = c.step * step;
      a.onPointer(at(P::move, c.x + d, c.y + d));
      GenogramDocument edited = a.document().clone();
      if (bend) editHandle(edited, c.key, HandleRef{HandleKind::bend, 0}, c.x + d, c.y + d);
      else moveObjects(edited, {c.key}, d, -d);
      EXPECT_EQ(world(), wholeWorld(a, edited, false)) << "step " << step;
      if (c.pages)
        EXPECT_NE(pageOutlinesMarkup(edited, a.preferences().layout), pagesAtRest) << "the pages follow, step " << step;
    }
    a.onPointer(at(P::cancel, 0, 0));
    EXPECT_EQ(world(), wholeWorld(a, a.document(), true)) << "the preview is dropped";
  }
}

TEST_F(CanvasTest, ABendThatDidNotMoveOrLostItsObjectChangesNothing) {
  App& a = open();
  a.selection().replace({"PedigreeLinks#2"});
  PointerInput press = at(P::down, 80, 90);
  press.handle = HandleRef{HandleKind::bend, 0};
  a.onPointer(press);
  a.onPointer(at(P::up, 80, 90));
  EXPECT_EQ(undoDepth(), 0u);

  const std::string before = xml();
  a.selection().replace({"PedigreeLinks#7"});  // gone meanwhile
  a.onPointer(press);
  a.onPointer(at(P::move, 120, 120));
  a.onPointer(at(P::up, 120, 120));
  EXPECT_EQ(xml(), before);
}

TEST_F(CanvasTest, DoubleClickRemovesVerticesAndBendsOrOpensProperties) {
  App& a = open();
  PointerInput twice = at(P::doubleClick, 140, 40, PointerType::mouse, 1, 5000);
  a.selection().replace({"Households#0"});
  twice.handle = HandleRef{HandleKind::vert, 1};
  a.onPointer(twice);
  EXPECT_EQ(points("Households#0"), "-40,40, 140,-40, -40,-40, -40,40");
  a.onPointer(twice);
  EXPECT_EQ(points("Households#0"), "-40,40, 140,-40, -40,-40, -40,40") << "a household keeps three corners";
  EXPECT_EQ(undoDepth(), 2u) << "the refused removal still is a step";

  a.selection().replace({"PedigreeLinks#2"});
  twice.handle = HandleRef{HandleKind::bend, 0};
  a.onPointer(twice);
  EXPECT_EQ(points("PedigreeLinks#2"), "(none)");
  twice.handle = HandleRef{HandleKind::seg, 0};
  a.onPointer(twice);
  EXPECT_EQ(undoDepth(), 3u) << "an insertion handle removes nothing";

  a.setPanel(true, true);
  twice.handle.reset();
  twice.obj = "ind00004";
  a.onPointer(twice);
  EXPECT_TRUE(a.panelShown(true)) << "an object opens its properties";
  EXPECT_EQ(host.focused, "props input, select, textarea");

  // The platform's double-click after two taps is not answered again.
  a.setPanel(true, true);
  a.onPointer(on(P::down, 300, 120, "ind00004", PointerType::touch, 9000));
  a.onPointer(on(P::up, 300, 120, "", PointerType::touch, 9050));
  twice.time = 9900;
  a.onPointer(twice);
  EXPECT_FALSE(a.panelShown(true));
  twice.time = 10100;
  a.onPointer(twice);
  EXPECT_TRUE(a.panelShown(true)) << "a second after the touch the mouse counts again";
}

TEST_F(CanvasTest, DoubleTapSoonAndNearOpensProperties) {
  struct Case {
    double secondTime, secondX;
    bool opens;
  } cases[] = {{1300, 300, true}, {1400, 300, false}, {1300, 316, false}, {1300, 310, true}};
  for (const Case& c : cases) {
    App& a = open(touchFacts());
    a.onPointer(on(P::down, 300, 120, "ind00004", PointerType::touch, 1000));
    a.onPointer(on(P::up, 300, 120, "", PointerType::touch, 1050));
    host.focused.clear();
    // The second tap starts at the first one's point (its screen point 14 pixels further at most).
    a.onPointer(on(P::down, 300, 120, "ind00004", PointerType::touch, c.secondTime - 50));
    PointerInput lift = on(P::up, 300, 120, "", PointerType::touch, c.secondTime);
    lift.x += (c.secondX - 300) * 2;
    a.onPointer(lift);
    EXPECT_EQ(host.focused == "props input, select, textarea", c.opens) << c.secondTime << " " << c.secondX;
  }
}

TEST_F(CanvasTest, PageOutlinesLieUnderTheDrawing) {
  App& a = open();
  EXPECT_EQ(count(world(), "class=\"pagebox\""), 0u);
  ASSERT_TRUE(a.runCommand("showPages"));
  EXPECT_TRUE(a.display().showPages);
  PageLayout layout = a.preferences().layout;
  const std::vector<PageTile> one = pageTiles(mapExtent(a.document(), "Main"), layout);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(world().rfind("<rect class=\"pagebox\"", 0), 0u) << "before the drawing";
  EXPECT_EQ(count(world(), "<text class=\"pagenum\"[^>]*>1</text>"), 1u);
  a.preferences().layout.pagesWide = 3;
  a.redraw();
  layout.pagesWide = 3;
  const std::size_t pages = pageTiles(mapExtent(a.document(), "Main"), layout).size();
  EXPECT_GT(pages, 2u);
  EXPECT_EQ(count(world(), "class=\"pagebox\""), pages);
  EXPECT_EQ(count(world(), "<text class=\"pagenum\"[^>]*>" + std::to_string(pages) + "</text>"), 1u);
  EXPECT_EQ(undoDepth(), 0u);
  a.runCommand("showPages");
  EXPECT_EQ(count(world(), "class=\"page"), 0u);
}

}  // namespace
}  // namespace rw::ui
