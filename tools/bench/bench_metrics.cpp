// Text metrics: wrapping a long display name, and the extent of a large GenoMap.
//   build/<dir>/bin/bench_metrics --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string_view>

#include "layout/metrics.h"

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

}  // namespace
