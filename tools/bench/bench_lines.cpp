// Relationship lines and freehand outlines: drawing a GenoMap with 1,000 emotional relationships
// (every link style, a third of them with bends, pairs drawn side by side) in each notation,
// straight and smooth, and the outline of a 500-point pen or mouse stroke.
//
//   build/<dir>/bin/bench_lines --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/notation.h"
#include "render/renderer.h"
#include "render/stroke_outline.h"

namespace {

using namespace rw;

// 100 people on a 10 by 10 grid, 1,000 emotional relationships between neighbours and
// near-neighbours, cycling through every link name; every third has a bend.
GenogramDocument relationshipMap(int relationships) {
  constexpr int side = 10;
  std::string xml = "<GenoPro><GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps><Individuals>";
  for (int i = 0; i < side * side; ++i) {
    xml += "<Individual ID=\"ind" + std::to_string(10000 + i) + "\"><Gender>" + (i % 2 ? "F" : "M") +
           "</Gender><Position>" + std::to_string((i % side) * 120) + "," + std::to_string(-(i / side) * 110) +
           "</Position></Individual>";
  }
  xml += "</Individuals><EmotionalRelationships>";
  const auto links = emotionalLinkNames();
  for (int k = 0; k < relationships; ++k) {
    const int a = k % (side * side);
    const int step = 1 + (k / (side * side)) % 12;  // 1..12: right, below, diagonals
    const int b = (a + step) % (side * side);
    xml += "<EmotionalRelationship EmotionalLink=\"" + std::string(links[static_cast<std::size_t>(k) % links.size()]) +
           "\" Entity1=\"ind" + std::to_string(10000 + a) + "\" Entity2=\"ind" + std::to_string(10000 + b) + "\">";
    if (k % 3 == 2)
      xml += "<Position><Points>" + std::to_string((a % side) * 120 + 60) + "," + std::to_string(-(a / side) * 110 - 55) +
             "</Points></Position>";
    xml += "</EmotionalRelationship>";
  }
  xml += "</EmotionalRelationships></GenoPro>";
  return GenogramDocument::parse(xml);
}

void BM_RenderEmotional1000(benchmark::State& state) {
  static const GenogramDocument doc = relationshipMap(1000);
  RenderOptions opts;
  opts.notation = static_cast<Notation>(state.range(0));
  opts.smooth = state.range(1) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    SvgRenderer r(doc, "GenoMap1", {}, opts);
    std::string markup = r.render();
    bytes = markup.size();
    benchmark::DoNotOptimize(markup.data());
  }
  state.counters["markup_bytes"] = static_cast<double>(bytes);
  state.SetLabel(std::string(notationKey(*opts.notation)) + (opts.smooth ? " smooth" : ""));
}
BENCHMARK(BM_RenderEmotional1000)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"notation", "smooth"})
    ->Unit(benchmark::kMillisecond);

// The same map without any relationship: the cost of the people alone, for comparison.
void BM_RenderPeopleOnly(benchmark::State& state) {
  static const GenogramDocument doc = relationshipMap(0);
  RenderOptions opts;
  opts.notation = Notation::mcgoldrick;
  for (auto _ : state) {
    SvgRenderer r(doc, "GenoMap1", {}, opts);
    std::string markup = r.render();
    benchmark::DoNotOptimize(markup.data());
  }
}
BENCHMARK(BM_RenderPeopleOnly)->Unit(benchmark::kMillisecond);

std::vector<StrokeInputPoint> penStroke(int count, bool pressure) {
  std::vector<StrokeInputPoint> pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    pts.push_back({i * 1.5, 60 * std::sin(i / 25.0) + 10 * std::sin(i / 3.0),
                   pressure ? 0.5 + 0.4 * std::sin(i / 11.0) : -1.0});
  return pts;
}

void BM_StrokeOutline500(benchmark::State& state) {
  const bool pen = state.range(0) != 0;
  const std::vector<StrokeInputPoint> pts = penStroke(500, pen);
  StrokeOptions o;  // as the canvas passes them at view scale 1
  o.size = 4;
  o.thinning = 0.6;
  o.smoothing = 0.5;
  o.streamline = 0.45;
  o.simulatePressure = !pen;
  o.last = true;
  std::size_t points = 0;
  for (auto _ : state) {
    std::vector<Point> outline = strokeOutline(pts, o);
    points = outline.size();
    benchmark::DoNotOptimize(outline.data());
  }
  state.counters["outline_points"] = static_cast<double>(points);
  state.SetLabel(pen ? "pen pressure" : "simulated pressure");
}
BENCHMARK(BM_StrokeOutline500)->Arg(0)->Arg(1)->ArgName("pen")->Unit(benchmark::kMicrosecond);

}  // namespace
