/*
 * Builds synthetic family trees for tests and writes them out as GenoPro XML or GEDCOM text. A
 * seeded TreeBuilder grows shape.groups separate lineages, each from a founder couple, one
 * generation at a time, until the running person count reaches that group's budget.
 * lineOfGenerations builds a single parent-to-child chain instead. Both writers derive every id
 * from the vector index, so people and families must refer to each other by index.
 */
#include "common/family_trees.h"

#include <algorithm>
#include <cstdio>

namespace rw::testing {
namespace {

const char* const kMale[] = {"Adam", "Bernard", "Carl", "David", "Edmund", "Frederick", "George", "Henry",
                             "Isaac", "John", "Karl", "Leopold", "Maximilian", "Nicholas", "Oscar", "Peter"};
const char* const kFemale[] = {"Anna", "Beatrice", "Clara", "Dorothea", "Elisabeth", "Francesca", "Gertrude",
                               "Helen", "Ida", "Johanna", "Katharina", "Louise", "Margaret", "Nora"};
const char* const kLast[] = {"Anderson", "Bauer", "Castellano", "Dubois", "Eriksson", "Fischer", "Gonzalez",
                             "Hoffmann", "Ivanova", "Jansen", "Kowalski", "Lindqvist", "Moreau", "Novak"};

// A 64-bit linear congruential generator: the same seed always yields the same tree. below() takes
// the high bits modulo n, so n must be positive.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  int below(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(n));
  }
  // Because below(100) is 0 to 99, chance(0) never succeeds and chance(100) always does.
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

class TreeBuilder {
 public:
  explicit TreeBuilder(const TreeShape& shape) : shape_(shape), random_(shape.seed) {}

  FamilyTree build() {
    for (int g = 0; g < shape_.groups; ++g) {
      // The budgets are cumulative, because full() counts every person so far. With people 100 and
      // groups 3 they are 33, 66 and 100.
      const int budget = shape_.people * (g + 1) / shape_.groups;
      growGroup(budget);
    }
    return std::move(tree_);
  }

 private:
  int person(bool male, int born, const std::string& last) {
    // The constants 16 and 14 match the sizes of kMale and kFemale/kLast.
    tree_.people.push_back({male, born, male ? kMale[random_.below(16)] : kFemale[random_.below(14)], last});
    // married_ and birthFamily_ run parallel to tree_.people, one entry per person.
    married_.push_back(0);
    birthFamily_.push_back(-1);
    return static_cast<int>(tree_.people.size()) - 1;
  }
  // Creates a partner of the other sex from outside the tree, born 0 to 4 years later, with a
  // random last name and no birth family.
  int outsider(int partner) {
    const TreePerson& p = tree_.people[partner];
    return person(!p.male, p.born + random_.below(5), kLast[random_.below(14)]);
  }
  int family(int a, int b) {
    const bool aMale = tree_.people[a].male;
    // The male partner always becomes the husband.
    tree_.families.push_back({aMale ? a : b, aMale ? b : a, {}});
    married_[a] = married_[b] = 1;
    return static_cast<int>(tree_.families.size()) - 1;
  }
  bool full(int budget) const { return static_cast<int>(tree_.people.size()) >= budget; }

  void growGroup(int budget) {
    // The founder couple is created before any budget check, so every group adds at least two
    // people.
    const int founder = person(true, 1700, kLast[random_.below(14)]);
    std::vector<int> generation{family(founder, outsider(founder))};
    while (!generation.empty() && !full(budget)) {
      std::vector<int> kids = bear(generation, budget);
      generation = marry(kids, budget);
    }
  }

  // The children of a generation's couples, in order.
  std::vector<int> bear(const std::vector<int>& couples, int budget) {
    std::vector<int> kids;
    for (int f : couples) {
      // Each couple gets 1 to maxChildren children, which requires maxChildren of at least 1.
      const int count = 1 + random_.below(shape_.maxChildren);
      for (int k = 0; k < count && !full(budget); ++k) {
        // The family and the father are looked up again on each pass, since person() grows
        // tree_.people and may move its elements.
        const TreeFamily& fam = tree_.families[f];
        const TreePerson& father = tree_.people[fam.husband];
        // The k-th child is born 25 + 2k years after the father and takes his last name.
        const int kid = person(random_.chance(50), father.born + 25 + 2 * k, father.last);
        tree_.families[f].children.push_back(kid);
        kids.push_back(kid);
        birthFamily_[kid] = f;
      }
    }
    return kids;
  }

  // An unmarried relative of the other sex from another family of the same generation.
  int cousinOf(int kid, const std::vector<int>& kids) {
    // The search starts at a random offset and wraps around. With 5 kids and start 3, it checks 3,
    // 4, 0, 1, 2. A different birth family rules out siblings.
    const int start = random_.below(static_cast<int>(kids.size()));
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const int other = kids[(start + i) % kids.size()];
      if (!married_[other] && tree_.people[other].male != tree_.people[kid].male &&
          birthFamily_[other] != birthFamily_[kid]) {
        return other;
      }
    }
    return -1;
  }

  // An unmarried brother or sister of the kid, of the kid's sex.
  int siblingOf(int kid) {
    // Needs birthFamily_[kid] to be at least 0, which holds for every kid that bear() returns.
    for (int other : tree_.families[birthFamily_[kid]].children) {
      if (other != kid && !married_[other] && tree_.people[other].male == tree_.people[kid].male) return other;
    }
    return -1;
  }

  std::vector<int> marry(const std::vector<int>& kids, int budget) {
    std::vector<int> couples;
    for (int kid : kids) {
      // A kid may already be married as someone else's cousin earlier in this loop.
      if (married_[kid] || !random_.chance(shape_.marryPercent) || full(budget)) continue;
      const int cousin = random_.chance(shape_.relativesPercent) ? cousinOf(kid, kids) : -1;
      if (cousin >= 0) {
        couples.push_back(family(kid, cousin));
        continue;
      }
      const int spouse = outsider(kid);
      couples.push_back(family(kid, spouse));
      if (!random_.chance(shape_.remarryPercent) || full(budget)) continue;
      // Widowed, the spouse marries the kid's brother (or sister), or the kid marries again.
      const int inLaw = random_.chance(shape_.relativesPercent) ? siblingOf(kid) : -1;
      // The second family also joins the next generation's couples, so it can have children too.
      couples.push_back(inLaw >= 0 ? family(spouse, inLaw) : family(kid, outsider(kid)));
    }
    return couples;
  }

  const TreeShape& shape_;
  Random random_;
  FamilyTree tree_;
  std::vector<char> married_;
  std::vector<int> birthFamily_;
};

std::string number(const char* prefix, int index) {
  char id[24];
  // IDs are one-based and zero-padded to five digits: index 0 gives "ind00001".
  std::snprintf(id, sizeof id, "%s%05d", prefix, index + 1);
  return id;
}

}  // namespace

FamilyTree generateTree(const TreeShape& shape) { return TreeBuilder(shape).build(); }

FamilyTree lineOfGenerations(int generations) {
  FamilyTree tree;
  for (int g = 0; g < generations; ++g) {
    tree.people.push_back({g % 2 == 0, 1000 + 25 * g, kMale[g % 16], "Line"});
    // Person g is male when g is even, and the previous person is the only parent, on the side of
    // their sex. For g=1 the family is {husband 0, wife -1, children {1}}; for g=2 it is {husband
    // -1, wife 1, children {2}}.
    const bool fatherAbove = (g - 1) % 2 == 0;
    if (g > 0) tree.families.push_back({fatherAbove ? g - 1 : -1, fatherAbove ? -1 : g - 1, {g}});
  }
  return tree;
}

std::string genoProXml(const FamilyTree& tree) {
  std::string individuals, families, links;
  for (std::size_t i = 0; i < tree.people.size(); ++i) {
    const TreePerson& p = tree.people[i];
    individuals += "<Individual ID=\"" + number("ind", static_cast<int>(i)) + "\"><Name><First>" + p.first +
                   "</First><Last>" + p.last + "</Last></Name><Gender>" + (p.male ? "M" : "F") +
                   "</Gender><Birth><Date>" + std::to_string(p.born) + "</Date></Birth><Position>0,0</Position></Individual>\n";
  }
  auto link = [&links](const char* type, const std::string& fam, int person) {
    links += std::string("<PedigreeLink PedigreeLink=\"") + type + "\" Family=\"" + fam + "\" Individual=\"" +
             number("ind", person) + "\"/>\n";
  };
  for (std::size_t f = 0; f < tree.families.size(); ++f) {
    const TreeFamily& fam = tree.families[f];
    const std::string id = number("fam", static_cast<int>(f));
    families += "<Family ID=\"" + id + "\"><Position>0,0</Position></Family>\n";
    // A parent index of -1 writes no link. Children are linked as "Biological", and every position
    // is 0,0.
    if (fam.husband >= 0) link("Parent", id, fam.husband);
    if (fam.wife >= 0) link("Parent", id, fam.wife);
    for (int kid : fam.children) link("Biological", id, kid);
  }
  return "<GenoPro><Global><ActiveGenoMap>GenoMap1</ActiveGenoMap></Global>"
         "<GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps>\n<Individuals>\n" +
         individuals + "</Individuals>\n<Families>\n" + families + "</Families>\n<PedigreeLinks>\n" + links +
         "</PedigreeLinks>\n</GenoPro>";
}

std::string gedcomText(const FamilyTree& tree) {
  std::string out = "0 HEAD\n1 CHAR UTF-8\n";
  for (std::size_t i = 0; i < tree.people.size(); ++i) {
    const TreePerson& p = tree.people[i];
    out += "0 @I" + std::to_string(i + 1) + "@ INDI\n1 NAME " + p.first + " /" + p.last + "/\n1 SEX " +
           (p.male ? "M" : "F") + "\n1 BIRT\n2 DATE " + std::to_string(p.born) + "\n";
  }
  for (std::size_t f = 0; f < tree.families.size(); ++f) {
    const TreeFamily& fam = tree.families[f];
    out += "0 @F" + std::to_string(f + 1) + "@ FAM\n";
    // GEDCOM ids are one-based (@I1@, @F1@), and HUSB or WIFE is left out when that index is -1.
    if (fam.husband >= 0) out += "1 HUSB @I" + std::to_string(fam.husband + 1) + "@\n";
    if (fam.wife >= 0) out += "1 WIFE @I" + std::to_string(fam.wife + 1) + "@\n";
    for (int kid : fam.children) out += "1 CHIL @I" + std::to_string(kid + 1) + "@\n";
  }
  return out + "0 TRLR\n";
}

}  // namespace rw::testing
