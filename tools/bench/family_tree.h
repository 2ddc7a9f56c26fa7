// A generated family tree for the benchmarks that need a large document of a known size.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/document.h"

namespace rw::bench {

// Generations of couples: every family has four children; the first two children of each family
// marry newcomers and found the families of the next generation, until `people` persons exist.
// People carry names, birth and death dates, a few relations, adopted and foster children,
// twins, colours and annotations, so that most drawing paths are taken.
inline rw::GenogramDocument familyTree(int people) {
  struct Person {
    int x, y;
  };
  std::string individuals, families, links, twins;
  int count = 0, famCount = 0, linkCount = 0, twinCount = 0;
  auto addPerson = [&](int x, int y, bool male) {
    const int i = ++count;
    std::string s = "<Individual ID=\"ind" + std::to_string(i) + "\"><Name><First>Firstname" + std::to_string(i) +
                    "</First><Last>Lastname" + std::to_string(i / 3) + "</Last></Name><Gender>" + (male ? "M" : "F") +
                    "</Gender><Birth><Date>" + std::to_string(1 + i % 28) + " Mar " + std::to_string(1800 + i % 200) +
                    "</Date></Birth>";
    if (i % 3 == 0) s += "<Death><Date>" + std::to_string(1950 + i % 60) + "</Date></Death>";
    if (i % 17 == 0) s += "<Display><Annotations>note " + std::to_string(i) + "</Annotations></Display>";
    if (i % 23 == 0) s += "<Display><Colors><Gender><Fill Mask=\"4\"><Bottom Left=\"#000000\"/></Fill></Gender></Colors></Display>";
    s += "<Position>" + std::to_string(x) + "," + std::to_string(y) + "</Position></Individual>";
    individuals += s;
    return i;
  };
  static const char* kRelations[] = {"Marriage", "Divorce", "CommittedRelationship", "Cohabitation", "Separation", ""};
  // A family at (x, y) from a parent already placed; returns the first two children.
  std::vector<std::pair<int, Person>> founders;  // (parent id, position)
  founders.push_back({addPerson(0, 0, true), {0, 0}});
  std::size_t next = 0;
  while (count < people && next < founders.size()) {
    const auto [parent, at] = founders[next++];
    const int spouse = addPerson(at.x + 80, at.y, parent % 2 == 0);
    const int f = ++famCount;
    const std::string fid = "fam" + std::to_string(f);
    const int cy = at.y - 150;
    families += "<Family ID=\"" + fid + "\"><Relation>" + kRelations[f % 6] + "</Relation>" +
                (f % 7 == 0 ? "<DisplayText>m. 1900</DisplayText>" : "") +
                (f % 11 == 0 ? "<Relationships>s10d30</Relationships>" : "") + "<Position>" + std::to_string(at.x + 40) +
                "," + std::to_string(at.y) + "<Top><Left>" + std::to_string(at.x) + "," + std::to_string(at.y) +
                "</Left><Right>" + std::to_string(at.x + 80) + "," + std::to_string(at.y) + "</Right></Top></Position></Family>";
    links += "<PedigreeLink PedigreeLink=\"Parent\" Family=\"" + fid + "\" Individual=\"ind" + std::to_string(parent) + "\"/>";
    links += "<PedigreeLink PedigreeLink=\"Parent\" Family=\"" + fid + "\" Individual=\"ind" + std::to_string(spouse) + "\"/>";
    linkCount += 2;
    std::string twin;
    if (f % 5 == 0) {
      twin = "twin" + std::to_string(++twinCount);
      twins += "<Twin ID=\"" + twin + "\" TwinLink=\"Identical\" Family=\"" + fid + "\"><Position>" +
               std::to_string(at.x + 80) + "</Position></Twin>";
    }
    for (int k = 0; k < 4 && count < people; ++k) {
      const int x = at.x - 60 + k * 60;
      const int child = addPerson(x, cy, k % 2 == 0);
      const char* kind = k == 3 && f % 4 == 0 ? "Adopted" : k == 3 && f % 4 == 1 ? "Foster" : "Biological";
      links += std::string("<PedigreeLink PedigreeLink=\"") + kind + "\" Family=\"" + fid + "\" Individual=\"ind" +
               std::to_string(child) + "\"" + (!twin.empty() && k >= 2 ? " Twin=\"" + twin + "\"" : "") + "/>";
      ++linkCount;
      if (k < 2) founders.push_back({child, {x * 2 + 200 * static_cast<int>(founders.size() % 7), cy}});
    }
  }
  return rw::GenogramDocument::parse("<GenoPro><Global><Display><Tag>YoB_YoD</Tag></Display></Global>"
                                     "<GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps><Individuals>" +
                                     individuals + "</Individuals><Families>" + families + "</Families><PedigreeLinks>" +
                                     links + "</PedigreeLinks><Twins>" + twins + "</Twins></GenoPro>");
}

}  // namespace rw::bench
