#include "ui/app.h"
#include "ui/regions.h"

namespace rw::ui {

void renderInspector(const App& app, Host& host) {
  const bool details = app.display().inspectorTab == InspectorTab::details;
  host.setClass("tabDetails", "on", details);
  host.setClass("tabProblems", "on", !details);
  if (details) {
    host.removeAttr("props", "hidden");
    host.setAttr("problems", "hidden", "");
  } else {
    host.setAttr("props", "hidden", "");
    host.removeAttr("problems", "hidden");
  }
  host.setAttr("detailsToggle", "aria-expanded", app.display().inspectorHidden ? "false" : "true");
}

}  // namespace rw::ui
