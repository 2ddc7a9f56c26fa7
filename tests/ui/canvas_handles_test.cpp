// The editing handles on the canvas: where they are drawn, dragging a bend or vertex with its
// preview and one change on release, removing a vertex or bend with a double-click or double tap,
// and the page outlines drawn under the drawing.
#include "canvas_fixture.h"
#include "render/page_layout.h"

namespace rw::ui {
namespace {

using testing::CanvasTest;
using P = PointerPhase;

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
