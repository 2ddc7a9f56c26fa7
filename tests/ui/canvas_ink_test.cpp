// Freehand ink on the canvas: the ink tool and its bar, drawing a stroke from every sample, the
// pen that makes fingers pan, the eraser, clearing the drawings, and converting ink through the
// commands the inspector's buttons carry.
#include "canvas_fixture.h"
#include "edit/ink.h"

namespace rw::ui {
namespace {

using testing::CanvasTest;
using P = PointerPhase;

// Adds two helpers to the canvas fixture, and both act on the app the fixture holds. inkOnMain
// counts only the ink that drawnInk finds in the document. Tests compare it with shapes().size()
// to tell that ink apart from the shape that lies on the other map.
class InkTest : public CanvasTest {
 protected:
  // Draws a stroke from (0, -100) to the right with the ink tool's pen.
  void stroke(App& a, PointerType type = PointerType::mouse, int moves = 5) {
    // With the default five moves, the pen goes down at x 0 and passes x 6, 12, 18, 24 and 30. On
    // odd moves y is -99, on even moves -100. It lifts at (30, -100), so each call adds one shape
    // unless the pointer type makes it pan instead.
    a.onPointer(at(P::down, 0, -100, type));
    for (int i = 1; i <= moves; ++i) a.onPointer(at(P::move, 6.0 * i, -100 + (i % 2), type));
    a.onPointer(at(P::up, 6.0 * moves, -100, type));
  }
  // Counts through app->document(), so it always reflects the document after the latest change or
  // undo.
  std::size_t inkOnMain() const { return drawnInk(app->document()).size(); }
};

TEST_F(InkTest, TheInkToolAndItsBar) {
  App& a = open();
  a.selection().replace({"ind00001"});
  // runCommand returns false for a command it refuses, so the ink bar's own commands fail until
  // "ink" has switched the tool on.
  EXPECT_FALSE(a.runCommand("inkTool:erase")) << "the bar answers only while the tool is on";
  ASSERT_TRUE(a.runCommand("ink"));
  EXPECT_TRUE(a.ink().is(InkTool::pen));
  EXPECT_TRUE(host.hasClass("canvas", "inking"));
  EXPECT_FALSE(host.hasAttr("inkBar", "hidden"));
  // Switching the tool on empties the selection that held a person a moment before.
  EXPECT_TRUE(a.selection().empty());
  const std::string bar = host.html["inkBar"];
  // The bar must carry the move and convert buttons, the four colour swatches, the eraser, the
  // clear button and the control that switches the tool off again.
  for (const char* control : {"id=\"inkMove\"", "id=\"inkConvert\"", "data-cmd=\"inkColor:#111827\"",
                              "data-cmd=\"inkColor:#1d4ed8\"", "data-cmd=\"inkColor:#dc2626\"",
                              "data-cmd=\"inkColor:#16a34a\"", "id=\"inkErase\"", "id=\"inkClear\"", "data-cmd=\"ink\""})
    EXPECT_NE(bar.find(control), std::string::npos) << control;
  // Before any colour is chosen, the first swatch is the one marked on.
  EXPECT_NE(bar.find("class=\"swatch on\" data-cmd=\"inkColor:#111827\""), std::string::npos);
  // The selection was emptied when the tool came on, so Convert is rendered with the disabled
  // attribute.
  EXPECT_NE(bar.find("id=\"inkConvert\" class=\"btn\" data-cmd=\"convertInk\" title=\"Choose what the selected drawing becomes\" disabled"),
            std::string::npos) << "nothing selected to convert";

  ASSERT_TRUE(a.runCommand("inkColor:#dc2626"));
  EXPECT_EQ(a.ink().colour, "#dc2626");
  EXPECT_NE(host.html["inkBar"].find("class=\"swatch on\" data-cmd=\"inkColor:#dc2626\""), std::string::npos);
  EXPECT_EQ(count(host.html["inkBar"], "swatch on"), 1u) << "only the chosen control is on";
  // Only the four swatch colours and the known tool names are accepted, and anything else returns
  // false.
  EXPECT_FALSE(a.runCommand("inkColor:#123456")) << "only the swatches' colours";
  EXPECT_FALSE(a.runCommand("inkTool:brush"));

  a.runCommand("inkTool:move");
  EXPECT_EQ(toast(), "Tap a drawing or symbol to select it, drag to move it, or choose Convert.");
  // Once ink is selected, the whole bar no longer holds the word "disabled".
  a.selection().replace({"Shapes#0"});
  a.redraw();
  EXPECT_EQ(host.html["inkBar"].find("disabled"), std::string::npos) << "ink selected: Convert applies";
  EXPECT_NE(host.html["inkBar"].find("id=\"inkMove\" class=\"btn on\""), std::string::npos);
  a.runCommand("inkTool:erase");
  EXPECT_TRUE(a.selection().empty()) << "the eraser starts from nothing selected";

  // Escape switches the tool off without adding an undo step.
  a.onKey("Escape", false, false, false, false, false);
  EXPECT_FALSE(a.ink().on()) << "Escape switches the tool off";
  EXPECT_TRUE(host.hasAttr("inkBar", "hidden"));
  EXPECT_FALSE(host.hasClass("canvas", "inking"));
  EXPECT_EQ(undoDepth(), 0u);
  // Switching the tool on again resets it to the pen, but the colour chosen last is kept.
  a.runCommand("ink");
  EXPECT_TRUE(a.ink().is(InkTool::pen)) << "on again: the pen";
  EXPECT_EQ(a.ink().colour, "#dc2626") << "in the colour chosen last";
}

TEST_F(InkTest, AStrokeIsDrawnLiveAndStoredAsOneInkShape) {
  App& a = open();
  a.runCommand("inkColor:#1d4ed8");  // refused: the tool is off
  a.runCommand("ink");
  a.runCommand("inkColor:#1d4ed8");
  const std::size_t before = a.document().shapes().size();
  // The press already starts the live path, filled in the chosen colour, before any move arrives.
  a.onPointer(at(P::down, 0, -100));
  EXPECT_EQ(count(world(), R"(<path id="inkLive" class="ink-live" fill="#1d4ed8" d="M)"), 1u);
  PointerInput move = at(P::move, 30, -100);
  // The four coalesced samples lie 36, 24, 12 and 0 pixels left of the event, and 1 to 4 lower.
  // With the press's point they make the 5 points checked below, so the event's own point is not
  // added on top of its samples.
  for (int i = 1; i <= 4; ++i) move.samples.push_back({move.x - (4 - i) * 12.0, move.y + i, 0.5});
  a.onPointer(move);
  EXPECT_EQ(a.pointers().liveStroke->points.size(), 5u) << "every coalesced sample joins the stroke";
  const std::string grown = host.attrs["inkLive"]["d"];
  EXPECT_EQ(grown.rfind("M", 0), 0u);
  // A plain move adds one point, making 6. The live path's d attribute is updated in place and not
  // redrawn as a second path.
  a.onPointer(at(P::move, 40, -95));
  EXPECT_NE(host.attrs["inkLive"]["d"], grown) << "the live outline follows";
  EXPECT_EQ(count(world(), "inkLive"), 1u) << "in the one live path";
  EXPECT_EQ(undoDepth(), 0u) << "nothing is stored while drawing";
  // A NaN x is dropped, and the count stays at 6.
  PointerInput lost = at(P::move, 0, 0);
  lost.x = std::numeric_limits<double>::quiet_NaN();
  a.onPointer(lost);
  EXPECT_EQ(a.pointers().liveStroke->points.size(), 6u) << "a sample without a point is ignored";
  // Even with an infinite y, the lift ends the stroke, removes the live path and stores the ink as
  // one shape in one undo step.
  PointerInput lift = at(P::up, 40, -95);
  lift.y = std::numeric_limits<double>::infinity();
  a.onPointer(lift);
  EXPECT_FALSE(a.pointers().liveStroke) << "a lift without a point still ends the stroke";
  EXPECT_EQ(count(world(), "inkLive"), 0u);
  ASSERT_EQ(a.document().shapes().size(), before + 1);
  EXPECT_EQ(undoDepth(), 1u);
  const XmlElement* shape = a.document().shapes().back();
  EXPECT_TRUE(isInk(shape));
  EXPECT_EQ(attrOf(getPath(shape, "Display/Color"), "Fill"), "#1d4ed8");
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{objectKey(a.document(), shape)}) << "the new ink is selected";
  const std::optional<InkExtent> extent = inkExtent(a.document(), a.selection().keys());
  ASSERT_TRUE(extent);
  // The press was at x 0 and the last kept move at x 40, so the stored outline must span nearly
  // that whole width.
  EXPECT_LT(extent->left, 2);
  EXPECT_GT(extent->right, 38) << "on release the outline reaches the last point";
  a.undo();
  EXPECT_EQ(a.document().shapes().size(), before);
}

TEST_F(InkTest, AfterAPenFingersPanAndASecondFingerEndsTheStroke) {
  App& a = open();
  a.runCommand("ink");
  // A stroke made with a pen sets penSeen. After that, a touch stroke moves the view and stores
  // nothing.
  stroke(a, PointerType::pen);
  EXPECT_TRUE(a.ink().penSeen);
  const std::size_t shapes = a.document().shapes().size();
  const double viewX = a.viewport().view.x;
  stroke(a, PointerType::touch);
  EXPECT_EQ(a.document().shapes().size(), shapes) << "a finger after the pen draws nothing";
  EXPECT_NE(a.viewport().view.x, viewX) << "it pans";

  // Switching the tool off and on again clears penSeen, so fingers draw again.
  a.runCommand("ink");
  a.runCommand("ink");
  EXPECT_FALSE(a.ink().penSeen) << "forgotten when the tool is switched on again";
  // The fifth argument tells the two fingers apart, as pointers 1 and 2.
  a.onPointer(at(P::down, 0, -100, PointerType::touch, 1));
  a.onPointer(at(P::move, 10, -100, PointerType::touch, 1));
  EXPECT_TRUE(a.pointers().liveStroke) << "without a pen, a finger draws";
  a.onPointer(at(P::down, 50, -50, PointerType::touch, 2));
  EXPECT_FALSE(a.pointers().liveStroke) << "a second finger ends the stroke for the pinch";
  EXPECT_EQ(count(world(), "inkLive"), 0u);
  a.onPointer(at(P::up, 10, -100, PointerType::touch, 1));
  a.onPointer(at(P::up, 50, -50, PointerType::touch, 2));
  EXPECT_EQ(a.document().shapes().size(), shapes);
}

TEST_F(InkTest, TheEraserRemovesEveryStrokeItCrossesInOneChange) {
  App& a = open();
  a.runCommand("ink");
  a.runCommand("inkTool:erase");
  const std::string before = xml();
  // Down the middle of both strokes (drawing y -150 to -120), with the samples between.
  a.onPointer(at(P::down, 220, -170));
  PointerInput across = at(P::move, 220, -100);
  // Seven samples run every 10 units from y -160 to -100 at the move's x. at() supplies the screen
  // y of each drawing y.
  for (double y = -160; y <= -100; y += 10) across.samples.push_back({across.x, at(P::move, 220, y).y, -1});
  a.onPointer(across);
  // While the eraser is dragged, crossed strokes are only faded to 0.15 opacity. The document is
  // left unchanged until the release.
  EXPECT_EQ(count(world(), R"(data-id="Shapes#[01]" fill-opacity="0.15" stroke-opacity="0.15")"), 2u)
      << "both fade while dragging";
  EXPECT_EQ(a.drawnWorld(), world()) << "what the app says the page holds";
  EXPECT_EQ(xml(), before);
  // The release removes both strokes on this map as a single undo step and drops the fading.
  a.onPointer(at(P::up, 220, -100));
  EXPECT_EQ(inkOnMain(), 0u);
  EXPECT_EQ(a.document().shapes().size(), 1u) << "the ink on the other map stays";
  EXPECT_EQ(undoDepth(), 1u) << "one change for everything erased";
  EXPECT_EQ(count(world(), "opacity=\"0.15\""), 0u);
  a.undo();
  EXPECT_EQ(xml(), before);

  // A drag that meets no stroke changes nothing; only what it crossed goes.
  a.onPointer(at(P::down, 100, -300));
  a.onPointer(at(P::move, 150, -300));
  a.onPointer(at(P::up, 150, -300));
  EXPECT_EQ(undoDepth(), 0u);
  a.onPointer(at(P::down, 260, -145));  // 20 units right of the red stroke: within the eraser's reach at scale 2
  a.onPointer(at(P::up, 260, -145));
  EXPECT_EQ(inkOnMain(), 2u) << "ten pixels are five units: 20 units away is out of reach";
  // This press is 6 units right of the red stroke and within reach, so only that stroke goes and
  // the black one is left.
  a.onPointer(at(P::down, 246, -145));
  a.onPointer(at(P::up, 246, -145));
  EXPECT_EQ(inkOnMain(), 1u) << "six units right: the offset of 10 pixels and the 4-unit hit line reach it";
  EXPECT_EQ(attrOf(getPath(a.document().shapes()[0], "Display/Color"), "Fill"), "#111827");
}

TEST_F(InkTest, CancelDropsTheStrokeAndTheErasing) {
  App& a = open();
  a.runCommand("ink");
  a.onPointer(at(P::down, 0, -100));
  a.onPointer(at(P::move, 20, -100));
  // Cancel drops the live stroke and stores nothing.
  a.onPointer(at(P::cancel, 20, -100));
  EXPECT_FALSE(a.pointers().liveStroke);
  EXPECT_EQ(count(world(), "inkLive"), 0u);
  a.runCommand("inkTool:erase");
  // The patch steps are cleared so that only the eraser press's patches are compared below.
  host.patchSteps["world"].clear();
  a.onPointer(at(P::down, 220, -145));
  EXPECT_EQ(count(world(), "fill-opacity=\"0.15\" stroke-opacity=\"0.15\""), 1u);
  // Patch steps address a top-level group by its index. The red stroke's group is located in the
  // drawn markup to build the expected steps.
  const auto groups = topLevelElements(world());
  ASSERT_TRUE(groups);
  const auto red = std::find_if(groups->begin(), groups->end(), [](const MarkupItem& g) { return g.key == "Shapes#0"; });
  const std::string index = std::to_string(red - groups->begin());
  EXPECT_EQ(host.patchSteps["world"],
            (std::vector<std::string>{"attribute " + index + " fill-opacity=0.15", "attribute " + index + " stroke-opacity=0.15"}))
      << "the page sets the attributes of its group, it parses no markup";
  // Cancel restores the opacity. The release that follows erases nothing and adds no step.
  a.onPointer(at(P::cancel, 220, -145));
  EXPECT_EQ(count(world(), "opacity=\"0.15\""), 0u) << "the faded stroke shows again";
  a.onPointer(at(P::up, 220, -145));
  EXPECT_EQ(inkOnMain(), 2u);
  EXPECT_EQ(undoDepth(), 0u);
}

TEST_F(InkTest, ClearingTheDrawingsOfTheMap) {
  App& a = open();
  // Clearing is refused while the tool is off.
  EXPECT_FALSE(a.runCommand("inkClear"));
  a.runCommand("ink");
  // Clearing removes both drawings on this map in one step and keeps the shape on the other map.
  ASSERT_TRUE(a.runCommand("inkClear"));
  EXPECT_EQ(toast(), "Cleared 2 drawings. Undo brings them back.");
  EXPECT_EQ(inkOnMain(), 0u);
  EXPECT_EQ(a.document().shapes().size(), 1u);
  EXPECT_EQ(undoDepth(), 1u);
  // With nothing left to clear, the command only toasts and adds no step.
  a.runCommand("inkClear");
  EXPECT_EQ(toast(), "No drawings on this GenoMap");
  EXPECT_EQ(undoDepth(), 1u);
  a.undo();
  EXPECT_EQ(inkOnMain(), 2u);
  // In read-only mode, the clear is refused with the read-only message and the ink stays.
  a.runCommand("readOnly");
  a.runCommand("inkClear");
  EXPECT_EQ(toast(), App::readOnlyMessage) << "a refused change is not reported as cleared";
  EXPECT_EQ(inkOnMain(), 2u);
}

TEST_F(InkTest, ConversionCommandsOfTheInkPane) {
  App& a = open();
  a.selection().replace({"ind00001"});
  // With a person selected, convertInk still returns true but only shows a hint.
  EXPECT_TRUE(a.runCommand("convertInk"));
  EXPECT_EQ(toast(), "Use Move or edit to select a drawing first.");
  a.selection().replace({"Shapes#0"});
  // The inspector is left on the problems tab, so the command has to switch it back to details.
  a.display().inspectorTab = InspectorTab::problems;
  a.redraw();
  a.setPanel(true, true);
  host.scrolledToTop.clear();
  // Converting shows the panel on the details tab and scrolls props to the top.
  ASSERT_TRUE(a.runCommand("convertInk"));
  EXPECT_TRUE(a.panelShown(true));
  EXPECT_EQ(a.display().inspectorTab, InspectorTab::details);
  EXPECT_EQ(host.scrolledToTop.back(), "props") << "the conversions show from the top";
  a.redraw();
  host.scrolledToTop.clear();
  a.runCommand("convertInk");
  EXPECT_EQ(host.scrolledToTop, std::vector<std::string>{"props"}) << "also when the pane showed the ink already";
  EXPECT_NE(host.html["props"].find("data-cmd=\"inkPerson:F\""), std::string::npos) << "the ink pane shows";

  // Ink mixed with a person cannot be converted. The command toasts and adds no step. An unknown
  // gender letter makes the command itself return false.
  a.selection().replace({"Shapes#0", "ind00004"});
  EXPECT_TRUE(a.runCommand("inkPerson:F"));
  EXPECT_EQ(toast(), "Could not convert this selection. The ink has been kept.");
  EXPECT_EQ(undoDepth(), 0u) << "a refused conversion is no step";
  EXPECT_FALSE(a.runCommand("inkPerson:X"));

  a.selection().replace({"Shapes#0"});
  // The stroke becomes a woman at (220, 145), selected afterwards, and one ink shape remains on
  // the map.
  ASSERT_TRUE(a.runCommand("inkPerson:F"));
  const XmlElement* woman = a.singleSelected("Individual");
  ASSERT_TRUE(woman) << "the person is selected";
  EXPECT_EQ(a.document().gender(woman), "F");
  EXPECT_EQ(a.document().pos(woman), Point(220, 145));
  EXPECT_EQ(inkOnMain(), 1u);

  // The relationship button of the pane: the black stroke between Abel and the new woman.
  a.selection().replace({"Shapes#0"});
  // The argument reads kind, type, then the two people's IDs.
  const std::string between = std::string("inkRelation:family:Marriage:ind00004:") + std::string(woman->attr("ID"));
  // The last stroke becomes a family with both people as parents, so no ink is left. That is the
  // second step after the woman.
  ASSERT_TRUE(a.runCommand(between));
  const XmlElement* couple = a.singleSelected("Family");
  ASSERT_TRUE(couple);
  EXPECT_EQ(a.document().parentsOf(couple->attr("ID")).size(), 2u);
  EXPECT_EQ(inkOnMain(), 0u);
  EXPECT_EQ(undoDepth(), 2u);
  a.undo();
  a.selection().replace({"Shapes#0"});
  // An emotional relationship from this stroke is refused with the same toast. A missing second
  // person or an empty type makes runCommand return false.
  a.runCommand("inkRelation:emotional:Marriage:ind00004:ind00001");
  EXPECT_EQ(toast(), "Could not convert this selection. The ink has been kept.");
  EXPECT_FALSE(a.runCommand("inkRelation:family:Marriage:ind00004")) << "an argument without both people";
  EXPECT_FALSE(a.runCommand("inkRelation:social::ind00004:ind00001"));
}

TEST_F(InkTest, SeveralCoupleLinesAreLeftToTheUser) {
  App& a = open();
  // The change adds a second family with the same geometry and the same two parents, and it is the
  // one undo step counted below.
  a.change([&a] {
    GenogramDocument& doc = a.editableDocument();
    XmlElement& second = doc.coll("Families").append(makeElement("Family", {{"ID", "fam00002"}}));
    doc.setFamGeom(second, doc.famGeom(doc.byId("fam00001")));
    for (const char* id : {"ind00001", "ind00002"})
      doc.coll("PedigreeLinks").append(makeElement("PedigreeLink", {{"PedigreeLink", "Parent"}, {"Family", "fam00002"}, {"Individual", id}}));
  });
  a.selection().replace({"Shapes#1"});
  // With two couple lines between the two people, the conversion is refused. The ink stays and no
  // step is added.
  a.runCommand("inkRelation:family:Divorce:ind00001:ind00002");
  EXPECT_EQ(toast(), "These people have several couple lines. Edit the intended couple line directly.");
  EXPECT_EQ(inkOnMain(), 2u);
  EXPECT_EQ(undoDepth(), 1u);
}

}  // namespace
}  // namespace rw::ui
