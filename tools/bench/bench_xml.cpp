// XML reading and writing on large GenoPro documents made by replicating the real fixture
// documents with fresh identifiers, against libxml2 (xmllint) on the very same files.
//
//   bench_xml                                   everything below
//   bench_xml --benchmark_filter='cli|xmllint'  only the end-to-end runs
//   RW_BENCH_XML_OUT=FILE [RW_BENCH_XML_MB=N] bench_xml ...
//                                               also writes the document of N megabytes (10 unless
//                                               given) to FILE (open-page.mjs opens one as .gno)
//
// Sizes are 1, 4 and 16 MB (and 10 MB, the size the figures are quoted for). In this process:
//   read/N        GenogramDocument::parse of the text, handed over as a file read gives it
//   write/N       serializeXml of the document
//   readWrite/N   both
//   memory/N      the heap the read document holds (malloc's count), per byte of the file
// As a user runs it, a new process each time (wall time; the child's CPU time and peak memory
// as counters):
//   cli_convert/N       rootweaver-cli convert N.xml out.xml
//   xmllint_output/N    xmllint --output out.xml N.xml, the reference
//   cli_info/N          rootweaver-cli info N.xml; peak_over_file is its peak resident memory
//                       above that of the same command on a one-person document, per file byte
// (the children run under /usr/bin/time, which reports their CPU time and peak memory)
//   RW_BENCH_BASELINE_CLI=PATH bench_xml ...    also baseline_convert/N and baseline_info/N: another
//                                               build's batch tool, in the same run
// Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true on a busy
// machine, so that the tools are measured side by side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/container.h"
#include "model/document.h"
#include "model/xml.h"
#include "platform/native/native_services.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using rw::XmlElement;

std::string readFixtureXml(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name, std::ios::binary);
  rw::platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw std::runtime_error("fixture missing: " + name);
  return rw::platform::await<rw::ContainerText>([&](auto done) { rw::readContainer(std::move(bytes), done); }).xml;
}

// Gives every identifier (a known prefix followed by digits) of copy k a number of its own.
std::string renumber(const std::string& xml, int k) {
  static const char* const prefixes[] = {"ind", "fam", "twin", "entity", "pic", "bookmark"};
  std::string out;
  out.reserve(xml.size() + xml.size() / 8);
  std::size_t i = 0;
  while (i < xml.size()) {
    bool replaced = false;
    for (const char* p : prefixes) {
      std::size_t n = std::char_traits<char>::length(p);
      if (xml.compare(i, n, p) != 0) continue;
      std::size_t j = i + n;
      while (j < xml.size() && xml[j] >= '0' && xml[j] <= '9') ++j;
      if (j == i + n) continue;
      long number = std::atol(xml.substr(i + n, j - i - n).c_str());
      out += p;
      out += std::to_string(static_cast<long>(k) * 100000 + number);
      i = j;
      replaced = true;
      break;
    }
    if (!replaced) out.push_back(xml[i++]);
  }
  return out;
}

void appendCopy(rw::GenogramDocument& doc, const std::string& copy) {
  rw::GenogramDocument part = rw::GenogramDocument::parse(copy);
  for (const rw::XmlNode& c : part.root->kids) {
    if (!c.element) continue;
    const std::string_view tag = c.element->tag;
    if (tag != "Individuals" && tag != "Families" && tag != "PedigreeLinks") continue;
    XmlElement& target = doc.coll(tag);
    for (const rw::XmlNode& kid : c.element->kids) {
      if (kid.element) target.append(rw::cloneElement(*kid.element));
      else target.appendText(kid.text);
    }
  }
}

// A document of at least `bytes` bytes of XML: the first fixture, then its people, families and
// links again and again, alternating with the second fixture's, under fresh identifiers.
std::string makeDocument(std::size_t bytes) {
  const std::string sources[] = {readFixtureXml("premysl.gno"), readFixtureXml("arpad.gno")};
  rw::GenogramDocument doc = rw::GenogramDocument::parse(sources[0]);
  std::size_t size = doc.toXml().size();
  std::size_t growth[2] = {0, 0};
  for (int k = 1; size < bytes; ++k) {
    appendCopy(doc, renumber(sources[k % 2], k));
    if (k <= 2) {
      std::size_t now = doc.toXml().size();
      growth[k % 2] = now - size;
      size = now;
    } else {
      size += growth[k % 2];
    }
  }
  return doc.toXml();
}

// The folder of this run's files: the documents, the tiny one, and what the tools write.
const fs::path& workFolder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/rw-bench-xml-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    return fs::path(pattern);
  }();
  return folder;
}

struct Document {
  std::string xml;
  fs::path file;
};

const Document& document(std::size_t megabytes) {
  static std::map<std::size_t, Document> cache;
  auto it = cache.find(megabytes);
  if (it != cache.end()) return it->second;
  rw::platform::installNativeServices();
  Document d{makeDocument(megabytes << 20), workFolder() / (std::to_string(megabytes) + "MB.xml")};
  std::ofstream(d.file, std::ios::binary) << d.xml;
  return cache.emplace(megabytes, std::move(d)).first->second;
}

// ---- In this process ----

void read(benchmark::State& state) {
  const Document& d = document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = d.xml;  // what the file read gives, handed over to the reader
    state.ResumeTiming();
    rw::GenogramDocument doc = rw::GenogramDocument::parse(std::move(text));
    benchmark::DoNotOptimize(doc.root.get());
    state.PauseTiming();
    doc = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.xml.size()));
}

void write(benchmark::State& state) {
  const Document& d = document(static_cast<std::size_t>(state.range(0)));
  const rw::GenogramDocument doc = rw::GenogramDocument::parse(d.xml);
  for (auto _ : state) {
    std::string out = doc.toXml();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.xml.size()));
}

void readWrite(benchmark::State& state) {
  const Document& d = document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = d.xml;
    state.ResumeTiming();
    rw::GenogramDocument doc = rw::GenogramDocument::parse(std::move(text));
    std::string out = doc.toXml();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.xml.size()));
}

std::size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void memory(benchmark::State& state) {
  const Document& d = document(static_cast<std::size_t>(state.range(0)));
  double held = 0;
  for (auto _ : state) {
    std::string text = d.xml;
    const std::size_t before = heapInUse() - text.capacity();
    rw::GenogramDocument doc = rw::GenogramDocument::parse(std::move(text));
    held = static_cast<double>(heapInUse() - before);
    benchmark::DoNotOptimize(doc.root.get());
  }
  state.counters["held_MB"] = held / 1048576.0;
  state.counters["held_per_file_byte"] = held / static_cast<double>(d.xml.size());
}

// ---- As a user runs it ----

struct ChildRun {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double peakKilobytes = 0;
};

// Runs the command under /usr/bin/time, whose own child starts from a small process: a process
// spawned from this large one would report this one's peak memory as its own (Linux keeps the
// peak across exec).
ChildRun runChild(const std::vector<std::string>& command) {
  const fs::path measured = workFolder() / "time.txt";
  std::vector<std::string> args = {"/usr/bin/time", "-f", "%M %U %S", "-o", measured.string()};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("could not start " + args[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(command[0] + " failed");
  ChildRun run;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double user = 0, system = 0;
  std::ifstream(measured) >> run.peakKilobytes >> user >> system;
  run.cpuSeconds = user + system;
  return run;
}

std::string cliPath() { return (fs::read_symlink("/proc/self/exe").parent_path() / "rootweaver-cli").string(); }
std::string baselineCli() {
  const char* path = std::getenv("RW_BENCH_BASELINE_CLI");
  return path ? path : "";
}

void timeChild(benchmark::State& state, const std::vector<std::string>& args) {
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ChildRun run = runChild(args);
    state.SetIterationTime(run.wallSeconds);
    cpu += run.cpuSeconds;
    peak = std::max(peak, run.peakKilobytes);
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
  state.counters["peak_MB"] = peak / 1024;
}

void convertWith(benchmark::State& state, const std::string& cli) {
  const Document& d = document(static_cast<std::size_t>(state.range(0)));
  timeChild(state, {cli, "convert", d.file.string(), (workFolder() / "cli-out.xml").string()});
}
void cliConvert(benchmark::State& state) { convertWith(state, cliPath()); }
void baselineConvert(benchmark::State& state) { convertWith(state, baselineCli()); }

void xmllintOutput(benchmark::State& state) {
  const Document& d = document(static_cast<std::size_t>(state.range(0)));
  timeChild(state, {"/usr/bin/xmllint", "--output", (workFolder() / "xmllint-out.xml").string(), d.file.string()});
}

void infoWith(benchmark::State& state, const std::string& cli) {
  const Document& d = document(static_cast<std::size_t>(state.range(0)));
  const fs::path tiny = workFolder() / "tiny.xml";
  if (!fs::exists(tiny)) std::ofstream(tiny) << "<GenoPro><Individuals><Individual ID=\"ind00001\"/></Individuals></GenoPro>";
  const double baseline = runChild({cli, "info", tiny.string()}).peakKilobytes;
  double peak = 0;
  for (auto _ : state) {
    const ChildRun run = runChild({cli, "info", d.file.string()});
    state.SetIterationTime(run.wallSeconds);
    peak = std::max(peak, run.peakKilobytes);
  }
  state.counters["peak_MB"] = peak / 1024;
  state.counters["baseline_MB"] = baseline / 1024;
  state.counters["peak_over_file"] = (peak - baseline) * 1024 / static_cast<double>(d.xml.size());
}
void cliInfo(benchmark::State& state) { infoWith(state, cliPath()); }
void baselineInfo(benchmark::State& state) { infoWith(state, baselineCli()); }

struct Entry {
  const char* name;
  void (*run)(benchmark::State&);
  bool child;  // timed by the wall clock of a child process
};

const bool registered = [] {
  if (const char* out = std::getenv("RW_BENCH_XML_OUT")) {
    const char* megabytes = std::getenv("RW_BENCH_XML_MB");
    std::ofstream(out, std::ios::binary) << document(megabytes ? static_cast<std::size_t>(std::atoi(megabytes)) : 10).xml;
  }
  const Entry entries[] = {{"read", read, false},          {"write", write, false},
                           {"readWrite", readWrite, false}, {"memory", memory, false},
                           {"cli_convert", cliConvert, true}, {"xmllint_output", xmllintOutput, true},
                           {"cli_info", cliInfo, true}};
  for (const Entry& e : entries) {
    auto* b = benchmark::RegisterBenchmark(e.name, e.run)->Arg(1)->Arg(4)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond);
    if (e.child) b->UseManualTime();
  }
  if (!baselineCli().empty()) {
    for (const Entry& e : {Entry{"baseline_convert", baselineConvert, true}, Entry{"baseline_info", baselineInfo, true}})
      benchmark::RegisterBenchmark(e.name, e.run)->Arg(1)->Arg(4)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime();
  }
  return true;
}();

}  // namespace
