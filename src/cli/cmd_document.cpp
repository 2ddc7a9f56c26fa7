// convert IN OUT and info IN.
#include <cstdio>

#include "cli/cli.h"

namespace rw::cli {

namespace {

// The usage lists options convert never reads itself. They reach the output format through the
// Args that saveDocument passes on, such as --table for .csv or --paper and --pages-wide for .pdf.
constexpr const char* kConvertUsage =
    "convert IN OUT [--map NAME] [--notation KEY] [--table KIND] [--photos DIR] "
    "[--paper Letter|Legal|Tabloid|A4|A3] [--portrait] [--pages-wide N] [--no-title]";

int convert(const Args& args) {
  if (args.positional.size() != 2) throw CliError("usage: rootweaver-cli " + std::string(kConvertUsage));
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  // The check comes before loading, so naming the same file twice fails before IN is read.
  refuseToOverwriteInput(in, out);
  GenogramDocument doc = loadDocument(in, &args);
  saveDocument(doc, out, &args);
  return 0;
}

int info(const Args& args) {
  if (args.positional.size() != 1) throw CliError("usage: rootweaver-cli info IN");
  GenogramDocument doc = loadDocument(args.positional[0], &args);
  std::printf("people: %zu\nfamilies: %zu\ngenomaps: %zu\n", doc.people().size(), doc.families().size(),
              doc.genoMaps().size());
  return 0;
}

// portrait and no-title are the only bare flags of convert. Every other --name in its usage takes
// a value.
const CommandRegistration convertCommand{
    {"convert", kConvertUsage, {"portrait", "no-title"}, convert,
     "Reads IN and writes OUT, each in the format its extension names."}};
const CommandRegistration infoCommand{
    {"info", "info IN", {}, info, "Prints the numbers of people, families and GenoMaps of IN."}};

}  // namespace

}  // namespace rw::cli
