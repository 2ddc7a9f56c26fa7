// The GEDCOM import arranges what it reads: every GEDCOM fixture, measured with the layout checker,
// ends readable (no overlaps, children below and parents above their lines, every generation of a
// group on one row, couple lines no longer than the partners stand apart), and arranging the
// imported map again (as the editor's AutoArrange and `rootweaver-cli arrange` do) changes nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/family_trees.h"
#include "common/layout_expectations.h"
#include "edit/gedcom_import.h"
#include "layout/arrange_document.h"
#include "layout/layout_quality.h"

namespace rw {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/" + name + ".ged", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ArrangeImport, EveryGedcomFixtureIsReadable) {
  const char* names[] = {"EnglishTudorRoyalFamily", "Harry-Potter-Family-Tree", "IvarKingOfDublin", "bach",
                         "basic", "bronte", "kennedy", "washington"};
  for (const char* name : names) {
    GenogramDocument doc = readGedcom(fixture(name));
    const LayoutQuality q = measureMap(doc, doc.activeMap());
    EXPECT_EQ(q.people, static_cast<int>(doc.individuals().size())) << name;
    testing::expectReadable(q, name);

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
  testing::expectReadable(q, "line");
  EXPECT_LE(q.width, 200);
}

}  // namespace
}  // namespace rw
