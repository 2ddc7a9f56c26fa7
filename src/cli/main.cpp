// rootweaver-cli COMMAND ARGS...: runs one registered command.
#include <cstdio>
#include <exception>

#include "cli/cli.h"
#include "platform/native/native_services.h"

namespace rw::cli {

namespace {
std::vector<Command>& commandTable() {
  static std::vector<Command> table;
  return table;
}
}  // namespace

void registerCommand(Command command) { commandTable().push_back(std::move(command)); }
const std::vector<Command>& commands() { return commandTable(); }

std::string Args::option(const std::string& name, const std::string& fallback) const {
  auto it = options.find(name);
  return it == options.end() ? fallback : it->second;
}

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
        throw CliError("Option --" + name + " needs a value");
      }
    } else {
      a.positional.push_back(s);
    }
  }
  return a;
}

namespace {

void printUsage() {
  std::fprintf(stderr, "usage:\n");
  for (const Command& c : commands()) std::fprintf(stderr, "  rootweaver-cli %s\n", c.usage.c_str());
}

}  // namespace

}  // namespace rw::cli

int main(int argc, char** argv) {
  using namespace rw::cli;
  if (argc < 2) {
    printUsage();
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    printUsage();
    return 0;
  }
  for (const Command& c : commands()) {
    if (c.name != name) continue;
    try {
      rw::platform::installNativeServices();
      Args args = parseArgs(std::vector<std::string>(argv + 2, argv + argc), c.flagNames);
      return c.run(args);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return c.failureStatus;
    }
  }
  std::fprintf(stderr, "Unknown command: %s (rootweaver-cli --help lists the commands)\n", name.c_str());
  return 2;
}
