// File intake of the desktop shell: which command-line arguments are documents, reading a
// document into an OpenedFile, the Pending list that `initial_files` empties, the handling of the
// desktop's requests to open documents, and the JSON form of the records handed to the page.
//
// Plain C++ (no GTK) so that all of it is tested without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::shell {

// One document handed from the shell to the page: the last component of its path and its bytes.
struct OpenedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Replaces every invalid UTF-8 sequence by U+FFFD (one replacement per maximal invalid subpart).
std::string toValidUtf8(std::string_view text);

// Lower-cases UTF-8 text with the full Unicode case mapping (language-independent).
std::string lowerCase(std::string_view text);

// True when a command-line argument names a document opened at start: its lower-cased text is at
// least 4 bytes long and ends with ".gno" or ".xml".
bool isDocumentArgument(std::string_view argument);

// The option that the desktop entry's command line ends with: every argument after it is a file
// the desktop asks the program to open (any type), handled like a request sent to the running
// window rather than as a command-line document.
inline constexpr std::string_view kOpenOption = "--open";

// The arguments after the program's own path and before --open that name documents, unchanged
// and in order.
std::vector<std::string> documentArguments(int argc, const char* const* argv);

// The arguments after --open, unchanged and in order; none without --open.
std::vector<std::string> openRequestArguments(int argc, const char* const* argv);

// The last component of a path as text, or nothing when the path is empty, ends in a separator,
// or ends in "." or "..".
std::optional<std::string> fileNameOf(std::string_view path);

// Reads a whole regular file. Nothing when it cannot be opened or read, or is not a regular file
// (a folder, a device, a pipe).
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);

// The document at `path` as an OpenedFile, or nothing when the path has no file name or the file
// cannot be read. A relative path is resolved against the working directory.
std::optional<OpenedFile> read(const std::string& path);

// The paths of documents not yet handed to the page, in order of arrival, under one lock.
class Pending {
 public:
  explicit Pending(std::vector<std::string> paths = {});

  // Appends one path; the lock is held only for the append.
  void append(std::string path);

  // The `initial_files` command: reads every pending path (dropping the unreadable ones), empties
  // the list and gives the JSON array of the records. The lock is held throughout.
  std::string initialFilesJson();

  // The same, as records.
  std::vector<OpenedFile> initialFiles();

  // A copy of the current list.
  std::vector<std::string> paths() const;

 private:
  std::vector<OpenedFile> takeAndReadLocked();

  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
};

// The local path of a `file:` address whose host is empty or "localhost", percent-decoded; nothing
// for any other address.
std::optional<std::string> localPathFromUri(std::string_view uri);

// The desktop asked the running program to open documents: for each address in order, takes the
// local path, reads it, hands the record to `emit`, then appends the path to `pending`.
// Addresses that are not local files and files that cannot be read are skipped without a trace.
void handleOpenRequest(Pending& pending, const std::vector<std::string>& uris,
                       const std::function<void(const OpenedFile&)>& emit);

// JSON text. Strings are written as valid UTF-8 with control characters, U+2028 and U+2029
// escaped, so the text is also a valid JavaScript expression.
void appendJsonString(std::string& out, std::string_view text);
void appendJsonBytes(std::string& out, const std::vector<std::uint8_t>& bytes);
// {"name":...,"bytes":[...]} with the members in that order.
void appendJson(std::string& out, const OpenedFile& file);
std::string toJson(const OpenedFile& file);
std::string toJson(const std::vector<OpenedFile>& files);

}  // namespace rw::shell
