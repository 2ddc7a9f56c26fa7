// Commands that send the document or its active GenoMap out of the program: picture files,
// GEDCOM, paper and PDF.
#include "ui/app.h"
#include "ui/command.h"
#include "ui/exports.h"

namespace rw::ui {

namespace {

// PDF leaves the window through the print dialog, which offers it as a printer.
void exportPdf(App& app, std::string_view) {
  app.toast(app.shellPresent() ? "To save a PDF, choose \xE2\x80\x9CPrint to File\xE2\x80\x9D in the print dialog"
                               : "To save a PDF, choose \xE2\x80\x9CSave as PDF\xE2\x80\x9D in the print dialog");
  printMap(app);
}

constexpr Command kCommands[] = {
    {.id = "exportGedcom", .label = "Export to GEDCOM Format\xE2\x80\xA6",
     .action = [](App& app, std::string_view) { exportGedcomFile(app); }},
    {.id = "exportPng", .label = "Export PNG Image\xE2\x80\xA6", .icon = "image",
     .action = [](App& app, std::string_view) { exportPictureFile(app, PictureFormat::png); }},
    {.id = "exportSvg", .label = "Export SVG Image\xE2\x80\xA6",
     .action = [](App& app, std::string_view) { exportPictureFile(app, PictureFormat::svg); }},
    {.id = "exportEmf", .label = "Export MetaFile (EMF)\xE2\x80\xA6",
     .action = [](App& app, std::string_view) { exportPictureFile(app, PictureFormat::emf); }},
    {.id = "exportPdf", .label = "Export PDF\xE2\x80\xA6", .action = exportPdf},
    {.id = "print", .label = "Print\xE2\x80\xA6", .icon = "printer", .shortcut = "Ctrl+P",
     .action = [](App& app, std::string_view) { printMap(app); }},
};

}  // namespace

std::span<const Command> exportCommands() { return kCommands; }

}  // namespace rw::ui
