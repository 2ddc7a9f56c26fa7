// AutoArrange on real GenoPro documents and on generated family trees: after arranging a map,
// no two people overlap, every child stands below the line it hangs from and every parent above
// its family's couple line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/arrange_document.h"
#include "layout/metrics.h"
#include "model/container.h"
#include "model/document.h"
#include "model/values.h"
#include "platform/native/native_services.h"

namespace rw {
namespace {

GenogramDocument loadGno(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string xml = platform::await<ContainerText>([&](auto done) { readContainer(bytes, done); }).xml;
  return GenogramDocument::parse(xml);
}

struct LayoutFaults {
  int people = 0;
  int overlaps = 0;          // pairs of people whose occupied rectangles intersect
  int childrenNotBelow = 0;  // child links whose child is not below its family's line
  int parentsNotAbove = 0;   // parent links whose parent is not above the couple line
};

// Inspects a map in drawing coordinates (document y negated).
LayoutFaults inspect(const GenogramDocument& doc, const std::string& map) {
  LayoutFaults faults;
  std::vector<IntRect> rects;
  std::unordered_map<std::string, int> yOf;  // drawing y of each person on the map
  for (XmlElement* ind : doc.individuals()) {
    if (!doc.onMap(ind, map)) continue;
    const Point p = doc.pos(ind);
    const int x = static_cast<int>(p.x), y = -static_cast<int>(p.y);
    const IntRect r = layoutRect(doc, ind);
    rects.push_back({x + r.left, y + r.top, x + r.right, y + r.bottom});
    yOf.emplace(std::string(ind->attr("ID")), y);
  }
  faults.people = static_cast<int>(rects.size());

  // Sweep along x: only rectangles whose x ranges meet are compared.
  std::sort(rects.begin(), rects.end(), [](const IntRect& a, const IntRect& b) { return a.left < b.left; });
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size() && rects[j].left < rects[i].right; ++j) {
      if (rects[i].top < rects[j].bottom && rects[j].top < rects[i].bottom) ++faults.overlaps;
    }
  }

  std::unordered_map<std::string, const XmlElement*> families;
  for (XmlElement* fam : doc.families()) {
    if (doc.onMap(fam, map)) families.emplace(std::string(fam->attr("ID")), fam);
  }
  for (XmlElement* link : doc.links()) {
    auto fam = families.find(std::string(link->attr("Family")));
    auto person = yOf.find(std::string(link->attr("Individual")));
    if (fam == families.end() || person == yOf.end()) continue;
    const FamGeom g = doc.famGeom(fam->second);
    const int coupleY = -static_cast<int>(g.c.y);
    if (link->attr("PedigreeLink") == "Parent") {
      if (!(person->second < coupleY)) ++faults.parentsNotAbove;
    } else {
      const int hangY = g.bl ? -static_cast<int>(g.bl->y) : coupleY;
      if (!(person->second > hangY)) ++faults.childrenNotBelow;
    }
  }
  return faults;
}

TEST(ArrangeFixtures, GenoProDocuments) {
  platform::installNativeServices();
  for (const char* name : {"arpad.gno", "premysl.gno"}) {
    GenogramDocument doc = loadGno(std::string(RW_FIXTURES) + "/genopro/" + name);
    int checked = 0;
    for (XmlElement* genoMap : doc.genoMaps()) {
      const std::string map(genoMap->attr("Name"));
      autoArrange(doc, map);
      const LayoutFaults f = inspect(doc, map);
      if (f.people == 0) continue;
      checked += f.people;
      EXPECT_EQ(f.overlaps, 0) << name << " " << map;
      EXPECT_EQ(f.childrenNotBelow, 0) << name << " " << map;
      EXPECT_EQ(f.parentsNotAbove, 0) << name << " " << map;
      // Every person and family ends on the grid of 5.
      for (XmlElement* ind : doc.individuals()) {
        if (!doc.onMap(ind, map)) continue;
        const Point p = doc.pos(ind);
        EXPECT_EQ(p.x, snapToGrid(p.x)) << name << " " << ind->attr("ID");
        EXPECT_EQ(p.y, snapToGrid(p.y)) << name << " " << ind->attr("ID");
      }
    }
    EXPECT_GT(checked, 5) << name;
  }
}

// A family tree of one lineage: a founding couple, children of whom most marry someone from
// outside the tree and some marry twice, generation after generation, everyone at 0,0 as after
// an import. Deterministic (a fixed 64-bit LCG).
std::string lineageXml(int people) {
  std::uint64_t state = 12345;
  auto below = [&state](int n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
  };
  std::string inds, fams, links;
  int personCount = 0, familyCount = 0;
  auto person = [&](bool male, int year) {
    const std::string id = "ind" + std::to_string(++personCount);
    inds += "<Individual ID=\"" + id + "\"><Name><First>" + (male ? "Carl" : "Dorothea") + "</First><Last>Lindqvist" +
            std::to_string(below(100)) + "</Last></Name><Gender>" + (male ? "M" : "F") + "</Gender><Birth><Date>" +
            std::to_string(year) + "</Date></Birth><Position>0,0</Position></Individual>";
    return id;
  };
  auto link = [&](const std::string& ind, const std::string& fam, const char* type) {
    links += std::string("<PedigreeLink PedigreeLink=\"") + type + "\" Family=\"" + fam + "\" Individual=\"" + ind + "\"/>";
  };
  auto family = [&](const std::string& husband, const std::string& wife) {
    const std::string id = "fam" + std::to_string(++familyCount);
    fams += "<Family ID=\"" + id + "\"><Position>0,0</Position></Family>";
    link(husband, id, "Parent");
    link(wife, id, "Parent");
    return id;
  };
  struct Couple {
    std::string fam;
    int year;
  };
  std::vector<Couple> generation = {{family(person(true, 1700), person(false, 1702)), 1700}};
  while (personCount < people && !generation.empty()) {
    std::vector<Couple> next;
    for (const Couple& c : generation) {
      const int kids = 1 + below(4);
      for (int k = 0; k < kids && personCount < people; ++k) {
        const bool male = below(2) == 0;
        const int year = c.year + 25 + 2 * k;
        const std::string kid = person(male, year);
        link(kid, c.fam, k == 1 ? "Adopted" : "Biological");
        if (below(100) >= 75) continue;
        const int unions = below(100) < 15 ? 2 : 1;
        for (int u = 0; u < unions && personCount < people; ++u) {
          const std::string spouse = person(!male, year + below(5));
          next.push_back({male ? family(kid, spouse) : family(spouse, kid), year});
        }
      }
    }
    generation.swap(next);
  }
  return "<GenoPro><GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps><Individuals>" + inds + "</Individuals><Families>" +
         fams + "</Families><PedigreeLinks>" + links + "</PedigreeLinks></GenoPro>";
}

TEST(ArrangeFixtures, GeneratedLineages) {
  for (int people : {40, 300, 1500}) {
    GenogramDocument doc = GenogramDocument::parse(lineageXml(people));
    autoArrange(doc);
    const LayoutFaults f = inspect(doc, "GenoMap1");
    EXPECT_EQ(f.people, people);
    EXPECT_EQ(f.overlaps, 0) << people;
    EXPECT_EQ(f.childrenNotBelow, 0) << people;
    EXPECT_EQ(f.parentsNotAbove, 0) << people;
  }
}

}  // namespace
}  // namespace rw
