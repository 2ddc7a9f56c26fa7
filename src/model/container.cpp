/*
 * Reads and writes the .gno container, which is either bare XML text or a ZIP archive holding an
 * XML entry. readContainer passes bare text straight to decodeUtf8. For an archive, it walks the
 * central directory to the first .xml entry, then either checks a stored entry's CRC directly or
 * hands a deflated entry to the platform's inflater with a size limit. writeContainerAt forces the
 * text to valid UTF-8, takes its CRC, deflates it through the platform, and containerAround wraps
 * the result in a one-entry archive. Both directions report through a Completion, possibly after
 * an asynchronous platform call.
 */
#include "model/container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include "model/values.h"

namespace rw {

using platform::Bytes;
using platform::Completion;
using platform::Outcome;

namespace {

// Builds the table for the reflected CRC-32 that ZIP uses: each entry is one byte's remainder
// after eight shift-and-xor steps.
std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

// Little-endian readers, as ZIP stores integers. Callers must first check that the bytes lie
// inside b.
std::uint32_t u16(const Bytes& b, std::size_t at) { return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t u32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Whether [at, at + size) lies inside a file of length total (no overflow).
bool inside(std::uint64_t at, std::uint64_t size, std::uint64_t total) { return at <= total && size <= total - at; }

// The text of an archive entry, checked against the CRC-32 of its directory record.
ContainerText checkedText(const Bytes& data, std::uint32_t expectedCrc) {
  ContainerText text;
  text.checksumMismatch = crc32(data) != expectedCrc;
  text.xml = decodeUtf8(data.data(), data.size());
  return text;
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = makeCrcTable();
  // Starts from all ones and inverts at the end, as ZIP's CRC-32 does. Each input byte indexes the
  // table through the low eight bits of the running value.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string decodeUtf8(const std::uint8_t* d, std::size_t n, bool dropBom) {
  std::string out;
  out.reserve(n);
  std::size_t i = 0;
  if (dropBom && n >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) i = 3;
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  while (i < n) {
    std::size_t run = i;
    // ASCII eight bytes at a time, then byte by byte.
    while (run + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, d + run, 8);
      // A set high bit anywhere in the eight bytes ends the fast path; memcpy avoids an unaligned
      // read.
      if (word & 0x8080808080808080ull) break;
      run += 8;
    }
    while (run < n && d[run] < 0x80) ++run;
    if (run > i) {
      out.append(reinterpret_cast<const char*>(d + i), run - i);
      i = run;
      if (i >= n) break;
    }
    std::uint8_t b = d[i];
    std::size_t need;
    std::uint8_t lower = 0x80, upper = 0xBF;
    // C2 to DF start two-byte sequences. The narrowed first-continuation ranges exclude overlong
    // forms after E0 and F0, surrogates after ED, and values past U+10FFFF after F4.
    if (b >= 0xC2 && b <= 0xDF) need = 1;
    else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lower = 0xA0;
      if (b == 0xED) upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lower = 0x90;
      if (b == 0xF4) upper = 0x8F;
    } else {
      // Stray continuation bytes, C0, C1 and F5 to FF each become one replacement character.
      out.append(kReplacement, 3);
      ++i;
      continue;
    }
    // Accept the maximal valid prefix; a broken sequence becomes one replacement character and
    // the byte that broke it is read again.
    std::size_t k = 1;
    for (; k <= need; ++k) {
      // Running out of input counts as a broken sequence.
      if (i + k >= n) break;
      std::uint8_t c = d[i + k];
      std::uint8_t lo = k == 1 ? lower : 0x80, hi = k == 1 ? upper : 0xBF;
      if (c < lo || c > hi) break;
    }
    if (k > need) {
      out.append(reinterpret_cast<const char*>(d + i), need + 1);
      i += need + 1;
    } else {
      out.append(kReplacement, 3);
      // Example: for E2 82 41, the byte 82 is accepted and 41 breaks at k 2. One replacement is
      // written, i moves past E2 82, and 41 is then read as ASCII.
      i += k;
    }
  }
  return out;
}

std::string checksumMismatchMessage(std::string_view fileName) {
  return std::string(fileName) + " is damaged: its contents do not match their checksum. Check it before saving.";
}

void readContainer(Bytes bytes, Completion<ContainerText> done) {
  const std::size_t size = bytes.size();
  auto fail = [&done](std::string_view message) { done(Outcome<ContainerText>::failure(std::string(message))); };
  // A first byte of '<', or the first byte of a byte-order mark, marks bare XML; anything else
  // must be a ZIP archive.
  if (size > 0 && (bytes[0] == 0x3C || bytes[0] == 0xEF)) {
    if (size > kMaxXmlBytes) return fail(kTooLargeMessage);
    // Bare text carries no checksum, so it is never marked as mismatched.
    done(Outcome<ContainerText>::success({decodeUtf8(bytes.data(), size), false}));
    return;
  }
  if (size < 22) return fail(kNotZipMessage);
  // The end record is at least 22 bytes long, so the search starts where a record with no comment
  // would begin and steps back to offset 0. The signature nearest the end wins.
  std::size_t end = size - 22 + 1;
  bool found = false;
  while (end-- > 0) {
    if (u32(bytes, end) == 0x06054B50u) {
      found = true;
      break;
    }
  }
  if (!found) return fail(kNotZipMessage);
  // Offsets 10 and 16 of the end record give the total entry count and the central directory's
  // start.
  std::uint64_t entries = u16(bytes, end + 10);
  std::uint64_t at = u32(bytes, end + 16);
  for (std::uint64_t i = 0; i < entries; ++i) {
    // Each directory record has a 46-byte fixed part. Every read is range-checked first, because
    // all offsets come from the file.
    if (!inside(at, 46, size)) return fail(kOutOfRangeMessage);
    std::uint32_t method = u16(bytes, at + 10);
    std::uint32_t crc = u32(bytes, at + 16);
    std::uint64_t compressed = u32(bytes, at + 20);
    std::uint64_t declared = u32(bytes, at + 24);  // the text's size as the record gives it
    std::uint64_t nameLength = u16(bytes, at + 28);
    std::uint64_t extraLength = u16(bytes, at + 30);
    std::uint64_t commentLength = u16(bytes, at + 32);
    std::uint64_t local = u32(bytes, at + 42);
    if (!inside(at + 46, nameLength, size)) return fail(kOutOfRangeMessage);
    std::string_view name(reinterpret_cast<const char*>(bytes.data() + at + 46), nameLength);
    // The cursor moves past the record's variable fields before the name test, so skipped entries
    // advance it too.
    at += 46 + nameLength + extraLength + commentLength;
    if (!endsWithNoCase(name, ".xml")) continue;

    if (!inside(local, 30, size)) return fail(kOutOfRangeMessage);
    // The data follows the 30-byte local header plus that header's own name and extra fields,
    // whose lengths can differ from the directory's.
    std::uint64_t data = local + 30 + u16(bytes, local + 26) + u16(bytes, local + 28);
    if (!inside(data, compressed, size)) return fail(kOutOfRangeMessage);
    // Too large by its own record (0xFFFFFFFF: the size is kept elsewhere, ZIP64), or as stored;
    // an entry whose record understates it is stopped by the inflating limit.
    if ((declared > kMaxXmlBytes && declared != 0xFFFFFFFFu) || (method == 0 && compressed > kMaxXmlBytes)) {
      return fail(kTooLargeMessage);
    }
    auto first = bytes.begin() + static_cast<std::ptrdiff_t>(data);
    // Copies only the entry's bytes into payload, which is then moved to whichever step reads it.
    Bytes payload(first, first + static_cast<std::ptrdiff_t>(compressed));
    // Only the first .xml entry is read. For a stored entry (method 0), the bytes are the text
    // itself.
    if (method == 0) {
      done(Outcome<ContainerText>::success(checkedText(payload, crc)));
      return;
    }
    if (!platform::services().deflate) {
      done(Outcome<ContainerText>::failure("No decompressor is installed"));
      return;
    }
    // Inflating stops at the size the record gives (a stream that goes on is not what the record
    // says it is) and at the limit.
    const bool sized = declared != 0xFFFFFFFFu;
    // When the record gives a size, inflating past it is an error; otherwise the ratio-based limit
    // applies.
    const std::size_t limit = sized ? static_cast<std::size_t>(declared) : unsizedInflateLimit(compressed);
    const std::string_view beyondLimit =
        sized ? kLargerThanRecordMessage : limit < kMaxXmlBytes ? kExpandsTooFarMessage : kTooLargeMessage;
    // done is moved into the callback, so nothing after this line may use it, including fail,
    // which holds only a reference.
    platform::services().deflate->inflateRaw(std::move(payload), limit, [beyondLimit, crc, done = std::move(done)](Outcome<Bytes> r) {
      // Replaces the platform's generic limit error with a message naming why the limit was set:
      // the record's size, the ratio bound below kMaxXmlBytes, or kMaxXmlBytes itself.
      if (!r.ok && r.error == platform::kInflateLimitMessage) r.error = beyondLimit;
      if (!r.ok) done(Outcome<ContainerText>::failure(std::move(r.error)));
      else done(Outcome<ContainerText>::success(checkedText(r.value, crc)));
    });
    return;
  }
  // Reached when no directory entry ends in .xml, ignoring case.
  fail(kNoXmlEntryMessage);
}

std::size_t unsizedInflateLimit(std::size_t compressed) {
  // Comparing with kMaxXmlBytes / kMaxUnsizedRatio before multiplying keeps the product from
  // overflowing. Any compressed size past that point goes straight to kMaxXmlBytes.
  const std::size_t byRatio = compressed > kMaxXmlBytes / kMaxUnsizedRatio ? kMaxXmlBytes : compressed * kMaxUnsizedRatio;
  // The result is never below kUnsizedFreeBytes and never above kMaxXmlBytes.
  return std::min(kMaxXmlBytes, std::max(kUnsizedFreeBytes, byRatio));
}

ZipTimestamp zipTimestamp(int year, int month, int day, int hours, int minutes, int seconds) {
  // DOS dates store the year as 1980 plus a 7-bit number, so only 1980 to 2107 fit. The other
  // fields are not clamped.
  if (year < 1980) year = 1980;
  if (year > 2107) year = 2107;
  ZipTimestamp t;
  // Seconds are stored halved: 14:30:59 gives 14·2048 + 30·32 + 29 = 29661.
  t.time = static_cast<std::uint16_t>(hours * 2048 + minutes * 32 + seconds / 2);
  // The year offset takes the top seven bits, the month the next four and the day the low five.
  t.date = static_cast<std::uint16_t>((year - 1980) * 512 + month * 32 + day);
  return t;
}

ZipTimestamp currentZipTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // If local time cannot be found, the earliest DOS timestamp is used. A leap second of 60 is
  // clamped to 59, so the halved value stays within 29.
  if (!localtime_r(&now, &local)) return zipTimestamp(1980, 1, 1, 0, 0, 0);
  return zipTimestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec > 59 ? 59 : local.tm_sec);
}

Bytes containerAround(const Bytes& packed, std::uint32_t crc, std::uint32_t plainSize, ZipTimestamp when) {
  // The cast cannot truncate when called from writeContainerAt, which rejects larger output.
  const std::uint32_t packedSize = static_cast<std::uint32_t>(packed.size());
  static constexpr char kName[] = "Data.xml";
  // The fields the local header and the directory record share: version needed, flags, method,
  // time, date, CRC, sizes, name length and extra length.
  auto entryFields = [&](Bytes& out) {
    // Version 20, no flags, method 8 (deflate), and a name length of 8 for Data.xml with no extra
    // field.
    put16(out, 20);
    put16(out, 0);
    put16(out, 8);
    put16(out, when.time);
    put16(out, when.date);
    put32(out, crc);
    put32(out, packedSize);
    put32(out, plainSize);
    put16(out, 8);
    put16(out, 0);
  };
  Bytes out;
  // Room for the 38-byte local header with its name, the 54-byte directory record with its name,
  // and the 22-byte end record.
  out.reserve(packed.size() + 114);
  put32(out, 0x04034B50u);  // local file header
  entryFields(out);
  out.insert(out.end(), kName, kName + 8);
  out.insert(out.end(), packed.begin(), packed.end());
  put32(out, 0x02014B50u);  // central directory header
  put16(out, 20);           // version made by
  entryFields(out);
  put16(out, 0);  // comment length, disk, internal and external attributes, local header offset
  put16(out, 0);
  put16(out, 0);
  put32(out, 0);
  put32(out, 0);
  out.insert(out.end(), kName, kName + 8);
  put32(out, 0x06054B50u);  // end of central directory
  // Disk numbers 0, one entry on this disk and one in all, a 54-byte directory starting right
  // after the local header and data (38 + packedSize), and no comment.
  put16(out, 0);
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  put32(out, 54);
  put32(out, 38 + packedSize);
  put16(out, 0);
  return out;
}

void writeContainer(std::string_view xml, Completion<Bytes> done) {
  writeContainerAt(xml, currentZipTimestamp(), std::move(done));
}

void writeContainerAt(std::string_view xml, ZipTimestamp when, Completion<Bytes> done) {
  // The text is written as valid UTF-8 whatever it holds.
  std::string text = decodeUtf8(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size(), false);
  Bytes plain(text.begin(), text.end());
  // Frees the decoded string's memory before compressing, since plain now holds the same bytes.
  std::string().swap(text);
  // The same bound is checked again on the compressed result, since both sizes are written into
  // 32-bit fields.
  if (plain.size() > 0xFFFF0000u) {
    done(Outcome<Bytes>::failure("The document is too large for a .gno file"));
    return;
  }
  if (!platform::services().deflate) {
    done(Outcome<Bytes>::failure("No compressor is installed"));
    return;
  }
  // The CRC and size are taken before plain is moved into the deflater, and the callback captures
  // them by value.
  const std::uint32_t crc = crc32(plain);
  const std::uint32_t plainSize = static_cast<std::uint32_t>(plain.size());
  platform::services().deflate->deflateRaw(std::move(plain), [=, done = std::move(done)](Outcome<Bytes> r) {
    if (!r.ok) {
      done(Outcome<Bytes>::failure(std::move(r.error)));
      return;
    }
    const Bytes& packed = r.value;
    if (packed.size() > 0xFFFF0000u) {
      done(Outcome<Bytes>::failure("The document is too large for a .gno file"));
      return;
    }
    done(Outcome<Bytes>::success(containerAround(packed, crc, plainSize, when)));
  });
}

}  // namespace rw
