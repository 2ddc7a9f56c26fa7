// Table views and the document comparison on a generated 5,000-person document, against writing
// the same document as XML text as a baseline measured in the same run.
//   build/native/bin/bench_tables --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
//
// - TableCsv/<kind>: the CSV export of a table (what "Export CSV" and `convert OUT.csv` do).
// - FilterPeople, SortPeople: a fresh view of the people filtered over all rows, or sorted by
//   last name, as the Table Layout dialog does on a keystroke or a click on a heading.
// - Compare: compareDocuments of the document and an edited copy (a birth date changed on every
//   25th person, every 100th person removed, 20 people added, every 50th family's relation
//   changed); CompareSame: of the document and an unchanged copy.

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>

#include "edit/table_csv.h"
#include "edit/table_view.h"
#include "family_tree.h"
#include "model/compare.h"
#include "model/custom_fields.h"
#include "platform/native/native_services.h"

namespace {

constexpr int kPeople = 5000;

// The generated tree with two custom fields, set on every third person.
rw::GenogramDocument peopleDocument() {
  rw::GenogramDocument doc = rw::bench::familyTree(kPeople);
  rw::setCustomFields(doc, {{"Clan", "Clan name", ""}, {"Blood_Type", "", ""}});
  int i = 0;
  for (rw::XmlElement* person : doc.people()) {
    if (i++ % 3 == 0) {
      rw::setCustomValue(*person, "Clan", "Clan, " + std::to_string(i % 40));
      rw::setPathText(*person, "Birth/Place", "Town \"" + std::to_string(i % 90) + "\"");
    }
  }
  return doc;
}

const rw::GenogramDocument& document() {
  static const rw::GenogramDocument doc = peopleDocument();
  return doc;
}

const rw::GenogramDocument& editedDocument() {
  static const rw::GenogramDocument edited = [] {
    rw::GenogramDocument doc = document().clone();
    const std::vector<rw::XmlElement*> people = doc.individuals();
    for (std::size_t i = 0; i < people.size(); ++i) {
      if (i % 100 == 99)
        rw::removeChild(doc.coll("Individuals"), people[i]);
      else if (i % 25 == 0)
        rw::setPathText(*people[i], "Birth/Date", "1 Jan 1700");
    }
    for (int i = 0; i < 20; ++i)
      doc.coll("Individuals").append(rw::makeElement("Individual", {{"ID", "new" + std::to_string(i)}}));
    const std::vector<rw::XmlElement*> families = doc.families();
    for (std::size_t i = 0; i < families.size(); i += 50) rw::setPathText(*families[i], "Relation", "Divorce");
    return doc;
  }();
  return edited;
}

void TableCsv(benchmark::State& state, const char* kind) {
  const rw::GenogramDocument& doc = document();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string csv = rw::tableCsv(doc, kind);
    bytes = csv.size();
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["rows"] = static_cast<double>(rw::tableView(kind, doc).rows.size());
  state.counters["KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK_CAPTURE(TableCsv, individuals, "individuals")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableCsv, families, "families")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TableCsv, links, "links")->Unit(benchmark::kMillisecond);

void FilterPeople(benchmark::State& state) {
  const rw::GenogramDocument& doc = document();
  std::size_t kept = 0;
  for (auto _ : state) {
    const rw::TableView view = rw::tableView("individuals", doc);
    kept = rw::filterRows(view, "name12").size();
    benchmark::DoNotOptimize(kept);
  }
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(FilterPeople)->Unit(benchmark::kMillisecond);

void SortPeople(benchmark::State& state) {
  const rw::GenogramDocument& doc = document();
  for (auto _ : state) {
    const rw::TableView view = rw::tableView("individuals", doc);
    std::vector<std::size_t> rows(view.rows.size());
    std::iota(rows.begin(), rows.end(), 0);
    rw::sortRows(view, 3, false, rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(SortPeople)->Unit(benchmark::kMillisecond);

void Compare(benchmark::State& state) {
  const rw::GenogramDocument& older = document();
  const rw::GenogramDocument& newer = editedDocument();
  std::size_t entries = 0;
  for (auto _ : state) {
    entries = rw::compareDocuments(older, newer).size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(Compare)->Unit(benchmark::kMillisecond);

void CompareSame(benchmark::State& state) {
  const rw::GenogramDocument& older = document();
  static const rw::GenogramDocument copy = document().clone();
  for (auto _ : state) benchmark::DoNotOptimize(rw::compareDocuments(older, copy).size());
}
BENCHMARK(CompareSame)->Unit(benchmark::kMillisecond);

// Baseline: writing the same document as XML text.
void BaselineToXml(benchmark::State& state) {
  const rw::GenogramDocument& doc = document();
  for (auto _ : state) {
    std::string xml = doc.toXml();
    benchmark::DoNotOptimize(xml.data());
  }
}
BENCHMARK(BaselineToXml)->Unit(benchmark::kMillisecond);

const bool servicesInstalled = [] {
  rw::platform::installNativeServices();
  return true;
}();

}  // namespace
