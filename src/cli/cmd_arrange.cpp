// arrange IN OUT [--map NAME] [--ids ID,ID] [--trivial]: AutoArrange of a GenoMap or of chosen
// people and families, or the trivial grid, written to a new file.
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "layout/arrange_document.h"
#include "model/values.h"

namespace rw::cli {

namespace {

constexpr const char* kUsage = "usage: rootweaver-cli arrange IN OUT [--map NAME] [--ids ID,ID] [--trivial]";

// The GenoMap named by --map (it must exist when the document lists GenoMaps), else the active one.
std::string mapToArrange(const GenogramDocument& doc, const Args& args) {
  const std::string map = args.option("map");
  if (map.empty()) return doc.activeMap();
  const std::vector<XmlElement*> maps = doc.genoMaps();
  if (maps.empty()) return map;
  for (const XmlElement* m : maps) {
    if (m->attr("Name") == map) return map;
  }
  throw CliError("No GenoMap named \"" + map + "\"");
}

int arrange(const Args& args) {
  if (args.positional.size() != 2) throw CliError(kUsage);
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  const bool trivial = args.has("trivial");
  const bool withIds = args.options.count("ids") != 0;
  if (trivial && withIds) throw CliError("--ids and --trivial cannot be used together");
  std::vector<std::string> ids;
  if (withIds) {
    ids = parseIdList(args.option("ids"));
    // The editor's rule for arranging a selection: at least two objects.
    if (ids.size() < 2) throw CliError("Select the people and families to arrange first (Shift+drag).");
  }
  refuseToOverwriteInput(in, out);

  GenogramDocument doc = loadDocument(in, &args);
  const std::string map = mapToArrange(doc, args);
  if (trivial) {
    trivialArrange(doc, map);
  } else if (withIds) {
    autoArrange(doc, map, ids);
  } else {
    autoArrange(doc, map);
  }
  saveDocument(doc, out, &args);
  return 0;
}

const CommandRegistration arrangeCommand{
    {"arrange", "arrange IN OUT [--map NAME] [--ids ID,ID] [--trivial]", {"trivial"}, arrange,
     "Arranges a GenoMap of IN, or the people and families --ids names (--trivial: on a plain "
     "grid), and writes OUT."}};

}  // namespace

}  // namespace rw::cli
