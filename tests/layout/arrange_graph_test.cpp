// The family graph of arrangement records: its groups and the generations that give a chart its
// rows.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "arrange_scene.h"
#include "layout/arrange_graph.h"

namespace rw {
namespace {

using testing::LinkSpec;
using testing::Scene;


// One table row for the generations test: people and families are created by id, and in these
// tests link type 1 joins a parent or partner to a family and type 2 a child, as the above/below
// order checks in SortedListsAndGroups show.
struct GenerationCase {
  const char* name;
  std::vector<const char*> people, families;
  std::vector<LinkSpec> links;
  std::map<std::string, int> expected;  // generation of persons, level of families
};

// Only the ids listed in a case's expected map are compared, so a case can pin down just the rows
// it is about and leave the rest free.
TEST(FamilyGraph, Generations) {
  const GenerationCase cases[] = {
      {"a couple, a child and its spouse from outside",
       {"dad", "mum", "son", "wife"},
       {"f", "g"},
       {{"dad", "f", 1}, {"mum", "f", 1}, {"son", "f", 2}, {"son", "g", 1}, {"wife", "g", 1}},
       {{"dad", 0}, {"mum", 0}, {"f", 0}, {"son", 1}, {"wife", 1}, {"g", 1}}},
      {"a line of ancestors married in stands above the person who married in, not at the top",
       {"a", "b", "c", "d", "e", "in-law", "her father", "her mother", "grandchild"},
       {"f1", "f2", "f3", "f4", "f5", "in-law's family"},
       {{"a", "f1", 1}, {"b", "f1", 2}, {"b", "f2", 1}, {"c", "f2", 2}, {"c", "f3", 1}, {"d", "f3", 2},
        {"d", "f4", 1}, {"in-law", "f4", 1}, {"e", "f4", 2}, {"her father", "in-law's family", 1},
        {"her mother", "in-law's family", 1}, {"in-law", "in-law's family", 2}, {"e", "f5", 1},
        {"grandchild", "f5", 2}},
       {{"a", 0}, {"d", 3}, {"in-law", 3}, {"her father", 2}, {"her mother", 2}, {"e", 4}, {"grandchild", 5}}},
      {"a brother without children does not hold his parents at the top",
       {"a", "b", "c", "in-law", "brother", "father", "mother", "kid", "grandkid"},
       {"f1", "f2", "f3", "f4", "home"},
       {{"a", "f1", 1}, {"b", "f1", 2}, {"b", "f2", 1}, {"c", "f2", 2}, {"c", "f3", 1}, {"in-law", "f3", 1},
        {"kid", "f3", 2}, {"kid", "f4", 1}, {"grandkid", "f4", 2}, {"father", "home", 1}, {"mother", "home", 1},
        {"in-law", "home", 2}, {"brother", "home", 2}},
       {{"c", 2}, {"in-law", 2}, {"brother", 2}, {"father", 1}, {"home", 1}, {"kid", 3}}},
      {"a spouse without parents or children joins the partner's row",
       {"dad", "mum", "son", "wife"},
       {"f", "g"},
       {{"dad", "f", 1}, {"mum", "f", 1}, {"son", "f", 2}, {"son", "g", 1}, {"wife", "g", 1}},
       {{"wife", 1}, {"g", 1}}},
      {"a family without parents lies one row above its highest child",
       {"a", "b", "c"},
       {"orphans", "g"},
       {{"a", "orphans", 2}, {"b", "orphans", 2}, {"a", "g", 1}, {"c", "g", 2}},
       {{"orphans", 0}, {"a", 1}, {"b", 1}, {"g", 1}, {"c", 2}}},
      {"a child of two families stands below both",
       {"p", "q", "r", "child"},
       {"f", "g", "h"},
       {{"p", "f", 1}, {"q", "g", 1}, {"q", "f", 2}, {"child", "f", 2}, {"child", "g", 2}, {"r", "h", 1}, {"q", "h", 1}},
       {{"p", 0}, {"q", 1}, {"child", 2}}},
      {"uncle and niece married: the couple line goes below the lower partner",
       {"g1", "g2", "uncle", "sister", "niece", "kid"},
       {"top", "s", "u"},
       {{"g1", "top", 1}, {"g2", "top", 1}, {"uncle", "top", 2}, {"sister", "top", 2}, {"sister", "s", 1},
        {"niece", "s", 2}, {"uncle", "u", 1}, {"niece", "u", 1}, {"kid", "u", 2}},
       {{"uncle", 1}, {"niece", 2}, {"u", 2}, {"kid", 3}}},
  };
  for (const GenerationCase& c : cases) {
    // A fresh Scene for each case, every person at x 0 with no birth date, so nothing but the
    // links can decide the generations.
    Scene scene;
    for (const char* p : c.people) scene.person(p, 0);
    for (const char* f : c.families) scene.family(f);
    for (const LinkSpec& l : c.links) scene.link(l.ind, l.fam, l.type);
    const FamilyGraph graph(scene.all());
    // The result is indexed by the graph's own item order, not by scene order, so each id is
    // looked up through indexOf before its generation is read.
    const std::vector<int> generation = graph.generations();
    for (const auto& [id, expected] : c.expected) {
      EXPECT_EQ(generation[graph.indexOf(&scene[id])], expected) << c.name << ": " << id;
    }
    // Nobody above the families they are a child of, no family above its parents.
    for (int i = 0; i < graph.size(); ++i) {
      // For a person, above() gives the families it is a child of, and the person must lie
      // strictly lower; for a family it gives its parents, which may share its level, as dad, mum
      // and f all sit at 0 in the first case.
      for (int up : graph.above(i)) {
        if (graph.isFamily(i)) {
          EXPECT_LE(generation[up], generation[i]) << c.name;
        } else {
          EXPECT_LT(generation[up], generation[i]) << c.name;
        }
      }
    }
  }
}

// A person recorded as their own ancestor, and a person who is parent and child of one family:
// every item still gets a generation, each group from 0.
TEST(FamilyGraph, CyclesAreBroken) {
  Scene scene;
  for (const char* p : {"a", "b", "c", "self"}) scene.person(p, 0);
  for (const char* f : {"f", "g", "h"}) scene.family(f);
  // a is a parent in f and b its child, while b is a parent in g and a its child, which closes a
  // loop; self is parent and child of h at once.
  scene.link("a", "f", 1);
  scene.link("b", "f", 2);
  scene.link("b", "g", 1);
  scene.link("a", "g", 2);  // a is b's child and b's parent
  scene.link("c", "g", 2);
  scene.link("self", "h", 1);
  scene.link("self", "h", 2);
  const FamilyGraph graph(scene.all());
  const std::vector<int> generation = graph.generations();
  std::map<int, int> lowestPerGroup;
  // Each group is numbered from 0 on its own, so after the loops are broken the lowest generation
  // in every group must still be 0.
  for (const std::vector<int>& group : graph.components()) {
    int lowest = 1 << 30;
    for (int i : group) lowest = std::min(lowest, generation[i]);
    EXPECT_EQ(lowest, 0);
  }
  // a, b, c, f and g form one group and self with h the other.
  EXPECT_EQ(graph.components().size(), 2u);
  // c is only ever a child of g, so whichever link breaks the loop, c must still end up below g.
  EXPECT_GT(generation[graph.indexOf(&scene["c"])], generation[graph.indexOf(&scene["g"])]);
}

TEST(FamilyGraph, SortedListsAndGroups) {
  Scene scene;
  // The arguments after the id are gender, birth date and x; kid2 is linked first but born later
  // than kid1, and the undated people's x values run against their link order.
  scene.person("kid2", 1, "19900000", 50);
  scene.person("kid1", 2, "19800000", 90);
  scene.person("undated b", 1, "", -50);
  scene.person("undated a", 1, "", 80);
  scene.person("mum", 2);
  scene.person("dad", 1);
  scene.person("alone", 1);
  scene.family("f");
  for (const char* k : {"kid2", "kid1", "undated a", "undated b"}) scene.link(k, "f", 2);
  scene.link("mum", "f", 1);
  scene.link("dad", "f", 1);
  const FamilyGraph graph(scene.all());
  // Joins the ids of a list with commas so a whole ordering can be compared as one string.
  auto ids = [&graph](const std::vector<int>& list) {
    std::string out;
    for (int i : list) out += (out.empty() ? "" : ",") + graph.item(i).id;
    return out;
  };
  const int f = graph.indexOf(&scene["f"]);
  // Dated first by birth; the undated keep link order whatever their x.
  EXPECT_EQ(ids(graph.below(f)), "kid1,kid2,undated a,undated b");
  // dad comes first although mum was linked before him.
  EXPECT_EQ(ids(graph.above(f)), "dad,mum");
  // The family with its six people is one group and the unlinked person the other.
  EXPECT_EQ(graph.components().size(), 2u);
  EXPECT_FALSE(graph.linked(graph.indexOf(&scene["alone"])));
  // A null record is not in the graph and gives -1 rather than a valid index.
  EXPECT_EQ(graph.indexOf(nullptr), -1);
}

}  // namespace
}  // namespace rw
