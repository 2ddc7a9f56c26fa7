/*
 * Fills the app bar from the session. It shows the document name without a `.gno` ending, enables
 * or disables undo and redo according to their stacks, and writes icon markup into a fixed set of
 * buttons and logos.
 */
#include "model/values.h"
#include "ui/app.h"
#include "ui/icons.h"
#include "ui/regions.h"

namespace rw::ui {

std::string documentTitle(std::string_view docName) {
  // Only a trailing `.gno` is removed, by dropping its four characters; any other ending is shown
  // as it is.
  if (endsWithNoCase(docName, ".gno")) docName.remove_suffix(4);
  return std::string(docName);
}

void renderDocumentName(const App& app, Host& host) { host.setValue("docName", documentTitle(app.session().name())); }

void renderUndoButtons(const App& app, Host& host) {
  // An empty value is enough, since an HTML boolean attribute disables by being present.
  if (app.session().undoStack().empty()) host.setAttr("undoBtn", "disabled", "");
  else host.removeAttr("undoBtn", "disabled");
  if (app.session().redoStack().empty()) host.setAttr("redoBtn", "disabled", "");
  else host.removeAttr("redoBtn", "disabled");
}

void renderWindowIcons(Host& host) {
  struct WindowIcon {
    std::string_view id, icon;
    int size;
  };
  // The zoom group's buttons are smaller than the app bar's.
  static constexpr WindowIcon kIcons[] = {
      {"peopleBtn", "users", 18},  {"brandLogo", "logo", 20},   {"undoBtn", "undo", 18},
      {"redoBtn", "redo", 18},     {"themeBtn", "moon", 18},    {"moreBtn", "more", 18},
      {"zoomOutBtn", "minus", 16}, {"zoomInBtn", "plus", 16},   {"fitBtn", "fit", 16},
      {"multiBtn", "check", 16},   {"searchIcon", "search", 16}, {"emptyLogo", "logo", 48},
  };
  for (const WindowIcon& entry : kIcons) {
    std::string markup;
    appendIcon(markup, entry.icon, entry.size);
    // Each call replaces the element's entire content with the icon.
    host.setHtml(entry.id, markup);
  }
}

}  // namespace rw::ui
