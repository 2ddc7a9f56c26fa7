// The command-line tool's building blocks: a table of commands and a table of document formats,
// both filled by static registration, so a new command or format is one new file in this folder.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "platform/services.h"

namespace rw::cli {

// A failure reported to the user as one line on stderr; the tool then exits non-zero.
class CliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments after the command name: positional ones, "--name value" options and bare flags.
struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // without the leading "--"
  std::set<std::string> flags;

  bool has(const std::string& flag) const { return flags.count(flag) != 0; }
  // The option's value, or fallback.
  std::string option(const std::string& name, const std::string& fallback = {}) const;
};
// Splits argv; names in flagNames take no value. Throws CliError for an option without a value.
Args parseArgs(const std::vector<std::string>& argv, const std::set<std::string>& flagNames = {});

// `--progress`, which every command takes: each long step ("Importing royal.ged") is announced on
// stderr, followed by "…", before it starts. Without it nothing is printed.
void setProgress(bool on);
void progress(std::string_view step);

struct Command {
  std::string name;
  std::string usage;                 // one line, shown by the tool's help
  std::set<std::string> flagNames;  // options that take no value
  std::function<int(const Args&)> run;
  std::string summary;  // one sentence under the usage line in the help and the manual page
  int failureStatus = 1;  // the exit status when run throws (diff keeps 1 for "different")
};

void registerCommand(Command command);
const std::vector<Command>& commands();

// Registers a command at start-up:
//   static CommandRegistration r{{"name", "usage", {}, run, "summary"}};
// (a sixth member sets the exit status of failures).
struct CommandRegistration {
  explicit CommandRegistration(Command c) { registerCommand(std::move(c)); }
};

// What loading and saving may need besides the bytes.
struct FormatContext {
  std::string path;  // the file read or written
  const Args* args = nullptr;  // the command's arguments (for example --map), may be null
};

// A document format by file extension (lower case, with the dot: ".gno").
struct InputFormat {
  std::string extension;
  std::function<GenogramDocument(platform::Bytes bytes, const FormatContext&)> read;
  // Optional: claims a file by its content whatever its name (checked before the extension).
  std::function<bool(const platform::Bytes&)> sniff;
  // The format is an encrypted copy: what a run writes after reading one is private (see
  // saveDocument).
  bool encrypted = false;
};
struct OutputFormat {
  std::string extension;
  std::function<platform::Bytes(const GenogramDocument&, const FormatContext&)> write;
  bool encrypted = false;  // the output is an encrypted copy
};

void registerInputFormat(InputFormat format);
void registerOutputFormat(OutputFormat format);

struct InputFormatRegistration {
  explicit InputFormatRegistration(InputFormat f) { registerInputFormat(std::move(f)); }
};
struct OutputFormatRegistration {
  explicit OutputFormatRegistration(OutputFormat f) { registerOutputFormat(std::move(f)); }
};

// Reads a document in the format its content or extension names. Throws CliError with
// "Could not open NAME: reason".
GenogramDocument loadDocument(const std::string& path, const Args* args = nullptr);
// Writes the document in the format the extension names, through a temporary file beside the
// target that is renamed into place. A new file gets the permissions the user's umask leaves; once
// the run has read an encrypted copy, every output that is not itself encrypted is readable by its
// owner only. Throws CliError with "Could not save NAME: reason".
void saveDocument(const GenogramDocument& doc, const std::string& path, const Args* args = nullptr);

// A GenoPro document from the bytes of a .gno file (container or bare XML) or an .xml file. A
// read that needed repairs succeeds with one warning per kind of repair, and one for a checksum
// that does not match.
GenogramDocument readGenoProBytes(platform::Bytes bytes, const FormatContext& ctx);

// Lines on stderr about a file that do not stop the command: "warning: " for damage that reading
// repaired, "note: " for what a format could not carry over.
void warn(std::string_view message);
void note(std::string_view message);

// Whole-file access for formats and commands.
platform::Bytes readFileBytes(const std::string& path);
// Temporary file beside the target, then rename; throws std::runtime_error on failure. `ownerOnly`
// makes the new file readable by its owner only (mode 0600 before the umask), else 0666 before
// the umask.
void writeFileAtomically(const std::string& path, const platform::Bytes& bytes, bool ownerOnly = false);
// Throws CliError when out names the same file as in (it would be overwritten).
void refuseToOverwriteInput(const std::string& in, const std::string& out);

// The last part of a path: the name messages call the file by.
std::string fileNameOf(const std::string& path);
// The extension of a path in lower case with its dot, or "".
std::string extensionOf(const std::string& path);

}  // namespace rw::cli
