#include "edit/day_numbers.h"
#include "edit/problems.h"
#include "ui/app.h"
#include "ui/inspector.h"
#include "ui/regions.h"

namespace rw::ui {

namespace {

// The Details pane for the selection: an editor of the selected object's kind, an overview of
// the document, or several selected.
std::string detailsMarkup(const App& app, const InspectorState& state) {
  const std::vector<std::string>& keys = app.selection().keys();
  const std::vector<XmlElement*> objects = app.selectedObjects();
  std::string markup;
  PanelWriter out(markup);
  const PaneKind kind = paneKindOf(keys.size(), objects);
  if (kind == PaneKind::empty) return markup;
  out.beginPane(joinedKeys(keys, '\n'));
  switch (kind) {
    case PaneKind::empty: break;
    case PaneKind::overview: writeOverview(app, out); break;
    case PaneKind::several: writeSeveral(app, out); break;
    case PaneKind::ink: writeInkEditor(app, objects, state, out); break;
    case PaneKind::person: writePersonEditor(app, *objects[0], out); break;
    case PaneKind::family: writeFamilyEditor(app, *objects[0], out); break;
    case PaneKind::childLine: writeChildLineEditor(app, *objects[0], out); break;
    case PaneKind::emotional: writeEmotionalEditor(app, *objects[0], out); break;
    case PaneKind::textBox: writeTextBoxEditor(app, *objects[0], out); break;
    case PaneKind::social: writeSocialEditor(app, *objects[0], out); break;
    case PaneKind::symbol: writeSymbolEditor(app, *objects[0], out); break;
    case PaneKind::household: writeHouseholdEditor(app, *objects[0], out); break;
    case PaneKind::other: writeOtherHead(*objects[0], out); break;
  }
  out.endPane();
  return markup;
}

}  // namespace

void renderInspector(const App& app, InspectorState& state, Host& host) {
  const bool details = app.display().inspectorTab == InspectorTab::details;
  host.setClass("tabDetails", "on", details);
  host.setClass("tabProblems", "on", !details);
  host.setAttr("tabDetails", "aria-selected", details ? "true" : "false");
  host.setAttr("tabProblems", "aria-selected", details ? "false" : "true");
  if (details) {
    host.removeAttr("props", "hidden");
    host.setAttr("problems", "hidden", "");
  } else {
    host.setAttr("props", "hidden", "");
    host.removeAttr("problems", "hidden");
  }
  host.setAttr("detailsToggle", "aria-expanded", app.display().inspectorHidden ? "false" : "true");

  // The badge counts on every redraw, whichever pane shows; the list is made for the pane alone.
  const bool listShown = !details && !app.display().inspectorHidden;
  const FoundProblems& found = currentProblems(app.session(), localToday(), listShown, state.problems);
  host.setText("problemCount", found.count == 0 ? std::string() : std::to_string(found.count));

  // Only the pane the user can see is filled.
  if (app.display().inspectorHidden) return;
  if (!details) {
    host.setHtml("problems", problemsMarkup(*found.list));
    return;
  }
  host.setHtml("props", detailsMarkup(app, state));
  // The pane keeps its scroll position while it shows the same selection.
  std::string shown = joinedKeys(app.selection().keys(), ',');
  if (state.shownSelection != shown) {
    host.scrollToTop("props");
    state.shownSelection = std::move(shown);
  }
}

}  // namespace rw::ui
