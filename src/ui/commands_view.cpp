// Commands on the view, the panels and the preferences.

#include <cmath>

#include "layout/metrics.h"
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// Refuses a zoom family call whose argument is not a positive number, so the zoom action can
// dereference positiveNumberArgument without checking it again.
std::optional<Refusal> unreadableZoom(const App&, std::string_view argument) {
  if (!positiveNumberArgument(argument)) return Refusal{};
  return std::nullopt;
}

// Maps the tab family argument to an inspector tab. Only "details" and "problems" are known, and
// any other text gives nullopt; unknownTab turns that into a refusal before the tab action
// dereferences it.
std::optional<InspectorTab> inspectorTabNamed(std::string_view name) {
  if (name == "details") return InspectorTab::details;
  if (name == "problems") return InspectorTab::problems;
  return std::nullopt;
}

std::optional<Refusal> unknownTab(const App&, std::string_view argument) {
  if (!inspectorTabNamed(argument)) return Refusal{};
  return std::nullopt;
}

// Flips the preference before saving, so saveRecoveryCopy sees the new value. The toast then
// reports the state after the flip.
void toggleRecovery(App& app, std::string_view) {
  bool& keep = app.preferences().keepRecovery;
  keep = !keep;
  app.saveRecoveryCopy();  // removes the copy when it is no longer kept
  app.toast(keep ? "A recovery copy is kept on this device"
                 : "Recovery copy deleted; nothing is stored between sessions");
}

// hide is the opposite of the current hidden flag, so each call toggles the right-hand panel. The
// first setPanel argument is true here, while panelLeft passes false for the navigator.
void togglePanelRight(App& app, std::string_view) {
  const bool hide = !app.display().inspectorHidden;
  app.setPanel(true, hide);
  // The control that brings the panel back takes the focus of the one that went.
  if (hide) app.focus("detailsToggle");
}

// Turning multi-select on empties the selection, so the new mode starts with nothing chosen.
// Turning it off keeps whatever is selected.
void toggleMultiSelect(App& app, std::string_view) {
  bool& multi = app.display().multiSelect;
  multi = !multi;
  if (multi) app.selection().clear();
  app.toast(multi ? "Select several: tap to add or remove, drag to box-select" : "Single selection");
}

// The scale in effect is the percentage's, to within a hundredth.
bool scaleIs(const App& app, std::string_view percent) {
  // Example: "150" gives 1.5, so the item is checked while the view scale is between 1.49 and
  // 1.51. An argument that is not a positive number is never checked.
  const std::optional<double> wanted = positiveNumberArgument(percent);
  return wanted && std::abs(app.viewport().view.s - *wanted / 100) <= 0.01;
}

// Zoom In and Zoom Out use reciprocal factors, 1.25 × 0.8 = 1, so one of each returns the view to
// the scale it had. The touches field marks whether an entry changes the view, the preferences or
// the panels.
constexpr Command kCommands[] = {
    {.id = "zoomin", .label = "Zoom In", .icon = "plus", .shortcut = "+", .touches = Touches::view,
     .action = [](App& app, std::string_view) { app.viewport().zoomAbout(1.25); }},
    {.id = "zoomout", .label = "Zoom Out", .icon = "minus", .shortcut = "\xE2\x88\x92", .touches = Touches::view,
     .action = [](App& app, std::string_view) { app.viewport().zoomAbout(0.8); }},
    {.id = "zoom100", .label = "Reset to 100%", .touches = Touches::view,
     .action = [](App& app, std::string_view) { app.viewport().setScaleAboutCentre(1); }},
    {.id = "zoom", .family = true, .label = "Zoom", .touches = Touches::view, .refusal = unreadableZoom,
     .action = [](App& app, std::string_view percent) {
       // The percentage is divided by 100, so "zoom:50" sets scale 0.5. The refusal has already
       // made sure the argument parses.
       app.viewport().setScaleAboutCentre(*positiveNumberArgument(percent) / 100);
     },
     .checked = scaleIs},
    {.id = "fit", .label = "Fit to Window", .icon = "fit", .shortcut = "0", .touches = Touches::view,
     .action = [](App& app, std::string_view) {
       // Fits to the extent of the active GenoMap only; objects on other GenoMaps play no part.
       app.viewport().fitTo(mapExtent(app.document(), app.document().activeMap()));
     }},
    {.id = "gridLines", .label = "Grid Lines", .icon = "grid", .touches = Touches::preferences,
     .action = [](App& app, std::string_view) { app.preferences().gridLines = !app.preferences().gridLines; },
     .checked = [](const App& app, std::string_view) { return app.preferences().gridLines; }},
    {.id = "theme", .label = "Dark Mode", .icon = "moon", .touches = Touches::preferences,
     .action = [](App& app, std::string_view) { app.setTheme(app.isDark() ? "light" : "dark"); },
     .checked = [](const App& app, std::string_view) { return app.isDark(); }},
    {.id = "recovery", .label = "Keep Recovery Copy on This Device", .touches = Touches::preferences,
     .action = toggleRecovery,
     .checked = [](const App& app, std::string_view) { return app.preferences().keepRecovery; }},
    {.id = "panelLeft", .label = "Navigator Panel", .icon = "users", .touches = Touches::view,
     .action = [](App& app, std::string_view) { app.setPanel(false, !app.display().navigatorHidden); },
     .checked = [](const App& app, std::string_view) { return app.panelShown(false); }},
    {.id = "panelRight", .label = "Properties Panel", .touches = Touches::panels, .action = togglePanelRight,
     .checked = [](const App& app, std::string_view) { return app.panelShown(true); }},
    {.id = "tab", .family = true, .label = "Inspector Tab", .touches = Touches::panels, .refusal = unknownTab,
     .action = [](App& app, std::string_view tab) { app.display().inspectorTab = *inspectorTabNamed(tab); }},
    {.id = "showPages", .label = "Show Page Outlines", .touches = Touches::panels,
     .action = [](App& app, std::string_view) { app.display().showPages = !app.display().showPages; },
     .checked = [](const App& app, std::string_view) { return app.display().showPages; }},
    {.id = "multi", .label = "Select Several", .icon = "check", .touches = Touches::panels,
     .action = toggleMultiSelect},
};

}  // namespace

// The span refers to the static constexpr table, so it stays valid for as long as callers keep it.
std::span<const Command> viewCommands() { return kCommands; }

}  // namespace rw::ui
