// The canvas's pointer work, natively, on IvarKingOfDublin.ged (1,288 people, imported and
// arranged) at 100% on a 1000 x 700 canvas, the window a host that shows nothing (the app's own
// work; the page benchmark tools/bench/canvas-page.mjs measures the same steps in the browser):
//   - "clone": a copy of the whole document, for scale (preview steps edit the document and take
//     the edit back instead),
//   - "bendStep": one step of dragging a child line's insertion handle (preview drawn),
//   - "moveStep": one step of dragging a person (the move preview, for comparison),
//   - "strokeMove/N": one pen move of a live stroke that has N samples,
//   - "eraseMove": one eraser move over 50 strokes, one of them hit.
//
//   build/native/bin/bench_canvas --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "ivar_editor.h"

namespace {

using rw::ui::PointerInput;
using rw::ui::PointerPhase;

// The editor with the tree open at 100%, centred on the child of its first child line.
struct Editor : rw::bench::IvarEditor {
  std::string line, person;
  double time = 0;

  Editor() : IvarEditor(1000, 700) {
    const rw::GenogramDocument& doc = app->document();
    const rw::XmlElement* child = nullptr;
    for (const rw::XmlElement* link : doc.links())
      if (link->attr("PedigreeLink") != "Parent") {
        child = link;
        break;
      }
    line = rw::objectKey(doc, child);
    const rw::XmlElement* childPerson = doc.byId(child->attr("Individual"));
    person = std::string(childPerson->attr("ID"));
    app->viewport().view.s = 1;
    const rw::Point at = doc.pos(childPerson);
    app->centreOn(at.x, at.y);
    app->redraw();
  }

  PointerInput event(PointerPhase phase, double x, double y) {
    PointerInput p;
    p.phase = phase;
    p.x = x;
    p.y = y;
    p.pressure = 0.5;
    p.time = (time += 8);
    return p;
  }
};

Editor& editor() {
  static Editor e;
  return e;
}

void clone(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) benchmark::DoNotOptimize(e.app->document().clone());
}
BENCHMARK(clone)->Unit(benchmark::kMillisecond);

// Alternates between two points so that every step draws a new preview.
void dragSteps(benchmark::State& state, PointerInput press) {
  Editor& e = editor();
  e.app->onPointer(press);
  int step = 0;
  for (auto _ : state) e.app->onPointer(e.event(PointerPhase::move, press.x + (++step % 2 ? 40 : 80), press.y));
  e.app->onPointer(e.event(PointerPhase::cancel, press.x, press.y));
}

void bendStep(benchmark::State& state) {
  Editor& e = editor();
  e.app->selection().replace({e.line});
  e.app->redraw();
  PointerInput press = e.event(PointerPhase::down, 500, 350);
  press.handle = rw::HandleRef{rw::HandleKind::seg, 0};
  dragSteps(state, press);
}
BENCHMARK(bendStep)->Unit(benchmark::kMillisecond);

void moveStep(benchmark::State& state) {
  Editor& e = editor();
  PointerInput press = e.event(PointerPhase::down, 500, 350);
  press.obj = e.person;
  dragSteps(state, press);
}
BENCHMARK(moveStep)->Unit(benchmark::kMillisecond);

void strokeMove(benchmark::State& state) {
  Editor& e = editor();
  e.app->runCommand("ink");
  const int samples = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    e.app->onPointer(e.event(PointerPhase::down, 100, 300));
    for (int i = 1; i < samples; ++i) e.app->onPointer(e.event(PointerPhase::move, 100 + i, 300 + (i % 7)));
    state.ResumeTiming();
    e.app->onPointer(e.event(PointerPhase::move, 100 + samples, 300));
    state.PauseTiming();
    e.app->onPointer(e.event(PointerPhase::cancel, 100 + samples, 300));
    state.ResumeTiming();
  }
  e.app->runCommand("ink");
}
// Each iteration draws the stroke up to its last move first (untimed): a fixed number keeps that short.
BENCHMARK(strokeMove)->Arg(30)->Arg(300)->Iterations(100)->Unit(benchmark::kMillisecond);

void eraseMove(benchmark::State& state) {
  Editor& e = editor();
  e.app->runCommand("ink");
  for (int k = 0; k < 50; ++k) {
    e.app->onPointer(e.event(PointerPhase::down, 100, 100 + 10 * k));
    for (int i = 1; i <= 20; ++i) e.app->onPointer(e.event(PointerPhase::move, 100 + 10 * i, 100 + 10 * k + (i % 2)));
    e.app->onPointer(e.event(PointerPhase::up, 300, 100 + 10 * k));
  }
  e.app->runCommand("inkTool:erase");
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (k % 50 == 0) {
      e.app->onPointer(e.event(PointerPhase::cancel, 150, 90));
      e.app->onPointer(e.event(PointerPhase::down, 150, 90));
    }
    state.ResumeTiming();
    e.app->onPointer(e.event(PointerPhase::move, 150, 100 + 10 * (k++ % 50)));
  }
  e.app->onPointer(e.event(PointerPhase::cancel, 150, 90));
  e.app->runCommand("ink");
}
BENCHMARK(eraseMove)->Unit(benchmark::kMillisecond);

}  // namespace
