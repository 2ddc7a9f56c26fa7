// The toolbars' share of the editor's redraw, natively, on IvarKingOfDublin.ged (1,288 people,
// imported and arranged):
//   - "redraw": App::redraw, every region, the reference the toolbar work is compared with,
//   - "refresh/warm": one refresh of the toolbars (step of redraw) after the selection changed
//     between one person and nothing, glyphs already drawn: the tools' states, the bars shown,
//     only changes sent,
//   - "refresh/unchanged": a refresh with nothing changed,
//   - "build/cold": the toolbars built from scratch with an empty glyph cache (the first build of
//     every glyph, as at start or after a change of notation),
//   - "build/warm": the same with the glyphs in the cache (after a translation change).
// The window is a host that shows nothing, so the times are the app's own work.
//
//   build/native/bin/bench_toolbars --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "ivar_editor.h"
#include "ui/toolbars.h"

namespace {

struct Editor : rw::bench::IvarEditor {
  std::string firstPerson;  // the ID of the document's first individual

  Editor() : IvarEditor(1000, 700) {
    firstPerson = std::string(app->document().individuals().front()->attr("ID"));
    app->redraw();
  }
};

Editor& editor() {
  static Editor instance;
  return instance;
}

void BM_Redraw(benchmark::State& state) {
  rw::ui::App& app = *editor().app;
  for (auto _ : state) app.redraw();
}

void BM_RefreshWarm(benchmark::State& state) {
  Editor& e = editor();
  bool selected = false;
  for (auto _ : state) {
    state.PauseTiming();
    selected = !selected;
    if (selected) e.app->selection().replace({e.firstPerson});
    else e.app->selection().clear();
    state.ResumeTiming();
    e.app->refreshToolbars();
  }
}

void BM_RefreshUnchanged(benchmark::State& state) {
  rw::ui::App& app = *editor().app;
  for (auto _ : state) app.refreshToolbars();
}

void BM_BuildCold(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) {
    e.app->glyphs().clear();
    rw::ui::ToolbarView().build(*e.app, e.host);
  }
  state.counters["glyphs"] = static_cast<double>(e.app->glyphs().size());
}

void BM_BuildWarm(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) rw::ui::ToolbarView().build(*e.app, e.host);
}

BENCHMARK(BM_Redraw)->Name("redraw")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshWarm)->Name("refresh/warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshUnchanged)->Name("refresh/unchanged")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildCold)->Name("build/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWarm)->Name("build/warm")->Unit(benchmark::kMillisecond);

}  // namespace
