// render IN [--map NAME] [--notation KEY] [--select ID,ID]: the drawing markup of a GenoMap on
// stdout.
#include <cstdio>

#include "cli/cli.h"
#include "cli/drawing_args.h"
#include "model/values.h"
#include "render/renderer.h"

namespace rw::cli {

namespace {

int render(const Args& args) {
  if (args.positional.size() != 1)
    throw CliError("usage: rootweaver-cli render IN [--map NAME] [--notation KEY] [--select ID,ID]");
  GenogramDocument doc = loadDocument(args.positional[0], &args);
  // Options are chosen before the map, so an unknown --notation or an unreadable --photos folder
  // is reported before an unknown --map.
  RenderOptions opts = chosenOptions(&args, doc);
  std::string map = chosenMap(doc, &args);
  std::unordered_set<std::string> sel;
  // Ids go into a set, so an id given twice selects its object once.
  for (std::string& id : parseIdList(args.option("select"))) sel.insert(std::move(id));
  std::string markup = SvgRenderer(doc, map, std::move(sel), std::move(opts)).render();
  // The markup gets a trailing line feed. A short write or a failed flush becomes a CliError, so
  // the exit status shows that the output is incomplete.
  markup.push_back('\n');
  if (std::fwrite(markup.data(), 1, markup.size(), stdout) != markup.size() || std::fflush(stdout) != 0)
    throw CliError("Could not write the drawing to the standard output");
  return 0;
}

const CommandRegistration renderCommand{
    {"render", "render IN [--map NAME] [--notation KEY] [--select ID,ID]", {}, render,
     "Writes the drawing markup of a GenoMap of IN to the standard output."}};

}  // namespace

}  // namespace rw::cli
