// The canvas view: screen to drawing coordinates, centring, fitting and zooming.
#include "ui_fixture.h"

#include <cmath>

namespace rw::ui {
namespace {

using testing::AppTest;

// The view holds a drawing origin x, y and a scale s. A screen point is taken relative to the
// canvas corner (260, 90), divided by s and added to the origin: (100, 50) / 2 + (-300, -200) =
// (-250, -175). The screen y is not flipped here.
TEST_F(AppTest, ScreenToWorldAndViewCentre) {
  App& a = boot();
  a.viewport().view = View{-300, -200, 2};
  auto p = a.screenToWorld(260 + 100, 90 + 50);
  EXPECT_DOUBLE_EQ(p.x, -250);
  EXPECT_DOUBLE_EQ(p.y, -175);
  // At scale 2 the 1000 by 600 canvas spans 500 by 300 units, so the centre is origin plus (250,
  // 150). Only the y of the centre is negated.
  Point c = a.viewCentre();
  EXPECT_EQ(c.x, -300 + 250);
  EXPECT_EQ(c.y, -(-200 + 150)) << "document y points up";
  a.centreOn(100, 50);
  EXPECT_EQ(a.viewCentre().x, 100);
  EXPECT_EQ(a.viewCentre().y, 50);
}

TEST_F(AppTest, ApplyViewWritesTransformDotsAndZoomText) {
  App& a = boot();
  a.viewport().view = View{-300, -200, 1.5};
  a.applyView();
  // The transform negates the view origin. The dots x and y, 450 and 300, are that negated origin
  // times 1.5.
  EXPECT_EQ(host.attrs["world"]["transform"], "scale(1.5) translate(300 200)");
  EXPECT_EQ(host.attrs["dots"]["width"], "30");
  EXPECT_EQ(host.attrs["dots"]["x"], "450");
  EXPECT_EQ(host.attrs["dots"]["y"], "300");
  EXPECT_EQ(host.text["zoomVal"], "150%");
}

TEST_F(AppTest, FitToViewOfAnEmptyMap) {
  App& a = boot();
  a.fitToView();
  const View& v = a.viewport().view;
  // The empty extent is (-200, -150, 400, 300): 1000 / 400 = 2.5 and 600 / 300 = 2.
  EXPECT_DOUBLE_EQ(v.s, 2);
  // Height limits the fit to scale 2, which shows 500 units of width for a 400-wide extent. The x
  // origin moves left by half the 100 spare units, to -250.
  EXPECT_DOUBLE_EQ(v.x, -200 - (1000 / 2.0 - 400) / 2);
  EXPECT_DOUBLE_EQ(v.y, -150);
  EXPECT_EQ(host.text["zoomVal"], "200%");
}

TEST_F(AppTest, FitClampsAndIgnoresAZeroCanvas) {
  StartFacts f = facts();
  f.canvas.width = 10000;
  f.canvas.height = 10000;
  App& a = boot(f);
  a.fitToView();
  // A 10000 canvas would fit at 10000 / 300, but the scale is capped at 3.
  EXPECT_DOUBLE_EQ(a.viewport().view.s, 3);
  a.onResize({0, 600, 0, 0});
  a.viewport().view = View{1, 2, 0.5};
  // With a zero-width canvas, fitting leaves the whole view as it was.
  a.fitToView();
  EXPECT_DOUBLE_EQ(a.viewport().view.s, 0.5);
  EXPECT_DOUBLE_EQ(a.viewport().view.x, 1);
}

TEST_F(AppTest, ZoomAboutKeepsThePointUnderThePointer) {
  App& a = boot();
  a.viewport().view = View{-300, -200, 2};
  auto before = a.screenToWorld(400, 300);
  a.zoomAbout(1.25, std::make_pair(400.0, 300.0));
  auto after = a.screenToWorld(400, 300);
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  EXPECT_DOUBLE_EQ(a.viewport().view.s, 2.5);
  // Repeated zoom commands stop at the bounds: at most 8, at least 0.05.
  for (int i = 0; i < 40; ++i) a.runCommand("zoomin");
  EXPECT_DOUBLE_EQ(a.viewport().view.s, 8);
  for (int i = 0; i < 80; ++i) a.runCommand("zoomout");
  EXPECT_DOUBLE_EQ(a.viewport().view.s, 0.05);
}

TEST_F(AppTest, ZoomCommandsKeepTheCentre) {
  struct Case { const char* command; double scale; } cases[] = {
      {"zoom100", 1}, {"zoom:150", 1.5}, {"zoom:25", 0.25}};
  for (const auto& c : cases) {
    // Each case boots a fresh app, so no view carries over from the case before.
    App& a = boot();
    a.viewport().view = View{-300, -200, 2};
    Point centre = a.viewCentre();
    EXPECT_TRUE(a.runCommand(c.command));
    EXPECT_DOUBLE_EQ(a.viewport().view.s, c.scale) << c.command;
    EXPECT_EQ(a.viewCentre().x, centre.x) << c.command;
    EXPECT_EQ(a.viewCentre().y, centre.y) << c.command;
  }
  App& a = boot();
  // An empty, non-numeric, negative or zero percentage leaves the scale at 2.
  for (const char* bad : {"zoom:", "zoom:abc", "zoom:-5", "zoom:0"}) {
    a.viewport().view = View{-300, -200, 2};
    a.runCommand(bad);
    EXPECT_DOUBLE_EQ(a.viewport().view.s, 2) << bad;
  }
}

}  // namespace
}  // namespace rw::ui
