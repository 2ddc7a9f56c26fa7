// The navigator's and the GenoMap tabs' share of the editor's work, natively, on a generated
// 5,000-person document (tools/bench/family_tree.h) whose second half of people and families lies
// on a second GenoMap:
//   - "sort": the people in the list's order, as after every change, undo or open: with the
//     collation asked ("new names") or with every name's rank known from the sort before,
//   - "search texts": the texts a search looks in, made at the first keystroke after a change,
//   - "keystroke": one search over all 5,000 people and the rows of the at most 500 found,
//   - "people" and "tabs": each region alone, the people's order already made,
//   - "redraw": App::redraw of every region, for the share of the two,
//   - "change": one change transaction (a new person, selected) with its snapshot and redraw,
//   - "tab switch": a click on the other GenoMap's tab (fitted and drawn whole, every region).
// The window is a host that shows nothing, so the times are the app's own work; the collation is
// ICU's here and the browser's Intl.Collator in the page (tools/bench/navigator-page.mjs).
//
//   build/native/bin/bench_navigator --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "edit/genomaps.h"
#include "family_tree.h"
#include "quiet_editor.h"
#include "ui/navigator.h"
#include "ui/regions.h"

namespace {

// The editor with the document open, made once.
struct Editor : rw::bench::QuietEditor {
  Editor() : QuietEditor(twoSheets(), "people.gno") {}

  // The generated tree with its second half of people and families on a second GenoMap.
  static rw::GenogramDocument twoSheets() {
    rw::GenogramDocument doc = rw::bench::familyTree(5000);
    rw::appendMap(doc, "GenoMap2");
    for (const auto& objects : {doc.individuals(), doc.families()})
      for (std::size_t i = objects.size() / 2; i < objects.size(); ++i)
        rw::ensurePath(*objects[i], "Position").setAttr("GenoMap", "GenoMap2");
    return doc;
  }
};

Editor& editor() {
  static Editor instance;
  return instance;
}

void setCounters(benchmark::State& state) {
  state.counters["people"] = static_cast<double>(editor().app->document().people().size());
}

void BM_SortNewNames(benchmark::State& state) {
  const rw::GenogramDocument& doc = editor().app->document();
  for (auto _ : state) {
    rw::ui::NameRanks fresh;
    benchmark::DoNotOptimize(rw::ui::sortPeople(doc, fresh));
  }
  setCounters(state);
}

void BM_SortKnownNames(benchmark::State& state) {
  const rw::GenogramDocument& doc = editor().app->document();
  rw::ui::NameRanks known;
  rw::ui::sortPeople(doc, known);
  for (auto _ : state) benchmark::DoNotOptimize(rw::ui::sortPeople(doc, known));
  setCounters(state);
}

void BM_SearchTexts(benchmark::State& state) {
  const rw::GenogramDocument& doc = editor().app->document();
  rw::ui::NameRanks known;
  const rw::ui::PeopleOrder sorted = rw::ui::sortPeople(doc, known);
  for (auto _ : state) {
    state.PauseTiming();
    rw::ui::PeopleOrder order = sorted;
    state.ResumeTiming();
    rw::ui::addSearchTexts(order);
    benchmark::DoNotOptimize(order);
  }
  setCounters(state);
}

void BM_Keystroke(benchmark::State& state) {
  Editor& e = editor();
  rw::ui::PeopleOrder order = rw::ui::currentPeopleOrder(*e.app, e.app->navigator());
  rw::ui::addSearchTexts(order);
  const char* texts[] = {"l", "la", "lastname1", "lastname12"};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto listed = rw::ui::listedPeople(order, texts[i++ % 4]);
    benchmark::DoNotOptimize(rw::ui::peopleRowsMarkup(*e.app, listed));
  }
  setCounters(state);
}

void BM_People(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) rw::ui::renderPeople(*e.app, e.app->navigator(), e.host);
  setCounters(state);
}

void BM_Tabs(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) rw::ui::renderMapTabs(*e.app, e.app->navigator(), e.host);
  setCounters(state);
}

void BM_Redraw(benchmark::State& state) {
  rw::ui::App& app = *editor().app;
  for (auto _ : state) app.redraw();
  setCounters(state);
}

void BM_Change(benchmark::State& state) {
  rw::ui::App& app = *editor().app;
  for (auto _ : state) app.runCommand("male");
  setCounters(state);
}

void BM_TabSwitch(benchmark::State& state) {
  rw::ui::App& app = *editor().app;
  for (auto _ : state)
    app.runCommand(app.document().activeMap() == "GenoMap1" ? "showMap:GenoMap2" : "showMap:GenoMap1");
  setCounters(state);
}

}  // namespace

BENCHMARK(BM_SortNewNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKnownNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_People)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Change)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);
