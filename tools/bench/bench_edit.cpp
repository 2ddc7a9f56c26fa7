// Editing operations on selections of large generated family trees (common/family_trees.h), each
// iteration on a fresh copy of the document where the operation changes it (the copy is not
// timed):
// - deleteObjects of 100 people spread over the document, and of a key that names nothing (the
//   passes over the document alone);
// - selectRelated "entire" from one founder (the whole connected tree);
// - copyRecord of the first 1,000 people (with their families, links and feelings), and
//   pasteRecord of that record back into the document;
// - the baseline: cloning the document, one pass that copies every element (and frees the copy).
// Each runs on trees of 5,000 and 20,000 people: a cost linear in the document grows about four
// times from one to the other.
//
//   build/<dir>/bin/bench_edit --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/family_trees.h"
#include "edit/clipboard.h"
#include "edit/delete.h"
#include "edit/select_related.h"
#include "model/document.h"

namespace {

// Lets the allocator finish with the copy freed before: glibc merges small freed chunks at the
// next large allocation, which would otherwise be the timed operation's first.
void settleAllocator() {
  std::vector<char> block(64 * 1024);
  benchmark::DoNotOptimize(block.data());
}

rw::GenogramDocument tree(benchmark::State& state) {
  rw::testing::TreeShape shape;
  shape.people = static_cast<int>(state.range(0));
  shape.seed = 20240611;
  return rw::GenogramDocument::parse(rw::testing::genoProXml(rw::testing::generateTree(shape)));
}

// The identifiers of `count` individuals spread evenly over the document.
std::vector<std::string> spreadPeople(const rw::GenogramDocument& doc, std::size_t count) {
  const std::vector<rw::XmlElement*> people = doc.individuals();
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < count && i < people.size(); ++i)
    ids.emplace_back(people[i * people.size() / count]->attr("ID"));
  return ids;
}

std::vector<std::string> firstPeople(const rw::GenogramDocument& doc, std::size_t count) {
  std::vector<std::string> ids;
  for (const rw::XmlElement* person : doc.individuals()) {
    if (ids.size() == count) break;
    ids.emplace_back(person->attr("ID"));
  }
  return ids;
}

void BM_CloneDocument(benchmark::State& state) {
  const rw::GenogramDocument original = tree(state);
  for (auto _ : state) {
    rw::GenogramDocument doc = original.clone();
    benchmark::DoNotOptimize(doc.root.get());
  }
}
BENCHMARK(BM_CloneDocument)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Runs the operation on a fresh copy of the document in every iteration; the copy, and freeing
// the one before, are not timed.
template <class Operation>
void onFreshCopies(benchmark::State& state, const rw::GenogramDocument& original, Operation&& operation) {
  rw::GenogramDocument doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc = original.clone();
    settleAllocator();
    state.ResumeTiming();
    operation(doc);
    benchmark::DoNotOptimize(doc.root.get());
  }
}

void BM_DeleteObjects100(benchmark::State& state) {
  const rw::GenogramDocument original = tree(state);
  const std::vector<std::string> keys = spreadPeople(original, 100);
  onFreshCopies(state, original, [&](rw::GenogramDocument& doc) { rw::deleteObjects(doc, keys); });
  rw::GenogramDocument doc = original.clone();
  rw::deleteObjects(doc, keys);
  state.counters["people"] = static_cast<double>(original.individuals().size());
  state.counters["removedLinks"] = static_cast<double>(original.links().size() - doc.links().size());
  state.counters["removedFamilies"] = static_cast<double>(original.families().size() - doc.families().size());
}
BENCHMARK(BM_DeleteObjects100)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The passes deleteObjects makes over the whole document, without anything to remove: a key that
// names nothing (after the first run, which removes the families without links, if any).
void BM_DeleteObjectsNothing(benchmark::State& state) {
  rw::GenogramDocument doc = tree(state);
  const std::vector<std::string> keys{"nobody"};
  for (auto _ : state) rw::deleteObjects(doc, keys);
}
BENCHMARK(BM_DeleteObjectsNothing)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SelectRelatedEntire(benchmark::State& state) {
  const rw::GenogramDocument doc = tree(state);
  const std::vector<std::string> founder = firstPeople(doc, 1);
  std::size_t selected = 0;
  for (auto _ : state) {
    const std::vector<std::string> keys = rw::selectRelated(doc, founder, "entire");
    selected = keys.size();
    benchmark::DoNotOptimize(keys.data());
  }
  state.counters["people"] = static_cast<double>(doc.individuals().size());
  state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(BM_SelectRelatedEntire)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CopyRecord1000(benchmark::State& state) {
  const rw::GenogramDocument doc = tree(state);
  const std::vector<std::string> keys = firstPeople(doc, 1000);
  std::string record;
  for (auto _ : state) {
    record = rw::copyRecord(doc, keys);
    benchmark::DoNotOptimize(record.data());
  }
  state.counters["recordBytes"] = static_cast<double>(record.size());
}
BENCHMARK(BM_CopyRecord1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PasteRecord1000(benchmark::State& state) {
  const rw::GenogramDocument original = tree(state);
  const std::string record = rw::copyRecord(original, firstPeople(original, 1000));
  std::size_t pasted = 0;
  onFreshCopies(state, original, [&](rw::GenogramDocument& doc) { pasted = rw::pasteRecord(doc, record).size(); });
  state.counters["pastedObjects"] = static_cast<double>(pasted);
}
BENCHMARK(BM_PasteRecord1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CopyAndPaste1000(benchmark::State& state) {
  const rw::GenogramDocument original = tree(state);
  const std::vector<std::string> keys = firstPeople(original, 1000);
  onFreshCopies(state, original,
                [&](rw::GenogramDocument& doc) { rw::pasteRecord(doc, rw::copyRecord(doc, keys)); });
}
BENCHMARK(BM_CopyAndPaste1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
