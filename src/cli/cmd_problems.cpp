// problems IN [--today YYYY-MM-DD]: the problem spotter's findings, one line each.
#include <cstdio>
#include <optional>

#include "cli/cli.h"
#include "edit/day_numbers.h"
#include "edit/problems.h"

namespace rw::cli {

namespace {

constexpr const char* kUsage = "usage: rootweaver-cli problems IN [--today YYYY-MM-DD]";

int problems(const Args& args) {
  if (args.positional.size() != 1) throw CliError(kUsage);
  // The local date is the default. --today replaces it, so the date-dependent findings come out
  // the same on any day it is given.
  int today = localToday();
  if (args.options.count("today")) {
    const std::string text = args.option("today");
    const std::optional<int> day = parseIsoDay(text);
    // The date is checked before the document is loaded, so a bad --today never reads IN.
    if (!day) throw CliError("Invalid date for --today: " + text + " (expected YYYY-MM-DD)");
    today = *day;
  }
  GenogramDocument doc = loadDocument(args.positional[0], &args);
  std::string out;
  // Each finding becomes one line. A document with no findings writes nothing and still exits 0.
  for (const Problem& problem : findProblems(doc, today)) {
    out += problemLine(problem);
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

const CommandRegistration problemsCommand{
    {"problems", "problems IN [--today YYYY-MM-DD]", {}, problems,
     "Prints the problem spotter's findings, one CATEGORY<TAB>ID<TAB>MESSAGE line each."}};

}  // namespace

}  // namespace rw::cli
