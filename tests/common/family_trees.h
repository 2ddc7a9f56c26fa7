#pragma once

// Generated family trees for the arrangement's tests and benchmarks: deterministic (a fixed
// 64-bit LCG per seed), written as GenoPro XML with everybody at 0,0 (as after an import) or as
// GEDCOM.

#include <cstdint>
#include <string>
#include <vector>

namespace rw::testing {

struct TreeShape {
  int people = 1000;
  std::uint64_t seed = 1;
  int groups = 1;             // unconnected family groups, each with its own founding couple
  int maxChildren = 4;        // each couple has 1 to maxChildren children
  int marryPercent = 75;      // of the children who marry
  int remarryPercent = 12;    // of those who marry a second time
  int relativesPercent = 0;   // of marriages between relatives: cousins, or a widow and her brother-in-law
};

struct TreePerson {
  bool male = false;
  int born = 0;
  std::string first, last;
};

struct TreeFamily {
  int husband = -1;  // person indices, -1 for none
  int wife = -1;
  std::vector<int> children;
};

struct FamilyTree {
  std::vector<TreePerson> people;
  std::vector<TreeFamily> families;
};

// Lineages of couples whose children marry someone from outside, a relative, or twice.
FamilyTree generateTree(const TreeShape& shape);

// A line of generations: each person the only child of the one before (and a spouse from outside).
FamilyTree lineOfGenerations(int generations);

// Individuals ind00001..., families fam00001..., everybody at 0,0 on GenoMap1.
std::string genoProXml(const FamilyTree& tree);
std::string gedcomText(const FamilyTree& tree);

}  // namespace rw::testing
