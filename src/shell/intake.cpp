#include "shell/intake.h"

#include <fcntl.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/json.h"

namespace rw::shell {

std::string toValidUtf8(std::string_view text) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte (excludes overlong forms,
    // surrogates and code points above U+10FFFF).
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n || s[j] < lo || s[j] > hi) {
        ok = false;
        break;
      }
      lo = 0x80;
      hi = 0xBF;
    }
    if (ok) {
      out.append(text.data() + i, j - i);
    } else {
      out += kReplacement;
    }
    i = j;
  }
  return out;
}

std::string lowerCase(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool isDocumentArgument(std::string_view argument) {
  const std::string lower = lowerCase(argument);
  return lower.size() >= 4 && (endsWith(lower, ".gno") || endsWith(lower, ".xml"));
}

namespace {

// The index of the --open argument, or argc.
int openOptionIndex(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && argv[i] == kOpenOption) return i;
  }
  return argc;
}

}  // namespace

std::vector<std::string> documentArguments(int argc, const char* const* argv) {
  std::vector<std::string> kept;
  const int end = openOptionIndex(argc, argv);
  for (int i = 1; i < end; ++i) {
    if (argv[i] && isDocumentArgument(argv[i])) kept.emplace_back(argv[i]);
  }
  return kept;
}

std::vector<std::string> openRequestArguments(int argc, const char* const* argv) {
  std::vector<std::string> files;
  for (int i = openOptionIndex(argc, argv) + 1; i < argc; ++i) {
    if (argv[i]) files.emplace_back(argv[i]);
  }
  return files;
}

std::optional<std::string> fileNameOf(std::string_view path) {
  if (path.empty() || path.back() == '/') return std::nullopt;
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last == "." || last == "..") return std::nullopt;
  return toValidUtf8(last);
}

std::optional<Document> openDocument(const std::string& path) {
  std::optional<std::string> name = fileNameOf(path);
  if (!name) return std::nullopt;
  platform::Outcome<ReadableFile> file = openReadable(AT_FDCWD, path, LastLink::follow);
  if (!file.ok && file.error != kFileTooLargeMessage) return std::nullopt;
  return Document{std::move(*name), std::move(file)};
}

void appendRecord(ReplyText& out, Document document) {
  std::string head = "{\"name\":";
  json::appendQuoted(head, document.name);
  if (!document.file.ok) {
    head += ",\"error\":";
    json::appendQuoted(head, document.file.error);
    out.addText(head + "}");
    return;
  }
  out.addText(head + ",\"bytes\":\"");
  out.addFile(std::move(document.file.value));
  out.addText("\"}");
}

Pending::Pending(std::vector<std::string> paths) : paths_(std::move(paths)) {}

void Pending::append(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  paths_.push_back(std::move(path));
}

std::vector<Document> Pending::takeDocuments() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> taken;
  taken.swap(paths_);
  std::vector<Document> documents;
  documents.reserve(taken.size());
  for (const std::string& path : taken) {
    if (std::optional<Document> document = openDocument(path)) documents.push_back(std::move(*document));
  }
  return documents;
}

ReplyText Pending::initialFiles() {
  ReplyText list("[");
  bool first = true;
  for (Document& document : takeDocuments()) {
    if (!first) list.addText(",");
    first = false;
    appendRecord(list, std::move(document));
  }
  list.addText("]");
  return list;
}

std::vector<std::string> Pending::paths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paths_;
}

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> localPathFromUri(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos || !equalsIgnoringAsciiCase(uri.substr(0, colon), "file")) {
    return std::nullopt;
  }
  std::string_view rest = uri.substr(colon + 1);
  // The path ends where a query or fragment starts.
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !equalsIgnoringAsciiCase(host, "localhost")) return std::nullopt;
    if (slash == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  std::string path;
  path.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path.push_back(rest[i]);
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    const int hi = hexValue(rest[i + 1]);
    const int lo = hexValue(rest[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    path.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

void handleOpenRequest(Pending& pending, const std::vector<std::string>& uris,
                       const std::function<void(ReplyText record)>& emit) {
  for (const std::string& uri : uris) {
    std::optional<std::string> path = localPathFromUri(uri);
    if (!path) continue;
    std::optional<Document> document = openDocument(*path);
    if (!document) continue;
    if (emit) {
      ReplyText record;
      appendRecord(record, std::move(*document));
      emit(std::move(record));
    }
    pending.append(toValidUtf8(*path));
  }
}

}  // namespace rw::shell
