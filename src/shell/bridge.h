// The commands the page may send to the shell, and the rules that limit them.
//
// The page posts one JSON message per call, {"command": name, "args": {...}}, and gets back
// either the JSON text of the result or an error text. The dialogs are asked of a Host (GTK in the
// program, a fake in the tests); everything else, including which paths may be touched, is decided
// here so that it is tested without a display.
//
// File access is limited to what the user picked in a native dialog during this run:
//   - a file chosen in the open dialog may be read;
//   - a folder chosen in the open dialog may be listed, and the files directly inside it read;
//   - the path chosen in the save dialog may be written.
// Paths are compared after removing "." components and repeated separators; a path holding a
// ".." component is always refused, because a symbolic link before it could lead anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/intake.h"

namespace rw::shell {

// The only web address the page may ask the shell to open: the product's download page.
inline constexpr std::string_view kDownloadAddress = "https://rootweaver.app/download";

// One entry of a dialog's file-type list.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct OpenDialogOptions {
  bool multiple = false;
  bool directory = false;
  std::vector<FileFilter> filters;
};

struct SaveDialogOptions {
  std::string defaultPath;
  std::vector<FileFilter> filters;
};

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

// An absolute path with "." components and repeated or trailing separators removed; nothing for a
// relative path, a path holding ".." or a NUL byte.
std::optional<std::string> normalizedPath(std::string_view path);

// The paths the user picked in native dialogs during this run.
class Grants {
 public:
  void allowRead(std::string_view file);
  void allowFolder(std::string_view folder);
  void allowWrite(std::string_view file);

  bool mayRead(std::string_view path) const;
  bool mayList(std::string_view path) const;
  bool mayWrite(std::string_view path) const;

 private:
  std::set<std::string> readable_;
  std::set<std::string> folders_;
  std::set<std::string> writable_;
};

// The outcome of one command: the JSON text of the result, or an error text.
struct CommandResult {
  bool ok = false;
  std::string text;

  static CommandResult success(std::string json) { return {true, std::move(json)}; }
  static CommandResult failure(std::string message) { return {false, std::move(message)}; }
};

// Writes a whole file, replacing any existing one. The bytes go to a new file beside the target
// that is then renamed over it, so a failed write leaves the old file as it was. Gives an error
// text, or nothing on success.
std::optional<std::string> writeWholeFile(const std::string& path,
                                          const std::vector<std::uint8_t>& bytes);

// One entry of a folder listing.
struct DirEntry {
  std::string name;
  bool isFile = false;
};

// Lists a folder (one level, in the order the system gives), without "." and "..". `isFile` is
// true for regular files, also when reached through a symbolic link.
std::optional<std::vector<DirEntry>> listFolder(const std::string& path, std::string& error);

class Bridge {
 public:
  // `testReport` is the file named by ROOTWEAVER_TEST_REPORT; empty outside test mode.
  Bridge(Pending& pending, Host& host, std::string testReport = {});

  bool testMode() const { return !testReport_.empty(); }
  const Grants& grants() const { return grants_; }

  // Handles one message from the page. `reply` is called exactly once, at once for every command
  // except the dialogs, which answer when the user has chosen.
  void handle(std::string_view message, std::function<void(CommandResult)> reply);

 private:
  Pending& pending_;
  Host& host_;
  std::string testReport_;
  Grants grants_;
};

}  // namespace rw::shell
