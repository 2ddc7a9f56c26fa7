#include "ui/app.h"

#include <stdexcept>

#include "layout/metrics.h"
#include "model/pictures.h"
#include "platform/services.h"
#include "render/notation.h"
#include "ui/command.h"
#include "ui/exports.h"
#include "ui/keyboard.h"
#include "ui/regions.h"
#include "ui/warm_up.h"

namespace rw::ui {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

bool decideIosStyle(const StartFacts& f) {
  if (f.params.count("ios")) return true;
  const std::string& ua = f.userAgent;
  if (contains(ua, "Android")) return false;
  if (contains(ua, "iPhone") || contains(ua, "iPad") || contains(ua, "iPod")) return true;
  return contains(ua, "Macintosh") && f.maxTouchPoints > 1;
}

bool decideTouchMode(const StartFacts& f, bool iosStyle) { return f.coarsePointer || iosStyle; }

std::string baseName(std::string_view docName) {
  std::string_view base = docName;
  if (endsWithNoCase(base, ".gno")) base.remove_suffix(4);
  return base.empty() ? "genogram" : std::string(base);
}

bool App::isDark() const {
  if (prefs_.theme == "dark") return true;
  if (prefs_.theme.empty()) return facts_.prefersDark;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void App::boot(const StartFacts& facts) {
  facts_ = facts;
  viewport_.canvas = facts.canvas;
  // Window-wide modes, decided once.
  iosStyle_ = decideIosStyle(facts);
  touchMode_ = decideTouchMode(facts, iosStyle_);
  host_.setClass("", "ios", iosStyle_);
  host_.setClass("", "touch", touchMode_);
  if (touchMode_) {
    setPanel(false, true);
    setPanel(true, true);
  }
  // Initial values, the recovery copy and the preferences.
  prefs_.smoothLines = touchMode_;
  loadStoredState();
  renderWindowIcons(host_);
  // The glyphs are drawn once the window is on screen (after the first frame).
  renderMenuBar(*this, host_);
  widgets_.toolbars.build(*this, host_, false);
  // First draw; the view is fitted at the next display frame.
  redraw();
  host_.nextFrame(Timer::fit);
  reportDrawn();
  deliverStartupDocuments();
  host_.startTimer(Timer::warmUp, warmUpMilliseconds);
}

void App::loadStoredState() {
  auto store = platform::services().store;
  if (!store) return;
  // An unreadable recovery copy leaves the blank document, without a message.
  if (auto record = store->get(std::string(recoveryKey))) session_.restore(*record);
  if (auto text = store->get(std::string(prefsKey))) {
    try {
      readPreferences(json::parse(*text), prefs_);
    } catch (const std::exception&) {
      // Unreadable preferences: the defaults stand.
    }
    if (!prefs_.theme.empty()) host_.setAttr("", "data-theme", prefs_.theme);
  }
}

void App::saveRecoveryCopy() {
  if (!prefs_.keepRecovery) {
    recoveryPending_ = false;
    host_.cancelTimer(Timer::recovery);
    if (auto store = platform::services().store) store->remove(std::string(recoveryKey));
    return;
  }
  // Writing a large document to the store takes longer than the rest of an edit, so the copy is
  // written just after the edit's drawing, at most recoveryDelayMilliseconds later, once for a
  // burst of edits; leaving the page writes a pending copy at once.
  if (recoveryPending_) return;
  recoveryPending_ = true;
  host_.startTimer(Timer::recovery, recoveryDelayMilliseconds);
}

void App::flushRecoveryCopy() {
  if (!recoveryPending_) return;
  recoveryPending_ = false;
  host_.cancelTimer(Timer::recovery);
  auto store = platform::services().store;
  if (!store || !prefs_.keepRecovery) return;
  store->set(std::string(recoveryKey), session_.recoveryRecord());  // failures (quota, no store) are ignored
}

void App::savePrefs() {
  if (auto store = platform::services().store) store->set(std::string(prefsKey), json::write(preferencesRecord(prefs_)));
}

void App::setPanel(bool right, bool hidden) {
  (right ? display_.inspectorHidden : display_.navigatorHidden) = hidden;
  host_.setClass("", right ? "no-right" : "no-left", hidden);
}

void App::setTheme(std::string theme) {
  prefs_.theme = std::move(theme);
  host_.setAttr("", "data-theme", prefs_.theme);
}

void App::onPrefersDark(bool dark) { facts_.prefersDark = dark; }

void App::onResize(const CanvasBox& canvas) {
  viewport_.canvas = canvas;
  applyView();
}

void App::onTimer(Timer timer) {
  switch (timer) {
    case Timer::toast: host_.setAttr("toast", "hidden", ""); break;
    case Timer::recovery: flushRecoveryCopy(); break;
    case Timer::warmUp: runWarmUp(); break;
    case Timer::fit:
      fitToView();
      if (widgets_.toolbars.glyphsPending()) host_.startTimer(Timer::glyphs, 0);
      break;
    case Timer::print: printPreparedSheet(*this); break;
    case Timer::toolHold: toolHeld(); break;
    case Timer::glyphs:
      if (widgets_.toolbars.glyphsPending()) widgets_.toolbars.drawGlyphs(*this, host_);
      break;
    case Timer::longPress: fireLongPress(); break;
    case Timer::longWork: longWork_.runFirst(host_); break;
  }
}

void App::runWarmUp() {
  // A few short runs rather than one long one: the page stays responsive, and each run lets the
  // engine optimise what the previous one made hot.
  try {
    exerciseDocumentPaths(renderOptions());
  } catch (const std::exception&) {
    // A warm-up that fails has changed nothing.
  }
  if (++warmUpRuns_ < warmUpRunCount) host_.startTimer(Timer::warmUp, warmUpMilliseconds);
}

// ---------------------------------------------------------------------------------------------
// The loop: commands, transactions, redraw

bool App::runCommand(std::string_view id) {
  const CommandCall call = findCommand(id);
  if (!call) return false;
  const Command& command = *call.command;
  if (command.refusal) {
    if (std::optional<Refusal> refused = command.refusal(*this, call.argument)) {
      if (refused->message.empty()) return false;
      toast(refused->message);
      return true;
    }
  }
  switch (command.touches) {
    case Touches::document: change([&] { command.action(*this, call.argument); }); break;
    case Touches::documentAndPreferences:
      change([&] { command.action(*this, call.argument); });
      savePrefs();
      break;
    case Touches::selection:
    case Touches::panels:
      command.action(*this, call.argument);
      redraw();
      break;
    case Touches::view:
      command.action(*this, call.argument);
      applyView();
      break;
    case Touches::preferences:
      command.action(*this, call.argument);
      savePrefs();
      redraw();
      break;
    case Touches::nothing: command.action(*this, call.argument); break;
  }
  return true;
}

bool App::onKey(std::string_view key, bool ctrl, bool shift, bool alt, bool meta, bool inTextField) {
  (void)alt;
  if (dialogOpen()) return false;  // the dialog's own keys (Escape) are taken before this
  if (inTextField) return false;
  const std::string name = asciiLower(key);
  const bool commandKey = ctrl || meta;
  if (!commandKey && name == "escape") {
    // Escape keeps the platform's own handling. It closes the menus, then ends what is going on.
    closeMenus();
    if (pick_) cancelPick();
    else if (touchMode_ && !display_.inspectorHidden) runCommand("panelRight");
    else if (ink_.on()) runCommand("ink");
    else runCommand("selectNone");
    return false;
  }
  if (!commandKey && name == "enter") return !selection_.empty() && runCommand("properties");
  std::optional<std::string> command = keyCommand(name, commandKey, shift);
  return command && runCommand(*command);
}

GenogramDocument& App::editableDocument() {
  if (!editing_) throw std::logic_error("the document changes only inside a change transaction");
  return session_.document();
}

void App::change(const std::function<void()>& edit) {
  if (display_.readOnly) {
    toast(readOnlyMessage);
    return;
  }
  session_.rememberBeforeEdit();
  editing_ = true;
  try {
    edit();
  } catch (...) {
    // The step stays on the undo stack, so undo restores the state before the edit.
    editing_ = false;
    session_.finishEdit();
    saveRecoveryCopy();
    redraw();
    throw;
  }
  editing_ = false;
  session_.finishEdit();
  saveRecoveryCopy();
  redraw();
}

void App::undo() {
  if (!session_.undo()) return;
  selection_.keepResolvable(document());
  saveRecoveryCopy();
  redraw();
}

void App::redo() {
  if (!session_.redo()) return;
  selection_.keepResolvable(document());
  saveRecoveryCopy();
  redraw();
}

void App::redraw() {
  drawWorld(document(), true);
  applyView();
  renderStage(*this, host_);
  renderInkBar(*this, host_);
  renderDocumentName(*this, host_);
  renderMapTabs(*this, navigator_, host_);
  renderPeople(*this, navigator_, host_);
  renderToolbars(*this, widgets_.toolbars, host_);
  renderInspector(*this, inspector_, host_);
  renderStatus(*this, host_);
  renderUndoButtons(*this, host_);
  dialogs_.redrawn();
}

std::string App::notationInEffect() const { return std::string(notationKey(documentNotation(document()))); }

RenderOptions App::renderOptions() const {
  RenderOptions o;
  const Notation notation = documentNotation(document());
  o.notation = notation;
  // Linked photos resolve through the process's table; without any, nothing is looked up.
  if (photoLinks().size() > 0) o.pictures = pictureResolver(photoLinks(), document());
  o.pictureMode = prefs_.pictureMode;
  o.hideEmotional = !display_.showEmotional;
  if (notation == Notation::genopro) {
    MedicalFlags m;
    m.diagonal = prefs_.medical.diagonal.value_or(false);
    m.diamond = prefs_.medical.diamond.value_or(false);
    m.brackets = prefs_.medical.brackets.value_or(false);
    o.medical = m;
  }
  o.kinship = notation == Notation::nsgc ? false : prefs_.kinship;
  o.smooth = prefs_.smoothLines;
  return o;
}

RenderOptions App::canvasRenderOptions() const {
  RenderOptions options = renderOptions();
  options.smallestText = viewport_.smallestLegibleText();
  return options;
}

std::string App::translateLabel(std::string_view label) const {
  labelsSeen_.emplace(label);
  auto it = prefs_.translations.find(std::string(label));
  if (it != prefs_.translations.end() && !it->second.empty()) return it->second;
  return std::string(label);
}

std::string App::statusText() const { return statusLine(countPeople(document())); }

void App::reportDrawn() {
  if (facts_.shellTestMode) testReport("drawn", {session_.name(), statusText()});
}

// ---------------------------------------------------------------------------------------------
// View

void App::centreOn(double X, double Y) {
  viewport_.centreOn(X, Y);
  applyView();
}

void App::applyView() {
  host_.setAttr("world", "transform", viewport_.worldTransform());
  const View& v = viewport_.view;
  host_.setAttr("dots", "width", attributeNumber(20 * v.s));
  host_.setAttr("dots", "height", attributeNumber(20 * v.s));
  host_.setAttr("dots", "x", attributeNumber(-v.x * v.s));
  host_.setAttr("dots", "y", attributeNumber(-v.y * v.s));
  host_.setText("zoomVal", viewport_.zoomText());
  // A move or bend preview keeps its own drawing until the gesture ends.
  const std::optional<Gesture>& gesture = pointers_.gesture;
  if (gesture && (gesture->kind == GestureKind::move || gesture->kind == GestureKind::bend)) return;
  if (drawing_.needsDrawing(viewport_.visibleRect(), viewport_.smallestLegibleText())) drawWorld(document(), true);
}

bool App::fitViewToMap() { return viewport_.fitTo(mapExtent(document(), document().activeMap())); }

void App::fitToView() {
  if (fitViewToMap()) applyView();
}

void App::zoomAbout(double factor, std::optional<std::pair<double, double>> screenPoint) {
  viewport_.zoomAbout(factor, screenPoint);
  applyView();
}

}  // namespace rw::ui
