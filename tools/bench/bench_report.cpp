// The HTML report and legends.
//
//   build/native/bin/bench_report --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// Report: htmlReport of a generated tree of 3,000 people split over two GenoMaps (both maps'
// pictures included), against its own part that cannot be avoided, the two stand-alone pictures
// alone, measured in the same run. Legend: makeLegend `analyze` on IvarKingOfDublin.ged
// (1,288 people, imported and arranged once; each run adds to a fresh copy, made outside the
// timing), against the map extent the `legend` command computes before it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "edit/gedcom_import.h"
#include "edit/legend.h"
#include "layout/metrics.h"
#include "platform/native/native_services.h"
#include "render/export_picture.h"
#include "render/html_report.h"
#include "family_tree.h"

namespace {

void installServices() {
  static const bool installed = (rw::platform::installNativeServices(), true);
  (void)installed;
}

// The tree of 3,000 people with its second half (people and the families of the second half's
// first parents) on a second GenoMap.
const rw::GenogramDocument& twoMapTree() {
  static const rw::GenogramDocument doc = [] {
    rw::GenogramDocument tree = rw::bench::familyTree(3000);
    tree.coll("GenoMaps").append(rw::makeElement("GenoMap", {{"Name", "GenoMap2"}}));
    const auto individuals = tree.individuals();
    for (std::size_t i = individuals.size() / 2; i < individuals.size(); ++i)
      rw::ensurePath(*individuals[i], "Position").setAttr("GenoMap", "GenoMap2");
    const auto families = tree.families();
    for (std::size_t i = families.size() / 2; i < families.size(); ++i)
      rw::ensurePath(*families[i], "Position").setAttr("GenoMap", "GenoMap2");
    return tree;
  }();
  return doc;
}

const rw::GenogramDocument& ivar() {
  static const rw::GenogramDocument doc = [] {
    installServices();
    std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/IvarKingOfDublin.ged", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) throw std::runtime_error("IvarKingOfDublin.ged is missing");
    return rw::readGedcom(text);
  }();
  return doc;
}

void BM_HtmlReport3000TwoMaps(benchmark::State& state) {
  installServices();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = rw::htmlReport(twoMapTree(), "Tree", {}, {}, "now");
    bytes = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["people"] = static_cast<double>(twoMapTree().people().size());
  state.counters["pageKB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_HtmlReport3000TwoMaps)->Unit(benchmark::kMillisecond);

// Baseline: the two pictures the report embeds.
void BM_Pictures3000TwoMaps(benchmark::State& state) {
  installServices();
  for (auto _ : state) {
    rw::ExportedPicture first = rw::exportPicture(twoMapTree(), "GenoMap1", {});
    rw::ExportedPicture second = rw::exportPicture(twoMapTree(), "GenoMap2", {});
    benchmark::DoNotOptimize(first);
    benchmark::DoNotOptimize(second);
  }
}
BENCHMARK(BM_Pictures3000TwoMaps)->Unit(benchmark::kMillisecond);

void BM_LegendAnalyzeIvar(benchmark::State& state) {
  const std::string map = ivar().activeMap();
  std::size_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rw::GenogramDocument doc = ivar().clone();
    state.ResumeTiming();
    const auto ids = rw::makeLegend(doc, rw::LegendKind::analyze, 5000, 0, map, rw::emotionalLinkNames(),
                                    rw::relationNames(), rw::Notation::mcgoldrick);
    made = ids.size();
    benchmark::DoNotOptimize(doc);
  }
  state.counters["people"] = static_cast<double>(ivar().people().size());
  state.counters["samples"] = static_cast<double>(made);
}
BENCHMARK(BM_LegendAnalyzeIvar)->Unit(benchmark::kMillisecond);

// Baseline: where the command places the legend.
void BM_MapExtentIvar(benchmark::State& state) {
  const std::string map = ivar().activeMap();
  for (auto _ : state) benchmark::DoNotOptimize(rw::mapExtent(ivar(), map));
}
BENCHMARK(BM_MapExtentIvar)->Unit(benchmark::kMillisecond);

}  // namespace
