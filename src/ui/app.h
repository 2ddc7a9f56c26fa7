// The editor's state and its reactions to what the page reports: start-up, commands, keys,
// dialogs, timers, files and shell events. Everything the window shows is produced here and
// handed to the Host; the page itself decides nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "platform/json.h"
#include "render/renderer.h"
#include "ui/host.h"
#include "ui/snapshots.h"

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
  double canvasWidth = 0, canvasHeight = 0;   // the canvas's size in screen pixels
  double canvasLeft = 0, canvasTop = 0;       // its top-left corner in the window
};

bool decideIosStyle(const StartFacts& facts);
bool decideTouchMode(const StartFacts& facts, bool iosStyle);

// "N people on “Map” · M in document · F families"
std::string peopleStatus(int peopleOnMap, std::string_view mapName, int peopleInDocument, int families);
// "[K selected · ]P photos linked" or "[K selected · ]Photos not linked"
std::string selectionStatus(std::size_t selected, int photosLinked);
// An address that neither starts with a scheme nor with "//" (the page's `open` parameter).
bool isRelativeAddress(std::string_view address);
// The last path segment of an address, percent-decoded, or "linked.gno" when empty.
std::string linkedFileName(std::string_view address);
// docName without a final ".gno" (any case), or "genogram" when that leaves nothing.
std::string baseName(std::string_view docName);

struct View {
  double x = -300, y = -200, s = 2;
};

struct PageLayout {
  std::string paper = "Letter";
  bool landscape = true;
  int pagesWide = 1;
  bool title = true;
};

struct Bars {
  bool standard = true, navigation = true, emotional = true, genogram = true;
};

struct MedicalOptions {
  std::optional<bool> diagonal, diamond, brackets;
};

struct AppState {
  GenogramDocument doc = GenogramDocument::blank();
  std::string docName = "Untitled.gno";
  std::vector<std::string> selection;  // object keys, in selection order, no duplicates
  View view;
  SnapshotStack undoStack, redoStack;  // XML texts of earlier and undone states
  std::string inspectorTab = "details";
  bool pictureMode = false;
  bool keepRecovery = true;
  bool gridLines = true;
  bool showEmotional = true;
  bool showPages = false;
  bool readOnly = false;
  bool kinship = false;
  bool smoothLines = false;
  MedicalOptions medical;
  PageLayout layout;
  Bars bars;
  std::map<std::string, std::string> phrases;
  std::map<std::string, std::string> translations;
  std::string searchText;
  std::string activeBar = "standard";
  // Theme attribute: "light", "dark" or empty (follow the system).
  std::string theme;
};

// A button of a dialog: its label and the value the dialog answers when it is pressed.
struct DialogButton {
  std::string label;
  std::string value;
};

struct Dialog {
  std::string title;
  std::string bodyMarkup;  // already escaped where it holds outside text
  std::vector<DialogButton> buttons{{"Close", ""}};
  bool wide = false;
};

// The answer of a dialog: the pressed button's value (empty when dismissed) and the values of
// the dialog's named fields at that moment.
struct DialogAnswer {
  std::string value;
  std::map<std::string, std::string> fields;
};

// One pointer event on the canvas, as the page reports it.
struct PointerInput {
  std::string type;           // "down", "move", "up" or "cancel"
  int id = 0;                 // the pointer's id
  std::string kind = "mouse"; // "mouse", "pen" or "touch"
  int button = 0;             // 0 primary, 2 secondary
  double x = 0, y = 0;        // screen point
  bool shift = false, ctrl = false, meta = false;
  std::string obj;            // data-id of the object group under the pointer, if any
};

// A pointer gesture in progress.
struct Gesture {
  std::string kind;  // "pan", "move" or "box"
  double x0 = 0, y0 = 0;  // screen point of pointer-down
  double vx = 0, vy = 0;  // the view's x and y then
  double wx = 0, wy = 0;  // drawing point of pointer-down
  bool moved = false;
  std::string last;  // the last previewed offset (move)
};

class App {
 public:
  static constexpr int toastMilliseconds = 2600;
  static constexpr std::size_t undoLimit = 200;
  static constexpr std::string_view readOnlyMessage = "This document is read-only (Edit \xE2\x80\xBA Read-Only Protect).";
  static constexpr int recoveryDelayMilliseconds = 200;
  // When, after start, the document paths are run once on a sample to warm the page's code.
  static constexpr int warmUpMilliseconds = 300;
  static constexpr int warmUpRunCount = 3;
  static constexpr std::string_view recoveryKey = "rootweaver:last";
  static constexpr std::string_view prefsKey = "rootweaver:prefs";

  explicit App(Host& host) : host_(host) {}

  // Start-up, in order: modes, stored state, first draw, fit at the next frame, documents from
  // outside.
  void boot(const StartFacts& facts);

  // --- what the page reports
  // Runs a command id from any control; unknown ids do nothing. Gives whether the id was known.
  bool runCommand(std::string_view id);
  // A key pressed outside text fields; gives whether it was mapped (the page then suppresses
  // the platform's own handling).
  bool onKey(std::string_view key, bool ctrl, bool shift, bool alt, bool meta, bool inTextField);
  void onTimer(std::string_view name);
  void onShellEvent(std::string_view event, std::string_view payloadJson);
  void onPrefersDark(bool dark);
  void onResize(double width, double height, double left, double top);
  void onDialog(DialogAnswer answer);
  // A committed value of a field (the document name).
  void onField(std::string_view id, std::string_view value);
  void onPointer(const PointerInput& p);
  // One wheel event: zooms by 1.12 (wheel turned away, negative delta) or 1 / 1.12 about the
  // pointer.
  void onWheel(double deltaY, double x, double y);
  const std::optional<Gesture>& gesture() const { return gesture_; }
  // Files chosen in a hidden picker (`file`, `photoFile`, ...) or dropped (`drop`).
  void onFiles(std::string_view source, std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files);

  // --- state and transactions
  void change(const std::function<void()>& edit);
  void undo();
  void redo();
  void redraw();
  void toast(std::string_view message);
  // Schedules the recovery copy (or removes it when it is not kept); flushRecoveryCopy writes a
  // scheduled copy now, as the page does when it is hidden or left.
  void saveRecoveryCopy();
  void flushRecoveryCopy();
  void savePrefs();

  std::string notationInEffect() const;
  // The status bar's people text: "N people on “Map” · M in document · F families".
  std::string statusText() const;
  // The options handed to the renderer and the exports.
  RenderOptions renderOptions() const;
  std::string translateLabel(std::string_view label) const;
  std::vector<XmlElement*> selectedObjects() const;
  std::vector<XmlElement*> selectedPeople() const;
  XmlElement* singleSelected(std::string_view tag = {}) const;

  // --- dialogs
  void showDialog(Dialog dialog, std::function<void(DialogAnswer)> done);
  void askText(std::string_view title, std::string_view defaultText,
               std::function<void(std::optional<std::string>)> done);
  void askConfirm(std::string_view title, std::string_view text, std::string_view confirmLabel,
                  std::function<void(bool)> done);
  void askPassword(std::string_view title, std::string_view hint, bool repeat,
                   std::function<void(std::string)> done);
  bool dialogOpen() const { return static_cast<bool>(dialogDone_); }

  // --- document lifecycle
  void newDocument();
  void openFile(std::string name, std::vector<std::uint8_t> bytes);
  void importGedcomFile(std::string name, std::vector<std::uint8_t> bytes);
  void saveDocument(bool asXml);
  // Saves bytes under a suggested name: the shell's save dialog when present (falling back to a
  // download when it fails), else a download. `done` gets whether the data was written.
  void saveFile(std::string suggestedName, std::vector<std::uint8_t> bytes, std::string filterName,
                std::string extension, std::string mime, std::function<void(bool)> done);

  // --- view
  struct WorldPoint { double x, y; };
  WorldPoint screenToWorld(double px, double py) const;
  Point viewCentre() const;
  void centreOn(double X, double Y);
  void applyView();
  void fitToView();
  void zoomAbout(double factor, std::optional<std::pair<double, double>> screenPoint = std::nullopt);

  const AppState& state() const { return state_; }
  // The markup of the world group as the app last drew it (empty when it was not kept).
  std::string drawnWorld() const { return worldMarkup_ ? *worldMarkup_ : std::string(); }
  AppState& mutableState() { return state_; }
  bool touchMode() const { return touchMode_; }
  bool iosStyle() const { return iosStyle_; }
  bool isDark() const;
  bool panelShown(bool right) const { return right ? !noRight_ : !noLeft_; }

 private:
  void deliverStartupDocuments();
  void deliverShellFiles();
  void openFromRecords(const json::Value& list, std::vector<std::string>& names);
  void setPanel(bool right, bool hidden);
  void loadStoredState();
  void applyPrefs(const json::Value& prefs);
  json::Value prefsRecord() const;
  void replaceDocument(GenogramDocument doc, std::string name);
  void passwordRound(std::string title, std::string hint, bool repeat, std::string error,
                     std::function<void(std::string)> done);
  void setSelection(std::vector<std::string> ids);
  void toggleSelected(const std::string& id);
  // Draws a document's active GenoMap into the world group around what the window shows,
  // updating the page's drawing in place where only some objects changed.
  void drawWorld(const GenogramDocument& doc);
  // Sets the view that fits the active GenoMap into the canvas, without applying it; false while
  // the canvas size is unknown.
  bool fitViewToMap();
  // The part of the drawing the canvas shows (y down); nothing while the canvas size is unknown.
  std::optional<DrawingRect> visibleRect() const;
  void createPerson(std::string_view gender);
  void childCommand(std::string_view gender);
  void pickedByShell(bool ok, const std::string& result, bool gedcom);
  void clickPicker(std::string_view id);
  // Under the shell's tests (test mode), reports an event and names through test_report.
  void testReport(std::string_view event, const std::vector<std::string>& names);
  // Under the shell's tests, reports "drawn" with the document's name and status text (computed
  // only then).
  void reportDrawn();

  Host& host_;
  AppState state_;
  StartFacts facts_;
  bool touchMode_ = false;
  bool iosStyle_ = false;
  bool noLeft_ = false;
  bool noRight_ = false;
  std::function<void(DialogAnswer)> dialogDone_;
  std::optional<Gesture> gesture_;
  std::map<int, std::pair<double, double>> pointers_;
  bool multiSelect_ = false;
  bool recoveryPending_ = false;
  int warmUpRuns_ = 0;
  // The world group's drawing as the page holds it: its markup, its top-level elements (views of
  // that markup) and the rectangle it was culled to.
  std::unique_ptr<const std::string> worldMarkup_;
  std::vector<MarkupItem> worldItems_;
  std::optional<DrawingRect> worldCull_;
};

}  // namespace rw::ui
