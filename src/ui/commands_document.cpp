// Commands on the document as a file: new, open, import, save.
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// Open and Import share chooseDocument, with true selecting a GEDCOM import. Save and Export to
// XML share saveDocument, with true selecting the XML export.
constexpr Command kCommands[] = {
    {.id = "new", .label = "New", .icon = "file", .action = [](App& app, std::string_view) { app.newDocument(); }},
    {.id = "open",
     .label = "Open\xE2\x80\xA6",
     .icon = "folder",
     .shortcut = "Ctrl+O",
     .action = [](App& app, std::string_view) { app.chooseDocument(false); }},
    {.id = "import",
     .label = "Import File\xE2\x80\xA6 (GEDCOM)",
     .icon = "gedcom",
     .action = [](App& app, std::string_view) { app.chooseDocument(true); }},
    {.id = "save",
     .label = "Save",
     .icon = "save",
     .shortcut = "Ctrl+S",
     .action = [](App& app, std::string_view) { app.saveDocument(false); }},
    {.id = "saveXml",
     .label = "Export to XML Format\xE2\x80\xA6",
     .action = [](App& app, std::string_view) { app.saveDocument(true); }},
};

}  // namespace

// Returns a view of the static table above.
std::span<const Command> documentCommands() { return kCommands; }

}  // namespace rw::ui
