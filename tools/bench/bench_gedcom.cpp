// GEDCOM import and export on the real GEDCOM fixtures, smallest to largest, to show how the
// cost grows with the number of people.
//
//   bench_gedcom                                      every fixture, every stage
//   bench_gedcom --benchmark_filter=read/Ivar         the arranged import of the largest file
//
// Stages: "lines" (parseGedcomLines alone), "read" (readGedcom: parse, build the document and
// AutoArrange it, what the user waits for), "arrange" (AutoArrange alone, run again on a copy of
// the imported document) and "write" (writeGedcom of the imported document).
//
// "import_gno/N": a generated tree of N people (tests/common/family_trees.h) as GEDCOM, imported,
// arranged and written as a .gno file, as `rootweaver-cli convert tree.ged tree.gno` does; its
// "read" and "lines" stages as well, to see where the time goes.
//   RW_BENCH_GEDCOM_OUT=FILE [RW_BENCH_GEDCOM_PEOPLE=N] bench_gedcom ...
//       also writes the generated tree of N people (3,000 unless given) as GEDCOM to FILE (the page
//       benchmark editor-page.mjs imports it)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/family_trees.h"
#include "edit/gedcom_import.h"
#include "layout/arrange_document.h"
#include "model/container.h"
#include "model/gedcom.h"
#include "platform/native/native_services.h"

namespace {

std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/" + name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) throw std::runtime_error("fixture missing: " + name);
  return text;
}

struct Fixture {
  std::string name;
  std::string text;
  std::size_t people = 0;
};

std::vector<Fixture> loadFixtures() {
  std::vector<Fixture> out;
  for (const char* name : {"basic.ged", "bronte.ged", "bach.ged", "Harry-Potter-Family-Tree.ged", "kennedy.ged",
                           "EnglishTudorRoyalFamily.ged", "washington.ged", "IvarKingOfDublin.ged"}) {
    Fixture f{name, readFixture(name)};
    for (const rw::GedcomNode& r : rw::parseGedcomLines(f.text))
      if (r.tag == "INDI") ++f.people;
    out.push_back(std::move(f));
  }
  std::stable_sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.people < b.people; });
  return out;
}

void lines(benchmark::State& state, const Fixture* f) {
  for (auto _ : state) benchmark::DoNotOptimize(rw::parseGedcomLines(f->text));
  state.counters["people"] = static_cast<double>(f->people);
}

void read(benchmark::State& state, const Fixture* f) {
  for (auto _ : state) benchmark::DoNotOptimize(rw::readGedcom(f->text));
  state.counters["people"] = static_cast<double>(f->people);
}

void arrange(benchmark::State& state, const Fixture* f) {
  const rw::GenogramDocument imported = rw::readGedcom(f->text);
  for (auto _ : state) {
    state.PauseTiming();
    rw::GenogramDocument doc = imported.clone();
    state.ResumeTiming();
    rw::autoArrange(doc);
    benchmark::DoNotOptimize(doc.root.get());
  }
  state.counters["people"] = static_cast<double>(f->people);
}

void write(benchmark::State& state, const Fixture* f) {
  const rw::GenogramDocument doc = rw::readGedcom(f->text);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = rw::writeGedcom(doc);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["people"] = static_cast<double>(f->people);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

const std::string& generatedGedcom(int people) {
  static std::map<int, std::string> cache;
  auto it = cache.find(people);
  if (it != cache.end()) return it->second;
  rw::testing::TreeShape shape;
  shape.people = people;
  shape.seed = 28;
  return cache.emplace(people, rw::testing::gedcomText(rw::testing::generateTree(shape))).first->second;
}

void importGno(benchmark::State& state) {
  const std::string& text = generatedGedcom(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const rw::GenogramDocument doc = rw::readGedcom(text);
    const std::string xml = doc.toXml();
    rw::platform::Bytes gno = rw::platform::await<rw::platform::Bytes>([&](auto done) { rw::writeContainer(xml, done); });
    bytes = gno.size();
    benchmark::DoNotOptimize(gno.data());
  }
  state.counters["people"] = static_cast<double>(state.range(0));
  state.counters["gno_bytes"] = static_cast<double>(bytes);
}

void importRead(benchmark::State& state) {
  const std::string& text = generatedGedcom(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rw::readGedcom(text));
  state.counters["people"] = static_cast<double>(state.range(0));
}

void importLines(benchmark::State& state) {
  const std::string& text = generatedGedcom(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rw::parseGedcomLines(text));
  state.counters["people"] = static_cast<double>(state.range(0));
}

const bool registered = [] {
  if (const char* out = std::getenv("RW_BENCH_GEDCOM_OUT")) {
    const char* people = std::getenv("RW_BENCH_GEDCOM_PEOPLE");
    std::ofstream(out, std::ios::binary) << generatedGedcom(people ? std::atoi(people) : 3000);
  }
  using Run = void (*)(benchmark::State&);
  const std::pair<const char*, Run> generated[] = {{"import_gno", importGno}, {"import_read", importRead},
                                                   {"import_lines", importLines}};
  for (const auto& [name, run] : generated)
    benchmark::RegisterBenchmark(name, run)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
  rw::platform::installNativeServices();
  static const std::vector<Fixture> fixtures = loadFixtures();
  for (const Fixture& f : fixtures) {
    std::string stem = f.name.substr(0, f.name.find('.'));
    benchmark::RegisterBenchmark(("lines/" + stem).c_str(), lines, &f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("read/" + stem).c_str(), read, &f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("arrange/" + stem).c_str(), arrange, &f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("write/" + stem).c_str(), write, &f)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
