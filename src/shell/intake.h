// File intake of the desktop shell: which command-line arguments are documents, the Pending list
// that `initial_files` empties, the handling of the desktop's requests to open documents, and the
// records that hand documents to the page.
//
// A document reaches the page as a record {"name": ..., "bytes": ...} with its bytes in base64
// (platform/base64.h), or {"name": ..., "error": ...} when it is refused for its size. Records are
// written as a ReplyText: the file is read while the page takes its record, part by part.
//
// Plain C++ (no GTK) so that all of it is tested without a display.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "shell/files.h"
#include "shell/reply.h"

namespace rw::shell {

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

// One document on its way to the page: the last component of its path, and the open file or the
// reason it is refused.
struct Document {
  std::string name;
  platform::Outcome<ReadableFile> file;
};

// Opens the document at `path` (relative: against the working directory; symbolic links are
// followed, the user named the path). Nothing when the path has no file name or the file cannot be
// read (missing, no permission, not a regular file); a document carrying the refusal when it is
// larger than kMaxFileBytes.
std::optional<Document> openDocument(const std::string& path);

// Appends the document's record.
void appendRecord(ReplyText& out, Document document);

// The paths of documents not yet handed to the page, in order of arrival, under one lock.
class Pending {
 public:
  explicit Pending(std::vector<std::string> paths = {});

  // Appends one path; the lock is held only for the append.
  void append(std::string path);

  // The `initial_files` command: opens every pending path (dropping those that cannot be read),
  // empties the list and gives the documents in order. The lock is held throughout.
  std::vector<Document> takeDocuments();
  // The same as the JSON array of their records.
  ReplyText initialFiles();

  // A copy of the current list.
  std::vector<std::string> paths() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
};

// The local path of a `file:` address whose host is empty or "localhost", percent-decoded; nothing
// for any other address.
std::optional<std::string> localPathFromUri(std::string_view uri);

// The desktop asked the running program to open documents: for each address in order, takes the
// local path, opens the document (once: the record handed to `emit` reads that open file), then
// appends the path to `pending`. Addresses that are not local files and files that cannot be read
// are skipped without a trace.
void handleOpenRequest(Pending& pending, const std::vector<std::string>& uris,
                       const std::function<void(ReplyText record)>& emit);

}  // namespace rw::shell
