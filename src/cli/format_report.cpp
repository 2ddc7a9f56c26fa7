// The HTML report: .html writes the whole document as one self-contained page, its maps drawn
// with --notation (and --photos), titled with the input's base name and time-stamped now.
#include "cli/cli.h"
#include "cli/drawing_args.h"
#include "render/html_report.h"

namespace rw::cli {

namespace {

platform::Bytes writeReport(const GenogramDocument& doc, const FormatContext& ctx) {
  const RenderOptions options = chosenOptions(ctx.args, doc);
  const std::string report = htmlReport(doc, documentBaseName(ctx.args), options, {});
  return platform::Bytes(report.begin(), report.end());
}

const OutputFormatRegistration htmlOut{{".html", writeReport}};

}  // namespace

}  // namespace rw::cli
