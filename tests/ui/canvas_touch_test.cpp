// Touch on the canvas: pinching, the long press that asks for the context menu, the request's
// effect on the selection, the meaning of a tapped line, and how pointer events are read from
// the page.
#include <cmath>

#include "canvas_fixture.h"
#include "render/notation.h"

namespace rw::ui {
namespace {

using testing::CanvasTest;
using P = PointerPhase;

// The fingers start 100 pixels apart with their midpoint at (50, 0); after the loop the first
// finger is at (0, 40) and the second at (300, 40), so the midpoint ends at (150, 40).
TEST_F(CanvasTest, PinchZoomsAndPansWithTheFingers) {
  App& a = open(touchFacts());
  // The object is selected first, so a drag by the first finger would move it; the checks at the
  // end show that the pinch took that drag's place.
  a.selection().replace({"ind00001"});
  // The first finger lands on the object and starts a move gesture; the second finger, with
  // pointer id 2, turns it into a pinch.
  a.onPointer(on(P::down, 0, 0, "ind00001", PointerType::touch));
  a.onPointer(at(P::down, 100, 0, PointerType::touch, 2));
  EXPECT_TRUE(a.pointers().pinch);
  EXPECT_FALSE(a.pointers().gesture) << "the second finger ends the move";
  // The ids 1 and 2 match the two downs, because the pinch follows each finger by its own id.
  PointerInput first = at(P::move, 0, 0, PointerType::touch, 1);
  PointerInput second = at(P::move, 100, 0, PointerType::touch, 2);
  // This is the world point under the starting midpoint, read before any zoom or pan. After the
  // pinch the same world point should lie under the new midpoint, within one unit.
  const WorldPoint underFingers = a.screenToWorld((first.x + second.x) / 2, first.y);
  // In 40 steps each, the second finger goes twice as far from the first and both go 40 pixels
  // down.
  for (int step = 0; step < 40; ++step) {
    // Each finger's move arrives as its own event, as the page sends them, so the pinch is
    // recomputed after every single finger's step.
    first.y += 1;
    a.onPointer(first);
    second.x += 5;
    second.y += 1;
    a.onPointer(second);
  }
  EXPECT_NEAR(a.viewport().view.s, 4, 1e-9) << "the scale grows as the distance did";
  const WorldPoint now = a.screenToWorld((first.x + second.x) / 2, (first.y + second.y) / 2);
  EXPECT_NEAR(now.x, underFingers.x, 1) << "the drawing follows the fingers";
  EXPECT_NEAR(now.y, underFingers.y, 1);
  // Lifting one finger ends the pinch. The finger that stays is then moved and lifted, and neither
  // the undo depth nor the object's position at (0, 0) may change.
  a.onPointer(at(P::up, 0, 0, PointerType::touch, 2));
  EXPECT_FALSE(a.pointers().pinch);
  a.onPointer(at(P::move, 50, 50, PointerType::touch, 1));
  a.onPointer(at(P::up, 50, 50, PointerType::touch, 1));
  EXPECT_EQ(undoDepth(), 0u) << "nothing moved with the finger that stayed";
  EXPECT_EQ(a.document().pos(findObject(a.document(), "ind00001").object), Point(0, 0));
}

TEST_F(CanvasTest, LongPressAsksForTheContextMenu) {
  App& a = open(touchFacts());
  // The press is at time 2000 on the object, and it arms the long-press timer with 500.
  a.onPointer(on(P::down, 300, 120, "ind00004", PointerType::touch, 2000));
  EXPECT_EQ(host.timers["longPress"], 500);
  a.onPointer(at(P::move, 303, 122, PointerType::touch, 1));  // 7 pixels: still held
  EXPECT_TRUE(host.timers.count("longPress"));
  // The test fires the timer itself, standing in for its expiry on the host.
  a.onTimer(Timer::longPress);
  ASSERT_TRUE(a.contextMenuRequest());
  EXPECT_EQ(a.contextMenuRequest()->objectKey, "ind00004");
  // The request carries the client x of the press point as at() gives it, not the x of the later
  // move.
  EXPECT_EQ(a.contextMenuRequest()->clientX, at(P::down, 300, 120).x) << "at the press point";
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"ind00004"});
  EXPECT_FALSE(a.pointers().gesture) << "the drag is over";
  // After the long press the finger goes on moving and then lifts, and neither event may drag
  // anything.
  a.onPointer(at(P::move, 340, 120, PointerType::touch, 1));
  a.onPointer(at(P::up, 340, 120, PointerType::touch, 1));
  EXPECT_EQ(undoDepth(), 0u) << "the lift after a long press moves nothing";

  // The platform's own request for the same press is swallowed; a later one is answered.
  PointerInput platform = on(P::contextMenu, 0, 0, "", PointerType::touch, 2900);
  a.onPointer(platform);
  EXPECT_EQ(a.contextMenuRequest()->objectKey, "ind00004");
  // At 1600 after the press the platform's request is answered as a new one. Its empty object key
  // means the background.
  platform.time = 3600;
  a.onPointer(platform);
  EXPECT_EQ(a.contextMenuRequest()->objectKey, "") << "on the background";
  EXPECT_TRUE(a.selection().empty()) << "the background's menu clears the selection";
}

// Each case opens a fresh app, presses on the object and sends one event. The timer must then be
// disarmed, and a late expiry must still not ask for a menu.
TEST_F(CanvasTest, WhatCancelsALongPress) {
  struct Case {
    const char* what;
    PointerPhase phase;
    double wx;
    int pointer;
  } cases[] = {
      {"travel of more than 10 pixels", P::move, 306, 1},  // 12 pixels
      {"a second finger", P::down, 0, 2},
      {"lifting", P::up, 300, 1},
      {"cancelling", P::cancel, 300, 1},
  };
  for (const Case& c : cases) {
    App& a = open(touchFacts());
    a.onPointer(on(P::down, 300, 120, "ind00004", PointerType::touch));
    // For the second-finger case the event is a down with pointer id 2; the other cases use the
    // first finger's id.
    a.onPointer(at(c.phase, c.wx, 120, PointerType::touch, c.pointer));
    EXPECT_FALSE(host.timers.count("longPress")) << c.what;
    a.onTimer(Timer::longPress);  // a late expiry
    EXPECT_FALSE(a.contextMenuRequest()) << c.what;
  }
  App& a = open(touchFacts());
  // The ink command toggles the tool, so it is on for this press and off again after the second
  // call.
  a.runCommand("ink");
  a.onPointer(on(P::down, 300, 120, "ind00004", PointerType::touch));
  a.onTimer(Timer::longPress);
  EXPECT_FALSE(a.contextMenuRequest()) << "not while the ink tool is on";
  a.runCommand("ink");
  // The host keeps timer entries after onTimer. Clearing them lets the next check look only at
  // what the mouse press arms.
  host.timers.clear();  // the expired timer
  a.onPointer(on(P::down, 300, 120, "", PointerType::mouse));
  EXPECT_FALSE(host.timers.count("longPress")) << "a mouse has its secondary button";
}

// The request on an object that is already selected keeps the two-object selection. On an
// unselected object it selects that object alone.
TEST_F(CanvasTest, TheContextMenuRequestSettlesTheSelection) {
  App& a = open();
  a.selection().replace({"ind00001", "ind00002"});
  a.onPointer(on(P::contextMenu, 100, 0, "ind00002"));
  EXPECT_EQ(a.selection().size(), 2u) << "a selected object keeps the selection";
  a.onPointer(on(P::contextMenu, 300, 120, "ind00004"));
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"ind00004"});
  // The linkMate command starts a pick. A menu request during the pick cancels it and changes
  // neither the selection nor the last request, which stays the one made on ind00004.
  a.runCommand("linkMate");
  ASSERT_TRUE(a.pick());
  a.onPointer(on(P::contextMenu, 0, 0, "ind00001"));
  EXPECT_FALSE(a.pick()) << "during a pick the request only cancels it";
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"ind00004"});
  EXPECT_EQ(a.contextMenuRequest()->objectKey, "ind00004") << "and no menu opens";
}

TEST_F(CanvasTest, ATapOnALineSaysWhatItMeans) {
  App& a = open(touchFacts());
  // This tap is a down and an up 50 apart. The up carries no object key, so it is the down that
  // names the tapped line.
  a.onPointer(on(P::down, 50, 60, "fam00001", PointerType::touch, 100));
  a.onPointer(on(P::up, 50, 60, "", PointerType::touch, 150));
  const GenogramDocument& doc = a.document();
  // The expected toast is built the same way the app builds it: the name, a colon, the text, and
  // then the note only when the note is not empty.
  const std::optional<Meaning> meaning = meaningOf(doc.byId("fam00001"), documentNotation(doc), doc);
  ASSERT_TRUE(meaning);
  std::string expected = meaning->name + ": " + meaning->text;
  if (!meaning->note.empty()) expected += " " + meaning->note;
  EXPECT_EQ(toast(), expected);
  EXPECT_TRUE(a.panelShown(true));
  host.text["toast"].clear();
  // Tapping a person shows no toast.
  a.onPointer(on(P::down, 300, 120, "ind00004", PointerType::touch, 1000));
  a.onPointer(on(P::up, 300, 120, "", PointerType::touch, 1050));
  EXPECT_EQ(toast(), "") << "a person has no meaning to tell";
}

TEST(ReadPointerInput, FromThePageJson) {
  // Of the four samples, [null,5,0.5] is dropped for its null x. [3,4,null] is kept with pressure
  // -1, and [7,8] is kept as the third sample.
  const std::optional<PointerInput> move = readPointerInput(
      R"({"type":"move","id":3,"kind":"pen","button":0,"x":10.5,"y":20,"pressure":0.8,"t":1234.5,"shift":true,)"
      R"("obj":"","handle":null,"samples":[[1,2,0.3],[3,4,null],[null,5,0.5],[7,8]]})");
  ASSERT_TRUE(move);
  EXPECT_EQ(move->phase, PointerPhase::move);
  EXPECT_EQ(move->type, PointerType::pen);
  EXPECT_EQ(move->id, 3);
  EXPECT_EQ(move->x, 10.5);
  EXPECT_EQ(move->pressure, 0.8);
  EXPECT_EQ(move->time, 1234.5);
  EXPECT_TRUE(move->shift);
  ASSERT_EQ(move->samples.size(), 3u) << "a sample without both coordinates is left out";
  EXPECT_EQ(move->samples[0].pressure, 0.3);
  EXPECT_EQ(move->samples[1].pressure, -1) << "no pressure";
  EXPECT_EQ(move->samples[2].x, 7);

  // A null x and a y of 1e999, which is beyond double range, both read as NaN. A null pressure
  // reads as -1, and a handle index written as the string "2" is accepted.
  const std::optional<PointerInput> down =
      readPointerInput(R"({"type":"down","kind":"touch","x":null,"y":1e999,"pressure":null,"handle":{"bend":"2"}})");
  ASSERT_TRUE(down);
  EXPECT_TRUE(std::isnan(down->x) && std::isnan(down->y)) << "no finite point";
  EXPECT_EQ(down->pressure, -1);
  EXPECT_EQ(down->handle, (HandleRef{HandleKind::bend, 2}));
  // A negative index gives no handle at all. The page's event names map to phases, and an unknown
  // type or broken JSON gives no input.
  EXPECT_EQ(readPointerInput(R"({"type":"down","handle":{"vert":"-1"}})")->handle, std::nullopt);
  EXPECT_EQ(readPointerInput(R"({"type":"dblclick"})")->phase, PointerPhase::doubleClick);
  EXPECT_EQ(readPointerInput(R"({"type":"contextmenu"})")->phase, PointerPhase::contextMenu);
  EXPECT_FALSE(readPointerInput(R"({"type":"hover"})"));
  EXPECT_FALSE(readPointerInput("{"));
}

TEST_F(CanvasTest, EventsWithoutAPointAreIgnored) {
  App& a = open();
  const View view = a.viewport().view;
  // A down with a NaN x is dropped whole: no pointer is recorded and no gesture starts.
  PointerInput down = at(P::down, 0, -300);
  down.x = std::numeric_limits<double>::quiet_NaN();
  a.onPointer(down);
  EXPECT_TRUE(a.pointers().down.empty());
  EXPECT_FALSE(a.pointers().gesture);
  // A valid down on the background comes first, so the move that follows would pan. That move has
  // an infinite y and must leave view.x alone.
  a.onPointer(at(P::down, 0, -300));
  PointerInput move = at(P::move, 50, -300);
  move.y = std::numeric_limits<double>::infinity();
  a.onPointer(move);
  EXPECT_EQ(a.viewport().view.x, view.x) << "the pan ignored the move";
  // A NaN wheel delta must leave the scale unchanged.
  a.onWheel(std::numeric_limits<double>::quiet_NaN(), 500, 300);
  EXPECT_EQ(a.viewport().view.s, view.s);
}

}  // namespace
}  // namespace rw::ui
