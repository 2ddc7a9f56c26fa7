// The problem spotter on generated genograms of 1,000, 5,000 and 20,000 people: couples
// generation after generation, their children below the couple line, full birth dates
// ("12 Mar 1980"), death dates for the older generations, twins with their Twin groups, and a few
// planted faults (unreadable dates, siblings born too close, children drawn above the line).
// The baseline reads every birth and death date's sort key, the least any check of the dates
// must do; the spotter's time over it is the cost of the links, families and messages.
// "CountProblems" runs the same checks without making the messages (the inspector's badge).
//
//   build/native/bin/bench_problems --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/family_trees.h"
#include "edit/day_numbers.h"
#include "edit/problems.h"
#include "model/document.h"
#include "model/values.h"
#include "platform/native/native_services.h"

namespace {

using rw::testing::Random;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kFirst[] = {"Anna", "Bernard", "Clara", "David", "Elisabeth", "Frederick", "Gertrude", "Henry"};
const char* const kLast[] = {"Berg", "Castellano", "Dubois", "Eriksson", "Fischer", "Jansen", "Novak", "Moreau"};

// A date counted in days from 1 Jan of year 0 of a calendar of 12 months of 28 days: enough to
// write plausible, distinct day-exact dates without a calendar library.
std::string dateText(int dayCount) {
  const int year = dayCount / 336, month = dayCount % 336 / 28, day = dayCount % 28 + 1;
  return std::to_string(day) + " " + kMonths[month] + " " + std::to_string(year);
}

class GenogramWriter {
 public:
  explicit GenogramWriter(std::uint64_t seed) : random_(seed) {}

  struct Person {
    int number;
    bool male;
    int born;  // day count of dateText
  };

  Person person(bool male, int born, int y) {
    Person p{++people_, male, born};
    char id[24];
    std::snprintf(id, sizeof id, "ind%05d", p.number);
    individuals_ += std::string("<Individual ID=\"") + id + "\"><Name><First>" + kFirst[random_.below(8)] +
                    "</First><Last>" + kLast[random_.below(8)] + "</Last></Name><Gender>" + (male ? "M" : "F") +
                    "</Gender><Birth><Date>" + (random_.chance(1) ? std::string("unknown") : dateText(born)) +
                    "</Date></Birth>";
    if (born / 336 < 1930) individuals_ += "<Death><Date>" + dateText(born + 336 * (50 + random_.below(40))) + "</Date></Death>";
    const int drawnY = random_.chance(1) ? y + 100 : y;  // now and then drawn on the wrong side of a line
    individuals_ += "<Position>" + std::to_string(70 * p.number) + "," + std::to_string(drawnY) + "</Position></Individual>\n";
    return p;
  }

  int family(const Person& a, const Person& b, int lineY) {
    const int number = ++families_;
    char buf[160];
    std::snprintf(buf, sizeof buf, "<Family ID=\"fam%05d\"><Relation>Marriage</Relation><Position>%d,%d</Position></Family>\n",
                  number, 70 * a.number + 35, lineY);
    familiesXml_ += buf;
    link("Parent", number, a, "");
    link("Parent", number, b, "");
    return number;
  }

  void link(const char* type, int family, const Person& p, const std::string& twin) {
    char buf[192];
    std::snprintf(buf, sizeof buf, "<PedigreeLink PedigreeLink=\"%s\" Family=\"fam%05d\" Individual=\"ind%05d\"%s/>\n",
                  type, family, p.number, twin.empty() ? "" : (" Twin=\"" + twin + "\"").c_str());
    links_ += buf;
  }

  std::string twinGroup(int family) {
    char id[24];
    std::snprintf(id, sizeof id, "twin%05d", ++twins_);
    char buf[96];
    std::snprintf(buf, sizeof buf, "<Twin ID=\"%s\" TwinLink=\"Identical\" Family=\"fam%05d\"/>\n", id, family);
    twinsXml_ += buf;
    return id;
  }

  std::string xml() const {
    return "<GenoPro>\n<GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps>\n<Individuals>\n" + individuals_ +
           "</Individuals>\n<Families>\n" + familiesXml_ + "</Families>\n<PedigreeLinks>\n" + links_ +
           "</PedigreeLinks>\n<Twins>\n" + twinsXml_ + "</Twins>\n</GenoPro>\n";
  }

  int people() const { return people_; }
  Random& random() { return random_; }

 private:
  Random random_;
  int people_ = 0, families_ = 0, twins_ = 0;
  std::string individuals_, familiesXml_, links_, twinsXml_;
};

// Couples generation after generation; most children marry someone from outside the tree.
std::string genogramXml(int people) {
  GenogramWriter w(20260614);
  Random& r = w.random();
  struct Couple {
    GenogramWriter::Person mother;
    int family;
    int y;
  };
  std::vector<Couple> generation;
  {
    const int born = 336 * 1700 + r.below(336);
    GenogramWriter::Person husband = w.person(true, born, 0);
    GenogramWriter::Person wife = w.person(false, born + r.below(900), 0);
    generation.push_back({wife, w.family(husband, wife, -60), 0});
  }
  while (w.people() < people && !generation.empty()) {
    std::vector<Couple> next;
    for (const Couple& c : generation) {
      const int childY = c.y - 200;
      int born = c.mother.born + 336 * (20 + r.below(10));
      const int children = 1 + r.below(4);
      for (int k = 0; k < children && w.people() < people; ++k) {
        const bool twins = r.chance(4);
        const std::string group = twins ? w.twinGroup(c.family) : std::string();
        std::vector<GenogramWriter::Person> bornTogether;
        for (int t = 0; t < (twins ? 2 : 1); ++t) {
          GenogramWriter::Person child = w.person(r.chance(50), born, childY);
          w.link("Biological", c.family, child, group);
          bornTogether.push_back(child);
        }
        for (const GenogramWriter::Person& child : bornTogether) {
          if (!r.chance(75) || w.people() >= people) continue;
          GenogramWriter::Person spouse = w.person(!child.male, child.born + r.below(2000) - 1000, childY);
          const GenogramWriter::Person& mother = child.male ? spouse : child;
          next.push_back({mother, w.family(child, spouse, childY - 60), childY});
        }
        born += r.chance(3) ? 100 : 336 + r.below(900);  // now and then a sibling too soon after
      }
    }
    generation = std::move(next);
  }
  return w.xml();
}

const int kToday = rw::daysFromCivil(2026, 6, 14);

// Each document is generated once, on first use.
const rw::GenogramDocument& documentOf(int people) {
  static std::map<int, rw::GenogramDocument> documents;
  auto found = documents.find(people);
  if (found == documents.end()) found = documents.emplace(people, rw::GenogramDocument::parse(genogramXml(people))).first;
  return found->second;
}

void setCounters(benchmark::State& state, const rw::GenogramDocument& doc) {
  state.counters["people"] = static_cast<double>(doc.individuals().size());
  state.counters["links"] = static_cast<double>(doc.links().size());
  state.counters["twins"] = static_cast<double>(doc.twins().size());
}

void BM_FindProblems(benchmark::State& state) {
  rw::platform::installNativeServices();
  const rw::GenogramDocument& doc = documentOf(static_cast<int>(state.range(0)));
  std::size_t problems = 0;
  for (auto _ : state) {
    std::vector<rw::Problem> found = rw::findProblems(doc, kToday);
    problems = found.size();
    benchmark::DoNotOptimize(found);
  }
  setCounters(state, doc);
  state.counters["problems"] = static_cast<double>(problems);
}

// The same checks counting only, as the inspector's badge asks on every change.
void BM_CountProblems(benchmark::State& state) {
  rw::platform::installNativeServices();
  const rw::GenogramDocument& doc = documentOf(static_cast<int>(state.range(0)));
  std::size_t problems = 0;
  for (auto _ : state) benchmark::DoNotOptimize(problems = rw::countProblems(doc, kToday));
  setCounters(state, doc);
  state.counters["problems"] = static_cast<double>(problems);
}

void BM_ReadDatesBaseline(benchmark::State& state) {
  rw::platform::installNativeServices();
  const rw::GenogramDocument& doc = documentOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::size_t keys = 0;
    for (const rw::XmlElement* person : doc.individuals()) {
      keys += rw::dateSortKey(rw::pathText(person, "Birth/Date")).size();
      keys += rw::dateSortKey(rw::pathText(person, "Death/Date")).size();
    }
    benchmark::DoNotOptimize(keys);
  }
  setCounters(state, doc);
}

BENCHMARK(BM_FindProblems)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountProblems)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDatesBaseline)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
