// The window's regions as views: each renders its part of the window from the app's state.
// `App::redraw` calls them in this order; the drawing region is DrawingView (drawing_view.h).
// Adding a region is one function here and one file region_<name>.cpp.
#pragma once

#include <string>
#include <string_view>

#include "model/document.h"
#include "ui/host.h"

namespace rw::ui {

class App;
struct InspectorState;
struct NavigatorState;
class ToolbarView;

// Stage: the empty-state card, the dot grid, the read-only window class, the multi-select button,
// the canvas classes `picking` while a pick is active and `inking` while the ink tool is on.
void renderStage(const App& app, Host& host);
// Ink bar: shown only while the ink tool is on, its chosen tool marked.
void renderInkBar(const App& app, Host& host);
// App bar: the document name field.
void renderDocumentName(const App& app, Host& host);
// GenoMap tabs: one per GenoMap with its people count, the active one marked, and the add button.
void renderMapTabs(const App& app, NavigatorState& state, Host& host);
// Navigator: the number of people in the document and the list of those the search text finds
// (also after each keystroke in the search field, without the rest of the window).
void renderPeople(const App& app, NavigatorState& state, Host& host);
// Inspector: its tabs, the problem count, the visible pane, and the Details toggle's state.
void renderInspector(const App& app, InspectorState& state, Host& host);
// Status bar: both status texts.
void renderStatus(const App& app, Host& host);
// App bar: Undo and Redo, disabled when their stack is empty.
void renderUndoButtons(const App& app, Host& host);
// App bar: the icons of the window's own buttons, drawn once at start.
void renderWindowIcons(Host& host);
// Menu bar: one button per main menu with its translated name, and the "All commands" button's
// label; built at start and after the translations changed.
void renderMenuBar(const App& app, Host& host);
// The element id of a main menu's button.
std::string menuButtonId(std::size_t menu);
// Toolbars: the bars shown and every tool's state (only what changed).
void renderToolbars(const App& app, ToolbarView& toolbars, Host& host);

// The document's name as the window shows it: without a final ".gno" (any case).
std::string documentTitle(std::string_view docName);

// "N people on “Map” · M in document · F families"
std::string peopleStatus(int peopleOnMap, std::string_view mapName, int peopleInDocument, int families);
// The people on the document's active GenoMap and in the document, and its families that are
// not labels.
struct MapCounts {
  std::string map;
  int onMap = 0, inDocument = 0, families = 0;
};
MapCounts countPeople(const GenogramDocument& doc);
// peopleStatus of the counts.
std::string statusLine(const MapCounts& counts);
// "[K selected · ]P photos linked" or "[K selected · ]Photos not linked"
std::string selectionStatus(std::size_t selected, int photosLinked);

}  // namespace rw::ui
