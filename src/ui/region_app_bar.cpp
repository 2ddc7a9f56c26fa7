#include "model/values.h"
#include "ui/app.h"
#include "ui/regions.h"

namespace rw::ui {

std::string documentTitle(std::string_view docName) {
  if (endsWithNoCase(docName, ".gno")) docName.remove_suffix(4);
  return std::string(docName);
}

void renderDocumentName(const App& app, Host& host) { host.setValue("docName", documentTitle(app.session().name())); }

void renderUndoButtons(const App& app, Host& host) {
  if (app.session().undoStack().empty()) host.setAttr("undoBtn", "disabled", "");
  else host.removeAttr("undoBtn", "disabled");
  if (app.session().redoStack().empty()) host.setAttr("redoBtn", "disabled", "");
  else host.removeAttr("redoBtn", "disabled");
}

}  // namespace rw::ui
