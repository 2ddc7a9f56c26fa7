// The details inspector's share of the editor's redraw, natively, on IvarKingOfDublin.ged (1,288
// people, imported and arranged) with one person selected, so the Details pane holds the full
// individual editor:
//   - "redraw": App::redraw, every region (the drawing, the stage, the inspector, ...),
//   - "inspector": the inspector's region alone (problems counted for the badge, the pane written),
//   - "problems": the problem spotter alone, which the inspector runs on every redraw,
//   - "commit": one field committed from the pane (a nickname): the change transaction with its
//     undo snapshot and redraw.
// The window is a host that shows nothing, so the times are the app's own work.
//
//   build/native/bin/bench_inspector --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "edit/problems.h"
#include "ivar_editor.h"
#include "ui/inspector.h"
#include "ui/regions.h"

namespace {

// The editor with the tree open and its first person selected, made once.
struct Editor {
  rw::ui::QuietHost& host;
  std::unique_ptr<rw::ui::App>& app;
  std::string scope;

  Editor() : host(rw::bench::ivarEditor().host), app(rw::bench::ivarEditor().app) {
    scope = rw::bench::ivarEditor().firstPerson;
    app->selection().replace({scope});
    app->redraw();
  }
};

Editor& editor() {
  static Editor instance;
  return instance;
}

void setCounters(benchmark::State& state) {
  state.counters["people"] = static_cast<double>(editor().app->document().individuals().size());
}

void BM_Redraw(benchmark::State& state) {
  rw::ui::App& app = *editor().app;
  for (auto _ : state) app.redraw();
  setCounters(state);
}

void BM_Inspector(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) rw::ui::renderInspector(*e.app, e.app->inspector(), e.host);
  setCounters(state);
}

void BM_Problems(benchmark::State& state) {
  const rw::GenogramDocument& doc = editor().app->document();
  std::size_t problems = 0;
  for (auto _ : state) {
    std::vector<rw::Problem> found = rw::findProblems(doc);
    problems = found.size();
    benchmark::DoNotOptimize(found);
  }
  setCounters(state);
  state.counters["problems"] = static_cast<double>(problems);
}

void BM_FieldCommit(benchmark::State& state) {
  Editor& e = editor();
  int n = 0;
  for (auto _ : state) rw::ui::commitInspectorField(*e.app, e.scope, "f-Nick", "Nick " + std::to_string(++n));
  setCounters(state);
}

BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inspector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Problems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldCommit)->Unit(benchmark::kMillisecond);

}  // namespace
