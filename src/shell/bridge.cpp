#include "shell/bridge.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "shell/message_json.h"

namespace rw::shell {

std::optional<std::string> normalizedPath(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    const std::size_t end = std::min(path.find('/', i), path.size());
    const std::string_view part = path.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    out.push_back('/');
    out.append(part);
  }
  if (out.empty()) out = "/";
  return out;
}

namespace {

std::string parentOf(const std::string& normalized) {
  const std::size_t slash = normalized.rfind('/');
  return slash == 0 ? std::string("/") : normalized.substr(0, slash);
}

bool contains(const std::set<std::string>& set, std::string_view path) {
  const std::optional<std::string> n = normalizedPath(path);
  return n && set.count(*n) > 0;
}

}  // namespace

void Grants::allowRead(std::string_view file) {
  if (auto n = normalizedPath(file)) readable_.insert(*n);
}

void Grants::allowFolder(std::string_view folder) {
  if (auto n = normalizedPath(folder)) folders_.insert(*n);
}

void Grants::allowWrite(std::string_view file) {
  if (auto n = normalizedPath(file)) writable_.insert(*n);
}

bool Grants::mayRead(std::string_view path) const {
  const std::optional<std::string> n = normalizedPath(path);
  if (!n) return false;
  if (readable_.count(*n)) return true;
  // A file directly inside a picked folder (the folder itself is listed, not read).
  return *n != "/" && folders_.count(parentOf(*n)) > 0;
}

bool Grants::mayList(std::string_view path) const { return contains(folders_, path); }

bool Grants::mayWrite(std::string_view path) const { return contains(writable_, path); }

std::optional<std::string> writeWholeFile(const std::string& path,
                                          const std::vector<std::uint8_t>& bytes) {
  if (path.empty() || path.find('\0') != std::string::npos) return "invalid path";
  // Write through a symbolic link to the file it names, as an in-place write would.
  std::string target = path;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return "not a regular file";
  if (exists) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  auto writeAll = [&](int fd) -> int {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<std::size_t>(n);
    }
    return 0;
  };

  // The new file is made with O_EXCL and mode 0666, so the umask applies as for any new file.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = target + ".rw-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand() % 1000000);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd >= 0) {
    // A replaced file keeps its own permissions.
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    int err = writeAll(fd);
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (!err) return std::nullopt;
    ::unlink(temp.c_str());
    return std::strerror(err);
  }
  // No file can be made beside the target (for example a folder that only allows writing to
  // existing files): write in place.
  const int direct = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY,
                            0666);
  if (direct < 0) return std::strerror(errno);
  int err = writeAll(direct);
  if (::close(direct) != 0 && !err) err = errno;
  if (err) return std::strerror(err);
  return std::nullopt;
}

std::optional<std::vector<DirEntry>> listFolder(const std::string& path, std::string& error) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<DirEntry> entries;
  const int dirFd = ::dirfd(dir);
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    const bool isFile = ::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    entries.push_back({toValidUtf8(name), isFile});
    errno = 0;
  }
  const int err = errno;
  ::closedir(dir);
  if (err) {
    error = std::strerror(err);
    return std::nullopt;
  }
  return entries;
}

namespace {

std::string jsonStringArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out.push_back(',');
    appendJsonString(out, items[i]);
  }
  out.push_back(']');
  return out;
}

// Reads the optional `filters` member: a list of {name, extensions}. False when malformed.
bool readFilters(const MessageValue* value, std::vector<FileFilter>& out) {
  if (!value || value->isNull()) return true;
  if (!value->isArray()) return false;
  for (const MessageValue& item : value->items()) {
    const MessageValue* name = item.find("name");
    const MessageValue* extensions = item.find("extensions");
    if (!name || !name->isString() || !extensions || !extensions->isArray()) return false;
    FileFilter filter{name->asString(), {}};
    for (const MessageValue& ext : extensions->items()) {
      if (!ext.isString()) return false;
      filter.extensions.push_back(ext.asString());
    }
    out.push_back(std::move(filter));
  }
  return true;
}

bool readFlag(const MessageValue* args, std::string_view key, bool& out) {
  const MessageValue* v = args ? args->find(key) : nullptr;
  if (!v || v->isNull()) return true;
  if (!v->isBool()) return false;
  out = v->asBool();
  return true;
}

const std::string* stringMember(const MessageValue* args, std::string_view key) {
  const MessageValue* v = args ? args->find(key) : nullptr;
  return v && v->isString() ? &v->asString() : nullptr;
}

std::string invalidArguments(std::string_view command) {
  return "invalid arguments for " + std::string(command);
}

// One report line: the event and the names, separated by single blanks, on one line.
std::string reportLine(const std::string& event, const std::vector<std::string>& names) {
  std::string line = event;
  for (const std::string& name : names) {
    line.push_back(' ');
    line += name;
  }
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  line.push_back('\n');
  return line;
}

}  // namespace

Bridge::Bridge(Pending& pending, Host& host, std::string testReport)
    : pending_(pending), host_(host), testReport_(std::move(testReport)) {}

void Bridge::handle(std::string_view message, std::function<void(CommandResult)> reply) {
  std::optional<MessageValue> parsed = parseMessage(message);
  const MessageValue* commandValue = parsed ? parsed->find("command") : nullptr;
  if (!commandValue || !commandValue->isString()) {
    reply(CommandResult::failure("malformed message"));
    return;
  }
  const std::string command = commandValue->asString();
  MessageValue* args = parsed->find("args");
  if (args && !args->isNull() && !args->isObject()) {
    reply(CommandResult::failure(invalidArguments(command)));
    return;
  }
  if (args && args->isNull()) args = nullptr;

  if (command == "initial_files") {
    reply(CommandResult::success(pending_.initialFilesJson()));
    return;
  }

  if (command == "open_dialog") {
    OpenDialogOptions options;
    if (!readFlag(args, "multiple", options.multiple) ||
        !readFlag(args, "directory", options.directory) ||
        !readFilters(args ? args->find("filters") : nullptr, options.filters)) {
      reply(CommandResult::failure(invalidArguments(command)));
      return;
    }
    const bool directory = options.directory;
    host_.openDialog(options, [this, directory, reply](std::vector<std::string> paths) {
      for (const std::string& path : paths) {
        if (directory) {
          grants_.allowFolder(path);
        } else {
          grants_.allowRead(path);
        }
      }
      reply(CommandResult::success(jsonStringArray(paths)));
    });
    return;
  }

  if (command == "save_dialog") {
    SaveDialogOptions options;
    const MessageValue* defaultPath = args ? args->find("defaultPath") : nullptr;
    if (defaultPath && !defaultPath->isNull()) {
      if (!defaultPath->isString()) {
        reply(CommandResult::failure(invalidArguments(command)));
        return;
      }
      options.defaultPath = defaultPath->asString();
    }
    if (!readFilters(args ? args->find("filters") : nullptr, options.filters)) {
      reply(CommandResult::failure(invalidArguments(command)));
      return;
    }
    host_.saveDialog(options, [this, reply](std::optional<std::string> path) {
      if (!path) {
        reply(CommandResult::success("null"));
        return;
      }
      grants_.allowWrite(*path);
      std::string json;
      appendJsonString(json, *path);
      reply(CommandResult::success(std::move(json)));
    });
    return;
  }

  if (command == "read_file") {
    const std::string* path = stringMember(args, "path");
    if (!path) return reply(CommandResult::failure(invalidArguments(command)));
    if (!grants_.mayRead(*path)) return reply(CommandResult::failure("path not allowed: " + *path));
    std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(*path);
    if (!bytes) return reply(CommandResult::failure("could not read " + *path));
    std::string json;
    json.reserve(bytes->size() * 4 + 2);
    appendJsonBytes(json, *bytes);
    return reply(CommandResult::success(std::move(json)));
  }

  if (command == "write_file") {
    const std::string* path = stringMember(args, "path");
    MessageValue* bytesValue = args ? args->find("bytes") : nullptr;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (bytesValue) bytes = bytesValue->takeBytes();
    if (!path || !bytes) return reply(CommandResult::failure(invalidArguments(command)));
    if (!grants_.mayWrite(*path)) {
      return reply(CommandResult::failure("path not allowed: " + *path));
    }
    if (std::optional<std::string> error = writeWholeFile(*path, *bytes)) {
      return reply(CommandResult::failure("could not write " + *path + ": " + *error));
    }
    return reply(CommandResult::success("true"));
  }

  if (command == "read_dir") {
    const std::string* path = stringMember(args, "path");
    if (!path) return reply(CommandResult::failure(invalidArguments(command)));
    if (!grants_.mayList(*path)) return reply(CommandResult::failure("path not allowed: " + *path));
    std::string error;
    std::optional<std::vector<DirEntry>> entries = listFolder(*path, error);
    if (!entries) return reply(CommandResult::failure("could not list " + *path + ": " + error));
    std::string json = "[";
    for (std::size_t i = 0; i < entries->size(); ++i) {
      if (i) json.push_back(',');
      json += "{\"name\":";
      appendJsonString(json, (*entries)[i].name);
      json += (*entries)[i].isFile ? ",\"isFile\":true}" : ",\"isFile\":false}";
    }
    json.push_back(']');
    return reply(CommandResult::success(std::move(json)));
  }

  if (command == "open_url") {
    const std::string* url = stringMember(args, "url");
    if (!url) return reply(CommandResult::failure(invalidArguments(command)));
    if (*url != kDownloadAddress) return reply(CommandResult::failure("address not allowed: " + *url));
    std::string error;
    if (!host_.openWebAddress(*url, error)) {
      return reply(CommandResult::failure("could not open " + *url + ": " + error));
    }
    return reply(CommandResult::success("true"));
  }

  if (command == "print") {
    // A paper from a few centimetres to a few metres on a side.
    PrintOptions options;
    const MessageValue* width = args ? args->find("widthMm") : nullptr;
    const MessageValue* height = args ? args->find("heightMm") : nullptr;
    auto sensible = [](const MessageValue* v) { return v && v->isNumber() && v->asNumber() >= 20 && v->asNumber() <= 5000; };
    if (!sensible(width) || !sensible(height)) return reply(CommandResult::failure(invalidArguments(command)));
    options.widthMm = width->asNumber();
    options.heightMm = height->asNumber();
    host_.print(options, [reply](bool printed, const std::string& error) {
      if (!error.empty()) reply(CommandResult::failure("could not print: " + error));
      else reply(CommandResult::success(printed ? "true" : "false"));
    });
    return;
  }

  if (command == "test_report") {
    if (!testMode()) return reply(CommandResult::failure("test_report is only available in test mode"));
    const std::string* event = stringMember(args, "event");
    const MessageValue* namesValue = args ? args->find("names") : nullptr;
    std::vector<std::string> names;
    bool valid = event != nullptr;
    if (namesValue && !namesValue->isNull()) {
      valid = valid && namesValue->isArray();
      if (valid) {
        for (const MessageValue& n : namesValue->items()) {
          if (!n.isString()) valid = false;
          else names.push_back(n.asString());
        }
      }
    }
    if (!valid) return reply(CommandResult::failure(invalidArguments(command)));
    const std::string line = reportLine(*event, names);
    const int fd = ::open(testReport_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return reply(CommandResult::failure("could not write the test report"));
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) return reply(CommandResult::failure("could not write the test report"));
    return reply(CommandResult::success("true"));
  }

  reply(CommandResult::failure("unknown command: " + command));
}

}  // namespace rw::shell
