// Growing a selection along family relations, and inverting it.
#include "edit/select_related.h"

#include <gtest/gtest.h>

#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::joined;

// Three generations around p1: his parents gp1 and gp2 (famA, with his brother u1, who has a mate
// u2 in famE), his mates p2 (famB: c1, c2) and q1 (famF: h1), p2's mother mp1 (famC: p2 and a1),
// c1's mate s1 (famD: g1). Apart from them: x1 alone, and x2 and x3 in famX with a parent that no
// longer exists. x3 lies on the other map.
std::string tree() {
  std::string people, links;
  for (const char* id : {"gp1", "gp2", "p1", "u1", "mp1", "p2", "a1", "c1", "c2", "s1", "g1", "u2", "q1", "h1", "x1", "x2"})
    people += std::string("<Individual ID=\"") + id + "\"/>";
  people += "<Individual ID=\"x3\"><Position GenoMap=\"Other\">0,0</Position></Individual>";
  const auto link = [&](const char* type, const char* family, const char* person) {
    links += std::string("<PedigreeLink PedigreeLink=\"") + type + "\" Family=\"" + family + "\" Individual=\"" + person + "\"/>";
  };
  for (auto [family, parent1, parent2] :
       {std::tuple{"famA", "gp1", "gp2"}, {"famB", "p1", "p2"}, {"famD", "c1", "s1"}, {"famE", "u1", "u2"}, {"famF", "p1", "q1"},
        {"famX", "x2", "ghost"}}) {
    link("Parent", family, parent1);
    link("Parent", family, parent2);
  }
  link("Parent", "famC", "mp1");
  for (auto [family, child] : {std::pair{"famA", "p1"}, {"famA", "u1"}, {"famC", "p2"}, {"famC", "a1"}, {"famB", "c1"},
                               {"famB", "c2"}, {"famF", "h1"}, {"famD", "g1"}, {"famX", "x3"}})
    link("Biological", family, child);
  std::string families;
  for (const char* id : {"famA", "famB", "famC", "famD", "famE", "famF", "famX"})
    families += std::string("<Family ID=\"") + id + "\"/>";
  return "<Individuals>" + people + "</Individuals><Families>" + families + "</Families><PedigreeLinks>" + links +
         "</PedigreeLinks><Labels><Label/></Labels>";
}

TEST(SelectRelated, EveryOperation) {
  struct Case {
    std::vector<std::string> selection;
    const char* operation;
    const char* result;
  } cases[] = {
      {{"p1"}, "parents", "gp1 gp2 famA"},
      {{"p1"}, "children", "c1 c2 h1"},
      {{"p1"}, "mates", "p2 q1"},
      {{"p1"}, "siblings", "u1"},
      {{"p1"}, "generation", "gp1 gp2 p1 p2 c1 c2 q1 h1 famA famB famF"},
      {{"p1"}, "entire", "gp1 gp2 p1 u1 mp1 p2 a1 c1 c2 s1 g1 u2 q1 h1 famA famB famC famD famE famF"},
      {{"p1"}, "directAncestors", "gp1 gp2 p1 famA"},
      {{"p1"}, "directDescendants", "p1 c1 c2 g1 h1"},
      {{"p1"}, "direct", "gp1 gp2 p1 c1 c2 g1 h1 famA"},
      {{"p1"}, "ancestors", "gp1 gp2 p1 u1 p2 q1 famA famB famF"},
      {{"p1"}, "descendants", "p1 p2 c1 c2 s1 g1 q1 h1 famB famD famF"},
      // A family counts as its parents; other kinds and keys naming nothing are dropped.
      {{"famB", "Labels#0", "nobody"}, "parents", "gp1 gp2 mp1 famA famC"},
      {{"Individuals#2", "p1"}, "siblings", "u1"},
      // Only identifiers that name individuals: a missing parent is nobody's mate, and keeps its
      // family out of every result.
      {{"x2"}, "mates", ""},
      {{"x3"}, "entire", "x2 x3"},
      {{"x1"}, "entire", "x1"},
      {{}, "entire", ""},
      {{"p1", "Labels#0"}, "noSuchOperation", "p1 Labels#0"},
  };
  const GenogramDocument doc = docOf(tree());
  for (const Case& c : cases) {
    EXPECT_EQ(joined(selectRelated(doc, c.selection, c.operation)), c.result) << c.operation << " of " << joined(c.selection);
  }
}

TEST(InvertSelection, IndividualsAndFamiliesOnTheMap) {
  const GenogramDocument doc = docOf(tree());
  EXPECT_EQ(joined(invertSelection(doc, {"gp1", "Individuals#1", "p1", "u1", "mp1", "p2", "a1", "c1", "c2", "s1", "g1", "u2",
                                          "q1", "famA", "famB", "famC", "famD", "famE", "famF", "Labels#0"},
                                   "Main")),
            "h1 x1 x2 famX");
  EXPECT_EQ(joined(invertSelection(doc, {}, "Other")), "x3");
  // Unidentified objects are named by their index.
  const GenogramDocument unnamed = docOf("<Individuals><Individual/><Individual ID=\"a\"/></Individuals><Families><Family/></Families>");
  EXPECT_EQ(joined(invertSelection(unnamed, {"a"}, "Main")), "Individuals#0 Families#0");
}

}  // namespace
}  // namespace rw
