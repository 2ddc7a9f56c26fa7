// XML reading and writing on large GenoPro documents made by replicating the real fixture
// documents with fresh identifiers.
//
//   bench_xml                                  parse+serialize at 10 MB, serialize at 1, 4, 16 MB
//   RW_BENCH_XML_OUT=FILE bench_xml ...        also writes the 10 MB document to FILE (used by
//                                              xml_vs_libxml2.sh to time xmllint on the same text)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "model/container.h"
#include "model/document.h"
#include "model/xml.h"
#include "platform/native/native_services.h"

namespace {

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
  for (rw::XmlNode& c : part.root->kids) {
    if (!c.element) continue;
    const std::string& tag = c.element->tag;
    if (tag != "Individuals" && tag != "Families" && tag != "PedigreeLinks") continue;
    XmlElement& target = doc.coll(tag);
    for (rw::XmlNode& kid : c.element->kids) target.kids.push_back(std::move(kid));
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

const std::string& document(std::size_t megabytes) {
  static std::map<std::size_t, std::string> cache;
  auto it = cache.find(megabytes);
  if (it != cache.end()) return it->second;
  rw::platform::installNativeServices();
  std::string xml = makeDocument(megabytes << 20);
  if (megabytes == 10) {
    if (const char* out = std::getenv("RW_BENCH_XML_OUT")) {
      std::ofstream(out, std::ios::binary) << xml;
    }
  }
  return cache.emplace(megabytes, std::move(xml)).first->second;
}

void BM_ParseSerialize10MB(benchmark::State& state) {
  const std::string& xml = document(10);
  for (auto _ : state) {
    auto root = rw::parseXml(xml);
    std::string out = rw::serializeXml(*root);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseSerialize10MB)->Unit(benchmark::kMillisecond);

void BM_Parse10MB(benchmark::State& state) {
  const std::string& xml = document(10);
  for (auto _ : state) {
    auto root = rw::parseXml(xml);
    benchmark::DoNotOptimize(root.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_Parse10MB)->Unit(benchmark::kMillisecond);

void BM_Serialize(benchmark::State& state) {
  const std::string& xml = document(static_cast<std::size_t>(state.range(0)));
  auto root = rw::parseXml(xml);
  for (auto _ : state) {
    std::string out = rw::serializeXml(*root);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_Serialize)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
