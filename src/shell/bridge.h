// The commands the page may send to the shell, and the rules that limit them.
//
// The page posts one JSON message per call, {"command": name, "args": {...}}, and gets back
// either the JSON text of the result or an error text. A long result comes in parts: the reply
// holds the first part and the number of a stream, and the page's bridge script asks for the next
// part with {"command": "reply_part", "args": {"stream": number}} until a reply has no stream
// number. Files travel as base64 text inside the results (read_file, initial_files, the
// open-file event) and the arguments (write_file), and are read from disk part by part.
//
// The dialogs are asked of a Host (GTK in the program, a fake in the tests); everything else,
// including which paths may be touched (grants.h), is decided here so that it is tested without a
// display. A failure inside a command, an allocation failure included, becomes an error reply.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "rootweaver_version.h"
#include "shell/grants.h"
#include "shell/intake.h"
#include "shell/reply.h"

namespace rw::shell {

// The only web address the page may ask the shell to open: the product's download page.
inline constexpr std::string_view kDownloadAddress = rw::kDownloadAddress;

// One entry of a dialog's file-type list.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct OpenDialogOptions {
  bool multiple = false;
  bool directory = false;
  std::vector<FileFilter> filters;  // for a folder: which of its files the page may read
};

struct SaveDialogOptions {
  std::string suggestedName;  // a file name only, never a folder
  std::vector<FileFilter> filters;
};

// The file name the save dialog suggests for what the page proposes: its last component, without
// leading dots (no hidden file) or control characters, as valid UTF-8; empty when nothing is left.
std::string suggestedFileName(std::string_view proposed);
// The paper the page's print sheet is laid out on, in millimetres as it lies (a landscape sheet
// is wider than high); the sheet draws its own margins.
struct PrintOptions {
  double widthMm = 0;
  double heightMm = 0;
};

// What the bridge needs from the windowing system.
class Host {
 public:
  virtual ~Host() = default;
  // Shows the open dialog; `done` gets the chosen paths, empty when cancelled.
  virtual void openDialog(const OpenDialogOptions& options,
                          std::function<void(std::vector<std::string>)> done) = 0;
  // Shows the save dialog; `done` gets the chosen path, nothing when cancelled.
  virtual void saveDialog(const SaveDialogOptions& options,
                          std::function<void(std::optional<std::string>)> done) = 0;
  // Opens an address in the user's default browser; false with `error` set when that failed.
  virtual bool openWebAddress(const std::string& address, std::string& error) = 0;
  // Prints the page on that paper after the system's print dialog. `done` gets whether it was
  // printed (false: the dialog was cancelled) and, when printing failed, the error.
  virtual void print(const PrintOptions& options, std::function<void(bool printed, std::string error)> done) = 0;
};

// The outcome of one command: the JSON text of the result (or its first part), or an error text.
struct CommandResult {
  bool ok = false;
  std::string text;
  std::uint64_t stream = 0;  // non-zero: the result continues in this stream

  static CommandResult success(std::string json) { return {true, std::move(json), 0}; }
  static CommandResult failure(std::string message) { return {false, std::move(message), 0}; }
};

class Bridge {
 public:
  // At most this many long results wait for the page at once; a new one drops the oldest.
  static constexpr std::size_t kMaxStreams = 8;

  // `testReport` is the file named by ROOTWEAVER_TEST_REPORT; empty outside test mode.
  Bridge(Pending& pending, Host& host, std::string testReport = {});

  bool testMode() const { return !testReport_.empty(); }
  const Grants& grants() const { return grants_; }

  // Handles one message from the page. `reply` is called exactly once, at once for every command
  // except the dialogs, which answer when the user has chosen.
  void handle(std::string_view message, std::function<void(CommandResult)> reply);

  // The first part of a text sent on the shell's own initiative (an event's payload), with the
  // stream the rest follows in.
  CommandResult start(ReplyText text);

  // Forgets the streams not yet taken (the page that asked for them is gone).
  void dropStreams() { streams_.clear(); }

 private:
  void dispatch(const std::string& command, const json::Value& args, const std::function<void(CommandResult)>& reply);
  CommandResult readFile(const json::Value& args);
  CommandResult writeFile(const json::Value& args);
  CommandResult readDir(const json::Value& args);
  CommandResult openUrl(const json::Value& args);
  CommandResult testReport(const json::Value& args);
  CommandResult replyPart(const json::Value& args);
  void openDialog(const json::Value& args, const std::function<void(CommandResult)>& reply);
  void saveDialog(const json::Value& args, const std::function<void(CommandResult)>& reply);
  void print(const json::Value& args, const std::function<void(CommandResult)>& reply);

  Pending& pending_;
  Host& host_;
  std::string testReport_;
  Grants grants_;
  std::map<std::uint64_t, ReplyText> streams_;
  std::uint64_t lastStream_ = 0;
};

}  // namespace rw::shell
