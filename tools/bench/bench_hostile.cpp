// Large and hostile inputs: refusing a zip bomb, reading a 50 MB XML document, and reading a
// 100 MB picked file through the desktop shell's bridge, each with the peak of the heap it
// needed (peak_MB: the most bytes allocated with operator new at once during one iteration,
// above what was allocated before it).
//
//   bench_hostile
//   RW_BENCH_BOMB_OUT=FILE bench_hostile ...   also writes the zip bomb to FILE (for measuring
//                                              rootweaver-cli on it)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "model/container.h"
#include "model/document.h"
#include "platform/base64.h"
#include "platform/json.h"
#include "platform/native/native_services.h"
#include "shell/bridge.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = liveBytes += malloc_usable_size(p);
  std::size_t peak = peakBytes;
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void release(void* p) {
  if (!p) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}

// Measures the heap's peak above its level at the start of the scope.
class PeakScope {
 public:
  PeakScope() : start_(liveBytes) { peakBytes = start_; }
  double megabytes() const { return static_cast<double>(peakBytes - start_) / (1 << 20); }

 private:
  std::size_t start_;
};

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

using rw::platform::Bytes;

// A .gno whose Data.xml is `size` zero bytes, compressed with zlib piece by piece (the zeros are
// never all in memory), with true sizes and CRC in its records.
Bytes zeroBomb(std::size_t size) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> zeros(1 << 20, 0), chunk(1 << 16);
  Bytes packed;
  uLong crc = crc32(0, nullptr, 0);
  for (std::size_t fed = 0; fed < size; fed += zeros.size()) {
    const std::size_t n = std::min(zeros.size(), size - fed);
    crc = crc32(crc, zeros.data(), static_cast<uInt>(n));
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(n);
    const bool last = fed + n == size;
    int rc = Z_OK;
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      packed.insert(packed.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    } while (last ? rc != Z_STREAM_END : z.avail_out == 0);
  }
  deflateEnd(&z);
  return rw::containerAround(packed, static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(size),
                             rw::zipTimestamp(2025, 1, 1, 0, 0, 0));
}

const Bytes& bomb() {
  static const Bytes gno = [] {
    Bytes b = zeroBomb(std::size_t{1} << 30);
    if (const char* out = std::getenv("RW_BENCH_BOMB_OUT")) {
      std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    return b;
  }();
  return gno;
}

// The same bomb with its directory record's size of the text replaced.
Bytes bombRecording(std::uint32_t recordSize) {
  Bytes b = bomb();
  const std::size_t end = b.size() - 22;
  const std::size_t directory = b[end + 16] | (b[end + 17] << 8) | (b[end + 18] << 16) | (std::size_t{b[end + 19]} << 24);
  for (int i = 0; i < 4; ++i) b[directory + 24 + i] = static_cast<std::uint8_t>(recordSize >> (8 * i));
  return b;
}

// A GenoPro document of about 50 MB: a million short Individual elements.
const std::string& xml50() {
  static const std::string xml = [] {
    std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<GenoPro><Individuals>\n";
    char line[96];
    for (int i = 1; text.size() < (std::size_t{50} << 20); ++i) {
      std::snprintf(line, sizeof line, "<Individual ID=\"ind%07d\"><Gender>%c</Gender></Individual>\n", i,
                    i % 2 ? 'M' : 'F');
      text += line;
    }
    text += "</Individuals></GenoPro>\n";
    return text;
  }();
  return xml;
}

const Bytes& gno50() {
  static const Bytes gno = [] {
    rw::platform::installNativeServices();
    return rw::platform::await<Bytes>([](auto done) { rw::writeContainer(xml50(), done); });
  }();
  return gno;
}

// Arg 0: the bomb's record tells its size; 1: it claims 1 KB; 2: it gives no size (as with ZIP64),
// so that only the 512 MB limit of the inflating stops it.
void BM_ZipBombRefused(benchmark::State& state) {
  rw::platform::installNativeServices();
  static const Bytes claims1K = bombRecording(1024), unsized = bombRecording(0xFFFFFFFFu);
  const Bytes& gno = state.range(0) == 0 ? bomb() : state.range(0) == 1 ? claims1K : unsized;
  double peak = 0;
  for (auto _ : state) {
    PeakScope scope;
    bool refused = false;
    rw::readContainer(gno, [&](rw::platform::Outcome<rw::ContainerText> o) { refused = !o.ok; });
    if (!refused) state.SkipWithError("the bomb was not refused");
    peak = std::max(peak, scope.megabytes());
  }
  state.counters["peak_MB"] = peak;
  state.counters["file_KB"] = static_cast<double>(gno.size()) / 1024;
}
BENCHMARK(BM_ZipBombRefused)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The inflating alone, then inflating and building the document.
void BM_Xml50Inflate(benchmark::State& state) {
  const Bytes& gno = gno50();
  double peak = 0;
  for (auto _ : state) {
    PeakScope scope;
    std::string xml = rw::platform::await<rw::ContainerText>([&](auto done) { rw::readContainer(gno, done); }).xml;
    benchmark::DoNotOptimize(xml.data());
    peak = std::max(peak, scope.megabytes());
  }
  state.counters["peak_MB"] = peak;
  state.counters["xml_MB"] = static_cast<double>(xml50().size()) / (1 << 20);
}
BENCHMARK(BM_Xml50Inflate)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_Xml50Open(benchmark::State& state) {
  const Bytes& gno = gno50();
  double peak = 0;
  for (auto _ : state) {
    PeakScope scope;
    std::string xml = rw::platform::await<rw::ContainerText>([&](auto done) { rw::readContainer(gno, done); }).xml;
    rw::GenogramDocument doc = rw::GenogramDocument::parse(xml);
    benchmark::DoNotOptimize(doc.root.get());
    peak = std::max(peak, scope.megabytes());
  }
  state.counters["peak_MB"] = peak;
  state.counters["xml_MB"] = static_cast<double>(xml50().size()) / (1 << 20);
}
BENCHMARK(BM_Xml50Open)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A 100 MB file of varied bytes, picked in the open dialog.
class PickingHost : public rw::shell::Host {
 public:
  std::string picked;
  void openDialog(const rw::shell::OpenDialogOptions&, std::function<void(std::vector<std::string>)> done) override {
    done({picked});
  }
  void saveDialog(const rw::shell::SaveDialogOptions&, std::function<void(std::optional<std::string>)> done) override {
    done(std::nullopt);
  }
  bool openWebAddress(const std::string&, std::string&) override { return false; }
  void print(const rw::shell::PrintOptions&, std::function<void(bool, std::string)> done) override { done(false, {}); }
};

const std::string& file100() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "rw-bench-100mb.bin").string();
    std::ofstream out(p, std::ios::binary);
    std::string block(1 << 20, '\0');
    std::uint32_t x = 2463534242u;
    for (int mb = 0; mb < 100; ++mb) {
      for (char& c : block) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
      }
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return p;
  }();
  return path;
}

// The baseline: the file read whole into memory.
void BM_File100Read(benchmark::State& state) {
  const std::string& path = file100();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_File100Read)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// read_file through the bridge, every part taken as the page's bridge script takes them.
void BM_File100ThroughTheShell(benchmark::State& state) {
  PickingHost host;
  host.picked = file100();
  rw::shell::Pending pending;
  rw::shell::Bridge bridge(pending, host);
  bridge.handle(R"({"command":"open_dialog","args":{}})", [](rw::shell::CommandResult) {});
  std::string request = R"({"command":"read_file","args":{"path":)";
  rw::json::appendQuoted(request, host.picked);
  request += "}}";
  double peak = 0;
  std::size_t text = 0;
  int parts = 0;
  for (auto _ : state) {
    PeakScope scope;
    rw::shell::CommandResult result;
    bridge.handle(request, [&](rw::shell::CommandResult r) { result = std::move(r); });
    text = result.text.size();
    parts = 1;
    while (result.ok && result.stream) {
      const std::string next = R"({"command":"reply_part","args":{"stream":)" + std::to_string(result.stream) + "}}";
      bridge.handle(next, [&](rw::shell::CommandResult r) { result = std::move(r); });
      text += result.text.size();
      ++parts;
    }
    if (!result.ok) state.SkipWithError(result.text.c_str());
    peak = std::max(peak, scope.megabytes());
  }
  state.counters["peak_MB"] = peak;
  state.counters["text_MB"] = static_cast<double>(text) / (1 << 20);
  state.counters["parts"] = parts;
}
BENCHMARK(BM_File100ThroughTheShell)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// What the app in the page does with a picked 20 MB file's reply (commands.cpp): the JSON text of
// its base64 string is read and decoded, the text released before the decoding.
void BM_File20ReplyDecodedInThePage(benchmark::State& state) {
  std::vector<std::uint8_t> file(std::size_t{20} << 20);
  std::uint32_t x = 88172645u;
  for (std::uint8_t& b : file) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x);
  }
  std::string reply;
  rw::json::appendQuoted(reply, rw::platform::base64Encode(file));
  double peak = 0;
  for (auto _ : state) {
    std::string result = reply;  // as the host hands it over
    PeakScope scope;
    const rw::json::Value text = rw::json::parse(result);
    std::string().swap(result);
    std::optional<std::vector<std::uint8_t>> bytes = rw::platform::base64Decode(text.asString());
    if (!bytes || bytes->size() != file.size()) state.SkipWithError("the bytes did not come back");
    // The reply's text counts: it was in memory when the scope began.
    peak = std::max(peak, scope.megabytes() + static_cast<double>(reply.size()) / (1 << 20));
  }
  state.counters["peak_MB"] = peak;
  state.counters["file_MB"] = 20;
}
BENCHMARK(BM_File20ReplyDecodedInThePage)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
