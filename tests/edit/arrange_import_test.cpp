// The GEDCOM import arranges what it reads: every GEDCOM fixture, measured with the layout checker,
// ends readable (no overlaps, children below and parents above their lines, every generation of a
// group on one row, couple lines no longer than the partners stand apart), and arranging the
// imported map again (as the editor's AutoArrange and `rootweaver-cli arrange` do) changes nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/family_trees.h"
#include "edit/gedcom_import.h"
#include "layout/arrange_document.h"
#include "layout/layout_quality.h"

namespace rw {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/" + name + ".ged", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A row of named people with year tags and their lines needs about 165 to 185 units.
constexpr int kGenerationSpacing = 200;

TEST(ArrangeImport, EveryGedcomFixtureIsReadable) {
  const char* names[] = {"EnglishTudorRoyalFamily", "Harry-Potter-Family-Tree", "IvarKingOfDublin", "bach",
                         "basic", "bronte", "kennedy", "washington"};
  for (const char* name : names) {
    GenogramDocument doc = readGedcom(fixture(name));
    const LayoutQuality q = measureMap(doc, doc.activeMap());
    EXPECT_EQ(q.people, static_cast<int>(doc.individuals().size())) << name;
    EXPECT_EQ(q.overlaps, 0) << name;
    EXPECT_EQ(q.childrenNotBelow, 0) << name;
    EXPECT_EQ(q.parentsNotAbove, 0) << name;
    EXPECT_EQ(q.offRow, 0) << name;
    EXPECT_EQ(q.longCoupleLines, 0) << name;
    EXPECT_LE(q.height, (q.generations + 1) * kGenerationSpacing) << name;

    const std::string imported = doc.toXml();
    autoArrange(doc);
    EXPECT_EQ(doc.toXml(), imported) << name << ": arranged again";
  }
}

// Each person the only child of the one before: one narrow column, a row per generation.
TEST(ArrangeImport, LineOfGenerations) {
  const GenogramDocument doc = readGedcom(testing::gedcomText(testing::lineOfGenerations(300)));
  const LayoutQuality q = measureMap(doc, doc.activeMap());
  EXPECT_EQ(q.generations, 300);
  EXPECT_EQ(q.overlaps + q.childrenNotBelow + q.parentsNotAbove + q.offRow, 0);
  EXPECT_LE(q.width, 200);
  EXPECT_LE(q.height, 301 * kGenerationSpacing);
}

}  // namespace
}  // namespace rw
