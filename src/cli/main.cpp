// rootweaver-cli COMMAND ARGS...: runs one registered command.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>
#include <vector>

#include "cli/cli.h"
#include "rootweaver_version.h"
#include "platform/native/native_services.h"

namespace rw::cli {

namespace {
// The table is a function-local static, so it is built on first use, and a call to registerCommand
// made while another file's statics are initialising still finds it constructed.
std::vector<Command>& commandTable() {
  static std::vector<Command> table;
  return table;
}
}  // namespace

void registerCommand(Command command) { commandTable().push_back(std::move(command)); }
const std::vector<Command>& commands() { return commandTable(); }

namespace {
// Progress stays off until setProgress turns it on; main does that from --progress once the
// arguments are parsed.
bool progressOn = false;
}  // namespace

void setProgress(bool on) { progressOn = on; }

void progress(std::string_view step) {
  // The %.*s conversion prints exactly step.size() characters, so the view needs no terminating
  // null.
  if (progressOn) std::fprintf(stderr, "%.*s\xE2\x80\xA6\n", static_cast<int>(step.size()), step.data());
}

std::string Args::option(const std::string& name, const std::string& fallback) const {
  auto it = options.find(name);
  return it == options.end() ? fallback : it->second;
}

// An argument of "--" followed by more text is a flag when its name is in flagNames; otherwise it
// is an option that takes the next argument as its value, even one starting with "--". Everything
// else, including a bare "--" and "-x", is positional. A repeated option keeps its last value. For
// example, ["a.gno", "--map", "Main", "--progress"] with the flags {progress} gives positional
// [a.gno], options {map: Main} and flags {progress}.
Args parseArgs(const std::vector<std::string>& argv, const std::set<std::string>& flagNames) {
  Args a;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& s = argv[i];
    if (s.size() > 2 && s.compare(0, 2, "--") == 0) {
      std::string name = s.substr(2);
      if (flagNames.count(name)) {
        a.flags.insert(name);
      } else if (i + 1 < argv.size()) {
        a.options[name] = argv[++i];
      } else {
        // An option name at the very end, with nothing after it, fails the command rather than
        // being dropped.
        throw CliError("Option --" + name + " needs a value");
      }
    } else {
      a.positional.push_back(s);
    }
  }
  return a;
}

namespace {

// The help. Its "Commands:" section (a usage line indented by two spaces, the summary by six, a
// blank line after the last) also makes the manual page's list of commands
// (tools/manual_page.cmake).
void printHelp(std::FILE* out) {
  // Sorting pointers leaves the table in registration order while the help lists the commands
  // alphabetically.
  std::vector<const Command*> sorted;
  for (const Command& c : commands()) sorted.push_back(&c);
  std::sort(sorted.begin(), sorted.end(), [](const Command* a, const Command* b) { return a->name < b->name; });
  std::fprintf(out,
               "Usage: rootweaver-cli COMMAND ARGUMENTS...\n"
               "       rootweaver-cli --help | --version\n"
               "Rootweaver's command-line tool: reads and writes genograms (GenoPro .gno and .xml,\n"
               "GEDCOM .ged, encrypted .rootweaver copies) and draws and arranges them.\n"
               "\n"
               "Commands:\n");
  for (const Command* c : sorted) {
    std::fprintf(out, "  %s\n", c->usage.c_str());
    if (!c->summary.empty()) std::fprintf(out, "      %s\n", c->summary.c_str());
  }
  std::fprintf(out,
               "\n"
               "Formats follow the file name's extension. Passwords of encrypted copies come from\n"
               "--password-file FILE (its first line) or the ROOTWEAVER_PASSWORD variable.\n"
               "Every command takes --progress: each long step is announced on stderr as it starts.\n");
}

}  // namespace

}  // namespace rw::cli

int main(int argc, char** argv) {
  using namespace rw::cli;
  // With no command, the help goes to stderr with status 2, the same status as an unknown command.
  if (argc < 2) {
    printHelp(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    printHelp(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("rootweaver-cli %s\n", rw::kVersion);
    return 0;
  }
  // The first command with the given name runs; a later one registered under the same name is
  // never reached.
  for (const Command& c : commands()) {
    if (c.name != name) continue;
    try {
      // Native services are installed only once a command matches, so help, version and unknown
      // names run without them.
      rw::platform::installNativeServices();
      std::set<std::string> flags = c.flagNames;
      // --progress is added to every command's flags, so it never takes the next argument as its
      // value.
      flags.insert("progress");
      Args args = parseArgs(std::vector<std::string>(argv + 2, argv + argc), flags);
      setProgress(args.has("progress"));
      return c.run(args);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return c.failureStatus;
    }
  }
  std::fprintf(stderr, "Unknown command: %s (rootweaver-cli --help lists the commands)\n", name.c_str());
  return 2;
}
