/*
 * Turns command-line arguments and file URIs into files for the page, and encodes those files as
 * JSON. Arguments before the open option are kept only when they carry a document extension; every
 * argument after it is taken. URIs are converted to local paths first, and read() loads a file's
 * whole content together with a display name. Pending holds paths under a mutex: append adds one
 * path, and the two initial-files calls take every path at once, read them and leave the list
 * empty. Names bound for JSON are first made valid UTF-8.
 */
#include "shell/intake.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace rw::shell {

// Copies ASCII bytes and whole valid multibyte sequences as they are. A bad lead byte, or a
// sequence that is cut short or has a bad continuation byte, becomes one replacement sequence.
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
      // Example: lead 0xE0 raises lo to 0xA0, so the overlong 0xE0 0x80 0x80 fails at its second
      // byte. Lead 0xED lowers hi to 0x9F, which excludes the surrogate range.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      // Leads 0x80 to 0xC1 and 0xF5 to 0xFF start no valid sequence, so each such byte is replaced
      // on its own.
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
      // Only the second byte has the narrowed range; later continuation bytes accept 0x80 to 0xBF.
      lo = 0x80;
      hi = 0xBF;
    }
    if (ok) {
      out.append(text.data() + i, j - i);
    } else {
      out += kReplacement;
    }
    // On a failure, j stops at the byte that broke the sequence, and that byte is then examined
    // again as a possible lead. So 0xC3 0x41 becomes one replacement followed by "A".
    i = j;
  }
  return out;
}

std::string lowerCase(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale applies the language-neutral case mapping, so the result does not depend on
  // the user's locale.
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
  // Case is ignored after full lowering, so both "Map.GNO" and "a.Xml" count as documents.
  return lower.size() >= 4 && (endsWith(lower, ".gno") || endsWith(lower, ".xml"));
}

namespace {

// The index of the --open argument, or argc.
int openOptionIndex(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && argv[i] == kOpenOption) return i;
  }
  // When the option is absent, returning argc makes documentArguments scan every argument and
  // openRequestArguments take none.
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
  // Everything after the option is taken, whatever its extension.
  for (int i = openOptionIndex(argc, argv) + 1; i < argc; ++i) {
    if (argv[i]) files.emplace_back(argv[i]);
  }
  return files;
}

std::optional<std::string> fileNameOf(std::string_view path) {
  // A trailing slash, or a last component of "." or "..", names a folder rather than a file, so no
  // name is given.
  if (path.empty() || path.back() == '/') return std::nullopt;
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last == "." || last == "..") return std::nullopt;
  return toValidUtf8(last);
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
  // A path with a NUL byte would silently name a different file.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  // O_NONBLOCK keeps opening a named pipe from waiting for a writer; it does nothing for files.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  // The size is a hint only: the file may change while it is read, and some files report 0.
  std::size_t used = 0;
  // One byte beyond the reported size lets a read reach end of file without doubling first.
  // Example: a 10-byte file gets 11 bytes, the first read returns 10 and the next returns 0. A
  // reported size of 0 starts at 64 KiB.
  bytes.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536);
  for (;;) {
    // The buffer doubles when full, which handles a file that grew or reported too small, with few
    // reallocations.
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(used);
  return bytes;
}

std::optional<OpenedFile> read(const std::string& path) {
  std::optional<std::string> name = fileNameOf(path);
  if (!name) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(path);
  if (!bytes) return std::nullopt;
  return OpenedFile{std::move(*name), std::move(*bytes)};
}

Pending::Pending(std::vector<std::string> paths) : paths_(std::move(paths)) {}

void Pending::append(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  paths_.push_back(std::move(path));
}

std::vector<OpenedFile> Pending::takeAndReadLocked() {
  std::vector<std::string> taken;
  // Swapping empties the list while the lock is held, so a path appended meanwhile waits for the
  // next take.
  taken.swap(paths_);
  std::vector<OpenedFile> files;
  files.reserve(taken.size());
  for (const std::string& path : taken) {
    // A path that can no longer be read is dropped without an entry.
    if (std::optional<OpenedFile> file = read(path)) files.push_back(std::move(*file));
  }
  return files;
}

std::vector<OpenedFile> Pending::initialFiles() {
  std::lock_guard<std::mutex> lock(mutex_);
  return takeAndReadLocked();
}

std::string Pending::initialFilesJson() {
  std::lock_guard<std::mutex> lock(mutex_);
  return toJson(takeAndReadLocked());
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
    // With no slash after the host, the URI names no path.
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
    // A '%' needs two more characters after it, so i + 2 must still be inside the text.
    if (i + 2 >= rest.size()) return std::nullopt;
    const int hi = hexValue(rest[i + 1]);
    const int lo = hexValue(rest[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    path.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  // A decoded %00 would cut the path short in the C calls that open it, so the URI is refused.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

void handleOpenRequest(Pending& pending, const std::vector<std::string>& uris,
                       const std::function<void(const OpenedFile&)>& emit) {
  for (const std::string& uri : uris) {
    std::optional<std::string> path = localPathFromUri(uri);
    if (!path) continue;
    std::optional<OpenedFile> file = read(*path);
    if (!file) continue;
    // The file is emitted before its path is queued. Without an emit callback, the path is still
    // queued.
    if (emit) emit(*file);
    pending.append(toValidUtf8(*path));
  }
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string valid = toValidUtf8(text);
  out.push_back('"');
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(valid[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else if (c == 0xE2 && i + 2 < valid.size() &&
                   static_cast<unsigned char>(valid[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(valid[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(valid[i + 2]) == 0xA9)) {
          // U+2028 and U+2029 end a line inside older JavaScript string literals.
          out += static_cast<unsigned char>(valid[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          // Skips the two continuation bytes that the escape has replaced.
          i += 2;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

void appendJsonBytes(std::string& out, const std::vector<std::uint8_t>& bytes) {
  // Built once on first use: the decimal text of each byte value and its length, so each byte is
  // copied without formatting.
  static const auto kDecimal = [] {
    struct Table {
      char text[256][4];
      unsigned char length[256];
    } table{};
    for (int v = 0; v < 256; ++v) {
      const std::string digits = std::to_string(v);
      for (std::size_t k = 0; k < digits.size(); ++k) table.text[v][k] = digits[k];
      table.length[v] = static_cast<unsigned char>(digits.size());
    }
    return table;
  }();
  const std::size_t start = out.size();
  // Sizes for the worst case, the brackets plus at most three digits and a comma per byte, then
  // trims to what was written. Example: {7, 255} writes "[7,255]", 7 of the 10 characters sized.
  out.resize(start + 2 + bytes.size() * 4);
  char* p = out.data() + start;
  *p++ = '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) *p++ = ',';
    const std::uint8_t b = bytes[i];
    for (unsigned k = 0; k < kDecimal.length[b]; ++k) *p++ = kDecimal.text[b][k];
  }
  *p++ = ']';
  out.resize(static_cast<std::size_t>(p - out.data()));
}

void appendJson(std::string& out, const OpenedFile& file) {
  out += "{\"name\":";
  appendJsonString(out, file.name);
  out += ",\"bytes\":";
  appendJsonBytes(out, file.bytes);
  out.push_back('}');
}

std::string toJson(const OpenedFile& file) {
  std::string out;
  // Uses the same four-characters-per-byte bound plus room for the name and the fixed keys. The
  // list version sums these bounds, so its string rarely grows while being built.
  out.reserve(file.bytes.size() * 4 + file.name.size() + 32);
  appendJson(out, file);
  return out;
}

std::string toJson(const std::vector<OpenedFile>& files) {
  std::size_t size = 2;
  for (const OpenedFile& f : files) size += f.bytes.size() * 4 + f.name.size() + 32;
  std::string out;
  out.reserve(size);
  out.push_back('[');
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i) out.push_back(',');
    appendJson(out, files[i]);
  }
  out.push_back(']');
  return out;
}

}  // namespace rw::shell
