// Pointer gestures: click to select, toggling, panning, moving with snapping, box selection.
#include "ui_fixture.h"

#include <fstream>
#include <iterator>

#include "edit/move.h"
#include "model/values.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Builds a pointer event at a screen point from a phase name. The object under the pointer and
// shift are optional.
PointerInput ptr(const char* type, double x, double y, std::string obj = "", bool shift = false) {
  PointerInput p;
  p.phase = *pointerPhaseNamed(type);
  p.x = x;
  p.y = y;
  p.obj = std::move(obj);
  p.shift = shift;
  return p;
}

// A booted app at view (0, 0, scale 2) with two people: ids of the man at (0, 0) and the woman at
// (100, 0).
struct Pair {
  std::string man, woman;
};

// The "male" and "female" commands each select the person they add, so each new key is read from
// the selection. Both positions are then set in one change, and the selection is emptied.
Pair twoPeople(App& a) {
  a.viewport().view = View{0, 0, 2};
  a.runCommand("male");
  std::string man = a.selection().keys()[0];
  a.runCommand("female");
  std::string woman = a.selection().keys()[0];
  a.change([&a, man, woman] {
    auto& doc = a.editableDocument();
    doc.setPos(*findObject(doc, man).object, Point{0, 0});
    doc.setPos(*findObject(doc, woman).object, Point{100, 0});
  });
  a.selection().clear();
  return {man, woman};
}

// A plain click selects the man. Shift and then ctrl on the woman add her and then remove her
// again.
TEST_F(AppTest, ClickSelectsAndModifiersToggle) {
  App& a = boot();
  Pair p = twoPeople(a);
  a.onPointer(ptr("down", 300, 300, p.man));
  a.onPointer(ptr("up", 300, 300));
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{p.man});
  for (int i = 0; i < 2; ++i) {
    PointerInput down = ptr("down", 500, 300, p.woman);
    if (i == 0) down.shift = true; else down.ctrl = true;
    a.onPointer(down);
    a.onPointer(ptr("up", 500, 300));
  }
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{p.man}) << "added, then removed again";
  // With meta, she is added already on the press, before any release.
  PointerInput meta = ptr("down", 500, 300, p.woman);
  meta.meta = true;
  a.onPointer(meta);
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{p.man, p.woman}));
  a.onPointer(ptr("up", 500, 300));
  // A one-pixel wiggle on the background still counts as a click.
  a.onPointer(ptr("down", 700, 500));
  a.onPointer(ptr("up", 701, 501));
  EXPECT_TRUE(a.selection().keys().empty()) << "a click on the background clears the selection";
}

TEST_F(AppTest, PanFollowsFromTheFirstPixel) {
  App& a = boot();
  a.viewport().view = View{10, 20, 2};
  // Pressing on the background starts a pan and shows the grabbing cursor.
  a.onPointer(ptr("down", 400, 300));
  EXPECT_TRUE(host.hasClass("canvas", "grabbing"));
  // At scale 2, 2 pixels are 1 unit, so view.x goes from 10 to 9 at once.
  a.onPointer(ptr("move", 402, 300));
  EXPECT_DOUBLE_EQ(a.viewport().view.x, 9);
  EXPECT_FALSE(a.pointers().gesture->moved) << "2 pixels are under the threshold";
  a.onPointer(ptr("move", 402, 302));
  EXPECT_TRUE(a.pointers().gesture->moved) << "4 pixels in all are over it";
  EXPECT_DOUBLE_EQ(a.viewport().view.y, 19);
  // "x" is an arbitrary key, used only to show the selection survives.
  a.selection().replace({"x"});
  a.onPointer(ptr("up", 402, 302));
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"x"}) << "a pan that moved keeps the selection";
  EXPECT_FALSE(host.hasClass("canvas", "grabbing"));
}

TEST_F(AppTest, MovePreviewsAndCommitsOneSnappedTransaction) {
  App& a = boot();
  Pair p = twoPeople(a);
  const auto depth = a.session().undoStack().size();
  const std::string before = xml();
  a.onPointer(ptr("down", 260, 90, p.man));
  const std::string drawnBefore = host.html["world"];
  a.onPointer(ptr("move", 260 + 13, 90 - 21));  // 6.5 and -10.5 drawing units: snapped to 5 and -10
  // last holds the snapped offset as "x,y" in screen direction.
  EXPECT_EQ(a.pointers().gesture->last, "5,-10");
  EXPECT_EQ(xml(), before) << "the real document is untouched while dragging";
  EXPECT_NE(host.html["world"], drawnBefore) << "the preview is drawn";
  const std::string preview = host.html["world"];
  // 7 and -11 units snap to the same 5 and -10, so the preview is not redrawn.
  a.onPointer(ptr("move", 260 + 14, 90 - 22));  // the same snapped offset
  EXPECT_EQ(host.html["world"], preview);
  // The release commits one step. The screen offset -10 becomes document y +10.
  a.onPointer(ptr("up", 260 + 13, 90 - 21));
  EXPECT_EQ(a.session().undoStack().size(), depth + 1);
  EXPECT_EQ(a.document().pos(findObject(a.document(), p.man).object), Point(5, 10)) << "screen y down is document y up";
  EXPECT_EQ(a.document().pos(findObject(a.document(), p.woman).object), Point(100, 0));
  a.undo();
  EXPECT_EQ(xml(), before);
}

// A move preview draws again, at each step, only the objects the move changes; what the page then
// holds is the very drawing of the moved document.
TEST_F(AppTest, MovePreviewStepsDrawWhatAWholeDrawingWould) {
  std::ifstream in(RW_TEST_DATA "/household.xml");  // see editing_commands_test.cpp
  const std::string household((std::istreambuf_iterator<char>(in)), {});
  struct Case {
    const char* name;
    std::vector<std::string> selection;
    double stepX, stepY;  // pixels per step
  } cases[] = {
      {"a parent with a partner, a child and a relationship", {"ind00001"}, 13, -7},
      {"a couple with their family", {"ind00001", "ind00002", "fam00001"}, 11, 9},
      {"a child at the end of a social relationship", {"ind00003"}, -12, 6},
      {"a family alone", {"fam00002"}, 0, 17},
      {"the only parent of a family", {"ind00006"}, 21, 0},
      {"a relationship's bend", {"EmotionalRelationships#0"}, 8, 8},
      {"far out of the drawn part", {"ind00004"}, 900, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    App& a = boot();
    a.openDocument(GenogramDocument::parse(household), "home.gno");
    a.viewport().view = View{-400, -300, 1};
    a.selection().replace(c.selection);
    a.redraw();
    const std::string before = xml();
    a.onPointer(ptr("down", 500, 300, c.selection[0]));
    for (int step = 1; step <= 4; ++step) {
      a.onPointer(ptr("move", 500 + c.stepX * step, 300 + c.stepY * step));
      // The offset is parsed from last, and its y is negated for moveObjects, so the same move is
      // applied to a clone.
      const std::vector<Point> offset = parsePoints(a.pointers().gesture->last);
      ASSERT_EQ(offset.size(), 1u);
      GenogramDocument moved = a.document().clone();
      moveObjects(moved, c.selection, offset[0].x, -offset[0].y);
      testing::RecordingHost whole;
      DrawingView view;
      // The whole drawing uses the same options and visible rectangle the canvas uses.
      view.draw(moved, c.selection, a.canvasRenderOptions(), a.viewport().visibleRect(), whole);
      EXPECT_EQ(host.html["world"], whole.html["world"]) << "step " << step;
      EXPECT_EQ(a.drawnWorld(), host.html["world"]) << "what the app says the page holds, step " << step;
      EXPECT_EQ(xml(), before) << "step " << step;
    }
    // Cancel ends each case without committing anything.
    a.onPointer(ptr("cancel", 500, 300));
  }
}

TEST_F(AppTest, SmallOrNetZeroDragsMakeNoTransaction) {
  struct Case { double dx, dy; } cases[] = {{2, 0}, {4, 0}, {30, 0}};  // the last returns to the start
  // 2 pixels stay under the drag threshold. 4 pixels are 2 units at scale 2, which snap to 0.
  for (const auto& c : cases) {
    App& a = boot();
    Pair p = twoPeople(a);
    const auto depth = a.session().undoStack().size();
    a.onPointer(ptr("down", 300, 300, p.man));
    a.onPointer(ptr("move", 300 + c.dx, 300 + c.dy));
    double endX = c.dx == 30 ? 300 + 3 : 300 + c.dx;  // 1.5 drawing units snap to 0
    a.onPointer(ptr("up", endX, 300));
    EXPECT_EQ(a.session().undoStack().size(), depth) << c.dx;
  }
}

TEST_F(AppTest, BoxSelectionAddsPeopleAndCoupleLines) {
  App& a = boot();
  Pair p = twoPeople(a);
  a.selection().replace({p.woman});
  // At scale 1, screen pixels and drawing units match in size.
  a.viewport().view = View{-50, -50, 1};
  // Drawing box (-10, -10) to (20, 10) around the man only.
  a.onPointer(ptr("down", 260 + 40, 90 + 40, "", true));
  a.onPointer(ptr("move", 260 + 70, 90 + 60));
  // During the drag the marquee has no visibility attribute. Its width is the 30 pixels dragged.
  EXPECT_FALSE(host.hasAttr("marquee", "visibility"));
  EXPECT_EQ(host.attrs["marquee"]["width"], "30");
  a.onPointer(ptr("up", 260 + 70, 90 + 60));
  EXPECT_EQ(host.attrs["marquee"]["visibility"], "hidden");
  // With shift held, the man is appended after the woman, who stays selected.
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{p.woman, p.man})) << "added without clearing";
}

TEST_F(AppTest, WheelZoomsAboutThePointer) {
  App& a = boot();
  a.viewport().view = View{0, 0, 1};
  auto before = a.screenToWorld(500, 400);
  // A wheel delta of -100 zooms in by 1.12 and keeps the drawing point under the pointer fixed. A
  // delta of +100 returns the scale to 1.
  a.onWheel(-100, 500, 400);
  EXPECT_DOUBLE_EQ(a.viewport().view.s, 1.12);
  auto after = a.screenToWorld(500, 400);
  EXPECT_NEAR(after.x, before.x, 1e-9);
  a.onWheel(100, 500, 400);
  EXPECT_NEAR(a.viewport().view.s, 1, 1e-12);
}

TEST_F(AppTest, CancelDropsThePreview) {
  App& a = boot();
  Pair p = twoPeople(a);
  a.onPointer(ptr("down", 300, 300, p.man));
  a.onPointer(ptr("move", 340, 300));
  a.onPointer(ptr("cancel", 340, 300));
  // Cancel clears the gesture, and the man stays at (0, 0).
  EXPECT_FALSE(a.pointers().gesture.has_value());
  EXPECT_EQ(a.document().pos(findObject(a.document(), p.man).object), Point(0, 0));
}

}  // namespace
}  // namespace rw::ui

namespace rw::ui {
namespace {

using testing::freshDrawing;

TEST_F(AppTest, DrawingUpdatedInPlaceEqualsAFreshDrawing) {
  App& a = boot();
  Pair p = twoPeople(a);
  const int patchesBefore = host.patches;
  // Each checkpoint compares the patched drawing with a fresh one made for the same app.
  auto same = [&](const char* step) { EXPECT_EQ(host.html["world"], freshDrawing(a, facts())) << step; };
  a.onPointer(ptr("down", 260, 90, p.man));
  same("selected by a click");
  a.onPointer(ptr("move", 260 + 30, 90 + 10));
  EXPECT_NE(host.html["world"].find("data-id=\"" + p.man + "\""), std::string::npos);
  a.onPointer(ptr("up", 260 + 30, 90 + 10));
  same("moved");
  a.undo();
  same("undone");
  a.redo();
  same("redone");
  a.runCommand("female");
  same("a person added");
  a.runCommand("selectAll");
  same("all selected");
  // At least one patch shows the edits updated the drawing in place.
  EXPECT_GT(host.patches, patchesBefore) << "edits patch the drawing rather than replace it";
}

TEST_F(AppTest, OnlyWhatIsNearTheViewIsDrawn) {
  App& a = boot();
  Pair p = twoPeople(a);
  a.change([&a, &p] {
    auto& doc = a.editableDocument();
    doc.setPos(*findObject(doc, p.woman).object, Point{100000, 0});
  });
  // world refers to the host's stored markup, so it reflects every later redraw.
  const std::string& world = host.html["world"];
  auto drawn = [&world](const std::string& id) { return world.find("data-id=\"" + id + "\"") != std::string::npos; };
  EXPECT_TRUE(drawn(p.man));
  EXPECT_FALSE(drawn(p.woman)) << "far outside the view";
  a.centreOn(100000, 0);
  EXPECT_TRUE(drawn(p.woman)) << "drawn once the view reaches her";
  EXPECT_FALSE(drawn(p.man));
  EXPECT_EQ(world, freshDrawing(a, facts()));
  // Panning within the drawn margin draws nothing new.
  const std::string before = world;
  const int setsBefore = host.patches;
  // A 200-pixel pan stays within the drawn margin, so no patch follows.
  a.onPointer(ptr("down", 500, 300));
  a.onPointer(ptr("move", 700, 300));
  a.onPointer(ptr("up", 700, 300));
  EXPECT_EQ(world, before);
  EXPECT_EQ(host.patches, setsBefore);
  // Without a known canvas size everything is drawn.
  a.flushRecoveryCopy();
  StartFacts unknown = facts();
  // With a zero canvas size the view is unknown. Nothing is culled, so both people are drawn.
  unknown.canvas.width = unknown.canvas.height = 0;
  boot(unknown);  // a new app on the recovered document
  EXPECT_NE(host.html["world"].find("data-id=\"" + p.man + "\""), std::string::npos);
  EXPECT_NE(host.html["world"].find("data-id=\"" + p.woman + "\""), std::string::npos);
}

TEST_F(AppTest, TextsTooSmallToReadAtTheZoomAreLeftOutUntilZoomedIn) {
  App& a = boot();
  Pair p = twoPeople(a);
  a.change([&a, &p] { setPathText(*findObject(a.editableDocument(), p.man).object, "Name/First", "Adam"); });
  const std::string& world = host.html["world"];
  struct Case {
    const char* zoom;
    bool nameShown;  // a name is 11 units high: legible from 4 pixels
  } cases[] = {{"zoom:100", true}, {"zoom:25", false}, {"zoom:40", true}, {"zoom:35", false}, {"zoom:200", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    a.runCommand(c.zoom);
    EXPECT_EQ(world.find(">Adam</text>") != std::string::npos, c.nameShown);
    EXPECT_NE(world.find("data-id=\"" + p.man + "\""), std::string::npos) << "the person is drawn at every zoom";
    EXPECT_EQ(world, freshDrawing(a, facts()));
  }
}

}  // namespace
}  // namespace rw::ui
