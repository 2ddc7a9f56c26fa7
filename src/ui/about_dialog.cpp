// About Rootweaver: the version, what the program does with the user's documents, and the keys.
#include "rootweaver_version.h"
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/panel_writer.h"
#include "ui/program_dialogs.h"

namespace rw::ui {

namespace {

// Rows of the keyboard table, shown in this order. Each key text goes in a kbd cell beside its
// meaning.
constexpr KeyMeaning kKeys[] = {
    {"M / W", "New male / female"},
    {"F", "New mate"},
    {"S / D", "New son / daughter"},
    {"P", "New parents"},
    {"E", "Emotional relationship"},
    {"L", "Text label"},
    {"A / Shift+A", "AutoArrange GenoMap / selection"},
    {"Ctrl+C / X / V", "Copy / cut / paste"},
    {"Ctrl+F", "Find"},
    {"Enter", "Properties"},
    {"Del", "Delete"},
    {"Right-click", "Context menu"},
    {"Shift+drag", "Box select"},
};

// Builds the dialog body with HtmlWriter. Each close ends the innermost element still open, so
// opens and closes must pair, and finish returns the markup.
std::string bodyMarkup() {
  std::string out;
  HtmlWriter w(out);
  w.open("p").element("b", "Rootweaver").text(" ").text(kVersion);
  w.text(" \xE2\x80\x94 a genogram editor that reads and writes GenoPro ").element("code", ".gno").text(" files.");
  w.close();
  w.element("p", "Your documents stay on this device. Rootweaver makes no network requests, sends no telemetry and "
                 "keeps no logs.");
  w.element("h4", "Keyboard");
  w.open("table").attr("class", "list keys").open("tbody");
  // Each row closes its first cell explicitly. The second cell is a complete element, and the
  // final close ends the row.
  for (const KeyMeaning& entry : kKeys) w.open("tr").open("td").element("kbd", entry.key).close().element("td", entry.meaning).close();
  // Ends tbody, then table.
  w.close().close();
  return w.finish();
}

}  // namespace

// Every answer, from any button, just closes the dialog.
void showAbout(App& app) {
  app.dialogs().show(Dialog{"About Rootweaver", bodyMarkup()}, [&app](const DialogAnswer&) { app.dialogs().close(); });
}

}  // namespace rw::ui
