/*
 * Sets the stage's classes and attributes from the app's state without rebuilding any markup.
 */
#include "layout/arrange_document.h"
#include "ui/app.h"
#include "ui/regions.h"

namespace rw::ui {

void renderStage(const App& app, Host& host) {
  const GenogramDocument& doc = app.document();
  // The empty-state card is hidden as soon as the ink tool is on, even when the active GenoMap has
  // no objects.
  if (app.ink().on() || objectCount(doc, doc.activeMap()) > 0) host.setAttr("empty", "hidden", "");
  else host.removeAttr("empty", "hidden");
  if (app.preferences().gridLines) host.removeAttr("grid", "visibility");
  else host.setAttr("grid", "visibility", "hidden");
  host.setClass("", "read-only", app.display().readOnly);
  host.setClass("multiBtn", "on", app.display().multiSelect);
  host.setClass("canvas", "picking", app.pick().has_value());
  host.setClass("canvas", "inking", app.ink().on());
}

}  // namespace rw::ui
