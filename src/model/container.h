// The GenoPro .gno container: a ZIP archive holding the document's XML as one DEFLATE-compressed
// entry, Data.xml. Reading also accepts the bare XML text. Compression goes through the platform's
// raw DEFLATE service, so both operations are asynchronous; a native service completes at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace rw {

// The text read from an opened file.
struct ContainerText {
  std::string xml;
  // The archive's document entry does not match the CRC-32 its directory record gives: the file
  // was damaged after it was written, and the text may differ from what was saved.
  bool checksumMismatch = false;
};

// Bytes of an opened file to XML text. Fails with "Not a .gno/zip file", "No Data.xml inside
// .gno", a message for records that point outside the file, the decompressor's message,
// kTooLargeMessage for more than kMaxXmlBytes of XML, or kLargerThanRecordMessage for an entry
// that inflates to more than its record says. A compressed entry is inflated only up to the size
// its record gives, which is at most kMaxXmlBytes (or, when the record gives none, up to
// unsizedInflateLimit, failing with kExpandsTooFarMessage below kMaxXmlBytes), so a zip bomb is
// refused having held no more than that.
void readContainer(platform::Bytes bytes, platform::Completion<ContainerText> done);

// What the open flows say about a file whose checksum does not match (checksumMismatch).
std::string checksumMismatchMessage(std::string_view fileName);

// XML text to the bytes of a .gno file, stamped with the local date and time.
void writeContainer(std::string_view xml, platform::Completion<platform::Bytes> done);

// A ZIP modification time and date (MS-DOS encoding).
struct ZipTimestamp {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};
// Clock values (month 1-12) to their ZIP encoding; years outside 1980-2107 are clamped.
ZipTimestamp zipTimestamp(int year, int month, int day, int hours, int minutes, int seconds);
ZipTimestamp currentZipTimestamp();
// The .gno bytes around a Data.xml compressed already: its raw DEFLATE stream, and the CRC-32 and
// size of the text it holds (for a writer that compresses piece by piece on its own).
platform::Bytes containerAround(const platform::Bytes& packed, std::uint32_t crc, std::uint32_t plainSize,
                                ZipTimestamp when);
// writeContainer with a given time stamp.
void writeContainerAt(std::string_view xml, ZipTimestamp when, platform::Completion<platform::Bytes> done);

// The CRC-32 of ZIP (reflected polynomial 0xEDB88320).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);
inline std::uint32_t crc32(const platform::Bytes& bytes) { return crc32(bytes.data(), bytes.size()); }
inline std::uint32_t crc32(std::string_view s) {
  return crc32(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Decodes UTF-8, replacing every invalid sequence by U+FFFD the way browsers do; a leading
// byte-order mark is dropped when dropBom is set.
std::string decodeUtf8(const std::uint8_t* data, std::size_t size, bool dropBom = true);

// The messages of the reader.
inline constexpr std::string_view kNotZipMessage = "Not a .gno/zip file";
inline constexpr std::string_view kNoXmlEntryMessage = "No Data.xml inside .gno";
inline constexpr std::string_view kOutOfRangeMessage = "Damaged .gno file: a record points beyond the end of the file";

// The most XML text a document may hold (512 MiB), here and in the page alike.
inline constexpr std::size_t kMaxXmlBytes = std::size_t{512} << 20;
inline constexpr std::string_view kTooLargeMessage = "The document is too large to open (more than 512 MB)";
inline constexpr std::string_view kLargerThanRecordMessage = "Damaged .gno file: Data.xml is larger than its record says";

// An entry whose record gives no size (ZIP64 keeps it elsewhere) is inflated up to kMaxXmlBytes,
// and beyond kUnsizedFreeBytes only while it stays within kMaxUnsizedRatio times its compressed
// size. GenoPro XML compresses 3 to 10 times (the fixtures); a zip bomb of zeros 1,032 times, so
// it is refused after a fifth of the limit instead of at the limit.
inline constexpr std::size_t kUnsizedFreeBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxUnsizedRatio = 100;
inline constexpr std::string_view kExpandsTooFarMessage =
    "Damaged .gno file: Data.xml expands more than 100 times its compressed size";

// The most an entry of `compressed` bytes whose record gives no size is inflated to.
std::size_t unsizedInflateLimit(std::size_t compressed);

}  // namespace rw
