// GEDCOM import and export on the real GEDCOM fixtures, smallest to largest, to show how the
// cost grows with the number of people.
//
//   bench_gedcom                                      every fixture, every stage
//   bench_gedcom --benchmark_filter=read/Ivar         the arranged import of the largest file
//
// Stages: "lines" (parseGedcomLines alone), "read" (readGedcom: parse, build the document and
// AutoArrange it, what the user waits for), "arrange" (AutoArrange alone, run again on a copy of
// the imported document) and "write" (writeGedcom of the imported document).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "edit/gedcom_import.h"
#include "layout/arrange_document.h"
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

const bool registered = [] {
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
