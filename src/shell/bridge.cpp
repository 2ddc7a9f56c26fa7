/*
 * Takes one JSON command message at a time, checks its shape, routes it by the `command` string to
 * a handler and sends exactly one CommandResult back through the caller's callback. File access
 * goes through `grants_`: the open and save dialogs grant read, folder or write access to the
 * paths the user picks, and read_file, write_file and read_dir check those grants first. Long
 * replies, the initial files and file contents, are split into parts by ReplyText: `start` sends
 * the first part and keeps the rest under a stream number that reply_part drains. The dialogs and
 * printing finish later, in callbacks from `host_`.
 */
#include "shell/bridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "platform/base64.h"

namespace rw::shell {

using platform::Outcome;

// Keeps only what follows the last '/' or '\', strips leading dots and drops control bytes, so
// "../x/.hidden" becomes "hidden" and no result can name a parent or hidden file.
std::string suggestedFileName(std::string_view proposed) {
  const std::size_t slash = proposed.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? proposed : proposed.substr(slash + 1);
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  std::string out;
  for (const char c : name) {
    // The cast to unsigned char keeps UTF-8 bytes at 0x80 and above, which a signed char would see
    // as negative and drop.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
  }
  return toValidUtf8(out);
}

namespace {

std::string invalidArguments(std::string_view command) {
  return "invalid arguments for " + std::string(command);
}

// Reads the optional `filters` member: a list of {name, extensions}. False when malformed.
bool readFilters(const json::Value& value, std::vector<FileFilter>& out) {
  // An absent list leaves `out` untouched and succeeds; a single malformed item fails the whole
  // list.
  if (value.isNull()) return true;
  if (!value.isArray()) return false;
  for (const json::Value& item : value.items()) {
    const json::Value& name = item["name"];
    const json::Value& extensions = item["extensions"];
    if (!name.isString() || !extensions.isArray()) return false;
    FileFilter filter{name.asString(), {}};
    for (const json::Value& extension : extensions.items()) {
      if (!extension.isString()) return false;
      filter.extensions.push_back(extension.asString());
    }
    out.push_back(std::move(filter));
  }
  return true;
}

// An absent key keeps the caller's default in `out`; a present non-boolean is an error.
bool readFlag(const json::Value& args, std::string_view key, bool& out) {
  const json::Value& v = args[key];
  if (v.isNull()) return true;
  if (!v.isBool()) return false;
  out = v.asBool();
  return true;
}

// The pointer refers into `args` and is valid only as long as `args` is.
const std::string* stringMember(const json::Value& args, std::string_view key) {
  const json::Value& v = args[key];
  return v.isString() ? &v.asString() : nullptr;
}

// One report line: the event and the names, separated by single blanks, on one line.
std::string reportLine(const std::string& event, const std::vector<std::string>& names) {
  std::string line = event;
  for (const std::string& name : names) {
    line.push_back(' ');
    line += name;
  }
  // Line breaks inside the event or names become blanks, so each report adds exactly one line.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  line.push_back('\n');
  return line;
}

// Runs a command's work; a failure inside it, an allocation failure included, becomes an error
// reply.
template <class Work>
void guarded(const std::function<void(CommandResult)>& reply, Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    reply(CommandResult::failure("out of memory"));
  } catch (const std::exception& e) {
    reply(CommandResult::failure(e.what()));
  }
}

}  // namespace

// `pending` and `host` are kept as references and must outlive the Bridge.
Bridge::Bridge(Pending& pending, Host& host, std::string testReport)
    : pending_(pending), host_(host), testReport_(std::move(testReport)) {}

void Bridge::handle(std::string_view message, std::function<void(CommandResult)> reply) {
  // Exactly one reply, whatever fails on the way.
  auto replied = std::make_shared<bool>(false);
  std::function<void(CommandResult)> answer = [replied, reply = std::move(reply)](CommandResult result) {
    if (*replied) return;
    *replied = true;
    reply(std::move(result));
  };
  guarded(answer, [&] {
    json::Value parsed;
    try {
      // Only parse errors thrown as runtime_error become "malformed message"; anything else
      // reaches `guarded`.
      parsed = json::parse(message);
    } catch (const std::runtime_error&) {
      return answer(CommandResult::failure("malformed message"));
    }
    const json::Value& command = parsed["command"];
    if (!command.isString()) return answer(CommandResult::failure("malformed message"));
    const json::Value& args = parsed["args"];
    if (!args.isNull() && !args.isObject()) return answer(CommandResult::failure(invalidArguments(command.asString())));
    dispatch(command.asString(), args, answer);
  });
}

// Synchronous handlers return their result and it is passed to `reply` here; the dialog and print
// handlers take `reply` and call it themselves later.
void Bridge::dispatch(const std::string& command, const json::Value& args,
                      const std::function<void(CommandResult)>& reply) {
  if (command == "initial_files") return reply(start(pending_.initialFiles()));
  if (command == "reply_part") return reply(replyPart(args));
  if (command == "open_dialog") return openDialog(args, reply);
  if (command == "save_dialog") return saveDialog(args, reply);
  if (command == "read_file") return reply(readFile(args));
  if (command == "write_file") return reply(writeFile(args));
  if (command == "read_dir") return reply(readDir(args));
  if (command == "open_url") return reply(openUrl(args));
  if (command == "print") return print(args, reply);
  if (command == "test_report") return reply(testReport(args));
  reply(CommandResult::failure("unknown command: " + command));
}

// A reply that fits in one part gets no stream number. Otherwise the number comes from
// `++lastStream_`, so it starts at 1 and is never reused; when kMaxStreams are already held, the
// entry at streams_.begin() is dropped to make room.
CommandResult Bridge::start(ReplyText text) {
  Outcome<std::string> part = text.nextPart();
  if (!part.ok) return CommandResult::failure(part.error);
  CommandResult result = CommandResult::success(std::move(part.value));
  if (text.finished()) return result;
  if (streams_.size() >= kMaxStreams) streams_.erase(streams_.begin());
  result.stream = ++lastStream_;
  streams_.emplace(result.stream, std::move(text));
  return result;
}

CommandResult Bridge::replyPart(const json::Value& args) {
  const json::Value& stream = args["stream"];
  if (!stream.isNumber()) return CommandResult::failure(invalidArguments("reply_part"));
  const double number = stream.asNumber();
  // The range test runs before the cast, so a negative, too large or NaN number never reaches the
  // integer conversion; a fraction is truncated, so 2.5 looks up stream 2.
  auto it = number >= 1 && number <= static_cast<double>(lastStream_) ? streams_.find(static_cast<std::uint64_t>(number))
                                                                     : streams_.end();
  if (it == streams_.end()) return CommandResult::failure("no such reply");
  Outcome<std::string> part = it->second.nextPart();
  // A failed or finished stream is removed, and its last part goes out without a stream number,
  // which tells the caller that nothing follows.
  if (!part.ok || it->second.finished()) {
    streams_.erase(it);
    return part.ok ? CommandResult::success(std::move(part.value)) : CommandResult::failure(part.error);
  }
  CommandResult result = CommandResult::success(std::move(part.value));
  result.stream = it->first;
  return result;
}

void Bridge::openDialog(const json::Value& args, const std::function<void(CommandResult)>& reply) {
  OpenDialogOptions options;
  if (!readFlag(args, "multiple", options.multiple) || !readFlag(args, "directory", options.directory) ||
      !readFilters(args["filters"], options.filters)) {
    return reply(CommandResult::failure(invalidArguments("open_dialog")));
  }
  // A folder grant covers the files of the dialog's filters only.
  std::vector<std::string> extensions;
  // The extensions of all filters are merged, so a folder grant allows a file matching any one of
  // them.
  for (const FileFilter& filter : options.filters) {
    extensions.insert(extensions.end(), filter.extensions.begin(), filter.extensions.end());
  }
  const bool directory = options.directory;
  // The callback runs after openDialog returns, so it captures its own copies of the flag, the
  // extensions and `reply`; it also uses `this`, so the Bridge has to still exist when the host
  // calls back.
  host_.openDialog(options, [this, directory, extensions, reply](std::vector<std::string> paths) {
    guarded(reply, [&] {
      json::Value chosen = json::Value::array();
      for (const std::string& path : paths) {
        if (directory) {
          grants_.allowFolder(path, extensions);
        } else {
          grants_.allowRead(path);
        }
        chosen.push(json::Value::string(toValidUtf8(path)));
      }
      reply(CommandResult::success(json::write(chosen)));
    });
  });
}

void Bridge::saveDialog(const json::Value& args, const std::function<void(CommandResult)>& reply) {
  SaveDialogOptions options;
  const json::Value& proposed = args["defaultPath"];
  // `defaultPath` is optional; only its cleaned last component is passed on as the suggested name.
  if (!proposed.isNull() && !proposed.isString()) return reply(CommandResult::failure(invalidArguments("save_dialog")));
  if (proposed.isString()) options.suggestedName = suggestedFileName(proposed.asString());
  if (!readFilters(args["filters"], options.filters)) {
    return reply(CommandResult::failure(invalidArguments("save_dialog")));
  }
  host_.saveDialog(options, [this, reply](std::optional<std::string> path) {
    guarded(reply, [&] {
      // A cancelled dialog answers JSON null; a chosen path gets write access before it is sent
      // back as a JSON string.
      if (!path) return reply(CommandResult::success("null"));
      grants_.allowWrite(*path);
      std::string json;
      json::appendQuoted(json, toValidUtf8(*path));
      reply(CommandResult::success(std::move(json)));
    });
  });
}

CommandResult Bridge::readFile(const json::Value& args) {
  const std::string* path = stringMember(args, "path");
  if (!path) return CommandResult::failure(invalidArguments("read_file"));
  if (!grants_.mayRead(*path)) return CommandResult::failure("path not allowed: " + *path);
  Outcome<ReadableFile> file = grants_.openForReading(*path);
  if (!file.ok) return CommandResult::failure("could not read " + *path + ": " + file.error);
  // The quotes around the file content make the streamed reply one JSON string.
  ReplyText text("\"");
  text.addFile(std::move(file.value));
  text.addText("\"");
  CommandResult result = start(std::move(text));
  // A failure from reading the first part carries the same prefix as an open failure.
  if (!result.ok) result.text = "could not read " + *path + ": " + result.text;
  return result;
}

CommandResult Bridge::writeFile(const json::Value& args) {
  const std::string* path = stringMember(args, "path");
  const std::string* encoded = stringMember(args, "bytes");
  std::optional<std::vector<std::uint8_t>> bytes;
  if (encoded) bytes = platform::base64Decode(*encoded);
  // A missing path, a missing `bytes` member or base64 that does not decode are all reported as
  // invalid arguments.
  if (!path || !bytes) return CommandResult::failure(invalidArguments("write_file"));
  if (!grants_.mayWrite(*path)) return CommandResult::failure("path not allowed: " + *path);
  // A view over the decoded bytes, so the data is not copied again before writing.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // `write` gives an error message on failure and nothing on success.
  if (std::optional<std::string> error = grants_.write(*path, text)) {
    return CommandResult::failure("could not write " + *path + ": " + *error);
  }
  return CommandResult::success("true");
}

CommandResult Bridge::readDir(const json::Value& args) {
  const std::string* path = stringMember(args, "path");
  if (!path) return CommandResult::failure(invalidArguments("read_dir"));
  if (!grants_.mayList(*path)) return CommandResult::failure("path not allowed: " + *path);
  Outcome<std::vector<std::string>> names = grants_.listFolder(*path);
  if (!names.ok) return CommandResult::failure("could not list " + *path + ": " + names.error);
  json::Value entries = json::Value::array();
  for (std::string& name : names.value) {
    json::Value& entry = entries.push(json::Value::object());
    entry.set("name", json::Value::string(std::move(name)));
    // Every entry is reported with isFile true.
    entry.set("isFile", json::Value::boolean(true));
  }
  return CommandResult::success(json::write(entries));
}

CommandResult Bridge::openUrl(const json::Value& args) {
  const std::string* url = stringMember(args, "url");
  if (!url) return CommandResult::failure(invalidArguments("open_url"));
  // Only an exact match of kDownloadAddress is opened; any other address is refused.
  if (*url != kDownloadAddress) return CommandResult::failure("address not allowed: " + *url);
  std::string error;
  if (!host_.openWebAddress(*url, error)) return CommandResult::failure("could not open " + *url + ": " + error);
  return CommandResult::success("true");
}

void Bridge::print(const json::Value& args, const std::function<void(CommandResult)>& reply) {
  // A paper from a few centimetres to a few metres on a side.
  auto sensible = [](const json::Value& v) { return v.isNumber() && v.asNumber() >= 20 && v.asNumber() <= 5000; };
  const json::Value& width = args["widthMm"];
  const json::Value& height = args["heightMm"];
  if (!sensible(width) || !sensible(height)) return reply(CommandResult::failure(invalidArguments("print")));
  PrintOptions options;
  options.widthMm = width.asNumber();
  options.heightMm = height.asNumber();
  host_.print(options, [reply](bool printed, const std::string& error) {
    // A non-empty error counts as a failure whatever `printed` says; otherwise the reply is true
    // or false according to `printed`.
    if (!error.empty()) reply(CommandResult::failure("could not print: " + error));
    else reply(CommandResult::success(printed ? "true" : "false"));
  });
}

CommandResult Bridge::testReport(const json::Value& args) {
  if (!testMode()) return CommandResult::failure("test_report is only available in test mode");
  const std::string* event = stringMember(args, "event");
  const json::Value& namesValue = args["names"];
  std::vector<std::string> names;
  // `names` may be absent, and a single non-string name makes the whole request invalid.
  bool valid = event != nullptr && (namesValue.isNull() || namesValue.isArray());
  for (const json::Value& n : namesValue.items()) {
    if (!n.isString()) valid = false;
    else names.push_back(n.asString());
  }
  if (!valid) return CommandResult::failure(invalidArguments("test_report"));
  const std::string line = reportLine(*event, names);
  // The file is opened for each report in append mode, created with mode 0644 if missing;
  // O_CLOEXEC keeps the descriptor out of child processes.
  const int fd = ::open(testReport_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return CommandResult::failure("could not write the test report");
  // A short write counts as a failure, just like an error.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!written) return CommandResult::failure("could not write the test report");
  return CommandResult::success("true");
}

}  // namespace rw::shell
