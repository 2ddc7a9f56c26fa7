// The commands on how the document is drawn: the notation and its medical options (one change,
// saved preferences, the glyphs drawn anew), the tag, the kinship diagram, smooth lines and the
// emotional relationships shown, with what each keeps and what it refuses.
#include "render/notation.h"
#include "ui/command.h"
#include "ui/toolbars.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

class DisplayTest : public AppTest {
 protected:
  // Boots, then lets the first frame pass, when the toolbars' glyphs are drawn.
  App& show() {
    App& a = boot();
    a.onTimer(Timer::fit);
    a.onTimer(Timer::glyphs);
    return a;
  }
  std::string stored() { return store->data["rootweaver:prefs"]; }
  std::string notation() { return pathText(app->document().root.get(), "Global/Display/SymbolNotation"); }
  std::size_t undoDepth() { return app->session().undoStack().size(); }
  // This counts the tools that have a glyph, which is the cache size expected right after the
  // tools are drawn again.
  static std::size_t glyphTools() {
    std::size_t count = 0;
    for (const Tool& tool : toolTable()) count += tool.glyph.has_value();
    return count;
  }
};

TEST_F(DisplayTest, NotationIsOneChangeThatClearsTheMedicalOptionsAndDrawsTheGlyphsAgain) {
  App& a = show();
  a.preferences().medical.diagonal = true;
  // One extra glyph outside the tools makes the cache one larger, so a later size of exactly
  // glyphTools() shows that the cache was emptied and then redrawn.
  a.glyphs().glyph(GlyphKind::family, "Marriage", Notation::mcgoldrick, false);
  ASSERT_EQ(a.glyphs().size(), glyphTools() + 1);
  ASSERT_TRUE(a.runCommand("notation:nsgc"));
  EXPECT_EQ(notation(), "nsgc");
  EXPECT_EQ(undoDepth(), 1u);
  EXPECT_FALSE(a.preferences().medical.diagonal);
  // Clearing the medical options saves them as an empty object.
  EXPECT_NE(stored().find("\"medical\":{}"), std::string::npos) << "saved";
  EXPECT_EQ(a.glyphs().size(), glyphTools()) << "the cache was emptied and the tools drawn again";
  EXPECT_EQ(a.notationInEffect(), "nsgc");

  // A wrong-case key and an empty key are refused, return false and add no undo step.
  EXPECT_FALSE(a.runCommand("notation:NSGC")) << "keys are case-sensitive";
  EXPECT_FALSE(a.runCommand("notation:"));
  EXPECT_EQ(undoDepth(), 1u);
}

TEST_F(DisplayTest, MedicalOptionsToggleAndSwitchNotations) {
  App& a = boot();
  // From a blank document this command also sets the notation to "genopro", the one these options
  // belong to.
  ASSERT_TRUE(a.runCommand("med:diagonal"));
  EXPECT_EQ(a.preferences().medical.diagonal, true);
  EXPECT_EQ(notation(), "genopro") << "the options belong to the GenoPro-compatible notation";
  EXPECT_TRUE(a.renderOptions().medical && a.renderOptions().medical->diagonal);
  EXPECT_NE(stored().find("\"diagonal\":true"), std::string::npos);
  a.runCommand("med:diagonal");
  EXPECT_EQ(a.preferences().medical.diagonal, false);

  a.runCommand("med:brackets");
  // med:all switches between "nsgc" and "mcgoldrick", and each switch clears the options. The five
  // undo steps are the two diagonal toggles, brackets, and the two med:all calls; the unknown
  // med:dotted adds none.
  ASSERT_TRUE(a.runCommand("med:all"));
  EXPECT_EQ(notation(), "nsgc");
  EXPECT_FALSE(a.preferences().medical.brackets) << "switching notation clears the options";
  a.runCommand("med:all");
  EXPECT_EQ(notation(), "mcgoldrick") << "and back";
  EXPECT_FALSE(a.runCommand("med:dotted"));
  EXPECT_EQ(undoDepth(), 5u);
}

TEST_F(DisplayTest, ReadOnlyRefusesTheNotationAndKeepsTheOptions) {
  App& a = boot();
  a.preferences().medical.diamond = true;
  // In read-only mode the notation change is refused with the read-only toast. The blank document
  // keeps no notation, and the diamond option set beforehand stays on.
  a.runCommand("readOnly");
  a.runCommand("notation:nsgc");
  EXPECT_EQ(host.text["toast"], App::readOnlyMessage);
  EXPECT_EQ(notation(), "");
  EXPECT_TRUE(a.preferences().medical.diamond.value_or(false)) << "nothing of the refused change happened";
  // Medical options are refused too: diagonal stays unset, and no undo step is left.
  a.runCommand("med:diagonal");
  EXPECT_FALSE(a.preferences().medical.diagonal.has_value());
  EXPECT_EQ(undoDepth(), 0u);
}

TEST_F(DisplayTest, TagKinshipSmoothLinesAndEmotionalRelationships) {
  App& a = show();
  ASSERT_TRUE(a.runCommand("tag:DoB_DoD"));
  EXPECT_EQ(pathText(a.document().root.get(), "Global/Display/Tag"), "DoB_DoD");
  // An unknown tag value is refused, so the undo depth stays at the one accepted tag.
  EXPECT_FALSE(a.runCommand("tag:Everything"));
  EXPECT_EQ(undoDepth(), 1u);

  a.glyphs().glyph(GlyphKind::family, "Marriage", Notation::mcgoldrick, false);
  ASSERT_TRUE(a.runCommand("kinship"));
  EXPECT_TRUE(a.preferences().kinship);
  EXPECT_TRUE(a.renderOptions().kinship);
  EXPECT_NE(stored().find("\"kinship\":true"), std::string::npos);
  // The kinship diagram empties the glyph cache without redrawing it. Smooth lines then draws the
  // tools again with the new line style.
  EXPECT_EQ(a.glyphs().size(), 0u) << "the cache was emptied (the kinship diagram leaves the tools' look)";

  ASSERT_TRUE(a.runCommand("smoothLines"));
  EXPECT_EQ(a.glyphs().size(), glyphTools()) << "the tools drawn with smooth lines";
  EXPECT_TRUE(a.renderOptions().smooth);
  EXPECT_NE(stored().find("\"smoothLines\":true"), std::string::npos);

  const std::string before = stored();
  // Hiding emotional relationships changes the render options only: nothing is saved, and no undo
  // step is added.
  ASSERT_TRUE(a.runCommand("showEmotional"));
  EXPECT_TRUE(a.renderOptions().hideEmotional);
  EXPECT_EQ(stored(), before) << "not kept between sessions";
  EXPECT_EQ(undoDepth(), 1u) << "only the tag is an undo step";
}

}  // namespace
}  // namespace rw::ui
