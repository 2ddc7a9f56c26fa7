// Text metrics: wrapping a long display name, and the extent of a large GenoMap.
//   build/<dir>/bin/bench_metrics --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "layout/metrics.h"
#include "model/document.h"

namespace {

constexpr std::string_view kName = "Mariella Johanna Theresia Harrowgate-Pim";
static_assert(kName.size() == 40);

// A size M person's name: key 11, limit 4 x 8, three lines, padded.
void BM_WrapName40(benchmark::State& state) {
  for (auto _ : state) {
    auto r = rw::wrapText(kName, 11, 32, 3, true);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_WrapName40);

// The same name without a line limit: a single cutting attempt.
void BM_WrapName40NoLimit(benchmark::State& state) {
  for (auto _ : state) {
    auto r = rw::wrapText(kName, 11, 32, 0, true);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_WrapName40NoLimit);

void BM_TextWidth40(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rw::textWidth(kName, 11));
}
BENCHMARK(BM_TextWidth40);

// A GenoMap of `people` persons in couples with names, dates, a few annotations and index
// persons, one family per couple, and a label per hundred people.
rw::GenogramDocument bigDocument(int people) {
  std::string xml =
      "<GenoPro><GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps><Individuals>";
  for (int i = 0; i < people; ++i) {
    const int x = (i % 100) * 120;
    const int y = -(i / 100) * 150;
    xml += "<Individual ID=\"ind" + std::to_string(i + 1) + "\"><Name><First>Firstname" +
           std::to_string(i) + "</First><Middle>Middle</Middle><Last>Lastname" +
           std::to_string(i / 2) + "</Last></Name><Gender>" + (i % 2 ? "F" : "M") +
           "</Gender><Birth><Date>" + std::to_string(1 + i % 28) + " Mar " +
           std::to_string(1850 + i % 150) + "</Date></Birth>";
    if (i % 3 == 0) xml += "<Death><Date>" + std::to_string(1900 + i % 100) + "</Date></Death>";
    if (i % 10 == 0) xml += "<Display><Flags Enable=\"b\"/><Annotations>note</Annotations></Display>";
    xml += "<Position>" + std::to_string(x) + "," + std::to_string(y) + "</Position></Individual>";
  }
  xml += "</Individuals><Families>";
  for (int i = 0; i + 1 < people; i += 2) {
    const int x = (i % 100) * 120 + 60;
    const int y = -(i / 100) * 150;
    xml += "<Family ID=\"fam" + std::to_string(i / 2 + 1) + "\"><Position>" +
           std::to_string(x) + "," + std::to_string(y) + "<Top><Left>" + std::to_string(x - 60) +
           "," + std::to_string(y) + "</Left><Right>" + std::to_string(x + 60) + "," +
           std::to_string(y) + "</Right></Top></Position></Family>";
  }
  xml += "</Families><Labels>";
  for (int i = 0; i < people / 100; ++i)
    xml += "<Label><Position Width=\"100\" Height=\"40\">" + std::to_string(i * 50) +
           ",300</Position><Text>Label</Text></Label>";
  xml += "</Labels></GenoPro>";
  return rw::GenogramDocument::parse(xml);
}

void BM_MapExtent5000(benchmark::State& state) {
  const rw::GenogramDocument doc = bigDocument(5000);
  for (auto _ : state) benchmark::DoNotOptimize(rw::mapExtent(doc, "GenoMap1"));
}
BENCHMARK(BM_MapExtent5000)->Unit(benchmark::kMillisecond);

}  // namespace
