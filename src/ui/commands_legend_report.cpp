// Commands that explain and hand out the document: legends on the GenoMap and the HTML report.
#include <stdexcept>

#include "edit/legend.h"
#include "layout/metrics.h"
#include "render/html_report.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/exports.h"

namespace rw::ui {

namespace {

// Shown only after saveFile reports the file written, because the report carries the people's
// personal details.
constexpr std::string_view kReportSaved = "Report saved. It contains personal information: keep it private.";

// `legend` and `legend:` without a kind analyse the GenoMap.
std::optional<LegendKind> kindOf(std::string_view argument) {
  return argument.empty() ? LegendKind::analyze : legendKind(argument);
}

std::optional<Refusal> unknownLegendKind(const App&, std::string_view argument) {
  // An empty argument always passes, since kindOf maps it to analyze; any other text is refused
  // with this message when legendKind does not recognise it.
  if (!kindOf(argument)) return Refusal{"There is no legend of that kind."};
  return std::nullopt;
}

// The legend goes right of the active GenoMap's extent, level with its top, and what it made is
// selected.
void addLegend(App& app, std::string_view argument) {
  GenogramDocument& doc = app.editableDocument();
  const std::string map = doc.activeMap();
  const MapExtent box = mapExtent(doc, map);
  // The legend starts 80 past the extent's right edge, snapped: box.x 100 and box.w 400 give 580
  // before snapToGrid.
  const double x = snapToGrid(box.x + box.w + 80);
  // The extent's y is negated before snapping, so the top edge reaches makeLegend in the sign
  // opposite to mapExtent's.
  const double y = snapToGrid(-box.y);
  std::vector<std::string> made =
      makeLegend(doc, *kindOf(argument), x, y, map, emotionalLinkNames(), relationNames(), documentNotation(doc));
  // An empty result leaves the selection as it was and only explains why nothing appeared.
  if (made.empty()) {
    app.toast("Nothing to put in this legend yet.");
    return;
  }
  app.selection().replace(std::move(made));
}

void saveReport(App& app, std::string_view) {
  const std::string base = baseName(app.session().name());
  const std::string name = base + " - report.html";
  // The work may run later, so base and name are captured by value; done() ends the long-running
  // state and is called on the failure path and the success path before anything else is shown.
  app.runLong("Exporting " + name + "\xE2\x80\xA6", exportMayBeLong(app), [&app, base, name](std::function<void()> done) {
    std::string report;
    try {
      report = htmlReport(app.document(), base, app.renderOptions(), app.preferences().phrases);
    } catch (const std::exception& error) {
      done();
      app.toast(std::string("Could not write the report: ") + error.what());
      return;
    }
    done();
    app.saveFile(name, std::vector<std::uint8_t>(report.begin(), report.end()), "HTML report", "html", "text/html",
                 [&app](bool written) {
                   if (written) app.toast(kReportSaved);
                 });
  });
}

// The plain `legend` has no refusal because its action gets an empty argument, which kindOf always
// turns into analyze.
constexpr Command kCommands[] = {
    {.id = "legend", .label = "New Legend", .icon = "legend", .touches = Touches::document, .action = addLegend},
    {.id = "legend", .family = true, .label = "New Legend", .icon = "legend", .touches = Touches::document,
     .refusal = unknownLegendKind, .action = addLegend},
    {.id = "report", .label = "Generate Report\xE2\x80\xA6", .icon = "gedcom", .action = saveReport},
};

}  // namespace

std::span<const Command> legendReportCommands() { return kCommands; }

}  // namespace rw::ui
