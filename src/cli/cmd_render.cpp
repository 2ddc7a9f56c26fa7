// render IN [--map NAME] [--notation KEY] [--select ID,ID]: the drawing markup of a GenoMap on
// stdout; and the .svg output format of convert: the stand-alone picture of a GenoMap.
#include <cstdio>

#include "cli/cli.h"
#include "model/values.h"
#include "render/export_picture.h"
#include "render/renderer.h"

namespace rw::cli {

namespace {

// The GenoMap named by --map (it must exist when the document lists GenoMaps), else the active one.
std::string chosenMap(const GenogramDocument& doc, const Args* args) {
  std::string map = args ? args->option("map") : std::string();
  if (map.empty()) return doc.activeMap();
  std::vector<XmlElement*> maps = doc.genoMaps();
  if (maps.empty()) return map;
  for (const XmlElement* m : maps)
    if (m->attr("Name") == map) return map;
  throw CliError("No GenoMap named \"" + map + "\"");
}

RenderOptions chosenOptions(const Args* args) {
  RenderOptions opts;
  std::string key = args ? args->option("notation") : std::string();
  if (!key.empty()) {
    opts.notation = parseNotation(key);
    if (!opts.notation) throw CliError("Unknown notation \"" + key + "\" (mcgoldrick, nsgc or genopro)");
  }
  return opts;
}

int render(const Args& args) {
  if (args.positional.size() != 1)
    throw CliError("usage: rootweaver-cli render IN [--map NAME] [--notation KEY] [--select ID,ID]");
  GenogramDocument doc = loadDocument(args.positional[0], &args);
  RenderOptions opts = chosenOptions(&args);
  std::string map = chosenMap(doc, &args);
  std::unordered_set<std::string> sel;
  for (std::string& id : parseIdList(args.option("select"))) sel.insert(std::move(id));
  std::string markup = SvgRenderer(doc, map, std::move(sel), std::move(opts)).render();
  markup.push_back('\n');
  if (std::fwrite(markup.data(), 1, markup.size(), stdout) != markup.size() || std::fflush(stdout) != 0)
    throw CliError("Could not write the drawing to the standard output");
  return 0;
}

platform::Bytes writeSvg(const GenogramDocument& doc, const FormatContext& ctx) {
  ExportedPicture pic = exportPicture(doc, chosenMap(doc, ctx.args), chosenOptions(ctx.args));
  return platform::Bytes(pic.svg.begin(), pic.svg.end());
}

const CommandRegistration renderCommand{
    {"render", "render IN [--map NAME] [--notation KEY] [--select ID,ID]", {}, render,
     "Writes the drawing markup of a GenoMap of IN to the standard output."}};
const OutputFormatRegistration svgOut{{".svg", writeSvg}};

}  // namespace

}  // namespace rw::cli
