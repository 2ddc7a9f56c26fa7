#include "model/values.h"
#include "ui/app.h"
#include "ui/regions.h"

namespace rw::ui {

void renderDocumentName(const App& app, Host& host) {
  std::string shown = app.session().name();
  if (endsWithNoCase(shown, ".gno")) shown.resize(shown.size() - 4);
  host.setValue("docName", shown);
}

void renderUndoButtons(const App& app, Host& host) {
  if (app.session().undoStack().empty()) host.setAttr("undoBtn", "disabled", "");
  else host.removeAttr("undoBtn", "disabled");
  if (app.session().redoStack().empty()) host.setAttr("redoBtn", "disabled", "");
  else host.removeAttr("redoBtn", "disabled");
}

}  // namespace rw::ui
