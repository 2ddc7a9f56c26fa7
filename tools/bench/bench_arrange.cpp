// AutoArrange of whole GenoMaps, each iteration on a fresh copy of the same document:
// - generated family trees of one lineage (a founding couple, children of whom most marry someone
//   from outside and some marry twice, generation after generation), everyone at 0,0 as after an
//   import;
// - the real 1,288-person tree IvarKingOfDublin.ged, imported, with every position reset to 0,0
//   ("fresh") and as the import arranged it ("again").
// The counters give the people, the pairs of people whose occupied rectangles overlap after the
// arrangement, and the children not below and parents not above their family's line.
//
//   build/<dir>/bin/bench_arrange --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "edit/gedcom_import.h"
#include "family_tree.h"
#include "layout/arrange_document.h"
#include "layout/metrics.h"
#include "model/document.h"
#include "platform/native/native_services.h"

namespace {

struct Faults {
  int overlaps = 0;
  int childrenNotBelow = 0;
  int parentsNotAbove = 0;
};

// Checks the active map in drawing coordinates (document y negated).
Faults inspect(const rw::GenogramDocument& doc) {
  const std::string map = doc.activeMap();
  Faults faults;
  std::vector<rw::IntRect> rects;
  std::unordered_map<std::string, int> yOf;
  for (rw::XmlElement* ind : doc.individuals()) {
    if (!doc.onMap(ind, map)) continue;
    const rw::Point p = doc.pos(ind);
    const int x = static_cast<int>(p.x), y = -static_cast<int>(p.y);
    const rw::IntRect r = rw::layoutRect(doc, ind);
    rects.push_back({x + r.left, y + r.top, x + r.right, y + r.bottom});
    yOf.emplace(std::string(ind->attr("ID")), y);
  }
  std::sort(rects.begin(), rects.end(), [](const rw::IntRect& a, const rw::IntRect& b) { return a.left < b.left; });
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size() && rects[j].left < rects[i].right; ++j) {
      if (rects[i].top < rects[j].bottom && rects[j].top < rects[i].bottom) ++faults.overlaps;
    }
  }
  std::unordered_map<std::string, const rw::XmlElement*> families;
  for (rw::XmlElement* fam : doc.families()) {
    if (doc.onMap(fam, map)) families.emplace(std::string(fam->attr("ID")), fam);
  }
  for (rw::XmlElement* link : doc.links()) {
    auto fam = families.find(std::string(link->attr("Family")));
    auto person = yOf.find(std::string(link->attr("Individual")));
    if (fam == families.end() || person == yOf.end()) continue;
    const rw::FamGeom g = doc.famGeom(fam->second);
    const int coupleY = -static_cast<int>(g.c.y);
    if (link->attr("PedigreeLink") == "Parent") {
      if (person->second >= coupleY) ++faults.parentsNotAbove;
    } else {
      const int hangY = g.bl ? -static_cast<int>(g.bl->y) : coupleY;
      if (person->second <= hangY) ++faults.childrenNotBelow;
    }
  }
  return faults;
}

// Arranges fresh copies of the document, then reports the faults of one arrangement.
void arrangeCopies(benchmark::State& state, const rw::GenogramDocument& original) {
  for (auto _ : state) {
    state.PauseTiming();
    rw::GenogramDocument doc = original.clone();
    state.ResumeTiming();
    rw::autoArrange(doc);
    benchmark::DoNotOptimize(doc.root.get());
  }
  rw::GenogramDocument doc = original.clone();
  rw::autoArrange(doc);
  const Faults faults = inspect(doc);
  state.counters["people"] = static_cast<double>(original.individuals().size());
  state.counters["families"] = static_cast<double>(original.families().size());
  state.counters["overlaps"] = faults.overlaps;
  state.counters["childNotBelow"] = faults.childrenNotBelow;
  state.counters["parentNotAbove"] = faults.parentsNotAbove;
}

void BM_AutoArrangeGenerated(benchmark::State& state) {
  rw::platform::installNativeServices();
  arrangeCopies(state, rw::GenogramDocument::parse(rw::bench::familyTreeXml(static_cast<int>(state.range(0)), 20240611)));
}
BENCHMARK(BM_AutoArrangeGenerated)->Arg(1000)->Arg(1288)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

rw::GenogramDocument importedIvar() {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/IvarKingOfDublin.ged", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return rw::readGedcom(text);
}

void BM_AutoArrangeIvarFresh(benchmark::State& state) {
  rw::platform::installNativeServices();
  rw::GenogramDocument doc = importedIvar();
  for (rw::XmlElement* ind : doc.individuals()) doc.setPos(*ind, {0, 0});
  for (rw::XmlElement* fam : doc.families()) doc.setFamGeom(*fam, rw::FamGeom{{0, 0}, {-30, 0}, {30, 0}, {}, {}, {}, {}});
  arrangeCopies(state, doc);
}
BENCHMARK(BM_AutoArrangeIvarFresh)->Unit(benchmark::kMillisecond);

void BM_AutoArrangeIvarAgain(benchmark::State& state) {
  rw::platform::installNativeServices();
  arrangeCopies(state, importedIvar());
}
BENCHMARK(BM_AutoArrangeIvarAgain)->Unit(benchmark::kMillisecond);

}  // namespace
