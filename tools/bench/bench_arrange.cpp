// AutoArrange, timed and measured with the layout checker (layout/layout_quality.h):
// - generated family trees (tests/common/family_trees.h: lineages with remarriages, a share of
//   marriages between relatives), everyone at 0,0 as after an import, each iteration on a fresh
//   copy of the document; "BM_Engine" runs the specified engine alone (Part of AutoArrange before
//   the chart: every linked group settled, snapped, lines fitted, no row layout) on the same
//   records, as the baseline;
// - the GEDCOM import (which arranges) of every fixture and of a line of generations;
// - Graphviz dot laying out the same family graph (person boxes 40 units wide and high, family
//   points, parent -> family -> child edges, dot's default spacing), and again with each person's
//   box as large as its drawn symbol and texts. Its time is dot's own run; the counters give its
//   width and height against ours.
//
// Benchmarks of one fixture are named after it: BM_ImportFixture/kennedy, BM_Dot/kennedy/boxes40.
//
// Counters: people, generations, overlaps, childNotBelow, parentNotAbove, offRow, longLines,
// width, height (our chart), dotWidth, dotHeight.
//
//   build/<dir>/bin/bench_arrange --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <deque>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/family_trees.h"
#include "edit/gedcom_import.h"
#include "layout/arrange.h"
#include "layout/arrange_document.h"
#include "layout/arrange_graph.h"
#include "layout/arrange_records.h"
#include "layout/layout_quality.h"
#include "model/document.h"
#include "platform/native/native_services.h"

extern char** environ;

namespace {

void report(benchmark::State& state, const rw::LayoutQuality& q) {
  state.counters["people"] = q.people;
  state.counters["generations"] = q.generations;
  state.counters["overlaps"] = q.overlaps;
  state.counters["childNotBelow"] = q.childrenNotBelow;
  state.counters["parentNotAbove"] = q.parentsNotAbove;
  state.counters["offRow"] = q.offRow;
  state.counters["longLines"] = q.longCoupleLines;
  state.counters["width"] = q.width;
  state.counters["height"] = q.height;
}

rw::GenogramDocument generated(int people, int relatives) {
  rw::testing::TreeShape shape;
  shape.people = people;
  shape.relativesPercent = relatives;
  shape.seed = 20240611;
  return rw::GenogramDocument::parse(rw::testing::genoProXml(rw::testing::generateTree(shape)));
}

std::string fixtureText(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/" + name + ".ged", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Times autoArrange on a fresh copy of the document each iteration, then reports its chart.
void timeAutoArrange(benchmark::State& state, const rw::GenogramDocument& original) {
  for (auto _ : state) {
    state.PauseTiming();
    rw::GenogramDocument doc = original.clone();
    state.ResumeTiming();
    rw::autoArrange(doc);
    benchmark::DoNotOptimize(doc.root.get());
  }
  rw::GenogramDocument doc = original.clone();
  rw::autoArrange(doc);
  report(state, rw::measureMap(doc, doc.activeMap()));
}

// people, percent of marriages between relatives
void BM_AutoArrange(benchmark::State& state) {
  rw::platform::installNativeServices();
  timeAutoArrange(state, generated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_AutoArrange)
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({3000, 20})
    ->Args({5000, 20})
    ->Args({10000, 20})
    ->Args({20000, 20})
    ->Unit(benchmark::kMillisecond);

// The specified engine alone over every linked group of the map's records.
void arrangeByEngineAlone(const std::vector<rw::ArrangeItem*>& items) {
  for (rw::ArrangeItem* item : items) {
    if (item->kind == rw::ArrangeKind::fam) rw::resetFamilyLines(*item);
  }
  const rw::FamilyGraph graph(items);
  for (const std::vector<int>& members : graph.components()) {
    std::vector<rw::ArrangeItem*> group;
    for (int i : members) group.push_back(&graph.item(i));
    rw::ArrangeRun run(group);
    run.settleComponent(group);
    for (rw::ArrangeItem* item : group) rw::snapItem(*item);
    for (rw::ArrangeItem* item : group) {
      if (item->kind == rw::ArrangeKind::fam) run.fitLines(*item->node);
    }
  }
}

rw::MapRecords linkedRecords(const rw::GenogramDocument& doc) {
  rw::MapRecords records = rw::mapRecords(doc, doc.activeMap());
  for (rw::XmlElement* element : doc.links()) {
    if (const std::optional<rw::ArrangeLink> link = rw::recordLink(records, *element)) {
      link->ind->links.push_back(*link);
      link->fam->links.push_back(*link);
    }
  }
  return records;
}

// Times the engine alone on fresh records of the document, then reports its chart.
void timeEngineAlone(benchmark::State& state, const rw::GenogramDocument& doc) {
  for (auto _ : state) {
    state.PauseTiming();
    rw::MapRecords records = linkedRecords(doc);
    state.ResumeTiming();
    arrangeByEngineAlone(records.all());
  }
  rw::MapRecords records = linkedRecords(doc);
  arrangeByEngineAlone(records.all());
  report(state, rw::measureLayout(records.all()));
}

void BM_EngineAlone(benchmark::State& state) {
  rw::platform::installNativeServices();
  timeEngineAlone(state, generated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_EngineAlone)->Args({1000, 0})->Args({3000, 0})->Args({3000, 20})->Args({5000, 20})->Unit(benchmark::kMillisecond);

// The engine alone on an imported fixture with every position reset, as the import used to
// arrange it.
void BM_EngineAloneFixture(benchmark::State& state, const char* name) {
  rw::platform::installNativeServices();
  rw::GenogramDocument doc = rw::readGedcom(fixtureText(name));
  for (rw::XmlElement* ind : doc.individuals()) doc.setPos(*ind, {0, 0});
  for (rw::XmlElement* fam : doc.families()) doc.setFamGeom(*fam, rw::FamGeom{{0, 0}, {-30, 0}, {30, 0}, {}, {}, {}, {}});
  timeEngineAlone(state, doc);
}

void BM_ImportFixture(benchmark::State& state, const char* name) {
  rw::platform::installNativeServices();
  const std::string text = fixtureText(name);
  for (auto _ : state) benchmark::DoNotOptimize(rw::readGedcom(text).root.get());
  const rw::GenogramDocument doc = rw::readGedcom(text);
  report(state, rw::measureMap(doc, doc.activeMap()));
}

// Each person the only child of the one before. The time is the import with its arrangement; the
// imported document is freed outside it (counter freeMs: the mean time that takes).
void BM_ImportLine(benchmark::State& state) {
  rw::platform::installNativeServices();
  const std::string text = rw::testing::gedcomText(rw::testing::lineOfGenerations(static_cast<int>(state.range(0))));
  double freeing = 0;
  for (auto _ : state) {
    std::optional<rw::GenogramDocument> doc = rw::readGedcom(text);
    benchmark::DoNotOptimize(doc->root.get());
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    doc.reset();
    freeing += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["freeMs"] = freeing / static_cast<double>(state.iterations());
  const rw::GenogramDocument doc = rw::readGedcom(text);
  report(state, rw::measureMap(doc, doc.activeMap()));
}
BENCHMARK(BM_ImportLine)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The arrangement alone of the same line, everyone at 0,0, each iteration on a fresh copy.
void BM_ArrangeLine(benchmark::State& state) {
  rw::platform::installNativeServices();
  timeAutoArrange(state, rw::GenogramDocument::parse(
                             rw::testing::genoProXml(rw::testing::lineOfGenerations(static_cast<int>(state.range(0))))));
}
BENCHMARK(BM_ArrangeLine)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Graphviz dot on the same family graph

// The family graph in the dot language: each person a box (40 units, or as large as its drawn
// symbol and texts), each family a point, parent -> family -> child edges.
std::string dotGraph(const rw::GenogramDocument& doc, bool drawnSizes) {
  rw::MapRecords records = linkedRecords(doc);
  std::ostringstream out;
  out << "digraph family {\nnode [shape=box, fixedsize=true, label=\"\", width=0.5556, height=0.5556];\n";
  for (rw::ArrangeItem* item : records.all()) {
    if (item->kind == rw::ArrangeKind::fam) {
      out << "\"" << item->id << "\" [shape=point];\n";
      continue;
    }
    out << "\"" << item->id << "\"";
    if (drawnSizes) {
      const rw::IntRect r = rw::drawnRect(*item);
      out << " [width=" << (r.right - r.left) / 72.0 << ", height=" << (r.bottom - r.top) / 72.0 << "]";
    }
    out << ";\n";
  }
  for (rw::ArrangeItem* item : records.all()) {
    if (item->kind != rw::ArrangeKind::fam) continue;
    for (const rw::ArrangeLink& link : item->links) {
      if (link.type == 1) {
        out << "\"" << link.ind->id << "\" -> \"" << item->id << "\";\n";
      } else {
        out << "\"" << item->id << "\" -> \"" << link.ind->id << "\";\n";
      }
    }
  }
  out << "}\n";
  return out.str();
}

// Runs `dot -Tplain` on the graph (through temporary files, no shell) and reads the width and
// height of its drawing, in points (our units); false when dot could not run.
bool runDot(const std::string& graph, double& width, double& height) {
  char in[] = "/tmp/rootweaver-dot-in-XXXXXX";
  char out[] = "/tmp/rootweaver-dot-out-XXXXXX";
  const int inFd = mkstemp(in);
  const int outFd = mkstemp(out);
  if (inFd < 0 || outFd < 0) return false;
  const bool written = write(inFd, graph.data(), graph.size()) == static_cast<ssize_t>(graph.size());
  close(inFd);
  close(outFd);
  bool ok = false;
  if (written) {
    char dot[] = "dot", plain[] = "-Tplain", flag[] = "-o";
    char* argv[] = {dot, plain, in, flag, out, nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "dot", nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
        WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      std::ifstream result(out);
      std::string word;
      double scale = 0;
      ok = static_cast<bool>(result >> word >> scale >> width >> height) && word == "graph";
      width *= 72;
      height *= 72;
    }
  }
  std::remove(in);
  std::remove(out);
  return ok;
}

void BM_Dot(benchmark::State& state, const rw::GenogramDocument& doc, bool drawnSizes) {
  const std::string graph = dotGraph(doc, drawnSizes);
  double width = 0, height = 0;
  for (auto _ : state) {
    if (!runDot(graph, width, height)) {
      state.SkipWithError("Graphviz dot did not run (Debian package graphviz)");
      return;
    }
  }
  report(state, rw::measureMap(doc, doc.activeMap()));
  state.counters["dotWidth"] = width;
  state.counters["dotHeight"] = height;
}

const char* const kFixtures[] = {"EnglishTudorRoyalFamily", "Harry-Potter-Family-Tree", "IvarKingOfDublin", "bach",
                                 "basic", "bronte", "kennedy", "washington"};

const bool registered = [] {
  rw::platform::installNativeServices();
  static std::deque<rw::GenogramDocument> imported;  // stable addresses for the dot runs
  for (const char* name : kFixtures) {
    benchmark::RegisterBenchmark((std::string("BM_ImportFixture/") + name).c_str(), BM_ImportFixture, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_EngineAloneFixture/") + name).c_str(), BM_EngineAloneFixture, name)
        ->Unit(benchmark::kMillisecond);
    imported.push_back(rw::readGedcom(fixtureText(name)));
    const rw::GenogramDocument& doc = imported.back();
    for (bool drawn : {false, true}) {
      const std::string label = std::string("BM_Dot/") + name + (drawn ? "/drawnBoxes" : "/boxes40");
      benchmark::RegisterBenchmark(label.c_str(), [&doc, drawn](benchmark::State& s) { BM_Dot(s, doc, drawn); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
  return true;
}();

}  // namespace
