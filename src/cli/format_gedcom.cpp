// GEDCOM files: .ged is read as a new, arranged document and written as lineage-linked
// GEDCOM 5.5.1.
#include "cli/cli.h"
#include "edit/gedcom_import.h"
#include "model/gedcom.h"

namespace rw::cli {

namespace {

GenogramDocument readGed(platform::Bytes bytes, const FormatContext& ctx) {
  GedcomLeftOut leftOut;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  GenogramDocument doc = readGedcom(text, &leftOut);
  if (leftOut.any()) note(fileNameOf(ctx.path) + ": not imported: " + describeLeftOut(leftOut));
  return doc;
}

platform::Bytes writeGed(const GenogramDocument& doc, const FormatContext&) {
  std::string text = writeGedcom(doc);
  return platform::Bytes(text.begin(), text.end());
}

const InputFormatRegistration gedIn{{".ged", readGed, nullptr}};
const OutputFormatRegistration gedOut{{".ged", writeGed}};

}  // namespace

}  // namespace rw::cli
