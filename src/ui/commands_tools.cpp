// Commands of the Tools area that work on the document as data: Table Layout, the CSV export of
// the people, the comparison with another file and the custom fields.
#include "edit/table_view.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/tool_dialogs.h"

namespace rw::ui {

namespace {

void openTable(App& app, std::string_view kind) {
  if (!tableKind(kind)) {
    app.toast("unknown table " + std::string(kind));
    return;
  }
  openTableLayout(app, std::string(kind));
}

void chooseAndCompare(App& app, std::string_view) {
  app.chooseFile("GenoPro document", {"gno", "xml"}, [&app](std::string name, std::vector<std::uint8_t> bytes) {
    compareWithFile(app, std::move(name), std::move(bytes));
  });
}

constexpr Command kCommands[] = {
    {.id = "table",
     .label = "Table Layout\xE2\x80\xA6",
     .icon = "table",
     .action = [](App& app, std::string_view) { openTable(app, "individuals"); }},
    {.id = "table", .family = true, .label = "Table Layout\xE2\x80\xA6", .icon = "table", .action = openTable},
    {.id = "exportText",
     .label = "Export to Text Format (CSV)\xE2\x80\xA6",
     .action = [](App& app, std::string_view) {
       exportTableCsv(app, "individuals", baseName(app.session().name()) + ".csv");
     }},
    {.id = "xmlDiff", .label = "XML Diff\xE2\x80\xA6", .action = chooseAndCompare},
    {.id = "tagEditor", .label = "Tag Editor\xE2\x80\xA6", .action = [](App& app, std::string_view) { openTagEditor(app); }},
};

}  // namespace

std::span<const Command> toolCommands() { return kCommands; }

}  // namespace rw::ui
