// Generated family trees for the benchmarks: one lineage from a founding couple, children of
// whom most marry someone from outside and some marry twice, generation after generation; every
// person at 0,0 as after an import. The same seed gives the same tree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rw::bench {

// A small deterministic generator (64-bit LCG), so every run measures the same trees.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

inline const char* kFirstMale[] = {"Adam", "Bernard", "Carl", "David", "Edmund", "Frederick", "George", "Henry",
                                   "Isaac", "John", "Karl", "Leopold", "Maximilian", "Nicholas", "Oscar", "Peter"};
inline const char* kFirstFemale[] = {"Anna", "Beatrice", "Clara", "Dorothea", "Elisabeth", "Francesca", "Gertrude",
                                     "Helen", "Ida", "Johanna", "Katharina", "Louise", "Margaret", "Nora"};
inline const char* kLast[] = {"Anderson", "Bauer", "Castellano", "Dubois", "Eriksson", "Fischer", "Gonzalez",
                              "Hoffmann", "Ivanova", "Jansen", "Kowalski", "Lindqvist", "Moreau", "Novak"};

// GenoPro XML of a family tree with `people` individuals.
inline std::string familyTreeXml(int people, std::uint64_t seed) {
  Random rnd(seed);
  std::string individuals, families, links;
  int personCount = 0, familyCount = 0;

  struct Person {
    int id;
    bool male;
    int year;
    std::string last;
  };
  auto addPerson = [&](bool male, int year, const std::string& last) {
    Person p{++personCount, male, year, last};
    char id[16];
    std::snprintf(id, sizeof id, "ind%05d", p.id);
    const char* first = male ? kFirstMale[rnd.below(16)] : kFirstFemale[rnd.below(14)];
    individuals += std::string("<Individual ID=\"") + id + "\"><Name><First>" + first + "</First><Last>" + last +
                   "</Last></Name><Gender>" + (male ? "M" : "F") + "</Gender><Birth><Date>" +
                   std::to_string(year) + "</Date></Birth><Position>0,0</Position></Individual>\n";
    return p;
  };
  auto link = [&](const Person& p, int fam, const char* type) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "<PedigreeLink PedigreeLink=\"%s\" Family=\"fam%05d\" Individual=\"ind%05d\"/>\n",
                  type, fam, p.id);
    links += buf;
  };
  auto addFamily = [&](const Person& a, const Person& b) {
    const int fam = ++familyCount;
    char buf[96];
    std::snprintf(buf, sizeof buf, "<Family ID=\"fam%05d\"><Position>0,0</Position></Family>\n", fam);
    families += buf;
    link(a, fam, "Parent");
    link(b, fam, "Parent");
    return fam;
  };

  struct Couple {
    Person a, b;
    int fam;
  };
  std::vector<Couple> generation;
  {
    Person husband = addPerson(true, 1700, kLast[rnd.below(14)]);
    Person wife = addPerson(false, 1702, kLast[rnd.below(14)]);
    generation.push_back({husband, wife, addFamily(husband, wife)});
  }
  while (personCount < people && !generation.empty()) {
    std::vector<Couple> next;
    for (const Couple& c : generation) {
      if (personCount >= people) break;
      const int kids = 1 + rnd.below(4);
      for (int k = 0; k < kids && personCount < people; ++k) {
        const bool male = rnd.chance(50);
        Person kid = addPerson(male, c.a.year + 25 + 2 * k, c.a.last);
        link(kid, c.fam, "Biological");
        // Most children marry someone from outside the tree; a few marry twice.
        if (!rnd.chance(75) || personCount >= people) continue;
        const int unions = rnd.chance(12) ? 2 : 1;
        for (int u = 0; u < unions && personCount < people; ++u) {
          Person spouse = addPerson(!male, kid.year + rnd.below(5), kLast[rnd.below(14)]);
          const Person& husband = male ? kid : spouse;
          const Person& wife = male ? spouse : kid;
          next.push_back({husband, wife, addFamily(husband, wife)});
        }
      }
    }
    generation.swap(next);
  }
  return "<GenoPro><Global><ActiveGenoMap>GenoMap1</ActiveGenoMap></Global>"
         "<GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps>\n<Individuals>\n" +
         individuals + "</Individuals>\n<Families>\n" + families + "</Families>\n<PedigreeLinks>\n" + links +
         "</PedigreeLinks>\n</GenoPro>";
}

}  // namespace rw::bench
