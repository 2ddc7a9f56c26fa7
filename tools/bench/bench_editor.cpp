// The editor's own work per edit on large documents, natively: a generated tree of N people
// (tests/common/family_trees.h) imported as GEDCOM and arranged, one person selected, a window
// that shows nothing (so the times are the app's own work, without the browser's):
//   - "change/N": one change transaction, the command "male" (a new person, selected), with its
//     undo step, the edit, the recovery copy's scheduling and the redraw of every region,
//   - "undo/N": the undo of such a change (and its redo, timed apart) with the redraw,
//   - "preview/N": one move-preview step while dragging the selected person,
//   - "xml/N": the document's XML text alone (what the recovery copy writes once per burst of
//     edits, and what every undo step used to be),
//   - "redraw/N": App::redraw alone.
// How they grow from 1,000 to 5,000 people shows what grows with the document.
//
//   build/native/bin/bench_editor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "common/family_trees.h"
#include "edit/gedcom_import.h"
#include "ivar_editor.h"
#include "ui/pointer.h"

namespace {

// The editor with a generated tree open and its last person selected, one per size.
struct Editor : rw::bench::QuietEditor {
  explicit Editor(int people) : QuietEditor(generatedTree(people), "tree.gno", 1280, 820) { selectLast(); }

  static rw::GenogramDocument generatedTree(int people) {
    rw::testing::TreeShape shape;
    shape.people = people;
    shape.seed = 28;
    return rw::readGedcom(rw::testing::gedcomText(rw::testing::generateTree(shape)));
  }

  void selectLast() {
    app->selection().replace({std::string(app->document().individuals().back()->attr("ID"))});
    app->redraw();
  }
};

Editor& editor(int people) {
  static std::map<int, std::unique_ptr<Editor>> editors;
  std::unique_ptr<Editor>& e = editors[people];
  if (!e) e = std::make_unique<Editor>(people);
  return *e;
}

void counters(benchmark::State& state, const Editor& e) {
  state.counters["people"] = static_cast<double>(e.app->document().individuals().size());
}

void change(benchmark::State& state) {
  Editor& e = editor(static_cast<int>(state.range(0)));
  for (auto _ : state) e.app->runCommand("male");
  counters(state, e);
}

void undo(benchmark::State& state) {
  Editor& e = editor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    e.app->runCommand("male");
    state.ResumeTiming();
    e.app->runCommand("undo");
  }
  counters(state, e);
}

void redo(benchmark::State& state) {
  Editor& e = editor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    e.app->runCommand("male");
    e.app->runCommand("undo");
    state.ResumeTiming();
    e.app->runCommand("redo");
  }
  counters(state, e);
}

void preview(benchmark::State& state) {
  Editor& e = editor(static_cast<int>(state.range(0)));
  e.selectLast();
  rw::ui::PointerInput input;
  input.phase = rw::ui::PointerPhase::down;
  input.id = 1;
  input.x = 640;
  input.y = 410;
  input.obj = e.app->selection().keys().front();
  e.app->onPointer(input);
  input.phase = rw::ui::PointerPhase::move;
  input.obj.clear();
  int step = 0;
  for (auto _ : state) {
    input.x = 640 + 12 * (++step % 40 + 1);  // every step changes the snapped offset
    e.app->onPointer(input);
  }
  input.phase = rw::ui::PointerPhase::cancel;
  e.app->onPointer(input);
  counters(state, e);
}

void xml(benchmark::State& state) {
  Editor& e = editor(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(e.app->document().toXml());
  counters(state, e);
}

void redraw(benchmark::State& state) {
  Editor& e = editor(static_cast<int>(state.range(0)));
  for (auto _ : state) e.app->redraw();
  counters(state, e);
}

const bool registered = [] {
  using Run = void (*)(benchmark::State&);
  const std::pair<const char*, Run> entries[] = {{"change", change},     {"undo", undo},         {"redo", redo},
                                                 {"preview", preview},   {"xml", xml}, {"redraw", redraw}};
  for (const auto& [name, run] : entries)
    benchmark::RegisterBenchmark(name, run)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
