// The editor: its state and its reactions to what the page reports (start-up, commands, keys,
// dialogs, timers, files, pointer input and shell events). Everything the window shows is
// produced here and handed to the Host; the page itself decides nothing.
//
// The loop: an input runs a command (command.h) or a gesture; what changes the document runs as
// one `change` transaction; every change of state ends in `redraw`, which renders each window
// region from the state (regions.h). The state is a set of small parts (document session,
// selection, viewport, preferences, display flags, pointer state, dialogs), each in its own file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "platform/json.h"
#include "render/renderer.h"
#include "ui/dialogs.h"
#include "ui/document_session.h"
#include "ui/drawing_view.h"
#include "ui/glyphs.h"
#include "ui/host.h"
#include "ui/ink_hits.h"
#include "ui/ink_tool.h"
#include "ui/inspector.h"
#include "ui/library_password.h"
#include "ui/long_work.h"
#include "ui/menus.h"
#include "ui/navigator.h"
#include "ui/pick.h"
#include "ui/pointer.h"
#include "ui/preferences.h"
#include "ui/selection.h"
#include "ui/viewport.h"

namespace rw::ui {

// What the page tells the app once at start.
struct StartFacts {
  bool coarsePointer = false;  // the primary pointer is coarse
  bool prefersDark = false;    // the system prefers a dark theme
  bool shellPresent = false;   // the desktop shell's command bridge was found
  bool shellTestMode = false;  // the shell runs under a test that wants arrivals reported
  std::string userAgent;
  int maxTouchPoints = 0;
  std::map<std::string, std::string> params;  // page address parameters
  CanvasBox canvas;                           // the canvas's size and place in the window
};

bool decideIosStyle(const StartFacts& facts);
bool decideTouchMode(const StartFacts& facts, bool iosStyle);

// An address that neither starts with a scheme nor with "//" (the page's `open` parameter).
bool isRelativeAddress(std::string_view address);
// The last path segment of an address, percent-decoded, or "linked.gno" when empty.
std::string linkedFileName(std::string_view address);
// docName without a final ".gno" (any case), or "genogram" when that leaves nothing.
std::string baseName(std::string_view docName);

enum class InspectorTab { details, problems };

// What the window shows besides the document, and how; none of it is kept between sessions.
struct DisplayState {
  InspectorTab inspectorTab = InspectorTab::details;
  bool showEmotional = true;
  bool showPages = false;
  bool readOnly = false;
  bool navigatorHidden = false;  // the window class `no-left`
  bool inspectorHidden = false;  // the window class `no-right`
  bool multiSelect = false;      // touch multi-select: taps add and remove
  std::string searchText;
  std::string activeBar = "standard";
};

class App {
 public:
  static constexpr std::string_view readOnlyMessage = "This document is read-only (Edit \xE2\x80\xBA Read-Only Protect).";
  static constexpr int recoveryDelayMilliseconds = 200;
  // When, after start, the document paths are run once on a sample to warm the page's code.
  static constexpr int warmUpMilliseconds = 300;
  static constexpr int warmUpRunCount = 3;
  static constexpr std::string_view recoveryKey = "rootweaver:last";
  static constexpr std::string_view prefsKey = "rootweaver:prefs";

  explicit App(Host& host) : host_(host), dialogs_(host) {}

  // Start-up, in order: modes, stored state, first draw, fit at the next frame, documents from
  // outside.
  void boot(const StartFacts& facts);

  // --- what the page reports
  // Runs a command id from any control. Gives whether it was handled: the command exists and ran
  // or said why it could not. Unknown ids and silent refusals do nothing and give false.
  bool runCommand(std::string_view id);
  // A key pressed outside dialogs; gives whether its command was handled, and only then does the
  // page suppress the platform's own handling.
  bool onKey(std::string_view key, bool ctrl, bool shift, bool alt, bool meta, bool inTextField);
  void onTimer(Timer timer);
  void onShellEvent(std::string_view event, std::string_view payloadJson);
  void onPrefersDark(bool dark);
  void onResize(const CanvasBox& canvas);
  void onDialog(DialogAnswer answer) { dialogs_.answer(std::move(answer)); }
  // A committed value of a field (the document name).
  void onField(std::string_view id, std::string_view value);
  // The value of a field at a keystroke (the navigator's search).
  void onInput(std::string_view id, std::string_view value);
  void onPointer(const PointerInput& input);
  // One wheel event: zooms by 1.12 (wheel turned away, negative delta) or 1 / 1.12 about the
  // pointer.
  void onWheel(double deltaY, double x, double y);
  // Files chosen in a hidden picker, dropped, or fetched for the page address.
  void onFiles(FileSource source, std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files);

  // --- the loop
  // Runs an edit of the document as one undoable transaction: refused while read-only; the state
  // before goes on the undo stack; the recovery copy is scheduled and the window redrawn, also
  // when the edit throws (its snapshot stays, so undo restores the state before it).
  void change(const std::function<void()>& edit);
  void undo();
  void redo();
  // Renders every region from the state.
  void redraw();
  void toast(std::string_view message) { dialogs_.toast(message); }
  // Schedules the recovery copy (or removes it when it is not kept); flushRecoveryCopy writes a
  // scheduled copy now, as the page does when it is hidden or left.
  void saveRecoveryCopy();
  void flushRecoveryCopy();
  void savePrefs();

  // --- the state, to read
  const GenogramDocument& document() const { return session_.document(); }
  const DocumentSession& session() const { return session_; }
  const Selection& selection() const { return selection_; }
  const Viewport& viewport() const { return viewport_; }
  const Preferences& preferences() const { return prefs_; }
  const DisplayState& display() const { return display_; }
  const PointerState& pointers() const { return pointers_; }
  const InspectorState& inspector() const { return inspector_; }
  bool touchMode() const { return touchMode_; }
  bool iosStyle() const { return iosStyle_; }
  bool shellPresent() const { return facts_.shellPresent; }
  const StartFacts& startFacts() const { return facts_; }
  bool panelShown(bool right) const { return !(right ? display_.inspectorHidden : display_.navigatorHidden); }
  bool isDark() const;
  bool dialogOpen() const { return dialogs_.isOpen(); }

  std::string notationInEffect() const;
  // The status bar's people text: "N people on “Map” · M in document · F families".
  std::string statusText() const;
  // The options handed to the renderer and the exports.
  RenderOptions renderOptions() const;
  // The renderer's options for the canvas: those, leaving out texts too small to read at the zoom.
  RenderOptions canvasRenderOptions() const;
  // The label as the user's translations show it; every label asked for is remembered among the
  // labels seen, which Translate Menus offers.
  std::string translateLabel(std::string_view label) const;
  const std::set<std::string>& labelsSeen() const { return labelsSeen_; }
  std::vector<XmlElement*> selectedObjects() const { return selection_.objects(document()); }
  std::vector<XmlElement*> selectedPeople() const { return selection_.people(document()); }
  XmlElement* singleSelected(std::string_view tag = {}) const { return selection_.single(document(), tag); }
  // The markup of the world group as the app last drew it (empty when it was not kept).
  std::string drawnWorld() const { return drawing_.drawn(); }

  // --- the state, to change (the document only inside `change`)
  // The document, for the edit that `change` is running; throws std::logic_error outside one.
  GenogramDocument& editableDocument();
  Selection& selection() { return selection_; }
  Viewport& viewport() { return viewport_; }
  Preferences& preferences() { return prefs_; }
  DisplayState& display() { return display_; }
  Dialogs& dialogs() { return dialogs_; }
  InspectorState& inspector() { return inspector_; }
  NavigatorState& navigator() { return navigator_; }
  // Shows or hides a side panel at once (the window classes `no-left` and `no-right`).
  void setPanel(bool right, bool hidden);
  // Moves the keyboard focus to an element of the window, or to the first element inside it
  // that matches a CSS selector.
  void focus(std::string_view id) { host_.focus(id); }
  void focusFirst(std::string_view id, std::string_view selector) { host_.focusFirst(id, selector); }
  // The page, for flows that ask it for more than the regions (pickers, the shell, printing).
  Host& host() { return host_; }
  // Under the shell's tests (test mode), reports an event and names through test_report.
  void testReport(std::string_view event, const std::vector<std::string>& names);
  // Sets the window's theme attribute ("light", "dark", or empty to follow the system).
  void setTheme(std::string theme);

  // --- document lifecycle
  // Makes the document the window's document under the name (the current one stays undoable),
  // clears the selection and fits the view to it.
  void openDocument(GenogramDocument doc, std::string name);
  // Shows another GenoMap of the document; not an undo step (the recovery copy keeps it).
  void switchMap(std::string_view name);
  // Makes another GenoMap the active one without drawing it (the caller redraws); not an undo
  // step, and the recovery copy keeps it at its next write.
  void activateMap(std::string_view name) { session_.document().activeMap(name); }
  void newDocument();
  void openFile(std::string name, std::vector<std::uint8_t> bytes);
  void importGedcomFile(std::string name, std::vector<std::uint8_t> bytes);
  void saveDocument(bool asXml);
  // The document root's LibraryID, the document's case in the case library. A document without
  // one gets a new random UUID written into it first, directly and not as an undo step, so that
  // saving it again replaces its earlier copy.
  std::string libraryId();
  // The case library's password once it has been given (library_password.h).
  LibraryPassword& libraryPassword() { return libraryPassword_; }
  // Asks for a document to open (or a GEDCOM file to import): the shell's dialog when present,
  // else the page's hidden picker `file`.
  void chooseDocument(bool gedcom);
  // Asks for one file of a type: the shell's open dialog with the filter when present, else the
  // page's hidden picker `pickFile` accepting the extensions. `chosen` gets the file's name and
  // bytes; nothing happens when the choice is cancelled or the file cannot be read.
  void chooseFile(std::string filterName, std::vector<std::string> extensions,
                  std::function<void(std::string, std::vector<std::uint8_t>)> chosen);
  // Runs an open, import or export that may take long after a frame that says what it does
  // (ui/long_work.h); quick work runs at once.
  void runLong(std::string message, bool mayBeLong, LongWork::Work work) {
    longWork_.start(host_, std::move(message), mayBeLong, std::move(work));
  }
  // Saves bytes under a suggested name: the shell's save dialog when present (falling back to a
  // download when it fails), else a download. `done` gets whether the data was written.
  void saveFile(std::string suggestedName, std::vector<std::uint8_t> bytes, std::string filterName,
                std::string extension, std::string mime, std::function<void(bool)> done);

  // --- pick modes (pick.cpp)
  // Waits for a click on a second object: the selected people (for `social` without people, the
  // selected social entities) are what the new links start from; without them a toast says what
  // to select. A mark pick needs no selection.
  void startPick(PickKind kind, std::string type = {});
  // The click on an object (its key) at a document point: leaves pick mode, then makes the
  // link in one change or toasts what to click instead. Nothing happens without an active pick.
  void completePick(std::string_view key, std::optional<Point> at);
  void cancelPick();
  const std::optional<Pick>& pick() const { return pick_; }

  // --- the canvas's tools and requests (canvas_*.cpp, context_request.cpp)
  const InkToolState& ink() const { return ink_; }
  InkToolState& ink() { return ink_; }
  // The context menu for the object under the pointer (empty: the background) at a screen point.
  // During a pick it only cancels the pick. Otherwise an object that is not selected becomes the
  // only selection, the background clears the selection, and the menu for the selection opens.
  void openContextMenu(const std::string& objectKey, double clientX, double clientY);
  // The last request to open the context menu: the object (empty: the background) and the point.
  struct ContextMenuRequest {
    std::string objectKey;
    double clientX = 0, clientY = 0;
  };
  const std::optional<ContextMenuRequest>& contextMenuRequest() const { return contextMenuRequest_; }
  // A double-click or double tap on what was under the pointer: a vertex handle removes its vertex
  // and a bend handle its bend from the selected object (one change each); an object opens its
  // properties.
  void doubleActivate(std::string_view objectKey, std::optional<HandleRef> handle);

  // --- the clipboard: the record of the last copy or cut, kept for the process
  const std::string& clipboard() const { return clipboard_; }
  // Keeps the record; the toolbars' Paste follows at once (copying draws nothing else).
  void setClipboard(std::string record);
  // Pastes the clipboard in one change onto the active GenoMap and selects the pasted objects:
  // 40 right and 40 up of the copied positions, or centred on the document point.
  void pasteAt(std::optional<Point> point);

  // --- menus and toolbars (menus.cpp)
  // A context-menu request on a control that carries a command for it (a GenoMap tab): the command
  // runs knowing the window point, where a menu it opens appears (menuPoint).
  void runContextCommand(std::string_view id, double clientX, double clientY);
  // The window point of the context-menu request whose command is running; nothing otherwise.
  const std::optional<std::pair<double, double>>& menuPoint() const { return menuPoint_; }
  // Opens a popup menu at a window point, after closing every other.
  void openMenuAt(std::vector<MenuItem> items, double clientX, double clientY);
  // The pointer on a widget of the window (menus.h).
  void onWidget(const WidgetInput& input);
  // Closes every popup menu and the menu bar's open state.
  void closeMenus();
  // Builds the menu bar and the toolbars from scratch, as at start; after the translations
  // changed (the caller redraws).
  void rebuildMenusAndToolbars();
  // Brings the toolbars up to the state (a step of redraw; on its own after a change that draws
  // nothing else).
  void refreshToolbars() { widgets_.toolbars.refresh(*this, host_); }
  const PopupMenus& popups() const { return widgets_.popups; }
  const ToolbarView& toolbars() const { return widgets_.toolbars; }
  // The main menu shown ("All" for "All commands"), empty when none.
  const std::string& openMenuName() const { return widgets_.openMenu; }
  // The glyphs drawn so far. Filling it changes nothing the app shows, so it is filled while the
  // window is drawn from a const app.
  GlyphCache& glyphs() const { return glyphs_; }

  // --- view
  WorldPoint screenToWorld(double px, double py) const { return viewport_.screenToWorld(px, py); }
  Point viewCentre() const { return viewport_.centre(); }
  void centreOn(double X, double Y);
  // Applies the view to the canvas; draws again when the view left the drawn part.
  void applyView();
  void fitToView();
  void zoomAbout(double factor, std::optional<std::pair<double, double>> screenPoint = std::nullopt);

 private:
  void loadStoredState();
  void deliverStartupDocuments();
  void deliverShellFiles();
  void openFromRecords(const json::Value& list, std::vector<std::string>& names);
  // Sets the view that fits the active GenoMap into the canvas, without applying it; false while
  // the canvas size is unknown.
  bool fitViewToMap();
  // Reads the file the shell's open dialog answered (a list of paths) and hands it to `chosen`.
  void readShellChoice(bool ok, const std::string& result,
                       std::function<void(std::string, std::vector<std::uint8_t>)> chosen);
  void runWarmUp();
  // Under the shell's tests, reports "drawn" with the document's name and status text (computed
  // only then).
  void reportDrawn();

  // Menus and toolbars (menus.cpp).
  void toggleMainMenu(std::string_view target);
  void openMainMenu(std::string_view target);
  void pressTool(std::string_view command);
  void holdTool(const WidgetInput& input);
  void toolHeld();

  // Pointer gestures (canvas.cpp).
  void pointerDown(const PointerInput& input);
  void pointerMove(const PointerInput& input);
  void pointerUp(const PointerInput& input);
  void pointerCancel(const PointerInput& input);
  void previewMove(Gesture& gesture, const PointerInput& input);
  // A preview step of the selection: `edit` changes the document, the step is drawn (the changed
  // objects only, when the drawing's steps allow) and the edit is taken back, so the document is
  // as it was.
  void drawPreviewStep(DrawingView::Under under, const std::function<void(GenogramDocument&)>& edit);
  void showMarquee(const Gesture& gesture, const PointerInput& input);
  void finishBox(const Gesture& gesture, const PointerInput& input);
  void dropGesture();
  void onDoubleClick(const PointerInput& input);
  // Touch gestures (canvas_touch.cpp): pinch, long press, double tap, the meaning of a tap.
  void startPinch();
  void pinchTo();
  void startLongPress(const PointerInput& input);
  void followLongPress(const PointerInput& input);
  void cancelLongPress();
  void fireLongPress();
  void onContextMenuRequest(const PointerInput& input);
  // A finger or pen lifted without travelling: a second tap soon and near enough runs
  // doubleActivate; gives whether it did.
  bool answerTap(const Gesture& gesture, const PointerInput& input);
  void showMeaning(const std::string& key);
  // Handles (canvas_handles.cpp): the bend gesture and the world's drawing with the canvas's own
  // markup.
  void previewBend(Gesture& gesture, const PointerInput& input);
  void finishBend(const Gesture& gesture, const PointerInput& input);
  // Draws the document (as it is, or during a preview step) into the world with the page
  // outlines, and with the editing handles when asked.
  void drawWorld(const GenogramDocument& doc, bool withHandles);
  bool previewShowing() const;
  // Freehand ink (canvas_ink.cpp). inkPointerDown gives whether the ink tool took the press.
  bool inkPointerDown(const PointerInput& input);
  void extendStroke(const PointerInput& input);
  void drawLiveStroke(bool last);
  void finishStroke();
  void discardStroke();
  void eraseAlong(const PointerInput& input);
  void eraseAt(double screenX, double screenY);
  void finishErase();

  Host& host_;
  StartFacts facts_;
  bool touchMode_ = false;
  bool iosStyle_ = false;

  DocumentSession session_;
  Selection selection_;
  Viewport viewport_;
  Preferences prefs_;
  DisplayState display_;
  PointerState pointers_;
  Dialogs dialogs_;
  DrawingView drawing_;
  InspectorState inspector_;
  NavigatorState navigator_;
  std::optional<Pick> pick_;
  std::string clipboard_;
  WidgetState widgets_;
  std::optional<std::pair<double, double>> menuPoint_;
  mutable GlyphCache glyphs_;
  InkToolState ink_;
  std::vector<DrawnInk> erasable_;  // the ink an erase run tests against, taken when it starts
  std::optional<ContextMenuRequest> contextMenuRequest_;
  LibraryPassword libraryPassword_;
  mutable std::set<std::string> labelsSeen_;
  LongWork longWork_;

  bool editing_ = false;  // a change transaction's edit is running
  std::function<void(std::string, std::vector<std::uint8_t>)> fileChosen_;  // waits for `pickFile`
  bool recoveryPending_ = false;
  int warmUpRuns_ = 0;
};

}  // namespace rw::ui
