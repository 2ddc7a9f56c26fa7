// The editing commands on a small household: deleting, the clipboard, the pick modes, shaping
// the selection and adding secondary objects, each with its guard message.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>
#include <tuple>

#include "layout/metrics.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;
using testing::testData;

// data/household.xml (shared with the batch tool's and the browser's tests): Adam (1) and Eve (2)
// with their son Cain (3) in fam1 on the map Main; Adam and Lilith (5) in fam2; Abel (4) alone,
// Seth (6) the only parent of fam3; an emotional relationship between 1 and 2 and a social one
// from 3 to 4, both with bends; a second map Other.
std::string household() { return testData("household.xml"); }

// Each test starts from the household through open(), and because open() records the undo depth
// right after opening, undoDepth() counts only the steps the test's own commands add; the other
// helpers read the document or the page state the host recorded.
class EditingTest : public AppTest {
 protected:
  // Each call boots a new app, so the loops below start every case from the unchanged household
  // rather than from the previous case's result.
  App& open() {
    App& a = boot();
    a.openDocument(GenogramDocument::parse(household()), "home.gno");
    // Taken after openDocument has pushed its step, so a test that expects undoDepth() to be 0
    // shows that the command itself added nothing.
    openedDepth = a.session().undoStack().size();
    return a;
  }
  // Tests compare the result with nullptr to show that a deleted object is no longer in the
  // document.
  const XmlElement* element(std::string_view key) const { return findObject(app->document(), key).object; }
  // The pick-mode test clears this text before a click, so an empty answer there shows that no
  // message followed the click.
  std::string toast() { return host.text["toast"]; }
  // Checked beside App::pick() so that the pick state and the canvas class are seen to start and
  // end together.
  bool picking() { return host.classes["canvas"].count("picking") != 0; }
  // Joins the objects' IDs with single spaces; for example, two objects ind00001 and ind00003 give
  // "ind00001 ind00003", and an empty vector gives "".
  std::string ids(const std::vector<XmlElement*>& objects) const {
    std::string out;
    for (const XmlElement* o : objects) out += (out.empty() ? "" : " ") + std::string(o->attr("ID"));
    return out;
  }
  // Undo steps since the document was opened (opening is one itself).
  std::size_t undoDepth() const { return app->session().undoStack().size() - openedDepth; }
  // Zero until open() runs.
  std::size_t openedDepth = 0;
  // An empty obj is a press on the background, which the pick-cancel test uses; x and y default to
  // (500, 300) when a case does not care where the press lands.
  PointerInput press(std::string obj, double x = 500, double y = 300) {
    PointerInput input;
    input.x = x;
    input.y = y;
    input.obj = std::move(obj);
    return input;
  }
};

// A guarded command counts as handled, because runCommand returns true, yet it only shows its
// message: the document text, the undo depth and the pick state stay as they were.
TEST_F(EditingTest, GuardMessagesChangeNothing) {
  struct Case {
    std::vector<std::string> selection;
    const char* command;
    const char* message;
  } cases[] = {
      {{}, "sym:Secret", "Select a person first."},
      {{"fam00001"}, "hyperlink:Other", "Select a person first."},
      {{}, "household", "Select the people living together first."},
      {{"fam00001"}, "household", "Select the people living together first."},
      {{}, "emo:Hostile", "Select two people, or one person and then click the other."},
      {{}, "linkChild", "Select a person first."},
      {{"fam00001"}, "linkMate", "Select a person first."},
      {{}, "socialRel", "Select a person or organization first."},
      {{"ind00001"}, "hyperlinkJump:next", "This person has no hyperlink on another GenoMap."},
  };
  // Every case snapshots xml() before the command, so any change at all, even one that is later
  // reverted, would fail the comparison.
  for (const Case& c : cases) {
    App& a = open();
    a.selection().replace(c.selection);
    const std::string before = xml();
    // True here, unlike the silent refusals below, so the caller treats the key or menu event as
    // consumed.
    EXPECT_TRUE(a.runCommand(c.command)) << c.command;
    EXPECT_EQ(toast(), c.message) << c.command;
    EXPECT_EQ(xml(), before) << c.command;
    EXPECT_EQ(undoDepth(), 0u) << c.command;
    // Even the pick commands in the list, such as linkChild and emo:Hostile, must not enter pick
    // mode when their guard fails.
    EXPECT_FALSE(a.pick()) << c.command;
  }
}

// Commands that do not apply refuse silently: nothing changes, and a key bound to them keeps the
// platform's own meaning.
TEST_F(EditingTest, SilentRefusals) {
  // Each case is refused for one of three reasons. The selection is empty for the clipboard and
  // for delete. The argument is bad: size Q, zorder sideways, scale 0 or scale x. Or the selection
  // does not fit: one person for scale, straighten and swapRel, or a move to an unknown map or to
  // Main, the map the person is already on.
  struct Case {
    std::vector<std::string> selection;
    const char* command;
  } cases[] = {
      {{}, "delete"}, {{}, "copy"}, {{}, "cut"}, {{}, "paste"}, {{}, "pasteAt:10,10"},
      {{"ind00001"}, "size:Q"}, {{"ind00001"}, "zorder:sideways"}, {{"ind00001", "ind00002"}, "scale:0"},
      {{"ind00001", "ind00002"}, "scale:x"}, {{"ind00001"}, "scale:0.8"}, {{}, "mark:x"}, {{}, "shape:circle"},
      {{"ind00001"}, "moveToMap:Nowhere"}, {{"ind00001"}, "moveToMap:Main"}, {{"ind00001"}, "straighten"},
      {{"ind00001"}, "swapRel"}, {{"ind00001"}, "sym:Dragon"}, {{"ind00001"}, "hyperlinkJump:sideways"},
  };
  for (const Case& c : cases) {
    App& a = open();
    a.selection().replace(c.selection);
    const std::string before = xml();
    // False tells the caller the command did not apply, so the event keeps its default handling.
    EXPECT_FALSE(a.runCommand(c.command)) << c.command;
    EXPECT_EQ(xml(), before) << c.command;
    EXPECT_EQ(undoDepth(), 0u) << c.command;
  }
  // The keyboard path gives the same answer: onKey returns false, so Delete and Ctrl+V fall
  // through to the platform.
  App& a = open();
  EXPECT_FALSE(a.onKey("Delete", false, false, false, false, false)) << "Delete with nothing selected";
  EXPECT_FALSE(a.onKey("v", true, false, false, false, false)) << "Ctrl+V with an empty clipboard";
}

// Seth (6) is fam3's only parent, so deleting him leaves fam3 without links and it is removed too.
// Both removals form a single undo step, which is why the depth is 1.
TEST_F(EditingTest, DeleteKeyRemovesThePersonAndUndoBringsItBack) {
  App& a = open();
  const std::string before = xml();
  a.selection().replace({"ind00006"});
  EXPECT_TRUE(a.onKey("Delete", false, false, false, false, false));
  EXPECT_EQ(element("ind00006"), nullptr);
  EXPECT_EQ(element("fam00003"), nullptr) << "the family left without links goes too";
  EXPECT_TRUE(a.selection().empty());
  EXPECT_EQ(undoDepth(), 1u);
  // Ctrl+Z through onKey, compared with the whole document text taken before the delete.
  EXPECT_TRUE(a.onKey("z", true, false, false, false, false));
  EXPECT_EQ(xml(), before) << "undo restores the document byte for byte";

  // Cain is fam1's child and one end of the social relationship to Abel. Backspace deletes like
  // Delete, the relationship loses an end and goes, and fam1 stays because Adam and Eve still link
  // to it.
  a.selection().replace({"ind00003"});
  EXPECT_TRUE(a.onKey("Backspace", false, false, false, false, false));
  EXPECT_EQ(element("ind00003"), nullptr);
  EXPECT_EQ(a.document().socialRel().size(), 0u) << "the relationship with a removed end goes";
  EXPECT_NE(element("fam00001"), nullptr) << "the family keeps its parents";
}

// New IDs continue after the highest ones in the household, ind00006 and fam00003. The first paste
// therefore makes ind00007, ind00008 and fam00004, and the second makes ind00009, ind00010 and
// fam00005. People come before the family in the selection.
TEST_F(EditingTest, CopyPasteTwiceCountsIdsUpAndShiftsEachTime) {
  App& a = open();
  a.selection().replace({"ind00001", "ind00003"});
  EXPECT_TRUE(a.onKey("c", true, false, false, false, false));
  EXPECT_EQ(toast(), "Copied 2 people");
  EXPECT_EQ(undoDepth(), 0u) << "copying changes nothing";
  // Lowercase and uppercase v with Ctrl both paste.
  EXPECT_TRUE(a.onKey("v", true, false, false, false, false));
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00007", "ind00008", "fam00004"}))
      << "the father, his child and their family, selected";
  EXPECT_TRUE(a.onKey("V", true, false, false, false, false));
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00009", "ind00010", "fam00005"}));
  // The pasteAt numbers below put Adam at (0,0) and Cain at (50,-120). Both pastes are therefore
  // shifted by the same (40,-40) from the copied positions: Adam's first copy lands at (40,-40)
  // and Cain's second at (90,-160).
  EXPECT_EQ(a.document().pos(element("ind00007")), (Point{40, -40}));
  EXPECT_EQ(a.document().pos(element("ind00010")), (Point{90, -160})) << "each paste is shifted from the copy";
  EXPECT_EQ(undoDepth(), 2u);

  // The context menu's paste centres the people on the point, on the grid.
  EXPECT_TRUE(a.runCommand("pasteAt:1002,-999"));
  // The point (1002,-999) lands on the grid at (1000,-1000), and each person keeps their offset
  // from the mean (25,-60). Adam at offset (-25,60) lands at (975,-940); Cain at (25,-60) lands at
  // (1025,-1060).
  EXPECT_EQ(a.document().pos(element("ind00011")), (Point{975, -940})) << "the mean (25, -60) lands on the point";
  EXPECT_EQ(a.document().pos(element("ind00012")), (Point{1025, -1060}));
}

// Cut is copy plus delete, which makes one undo step. The paste then puts Abel's copy at
// (340,-160), the same (40,-40) shift from where he stood.
TEST_F(EditingTest, CutCopiesThenDeletesAndReadOnlyKeepsTheDocument) {
  App& a = open();
  a.selection().replace({"ind00004"});
  EXPECT_TRUE(a.onKey("x", true, false, false, false, false));
  EXPECT_EQ(element("ind00004"), nullptr);
  EXPECT_EQ(undoDepth(), 1u);
  EXPECT_TRUE(a.runCommand("paste"));
  EXPECT_EQ(a.document().pos(element("ind00007")), (Point{340, -160}));

  // A second app in read-only mode: cut still counts as handled, shows the read-only message and
  // leaves the document as it was, but it fills the clipboard.
  App& b = open();
  b.runCommand("readOnly");
  const std::string before = xml();
  b.selection().replace({"ind00004"});
  EXPECT_TRUE(b.runCommand("cut"));
  EXPECT_EQ(toast(), App::readOnlyMessage);
  EXPECT_EQ(xml(), before);
  EXPECT_FALSE(b.clipboard().empty()) << "the copy half of cut still works";
}

// A pick command only enters pick mode: it shows a prompt, adds the picking class and changes
// nothing. completePick then ends the mode whatever is clicked. A fitting target makes one undo
// step and leaves no message, while a wrong one leaves a message and no change. Clicking Seth,
// fam3's only parent, links Abel into fam3, but Adam has two families and so is refused. The mark
// cases pass a point along the couple line: x 30 stores d30, and x 175 is clamped to s100.
TEST_F(EditingTest, PickModes) {
  struct Case {
    const char* what;
    std::vector<std::string> selection;
    const char* command;
    const char* prompt;
    const char* click;
    std::optional<Point> at;
    const char* answer;  // the toast after the click; empty when the link was made
    // Null for the cases where the click is refused; the loop then checks that nothing changed
    // instead.
    std::function<bool(const GenogramDocument&)> made;
  } cases[] = {
      {"link as child of a clicked family", {"ind00004"}, "linkChild",
       "Click the family (couple line) to link as its child. Esc cancels.", "fam00001", std::nullopt, "",
       [](const GenogramDocument& doc) { return doc.childrenOf("fam00001").back() == "ind00004"; }},
      {"link as child of the one family of a clicked parent", {"ind00004"}, "linkChild", nullptr, "ind00006",
       std::nullopt, "", [](const GenogramDocument& doc) { return doc.childrenOf("fam00003").size() == 1; }},
      {"a parent of two families is no answer", {"ind00004"}, "linkChild", nullptr, "ind00001", std::nullopt,
       "Pick a family (click its couple line).", nullptr},
      {"link as parent", {"ind00004"}, "linkParent",
       "Click the family (couple line) to link as its parent. Esc cancels.", "fam00003", std::nullopt, "",
       [](const GenogramDocument& doc) { return doc.parentsOf("fam00003").size() == 2; }},
      {"link mates", {"ind00004"}, "linkMate", "Click the person to link as mate. Esc cancels.", "ind00002",
       std::nullopt, "", [](const GenogramDocument& doc) { return doc.families().size() == 4; }},
      {"a mate must be another person", {"ind00004"}, "linkMate", nullptr, "ind00004", std::nullopt,
       "Pick another person.", nullptr},
      {"a mate must be a person", {"ind00004"}, "linkMate", nullptr, "fam00001", std::nullopt,
       "Pick another person.", nullptr},
      {"an emotional relationship of the type", {"ind00004"}, "emo:Hostile",
       "Click the other person for the relationship. Esc cancels.", "ind00006", std::nullopt, "",
       [](const GenogramDocument& doc) {
         // The newest emotional relationship runs from the selected person (Entity1) to the
         // clicked one (Entity2).
         const XmlElement* r = doc.emotional().back();
         return r->attr("EmotionalLink") == "Hostile" && r->attr("Entity1") == "ind00004" && r->attr("Entity2") == "ind00006";
       }},
      {"caretaker", {"ind00004"}, "caretaker", nullptr, "ind00006", std::nullopt, "",
       [](const GenogramDocument& doc) { return doc.emotional().back()->attr("EmotionalLink") == "Caretaker"; }},
      {"clicking the same person", {"ind00004"}, "emo:Hostile", nullptr, "ind00004", std::nullopt,
       "Pick another person.", nullptr},
      {"a social relationship", {"ind00004"}, "socialRel",
       "Click the person or organization it connects to. Esc cancels.", "ind00006", std::nullopt, "",
       [](const GenogramDocument& doc) {
         // Without a type in the command, the new social relationship gets Connection "Other" and
         // ends at the clicked person.
         const XmlElement* r = doc.socialRel().back();
         return r->attr("Connection") == "Other" && r->attr("Entity2") == "ind00006";
       }},
      {"a divorce mark where the line was clicked", {}, "mark:d",
       "Click the couple line where the mark goes. Esc cancels.", "fam00001", Point{30, 0}, "",
       [](const GenogramDocument& doc) { return pathText(doc.byId("fam00001"), "Relationships") == "d30"; }},
      {"a mark clamped to the line", {}, "mark:s", nullptr, "fam00001", Point{175, 0}, "",
       [](const GenogramDocument& doc) { return pathText(doc.byId("fam00001"), "Relationships") == "s100"; }},
      {"a mark needs a couple line", {}, "mark:s", nullptr, "ind00001", Point{0, 0}, "Click on a couple line.",
       nullptr},
  };
  // Every case runs on a fresh app with its own selection.
  for (const Case& c : cases) {
    App& a = open();
    a.selection().replace(c.selection);
    const std::string before = xml();
    EXPECT_TRUE(a.runCommand(c.command)) << c.what;
    // Null prompts mark cases that only test the click's answer, since their prompt is already
    // checked by an earlier case.
    if (c.prompt) {
      EXPECT_EQ(toast(), c.prompt) << c.what;
    }
    ASSERT_TRUE(a.pick()) << c.what;
    EXPECT_TRUE(picking()) << c.what;
    EXPECT_EQ(xml(), before) << c.what << ": starting a pick changes nothing";
    // Cleared so that the prompt left from starting the pick cannot pass for the click's answer.
    host.text["toast"].clear();
    a.completePick(c.click, c.at);
    // Applies to refused clicks as well as successful ones.
    EXPECT_FALSE(a.pick()) << c.what << ": every outcome leaves pick mode";
    EXPECT_FALSE(picking()) << c.what;
    EXPECT_EQ(toast(), c.answer) << c.what;
    // Success is checked through the case's predicate and a single undo step; failure through the
    // unchanged document text.
    if (c.made) {
      EXPECT_TRUE(c.made(a.document())) << c.what;
      EXPECT_EQ(undoDepth(), 1u) << c.what;
    } else {
      EXPECT_EQ(xml(), before) << c.what;
      EXPECT_EQ(undoDepth(), 0u) << c.what;
    }
  }
}

// A pick started by linkChild on Abel is ended in turn by Escape, by a background press, by a
// press on a family, by a context-menu request and by a new command. Each time the selection stays
// Abel alone.
TEST_F(EditingTest, APickEndsWithEscapeTheBackgroundOrAClickOnTheCanvas) {
  App& a = open();
  a.selection().replace({"ind00004"});
  a.runCommand("linkChild");
  // Escape cancels the pick, yet onKey returns false, so the platform still sees the key.
  EXPECT_FALSE(a.onKey("Escape", false, false, false, false, false)) << "Escape keeps the platform's meaning";
  EXPECT_FALSE(a.pick());
  EXPECT_FALSE(picking());
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00004"})) << "Escape only cancelled the pick";

  // The picking class is drawn again by redraw, not lost with the old drawing.
  a.runCommand("linkChild");
  a.redraw();
  EXPECT_TRUE(picking()) << "the pick survives a redraw";
  // The background press ends the pick without linking Abel: fam1 keeps only Cain.
  a.onPointer(press(""));
  EXPECT_FALSE(a.pick()) << "a press on the background cancels";
  EXPECT_EQ(a.document().childrenOf("fam00001").size(), 1u);

  // A primary press on the couple line completes the pick just as completePick does, and it does
  // not change the selection.
  a.runCommand("linkChild");
  a.onPointer(press("fam00001"));
  EXPECT_FALSE(a.pick());
  EXPECT_EQ(a.document().childrenOf("fam00001").back(), "ind00004") << "a press on the couple line links";
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00004"})) << "the press did not select";

  // A secondary press (button 2) keeps the pick alive; only the contextMenu phase that follows
  // cancels it, and no popup opens.
  a.runCommand("linkMate");
  PointerInput secondary = press("ind00006");
  secondary.button = 2;
  a.onPointer(secondary);
  EXPECT_TRUE(a.pick()) << "the secondary press itself leaves the pick to the context-menu request";
  secondary.phase = PointerPhase::contextMenu;
  a.onPointer(secondary);
  EXPECT_FALSE(a.pick()) << "a context-menu request cancels";
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00004"})) << "and only cancels the pick";
  EXPECT_FALSE(a.popups().isOpen()) << "no menu opens";

  // Starting linkParent with nothing selected fails its guard, but the earlier linkMate pick still
  // ends.
  a.runCommand("linkMate");
  a.selection().clear();
  a.runCommand("linkParent");
  EXPECT_EQ(toast(), "Select a person first.");
  EXPECT_FALSE(a.pick()) << "a new pick ends the one before, also when it cannot start";
  EXPECT_FALSE(picking());
}

// emo: works two ways without pick mode. With a relationship selected it changes that
// relationship's type. With two people selected it makes a new relationship from the first
// selected to the second.
TEST_F(EditingTest, EmotionalTypeCommand) {
  App& a = open();
  a.selection().replace({"EmotionalRelationships#0"});
  EXPECT_TRUE(a.runCommand("emo:Hostile"));
  EXPECT_EQ(a.document().emotional()[0]->attr("EmotionalLink"), "Hostile") << "a selected relationship changes type";
  a.selection().replace({"ind00004", "ind00006"});
  EXPECT_TRUE(a.runCommand("emo:Distant"));
  const XmlElement* made = a.document().emotional().back();
  EXPECT_EQ(made->attr("EmotionalLink"), "Distant");
  EXPECT_EQ(made->attr("Entity1"), "ind00004") << "from the first selected to the second";
  EXPECT_FALSE(a.pick());
}

// Each command works on the whole selection and adds exactly one undo step. Here enlarge and
// reduce move one size step, scale spreads the positions, straighten drops the bends, swapRel
// exchanges the ends and index sets a flag.
TEST_F(EditingTest, ShapingTheSelection) {
  struct Case {
    std::vector<std::string> selection;
    const char* command;
    std::function<bool(const GenogramDocument&)> done;
  } cases[] = {
      {{"ind00001"}, "enlarge",
       [](const GenogramDocument& doc) { return getPath(doc.byId("ind00001"), "Position")->attr("Size") == "L"; }},
      {{"ind00001"}, "reduce",
       [](const GenogramDocument& doc) { return getPath(doc.byId("ind00001"), "Position")->attr("Size") == "S"; }},
      {{"ind00001", "ind00002"}, "size:XXXX",
       [](const GenogramDocument& doc) { return getPath(doc.byId("ind00002"), "Position")->attr("Size") == "XXXX"; }},
      {{"ind00001", "ind00002"}, "zorder:front",
       [](const GenogramDocument& doc) {
         // Both people get the same z, 101, rather than being stacked one above the other.
         return getPath(doc.byId("ind00001"), "Position")->attr("z") == "101" &&
                getPath(doc.byId("ind00002"), "Position")->attr("z") == "101";
       }},
      {{"ind00001", "ind00002"}, "scale:1.25",
       [](const GenogramDocument& doc) {
         // Adam and Eve move apart along x and stay on y 0.
         return doc.pos(doc.byId("ind00001")) == Point{-10, 0} && doc.pos(doc.byId("ind00002")) == Point{110, 0};
       }},
      {{"ind00001", "ind00002"}, "deceased",
       [](const GenogramDocument& doc) { return pathText(doc.byId("ind00002"), "IsDead") == "Y"; }},
      {{"ind00003"}, "moveToMap:Other",
       [](const GenogramDocument& doc) { return doc.mapOf(doc.byId("ind00003")) == "Other"; }},
      {{"EmotionalRelationships#0"}, "straighten",
       [](const GenogramDocument& doc) { return !getPath(doc.emotional()[0], "Position/Points"); }},
      {{"SocialRelationships#0"}, "swapRel",
       [](const GenogramDocument& doc) {
         // The Cain-to-Abel relationship now runs from Abel to Cain.
         const XmlElement* r = doc.socialRel()[0];
         return r->attr("Entity1") == "ind00004" && r->attr("Entity2") == "ind00003";
       }},
      {{"ind00001"}, "index", [](const GenogramDocument& doc) {
         // index adds a 'b' to the Enable attribute of the person's Display/Flags.
         return getPath(doc.byId("ind00001"), "Display/Flags")->attr("Enable").find('b') != std::string_view::npos;
       }},
  };
  // Fresh app per case; on failure the whole document text is printed.
  for (const Case& c : cases) {
    App& a = open();
    a.selection().replace(c.selection);
    EXPECT_TRUE(a.runCommand(c.command)) << c.command;
    EXPECT_TRUE(c.done(a.document())) << c.command << "\n" << xml();
    EXPECT_EQ(undoDepth(), 1u) << c.command;
  }

  // deceased toggles. The first run marks both people dead, and the second, with all of them dead,
  // removes IsDead from both.
  App& a = open();
  a.selection().replace({"ind00001", "ind00002"});
  a.runCommand("deceased");
  a.runCommand("deceased");
  EXPECT_EQ(firstChild(a.document().byId("ind00001"), "IsDead"), nullptr) << "all deceased become living again";
  a.selection().replace({"ind00003"});
  // The moved person is no longer on the active map, and the selection is cleared.
  a.runCommand("moveToMap:Other");
  EXPECT_TRUE(a.selection().empty()) << "moving to another map clears the selection";
}

// balance shifts every object on Main by one offset. The extent's centre ends within 5 of the
// origin, snapped to the grid, and its width is unchanged.
TEST_F(EditingTest, BalanceCentresTheDrawingOnTheOrigin) {
  App& a = open();
  const MapExtent before = mapExtent(a.document(), "Main");
  EXPECT_TRUE(a.runCommand("balance"));
  const MapExtent after = mapExtent(a.document(), "Main");
  EXPECT_LE(std::abs(after.x + after.w / 2.0), 5) << "centred on x = 0, to the grid";
  EXPECT_LE(std::abs(after.y + after.h / 2.0), 5);
  EXPECT_EQ(after.w, before.w) << "moved, not reshaped";
  // dx is Adam's new x. The test takes it as the shift, so the fam1 couple line's left end and the
  // first bend of the Adam-Eve relationship must have moved by it too.
  const double dx = a.document().pos(a.document().byId("ind00001")).x;
  EXPECT_EQ(a.document().famGeom(a.document().byId("fam00001")).tl.x, dx) << "the couple line moved with Adam";
  EXPECT_EQ(parsePoints(pathText(a.document().emotional()[0], "Position/Points"))[0].x, 50 + dx)
      << "bends move with the drawing";
  EXPECT_EQ(undoDepth(), 1u);
}

// Each added object is one undo step, four in all. A secret and a social entity are placed beside
// the selected person and become the selection, a household needs two people, and a shape does not
// take the selection.
TEST_F(EditingTest, AddingSecondaryObjects) {
  App& a = open();
  a.selection().replace({"ind00001"});
  EXPECT_TRUE(a.runCommand("sym:Secret"));
  ASSERT_EQ(a.document().secrets().size(), 1u);
  // The new secret replaces Adam as the single selection, at (-50,10).
  EXPECT_EQ(a.singleSelected(), a.document().secrets()[0]) << "the new secret is selected";
  EXPECT_EQ(a.document().pos(a.singleSelected()), (Point{-50, 10}));

  a.selection().replace({"ind00001", "ind00002"});
  EXPECT_TRUE(a.runCommand("household"));
  EXPECT_EQ(a.document().households().size(), 1u);

  // The Position text of the new entity is checked exactly as stored.
  a.selection().replace({"ind00001"});
  EXPECT_TRUE(a.runCommand("entity"));
  ASSERT_EQ(a.document().socialEntities().size(), 1u);
  EXPECT_EQ(a.singleSelected(), a.document().socialEntities()[0]);
  EXPECT_EQ(textOf(firstChild(a.singleSelected(), "Position")), "80,40") << "160 to the right of the person";

  // The shape is added while the entity stays selected.
  EXPECT_TRUE(a.runCommand("shape:figure"));
  EXPECT_EQ(a.document().shapes().size(), 1u);
  EXPECT_EQ(a.document().socialEntities()[0], a.singleSelected()) << "a shape leaves the selection";
  EXPECT_EQ(undoDepth(), 4u);
}

// hyperlink:Other puts a copy of Adam on Other, switches to that map and selects the copy, whose
// IndividualInternalHyperlink names ind00001.
TEST_F(EditingTest, HyperlinksAndJumps) {
  App& a = open();
  a.selection().replace({"ind00001"});
  EXPECT_TRUE(a.runCommand("hyperlink:Other"));
  EXPECT_EQ(a.document().activeMap(), "Other");
  const XmlElement* copy = a.singleSelected("Individual");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->attr("IndividualInternalHyperlink"), "ind00001");
  const std::string copyId(copy->attr("ID"));

  // A new GenoMap by name: the prompt proposes the next free name.
  EXPECT_TRUE(a.runCommand("hyperlink:*new"));
  // With Main and Other taken, the proposed name is GenoMap3.
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_NE(host.html["modalRoot"].find("GenoMap3"), std::string::npos);
  // The answer is trimmed, so "  Later  " makes the map Later, the third one.
  a.onDialog(DialogAnswer{"ok", {{"text", "  Later  "}}});
  EXPECT_EQ(a.document().activeMap(), "Later");
  EXPECT_EQ(a.document().genoMaps().size(), 3u);
  const std::string secondCopy(a.singleSelected("Individual")->attr("ID"));
  const auto depth = undoDepth();
  // Naming an existing map, Main, adds no undo step.
  a.runCommand("hyperlink:*new");
  a.onDialog(DialogAnswer{"ok", {{"text", "Main"}}});
  EXPECT_EQ(undoDepth(), depth) << "an existing name makes nothing";

  // Jumping walks the chain: the real person, then the copies in document order.
  a.selection().replace({"ind00001"});
  // From the real Adam on Main, next visits the Other copy, then the Later copy, then wraps back
  // to ind00001. prev from there wraps backwards to the Later copy, and each jump also switches
  // the active map.
  a.switchMap("Main");
  for (const auto& [direction, expected, map] :
       {std::tuple{"next", copyId, "Other"}, {"next", secondCopy, "Later"}, {"next", std::string("ind00001"), "Main"},
        {"prev", secondCopy, "Later"}}) {
    EXPECT_TRUE(a.runCommand(std::string("hyperlinkJump:") + direction));
    EXPECT_EQ(a.selection().keys(), std::vector<std::string>{expected}) << direction;
    EXPECT_EQ(a.document().activeMap(), map) << direction;
  }
}

// A document without GenoMaps gets a first map, GenoMap1, for the person, plus the named target,
// which makes two maps.
TEST_F(EditingTest, HyperlinkOnADocumentWithoutGenoMapsKeepsItsDrawing) {
  App& a = boot();
  a.openDocument(GenogramDocument::parse(
                     "<GenoPro><Individuals><Individual ID=\"ind00001\"><Position>0,0</Position></Individual>"
                     "</Individuals></GenoPro>"),
                 "bare.gno");
  a.selection().replace({"ind00001"});
  EXPECT_TRUE(a.runCommand("hyperlink:Elsewhere"));
  EXPECT_EQ(a.document().mapOf(a.document().byId("ind00001")), "GenoMap1") << "the person stays on the first map";
  EXPECT_EQ(a.document().genoMaps().size(), 2u);
}

// The dialog proposes "#1". The answer is trimmed and the bookmark records the active map, Main.
// An answer of only spaces adds nothing.
TEST_F(EditingTest, BookmarkAsksForAName) {
  App& a = open();
  EXPECT_TRUE(a.runCommand("bookmarkNew"));
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_NE(host.html["modalRoot"].find("value=\"#1\""), std::string::npos);
  a.onDialog(DialogAnswer{"ok", {{"text", " Grandparents "}}});
  const std::vector<XmlElement*> bookmarks = a.document().list("Bookmarks", "Bookmark");
  ASSERT_EQ(bookmarks.size(), 1u);
  EXPECT_EQ(bookmarks[0]->attr("Name"), "Grandparents");
  EXPECT_EQ(bookmarks[0]->attr("GenoMap"), "Main");
  a.runCommand("bookmarkNew");
  a.onDialog(DialogAnswer{"ok", {{"text", "   "}}});
  EXPECT_EQ(a.document().list("Bookmarks", "Bookmark").size(), 1u) << "a blank name makes nothing";
}

// Abel is first linked into fam1, so Cain and Abel share a family and can become twins.
TEST_F(EditingTest, TwinsAndSelections) {
  App& a = open();
  a.selection().replace({"ind00004"});
  a.runCommand("linkChild");
  a.completePick("fam00001", std::nullopt);
  a.selection().replace({"ind00003", "ind00004"});
  EXPECT_TRUE(a.runCommand("twins"));
  EXPECT_EQ(a.document().twins().size(), 1u);

  a.selection().replace({"ind00003"});
  // The parents of Cain are Adam and Eve, together with the family that joins them to him.
  EXPECT_TRUE(a.runCommand("sel:parents"));
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00001", "ind00002", "fam00001"}));
  // Inverting selects every other person and family; the relationships are not part of the result.
  EXPECT_TRUE(a.runCommand("invertSel"));
  EXPECT_EQ(a.selection().keys(),
            (std::vector<std::string>{"ind00003", "ind00004", "ind00005", "ind00006", "fam00002", "fam00003"}));
  a.selection().replace({"ind00001", "ind00004"});
  // The view centres on the middle of Adam and Abel, which is (150,-60).
  EXPECT_TRUE(a.runCommand("centerSel"));
  EXPECT_NEAR(a.viewCentre().x, 150, 1e-9);
  EXPECT_NEAR(a.viewCentre().y, -60, 1e-9);
}

}  // namespace
}  // namespace rw::ui
