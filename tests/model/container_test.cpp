#include "model/container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "model/document.h"

namespace rw {
namespace {

using platform::Bytes;

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// readContainer's result: the text (after "checksum mismatch: " when the checksum does not
// match), or "error: " and the message.
std::string read(Bytes bytes) {
  std::string result = "(no completion)";
  readContainer(std::move(bytes), [&](platform::Outcome<ContainerText> o) {
    if (!o.ok) result = "error: " + o.error;
    else result = (o.value.checksumMismatch ? "checksum mismatch: " : "") + o.value.xml;
  });
  return result;
}

Bytes write(std::string_view xml, ZipTimestamp when = zipTimestamp(2025, 3, 14, 13, 45, 31)) {
  return platform::await<Bytes>([&](auto done) { writeContainerAt(xml, when, done); });
}

std::uint32_t u16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const std::string kSample = [] {
  Bytes b = readFile(std::string(RW_TEST_DATA) + "/sample.xml");
  return std::string(b.begin(), b.end());
}();

TEST(Container, Crc32) {
  EXPECT_EQ(crc32(std::string_view("123456789")), 0xCBF43926u);
  EXPECT_EQ(crc32(std::string_view("")), 0u);
  EXPECT_EQ(crc32(std::string_view("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

TEST(Container, TimeStamps) {
  EXPECT_EQ(zipTimestamp(2025, 3, 14, 0, 0, 0).date, 23150);
  EXPECT_EQ(zipTimestamp(2025, 3, 14, 13, 45, 31).time, 13 * 2048 + 45 * 32 + 15);
  EXPECT_EQ(zipTimestamp(1970, 1, 1, 0, 0, 0).date, 1 * 32 + 1);  // before 1980: the earliest date
}

TEST(Container, WritesTheDocumentedLayout) {
  const std::string xml = "<GenoPro>Ä &amp; ü</GenoPro>";
  Bytes gno = write(xml);
  const std::uint32_t packed = u32(gno, 18);
  ASSERT_EQ(gno.size(), packed + 114);
  // Local header.
  EXPECT_EQ(u32(gno, 0), 0x04034B50u);
  EXPECT_EQ(u16(gno, 4), 20u);
  EXPECT_EQ(u16(gno, 6), 0u);
  EXPECT_EQ(u16(gno, 8), 8u);
  EXPECT_EQ(u16(gno, 10), 13u * 2048 + 45 * 32 + 15);
  EXPECT_EQ(u16(gno, 12), 23150u);
  EXPECT_EQ(u32(gno, 14), crc32(std::string_view(xml)));
  EXPECT_EQ(u32(gno, 22), xml.size());
  EXPECT_EQ(u16(gno, 26), 8u);
  EXPECT_EQ(u16(gno, 28), 0u);
  EXPECT_EQ(std::string(gno.begin() + 30, gno.begin() + 38), "Data.xml");
  // Central directory header.
  const std::size_t cd = 38 + packed;
  EXPECT_EQ(u32(gno, cd), 0x02014B50u);
  EXPECT_EQ(u16(gno, cd + 4), 20u);
  EXPECT_EQ(u16(gno, cd + 6), 20u);
  EXPECT_EQ(u16(gno, cd + 10), 8u);
  EXPECT_EQ(u32(gno, cd + 16), u32(gno, 14));
  EXPECT_EQ(u32(gno, cd + 20), packed);
  EXPECT_EQ(u32(gno, cd + 24), xml.size());
  EXPECT_EQ(u16(gno, cd + 28), 8u);
  EXPECT_EQ(u32(gno, cd + 42), 0u);
  EXPECT_EQ(std::string(gno.begin() + cd + 46, gno.begin() + cd + 54), "Data.xml");
  // End record.
  const std::size_t end = cd + 54;
  EXPECT_EQ(u32(gno, end), 0x06054B50u);
  EXPECT_EQ(u16(gno, end + 8), 1u);
  EXPECT_EQ(u16(gno, end + 10), 1u);
  EXPECT_EQ(u32(gno, end + 12), 54u);
  EXPECT_EQ(u32(gno, end + 16), cd);
  EXPECT_EQ(u16(gno, end + 20), 0u);
}

TEST(Container, ReadsBackWhatItWrites) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "<Individual ID=\"ind" + std::to_string(i) + "\">Ünïcödé €</Individual>\n";
  for (const std::string& xml : {std::string(), kSample, big, GenogramDocument::blank().toXml()}) {
    Bytes gno = write(xml);
    EXPECT_EQ(gno.size(), u32(gno, 18) + 114);
    EXPECT_EQ(read(gno), xml);
  }
}

TEST(Container, WritesValidUtf8) {
  // Invalid sequences in the text are written as replacement characters.
  Bytes gno = write("<a>\xFF\xC3</a>");
  EXPECT_EQ(read(gno), "<a>\xEF\xBF\xBD\xEF\xBF\xBD</a>");
}

struct ArchiveCase {
  const char* file;
  std::string expected;  // the text, or "error: " and the message
};

TEST(Container, ReadsArchivesOfOtherTools) {
  const std::string single = kSample;
  const ArchiveCase cases[] = {
      {"infozip.gno", single},              // extra fields, longer in the local header
      {"infozip-stored.gno", single},       // stored, no compression
      {"infozip-descriptor.gno", single},   // data descriptors
      {"python-descriptor.gno", single},    // data descriptors, no sizes in the local header
      {"python-multi.gno", single},         // the first .xml entry, in a folder, upper-case ending
      {"python-noxml.gno", "error: No Data.xml inside .gno"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(read(readFile(std::string(RW_TEST_DATA) + "/" + c.file)), c.expected);
  }
  std::string fixture = read(readFile(std::string(RW_FIXTURES) + "/genopro/arpad.gno"));
  EXPECT_EQ(fixture.substr(0, 22), "<?xml version='1.0' en");
  EXPECT_EQ(crc32(std::string_view(fixture)), 0xf0670340u);  // as the archive records it
}

// Bytes changed after saving are read, but not as if whole: the entry no longer matches the
// checksum its directory record gives.
TEST(Container, NoticesDataThatDoesNotMatchItsChecksum) {
  const Bytes fixture = readFile(std::string(RW_FIXTURES) + "/genopro/arpad.gno");
  const std::string text = read(fixture);
  ASSERT_EQ(text.substr(0, 5), "<?xml");
  Bytes flipped = fixture;
  flipped[138] ^= 0x02;  // inside the DEFLATE data; the stream stays valid but says something else
  const std::string changed = read(flipped);
  ASSERT_EQ(changed.substr(0, 19), "checksum mismatch: ");
  EXPECT_NE(changed.substr(19), text);

  Bytes stored = readFile(std::string(RW_TEST_DATA) + "/infozip-stored.gno");
  ASSERT_EQ(read(stored), kSample);
  const std::size_t dataAt = 30 + u16(stored, 26) + u16(stored, 28);
  stored[dataAt + 10] ^= 0x20;  // one letter's case
  EXPECT_EQ(read(stored).substr(0, 19), "checksum mismatch: ");
  // The checksum itself damaged: the data is whole, but nothing says so any more.
  Bytes wrongSum = write(kSample);
  const std::size_t cd = 38 + u32(wrongSum, 18);
  put32(wrongSum, cd + 16, u32(wrongSum, cd + 16) ^ 1);
  EXPECT_EQ(read(wrongSum), "checksum mismatch: " + kSample);
  EXPECT_EQ(checksumMismatchMessage("Family.gno"),
            "Family.gno is damaged: its contents do not match their checksum. Check it before saving.");
}

TEST(Container, ReadsBareText) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"<GenoPro/>", "<GenoPro/>"},
      {"\xEF\xBB\xBF<GenoPro/>", "<GenoPro/>"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF<a/>", "\xEF\xBB\xBF<a/>"},  // only one mark is dropped
      {"<a>\xC3\x28\xE2\x82</a>", "<a>\xEF\xBF\xBD(\xEF\xBF\xBD</a>"},
      {"<a>\xF0\x9F\x98\x80\xED\xA0\x80\xC0\xAF</a>",
       "<a>\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD</a>"},
      {"\xEF", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(bytesOf(c.bytes)), c.text);
}

TEST(Container, RejectsBadInput) {
  const Bytes good = write(kSample);
  const std::size_t packed = u32(good, 18);
  const std::size_t cd = 38 + packed;
  const std::size_t end = cd + 54;
  auto changed = [&](std::size_t at, std::uint32_t value) {
    Bytes b = good;
    put32(b, at, value);
    return b;
  };
  Bytes corrupt = good;
  for (std::size_t i = 38; i < 38 + packed; ++i) corrupt[i] = 0xFF;  // not a DEFLATE stream
  Bytes truncatedData = good;
  truncatedData.erase(truncatedData.begin() + 38 + static_cast<std::ptrdiff_t>(packed / 2),
                      truncatedData.begin() + static_cast<std::ptrdiff_t>(cd));
  // Sizes and offsets moved to match, so only the DEFLATE stream is cut short.
  const std::uint32_t cut = static_cast<std::uint32_t>(packed - packed / 2);
  put32(truncatedData, cd - cut + 20, static_cast<std::uint32_t>(packed / 2));
  put32(truncatedData, end - cut + 16, static_cast<std::uint32_t>(cd - cut));
  Bytes manyEntries = good;
  manyEntries[cd + 46 + 7] = 'X';  // Data.xmX: not the document
  manyEntries[end + 10] = 5;        // and the walk runs off the end of the directory

  const std::string notZip = "error: " + std::string(kNotZipMessage);
  const std::string range = "error: " + std::string(kOutOfRangeMessage);
  const struct {
    const char* name;
    Bytes bytes;
    std::string expected;
  } cases[] = {
      {"empty file", {}, notZip},
      {"short file", bytesOf("PK\x03\x04"), notZip},
      {"UTF-16 text", bytesOf(std::string("\xFF\xFE<\0G\0/\0>\0", 10)), notZip},
      {"UTF-16 big-endian text", bytesOf(std::string("\xFE\xFF\0<\0G\0/\0>", 10)), notZip},
      {"plain words", bytesOf(std::string(100, 'x')), notZip},
      {"cut in half", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), notZip},
      {"cut inside the end record", Bytes(good.begin(), good.end() - 5), notZip},
      {"directory beyond the file", changed(end + 16, 0xFFFFFFF0u), range},
      {"directory just past the end", changed(end + 16, static_cast<std::uint32_t>(end + 10)), range},
      {"local header beyond the file", changed(cd + 42, static_cast<std::uint32_t>(good.size())), range},
      {"local header offset wraps", changed(cd + 42, 0xFFFFFFFFu), range},
      {"data beyond the file", changed(cd + 20, 0x7FFFFFFFu), range},
      {"text over 512 MB by its record", changed(cd + 24, (512u << 20) + 1),
       "error: The document is too large to open (more than 512 MB)"},
      {"name beyond the file", [&] { Bytes b = good; b[cd + 28] = 0xFF; b[cd + 29] = 0xFF; return b; }(), range},
      {"more entries than the directory holds", manyEntries, range},
      {"corrupt DEFLATE data", corrupt, "error: The compressed data is damaged"},
      {"DEFLATE stream cut short", truncatedData, "error: The compressed data is incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.bytes), c.expected);
  }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Passes streams to the installed compressor, recording the limit it is asked to inflate to and
// lowering it to at most `lowered` (a real 512 MB stream is the benchmark's work, not a unit
// test's).
class LoweredLimitDeflate final : public platform::Deflate {
 public:
  LoweredLimitDeflate(std::shared_ptr<platform::Deflate> real, std::size_t lowered) : real_(std::move(real)), lowered_(lowered) {}
  std::size_t asked = 0;

  void deflateRaw(Bytes input, platform::Completion<Bytes> done) override { real_->deflateRaw(std::move(input), std::move(done)); }
  void inflateRaw(Bytes input, std::size_t limit, platform::Completion<Bytes> done) override {
    asked = limit;
    real_->inflateRaw(std::move(input), std::min(limit, lowered_), std::move(done));
  }

 private:
  std::shared_ptr<platform::Deflate> real_;
  std::size_t lowered_;
};

TEST(Container, InflatesNoMoreThanTheRecordSaysNorThanTheLimit) {
  const platform::Services installed = platform::services();
  const Bytes packed = platform::await<Bytes>([](auto done) { platform::services().deflate->deflateRaw(bytesOf(kSample), done); });
  const std::size_t size = kSample.size();
  const std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  const std::uint32_t noSize = 0xFFFFFFFFu;  // ZIP64 keeps the size elsewhere
  const std::string expandsTooFar = "error: " + std::string(kExpandsTooFarMessage);
  // The stream padded to `compressed` bytes (inflating ignores what follows its end), so that
  // the entry's compressed size sets the limit of an entry without a size.
  const struct {
    const char* name;
    std::uint32_t recordSize;
    std::size_t compressed;
    std::size_t lowered;  // the limit the inflating really gets (a real 512 MB stream is the benchmark's work)
    std::size_t asked;
    std::string result;
  } cases[] = {
      {"the record's size", static_cast<std::uint32_t>(size), 0, unlimited, size, kSample},
      {"a record one byte short", static_cast<std::uint32_t>(size - 1), 0, unlimited, size - 1,
       "error: Damaged .gno file: Data.xml is larger than its record says"},
      {"no size, a small entry: 64 MB whatever it expands to", noSize, 0, size, kUnsizedFreeBytes, kSample},
      {"no size, a small entry beyond its limit", noSize, 0, size - 1, kUnsizedFreeBytes, expandsTooFar},
      {"no size, 1 MB compressed: 100 MB", noSize, 1 << 20, size - 1, std::size_t{100} << 20, expandsTooFar},
      {"no size, 6 MB compressed: the 512 MB limit", noSize, 6 << 20, size, kMaxXmlBytes, kSample},
      {"no size, 6 MB compressed, beyond the limit", noSize, 6 << 20, size - 1, kMaxXmlBytes,
       "error: The document is too large to open (more than 512 MB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes stream = packed;
    if (stream.size() < c.compressed) stream.resize(c.compressed, 0);
    const Bytes gno = containerAround(stream, crc32(std::string_view(kSample)), c.recordSize, zipTimestamp(2025, 1, 1, 0, 0, 0));
    auto deflate = std::make_shared<LoweredLimitDeflate>(installed.deflate, c.lowered);
    platform::Services s = installed;
    s.deflate = deflate;
    platform::installServices(s);
    const std::string result = read(gno);
    platform::installServices(installed);
    EXPECT_EQ(deflate->asked, c.asked);
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
}  // namespace rw
