// Drawing a GenoMap of 3,000 people with their couples and children, in each notation, against
// the document's own XML writing as a baseline measured in the same run.
//   build/<dir>/bin/bench_render --benchmark_repetitions=15 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "family_tree.h"
#include "model/document.h"
#include "render/export_picture.h"
#include "render/renderer.h"
#include "family_tree.h"

namespace {

const rw::GenogramDocument& tree() {
  static const rw::GenogramDocument doc = rw::bench::familyTree(3000);
  return doc;
}

void BM_Render3000(benchmark::State& state) {
  const rw::GenogramDocument& doc = tree();
  rw::RenderOptions opts;
  opts.notation = static_cast<rw::Notation>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string markup = rw::SvgRenderer(doc, "GenoMap1", {}, opts).render();
    bytes = markup.size();
    benchmark::DoNotOptimize(markup);
  }
  state.counters["people"] = static_cast<double>(doc.individuals().size());
  state.counters["families"] = static_cast<double>(doc.families().size());
  state.counters["markupKB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_Render3000)
    ->Arg(static_cast<int>(rw::Notation::mcgoldrick))
    ->Arg(static_cast<int>(rw::Notation::nsgc))
    ->Arg(static_cast<int>(rw::Notation::genopro))
    ->Unit(benchmark::kMillisecond);

// With a tenth of the people selected (selection frames measure each selected person).
void BM_Render3000Selected(benchmark::State& state) {
  const rw::GenogramDocument& doc = tree();
  std::unordered_set<std::string> sel;
  for (int i = 1; i <= 3000; i += 10) sel.insert("ind" + std::to_string(i));
  for (auto _ : state) {
    std::string markup = rw::SvgRenderer(doc, "GenoMap1", sel, {}).render();
    benchmark::DoNotOptimize(markup);
  }
}
BENCHMARK(BM_Render3000Selected)->Unit(benchmark::kMillisecond);

// The stand-alone picture: extent, drawing and framing.
void BM_ExportPicture3000(benchmark::State& state) {
  const rw::GenogramDocument& doc = tree();
  for (auto _ : state) {
    rw::ExportedPicture pic = rw::exportPicture(doc, "GenoMap1", {});
    benchmark::DoNotOptimize(pic);
  }
}
BENCHMARK(BM_ExportPicture3000)->Unit(benchmark::kMillisecond);

// Baseline: writing the same document as XML text.
void BM_BaselineToXml3000(benchmark::State& state) {
  const rw::GenogramDocument& doc = tree();
  for (auto _ : state) {
    std::string xml = doc.toXml();
    benchmark::DoNotOptimize(xml);
  }
}
BENCHMARK(BM_BaselineToXml3000)->Unit(benchmark::kMillisecond);

}  // namespace
