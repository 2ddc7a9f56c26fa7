// The picture outputs of convert: .svg (the stand-alone picture), .png, .emf and the multi-page
// .pdf of the printed sheet (--paper, --portrait, --pages-wide N, --no-title), all of the GenoMap
// chosen by --map, drawn with --notation and --photos.
#include <filesystem>

#include "cli/cli.h"
#include "cli/drawing_args.h"
#include "platform/native/pdf_cairo.h"
#include "render/export_picture.h"
#include "render/page_layout.h"
#include "render/picture_exports.h"

namespace rw::cli {

namespace {

using platform::Bytes;

// Options come first, so a bad --notation or --photos fails before --map is checked.
ExportedPicture picture(const GenogramDocument& doc, const FormatContext& ctx) {
  const RenderOptions opts = chosenOptions(ctx.args, doc);
  return exportPicture(doc, chosenMap(doc, ctx.args), opts);
}

Bytes writeSvg(const GenogramDocument& doc, const FormatContext& ctx) {
  ExportedPicture pic = picture(doc, ctx);
  return Bytes(pic.svg.begin(), pic.svg.end());
}

Bytes writePng(const GenogramDocument& doc, const FormatContext& ctx) {
  const ExportedPicture pic = picture(doc, ctx);
  Bytes png = platform::await<Bytes>([&](auto done) { exportPng(pic, done); });
  // An empty result is treated as an encoding failure instead of being written as an empty file.
  if (png.empty()) throw std::runtime_error("The picture could not be encoded");
  return png;
}

Bytes writeEmf(const GenogramDocument& doc, const FormatContext& ctx) {
  const ExportedPicture pic = picture(doc, ctx);
  return platform::await<Bytes>([&](auto done) { exportEmf(pic, done); });
}

PageLayout chosenLayout(const Args* args) {
  PageLayout layout;
  if (!args) return layout;
  // Without --paper the layout's default paper stays. Any name is checked by findPaper, so a
  // misspelt paper fails before drawing.
  layout.paper = args->option("paper", layout.paper);
  if (!findPaper(layout.paper))
    throw CliError("Unknown paper \"" + layout.paper + "\" (Letter, Legal, Tabloid, A4 or A3)");
  // Landscape is the default, and the title is shown unless --no-title is given.
  layout.landscape = !args->has("portrait");
  layout.title = !args->has("no-title");
  const std::string wide = args->option("pages-wide", "1");
  // The text is checked before stoi, so stoi never sees a sign, a space or an overflowing number.
  // "3" gives 3, "03" passes as 3, "0" and "11" fail the range, and "1a" fails the digit test.
  if (wide.empty() || wide.size() > 2 || wide.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(wide) < 1 || std::stoi(wide) > 10)
    throw CliError("--pages-wide takes a whole number from 1 to 10");
  layout.pagesWide = std::stoi(wide);
  return layout;
}

// The document's base name: the input file's name without its extension.
std::string baseName(const FormatContext& ctx) {
  // The name comes from the first positional argument, which for convert is IN. Without arguments,
  // or with an empty stem, the title uses "genogram".
  if (!ctx.args || ctx.args->positional.empty()) return "genogram";
  const std::string stem = std::filesystem::path(ctx.args->positional[0]).stem().string();
  return stem.empty() ? "genogram" : stem;
}

Bytes writePdf(const GenogramDocument& doc, const FormatContext& ctx) {
  // The layout is validated before any drawing, so an invalid --paper or --pages-wide costs no
  // rendering.
  const PageLayout layout = chosenLayout(ctx.args);
  const std::string map = chosenMap(doc, ctx.args);
  const RenderOptions opts = chosenOptions(ctx.args, doc);
  const ExportedPicture pic = exportPicture(doc, map, opts);
  const std::string title = printTitle(baseName(ctx), map);
  // The sheet splits the picture into pages of the chosen paper. One page width and height in
  // millimetres go with the pages and the title to the PDF writer.
  const PrintSheet sheet = printSheet(pic, layout, title);
  return platform::svgPagesToPdf(sheet.pages, sheet.widthMm, sheet.heightMm, title);
}

const OutputFormatRegistration svgOut{{".svg", writeSvg}};
const OutputFormatRegistration pngOut{{".png", writePng}};
const OutputFormatRegistration emfOut{{".emf", writeEmf}};
const OutputFormatRegistration pdfOut{{".pdf", writePdf}};

}  // namespace

}  // namespace rw::cli
