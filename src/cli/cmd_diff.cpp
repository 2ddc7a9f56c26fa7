// diff OLD NEW: what differs between two documents, one line per object
// (CHANGE<TAB>KIND<TAB>ID<TAB>NAME) followed by its detail lines indented by two blanks. Exits 0
// when the documents do not differ, 1 when they do and 2 on an error, as diff(1) does.
#include <cstdio>

#include "cli/cli.h"
#include "model/compare.h"

namespace rw::cli {

namespace {

// Line feeds, carriage returns and tabs inside a value are written as \n, \r and \t, so every
// entry and every detail stays on its own line and the fields stay apart.
std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out.push_back(c);
  }
  return out;
}

int diff(const Args& args) {
  if (args.positional.size() != 2) throw CliError("usage: rootweaver-cli diff OLD NEW");
  const GenogramDocument older = loadDocument(args.positional[0], &args);
  const GenogramDocument newer = loadDocument(args.positional[1], &args);
  const std::vector<DiffEntry> entries = compareDocuments(older, newer);
  std::string out;
  for (const DiffEntry& entry : entries) {
    out += entry.change + "\t" + entry.kind + "\t" + oneLine(entry.id) + "\t" + oneLine(entry.name) + "\n";
    for (const std::string& detail : entry.details) out += "  " + oneLine(detail) + "\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0) throw CliError("Could not write the differences");
  return entries.empty() ? 0 : 1;
}

const CommandRegistration diffCommand{
    {"diff", "diff OLD NEW", {}, diff,
     "Lists what differs between two documents; exits 0 when they are the same, 1 when they differ, 2 on an error.",
     2}};

}  // namespace

}  // namespace rw::cli
