// The warm-up run shortly after start: its generated family, and that it leaves the app alone.
#include <set>

#include "edit/gedcom_import.h"
#include "ui/warm_up.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

TEST(WarmUp, SampleFamilyImportsWhole) {
  struct Case {
    int generations, children;
    std::size_t people, families;
  };
  // people: 2 + per generation g < last: couples(g) * children * 2, last: couples * children.
  for (const Case& c : {Case{2, 2, 4, 1}, Case{3, 2, 10, 3}, Case{4, 3, 53, 13}}) {
    // For 2 generations of 2 children: the first couple plus their 2 children gives 4 people in 1
    // family.
    const GenogramDocument doc = readGedcom(sampleGedcom(c.generations, c.children));
    EXPECT_EQ(doc.people().size(), c.people) << c.generations;
    EXPECT_EQ(doc.families().size(), c.families) << c.generations;
    std::set<std::pair<double, double>> places;
    for (auto* person : doc.people()) places.insert({doc.pos(person).x, doc.pos(person).y});
    EXPECT_EQ(places.size(), c.people) << "arranged: everyone has a place of their own";
  }
  EXPECT_GT(exerciseDocumentPaths({}), 10000u);
}

// Boot schedules the "warm" timer. Each run re-arms it until App::warmUpRunCount runs are done.
TEST_F(AppTest, WarmUpIsScheduledAndTouchesNothing) {
  App& a = boot();
  ASSERT_EQ(host.timers.count("warm"), 1u);
  EXPECT_EQ(host.timers["warm"], App::warmUpMilliseconds);
  // Adds a person first, so the warm-up has document content it could disturb.
  a.runCommand("male");
  const std::string xmlBefore = xml(), world = host.html["world"];
  const auto undo = a.session().undoStack().size();
  const int patches = host.patches;
  for (int run = 1; run <= App::warmUpRunCount; ++run) {
    // The timer is erased before each run, so the count afterwards shows whether that run set it
    // again.
    host.timers.erase("warm");
    a.onTimer(Timer::warmUp);
    EXPECT_EQ(host.timers.count("warm"), run < App::warmUpRunCount ? 1u : 0u) << "run " << run;
  }
  // The document, undo depth, drawing and patch count must all match the state before the first
  // run.
  EXPECT_EQ(xml(), xmlBefore);
  EXPECT_EQ(a.session().undoStack().size(), undo);
  EXPECT_EQ(host.html["world"], world);
  EXPECT_EQ(host.patches, patches);
}

}  // namespace
}  // namespace rw::ui
