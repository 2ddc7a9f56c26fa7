#include "ui/app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

#include "layout/arrange_document.h"
#include "layout/metrics.h"
#include "platform/services.h"
#include "ui/markup.h"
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

std::string peopleStatus(int peopleOnMap, std::string_view mapName, int peopleInDocument, int families) {
  std::string s = std::to_string(peopleOnMap);
  s += " people on \xE2\x80\x9C";
  s += mapName;
  s += "\xE2\x80\x9D \xC2\xB7 ";
  s += std::to_string(peopleInDocument);
  s += " in document \xC2\xB7 ";
  s += std::to_string(families);
  s += " families";
  return s;
}

std::string selectionStatus(std::size_t selected, int photosLinked) {
  std::string s;
  if (selected > 0) s += std::to_string(selected) + " selected \xC2\xB7 ";
  if (photosLinked > 0)
    s += std::to_string(photosLinked) + " photos linked";
  else
    s += "Photos not linked";
  return s;
}

std::string baseName(std::string_view docName) {
  std::string_view base = docName;
  if (endsWithNoCase(base, ".gno")) base.remove_suffix(4);
  return base.empty() ? "genogram" : std::string(base);
}

bool App::isDark() const {
  if (state_.theme == "dark") return true;
  if (state_.theme.empty()) return facts_.prefersDark;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void App::boot(const StartFacts& facts) {
  facts_ = facts;
  // 1. Window-wide modes, decided once.
  iosStyle_ = decideIosStyle(facts);
  touchMode_ = decideTouchMode(facts, iosStyle_);
  host_.setClass("", "ios", iosStyle_);
  host_.setClass("", "touch", touchMode_);
  if (touchMode_) {
    setPanel(false, true);
    setPanel(true, true);
  }
  // 2. Initial values, the recovery copy and the preferences.
  state_.smoothLines = touchMode_;
  loadStoredState();
  // 4. First draw; the view is fitted at the next display frame.
  redraw();
  host_.nextFrame("fit");
  reportDrawn();
  // 5. Documents from outside.
  deliverStartupDocuments();
  host_.startTimer("warm", warmUpMilliseconds);
}

void App::loadStoredState() {
  auto store = platform::services().store;
  if (!store) return;
  if (auto text = store->get(std::string(recoveryKey))) {
    try {
      json::Value rec = json::parse(*text);
      GenogramDocument doc = GenogramDocument::parse(rec["xml"].asString());
      state_.doc = std::move(doc);
      if (rec["name"].isString()) state_.docName = rec["name"].asString();
    } catch (const std::exception&) {
      // An unreadable recovery copy leaves the blank document, without a message.
    }
  }
  if (auto text = store->get(std::string(prefsKey))) {
    try {
      applyPrefs(json::parse(*text));
    } catch (const std::exception&) {
      // Unreadable preferences: the defaults stand.
    }
  }
}

void App::applyPrefs(const json::Value& p) {
  if (p["theme"].truthy() && p["theme"].isString()) {
    state_.theme = p["theme"].asString();
    host_.setAttr("", "data-theme", state_.theme);
  }
  state_.pictureMode = p["pictureMode"].truthy();
  if (p["keepRecovery"].isBool() && !p["keepRecovery"].asBool()) state_.keepRecovery = false;
  if (p["gridLines"].isBool() && !p["gridLines"].asBool()) state_.gridLines = false;
  const json::Value& bars = p["bars"];
  auto mergeBool = [](const json::Value& v, bool& field) { if (v.isBool()) field = v.asBool(); };
  mergeBool(bars["standard"], state_.bars.standard);
  mergeBool(bars["navigation"], state_.bars.navigation);
  mergeBool(bars["emotional"], state_.bars.emotional);
  mergeBool(bars["genogram"], state_.bars.genogram);
  const json::Value& layout = p["layout"];
  if (layout["paper"].isString()) state_.layout.paper = layout["paper"].asString();
  mergeBool(layout["landscape"], state_.layout.landscape);
  if (layout["pagesWide"].isNumber()) state_.layout.pagesWide = static_cast<int>(layout["pagesWide"].asNumber());
  mergeBool(layout["title"], state_.layout.title);
  if (p["medical"].truthy()) {
    state_.medical = MedicalOptions{};
    auto opt = [](const json::Value& v) -> std::optional<bool> {
      if (v.isNull()) return std::nullopt;
      return v.truthy();
    };
    state_.medical.diagonal = opt(p["medical"]["diagonal"]);
    state_.medical.diamond = opt(p["medical"]["diamond"]);
    state_.medical.brackets = opt(p["medical"]["brackets"]);
  }
  auto readMap = [](const json::Value& v, std::map<std::string, std::string>& out) {
    if (!v.truthy()) return;
    out.clear();
    for (const auto& [k, val] : v.members())
      if (val.isString()) out[k] = val.asString();
  };
  readMap(p["phrases"], state_.phrases);
  readMap(p["translations"], state_.translations);
  state_.kinship = p["kinship"].truthy();
  if (p["smoothLines"].isBool()) state_.smoothLines = p["smoothLines"].asBool();
}

json::Value App::prefsRecord() const {
  using json::Value;
  Value p = Value::object();
  if (!state_.theme.empty()) p.set("theme", Value::string(state_.theme));
  p.set("pictureMode", Value::boolean(state_.pictureMode));
  p.set("keepRecovery", Value::boolean(state_.keepRecovery));
  Value bars = Value::object();
  bars.set("standard", Value::boolean(state_.bars.standard));
  bars.set("navigation", Value::boolean(state_.bars.navigation));
  bars.set("emotional", Value::boolean(state_.bars.emotional));
  bars.set("genogram", Value::boolean(state_.bars.genogram));
  p.set("bars", std::move(bars));
  p.set("gridLines", Value::boolean(state_.gridLines));
  Value medical = Value::object();
  if (state_.medical.diagonal) medical.set("diagonal", Value::boolean(*state_.medical.diagonal));
  if (state_.medical.diamond) medical.set("diamond", Value::boolean(*state_.medical.diamond));
  if (state_.medical.brackets) medical.set("brackets", Value::boolean(*state_.medical.brackets));
  p.set("medical", std::move(medical));
  Value layout = Value::object();
  layout.set("paper", Value::string(state_.layout.paper));
  layout.set("landscape", Value::boolean(state_.layout.landscape));
  layout.set("pagesWide", Value::number(state_.layout.pagesWide));
  layout.set("title", Value::boolean(state_.layout.title));
  p.set("layout", std::move(layout));
  p.set("kinship", Value::boolean(state_.kinship));
  p.set("smoothLines", Value::boolean(state_.smoothLines));
  auto writeMap = [](const std::map<std::string, std::string>& m) {
    Value o = Value::object();
    for (const auto& [k, v] : m) o.set(k, Value::string(v));
    return o;
  };
  p.set("phrases", writeMap(state_.phrases));
  p.set("translations", writeMap(state_.translations));
  return p;
}

void App::saveRecoveryCopy() {
  if (!state_.keepRecovery) {
    recoveryPending_ = false;
    host_.cancelTimer("recovery");
    if (auto store = platform::services().store) store->remove(std::string(recoveryKey));
    return;
  }
  // Writing a large document to the store takes longer than the rest of an edit, so the copy is
  // written just after the edit's drawing, at most recoveryDelayMilliseconds later, once for a
  // burst of edits; leaving the page writes a pending copy at once.
  if (recoveryPending_) return;
  recoveryPending_ = true;
  host_.startTimer("recovery", recoveryDelayMilliseconds);
}

void App::flushRecoveryCopy() {
  if (!recoveryPending_) return;
  recoveryPending_ = false;
  host_.cancelTimer("recovery");
  auto store = platform::services().store;
  if (!store || !state_.keepRecovery) return;
  json::Value rec = json::Value::object();
  rec.set("xml", json::Value::string(state_.doc.toXml()));
  rec.set("name", json::Value::string(state_.docName));
  store->set(std::string(recoveryKey), json::write(rec));  // failures (quota, no store) are ignored
}

void App::savePrefs() {
  if (auto store = platform::services().store) store->set(std::string(prefsKey), json::write(prefsRecord()));
}

void App::setPanel(bool right, bool hidden) {
  (right ? noRight_ : noLeft_) = hidden;
  host_.setClass("", right ? "no-right" : "no-left", hidden);
}

void App::onPrefersDark(bool dark) { facts_.prefersDark = dark; }

void App::onResize(double width, double height, double left, double top) {
  facts_.canvasWidth = width;
  facts_.canvasHeight = height;
  facts_.canvasLeft = left;
  facts_.canvasTop = top;
  applyView();
}

void App::onTimer(std::string_view name) {
  if (name == "toast") host_.setAttr("toast", "hidden", "");
  else if (name == "recovery") flushRecoveryCopy();
  else if (name == "warm") {
    // A few short runs rather than one long one: the page stays responsive, and each run lets
    // the engine optimise what the previous one made hot.
    try {
      exerciseDocumentPaths(renderOptions());
    } catch (const std::exception&) {
      // A warm-up that fails has changed nothing.
    }
    if (++warmUpRuns_ < warmUpRunCount) host_.startTimer("warm", warmUpMilliseconds);
  }
  else if (name == "fit") fitToView();
}

// ---------------------------------------------------------------------------------------------
// Transactions

void App::change(const std::function<void()>& edit) {
  if (state_.readOnly) {
    toast(readOnlyMessage);
    return;
  }
  state_.undoStack.push(state_.doc.toXml(), undoLimit);
  state_.redoStack.clear();
  try {
    edit();
  } catch (...) {
    // The snapshot stays on the undo stack, so undo restores the state before the edit.
    saveRecoveryCopy();
    redraw();
    throw;
  }
  saveRecoveryCopy();
  redraw();
}

void App::undo() {
  if (state_.undoStack.empty()) return;
  std::string snapshot = state_.undoStack.pop();
  state_.redoStack.push(state_.doc.toXml(), undoLimit);
  state_.doc = GenogramDocument::parse(snapshot);
  setSelection(state_.selection);
  saveRecoveryCopy();
  redraw();
}

void App::redo() {
  if (state_.redoStack.empty()) return;
  std::string snapshot = state_.redoStack.pop();
  state_.undoStack.push(state_.doc.toXml(), undoLimit);
  state_.doc = GenogramDocument::parse(snapshot);
  setSelection(state_.selection);
  saveRecoveryCopy();
  redraw();
}

void App::setSelection(std::vector<std::string> ids) {
  std::vector<std::string> kept;
  for (auto& id : ids)
    if (findObject(state_.doc, id) && std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(std::move(id));
  state_.selection = std::move(kept);
}

void App::toggleSelected(const std::string& id) {
  auto it = std::find(state_.selection.begin(), state_.selection.end(), id);
  if (it == state_.selection.end()) state_.selection.push_back(id);
  else state_.selection.erase(it);
}

std::vector<XmlElement*> App::selectedObjects() const {
  std::vector<XmlElement*> out;
  for (const auto& id : state_.selection)
    if (auto found = findObject(state_.doc, id)) out.push_back(found.object);
  return out;
}

std::vector<XmlElement*> App::selectedPeople() const {
  std::vector<XmlElement*> out;
  for (auto* e : selectedObjects())
    if (e->tag == "Individual") out.push_back(e);
  return out;
}

XmlElement* App::singleSelected(std::string_view tag) const {
  auto objects = selectedObjects();
  if (objects.size() != 1) return nullptr;
  if (!tag.empty() && objects[0]->tag != tag) return nullptr;
  return objects[0];
}

std::string App::notationInEffect() const {
  std::string n = pathText(state_.doc.root.get(), "Global/Display/SymbolNotation");
  if (n == "mcgoldrick" || n == "nsgc" || n == "genopro") return n;
  return "mcgoldrick";
}

RenderOptions App::renderOptions() const {
  RenderOptions o;
  std::string notation = notationInEffect();
  o.notation = parseNotation(notation);
  o.pictureMode = state_.pictureMode;
  o.hideEmotional = !state_.showEmotional;
  if (notation == "genopro") {
    MedicalFlags m;
    m.diagonal = state_.medical.diagonal.value_or(false);
    m.diamond = state_.medical.diamond.value_or(false);
    m.brackets = state_.medical.brackets.value_or(false);
    o.medical = m;
  }
  o.kinship = notation == "nsgc" ? false : state_.kinship;
  o.smooth = state_.smoothLines;
  return o;
}

std::string App::translateLabel(std::string_view label) const {
  auto it = state_.translations.find(std::string(label));
  if (it != state_.translations.end() && !it->second.empty()) return it->second;
  return std::string(label);
}

// ---------------------------------------------------------------------------------------------
// Drawing the window

void App::toast(std::string_view message) {
  host_.setText("toast", message);
  host_.removeAttr("toast", "hidden");
  host_.startTimer("toast", toastMilliseconds);
}

namespace {
int peopleOnActiveMap(const GenogramDocument& doc, const std::vector<XmlElement*>& people) {
  const std::string map = doc.activeMap();
  int onMap = 0;
  for (auto* p : people)
    if (doc.mapOf(p) == map) ++onMap;
  return onMap;
}

// The status bar's people text for `onMap` of the document's `people` on the active GenoMap.
std::string statusLine(const GenogramDocument& doc, int onMap, std::size_t people) {
  int families = 0;
  for (auto* f : doc.families())
    if (f->attr("IsLabel") != "Y") ++families;
  return peopleStatus(onMap, doc.activeMap(), static_cast<int>(people), families);
}
}  // namespace

std::string App::statusText() const {
  const auto people = state_.doc.people();
  return statusLine(state_.doc, peopleOnActiveMap(state_.doc, people), people.size());
}

void App::reportDrawn() {
  if (facts_.shellTestMode) testReport("drawn", {state_.docName, statusText()});
}

void App::redraw() {
  const GenogramDocument& doc = state_.doc;
  const std::string map = doc.activeMap();
  // 1. The drawing of the active GenoMap.
  drawWorld(doc);
  // 4. The view.
  applyView();
  // 5. The empty-state card shows while the active GenoMap holds no object.
  if (objectCount(doc, map) > 0) host_.setAttr("empty", "hidden", "");
  else host_.removeAttr("empty", "hidden");
  // 6. The dot grid.
  if (state_.gridLines) host_.removeAttr("grid", "visibility");
  else host_.setAttr("grid", "visibility", "hidden");
  // 7. Read-only class.
  host_.setClass("", "read-only", state_.readOnly);
  // 8. The name field.
  std::string shown = state_.docName;
  if (endsWithNoCase(shown, ".gno")) shown.resize(shown.size() - 4);
  host_.setValue("docName", shown);
  // 9. Inspector tabs and panes, the Details toggle.
  bool details = state_.inspectorTab == "details";
  host_.setClass("tabDetails", "on", details);
  host_.setClass("tabProblems", "on", !details);
  if (details) {
    host_.removeAttr("props", "hidden");
    host_.setAttr("problems", "hidden", "");
  } else {
    host_.setAttr("props", "hidden", "");
    host_.removeAttr("problems", "hidden");
  }
  host_.setAttr("detailsToggle", "aria-expanded", noRight_ ? "false" : "true");
  // 10, 11. Status texts.
  const auto people = doc.people();
  const int onMap = peopleOnActiveMap(doc, people);
  host_.setText("peopleCount", std::to_string(onMap));
  host_.setText("status", statusLine(doc, onMap, people.size()));
  host_.setText("status2", selectionStatus(state_.selection.size(), 0));
  // 12. Undo and Redo.
  if (state_.undoStack.empty()) host_.setAttr("undoBtn", "disabled", "");
  else host_.removeAttr("undoBtn", "disabled");
  if (state_.redoStack.empty()) host_.setAttr("redoBtn", "disabled", "");
  else host_.removeAttr("redoBtn", "disabled");
}

void App::drawWorld(const GenogramDocument& doc) {
  RenderOptions options = renderOptions();
  // Everything within half a window's size of the visible part is drawn, so that panning and
  // zooming out a little need no new drawing.
  if (auto visible = visibleRect()) {
    const double w = (visible->right - visible->left) / 2, h = (visible->bottom - visible->top) / 2;
    options.cullTo = DrawingRect{visible->left - w, visible->top - h, visible->right + w, visible->bottom + h};
  }
  std::unordered_set<std::string> selected(state_.selection.begin(), state_.selection.end());
  auto markup = std::make_unique<const std::string>(SvgRenderer(doc, doc.activeMap(), std::move(selected), options).render());
  std::optional<std::vector<MarkupItem>> items = topLevelElements(*markup);
  std::optional<std::vector<HtmlPatch>> patch;
  if (items && worldMarkup_) patch = patchBetween(worldItems_, *items, 32 + items->size() / 8);
  if (patch) {
    if (!patch->empty()) host_.patchHtml("world", *patch);
  } else {
    host_.setHtml("world", *markup);
  }
  worldItems_ = items ? std::move(*items) : std::vector<MarkupItem>{};
  worldMarkup_ = items ? std::move(markup) : nullptr;
  worldCull_ = options.cullTo;
}

std::optional<DrawingRect> App::visibleRect() const {
  const View& v = state_.view;
  if (facts_.canvasWidth <= 0 || facts_.canvasHeight <= 0 || !(v.s > 0)) return std::nullopt;
  return DrawingRect{v.x, v.y, v.x + facts_.canvasWidth / v.s, v.y + facts_.canvasHeight / v.s};
}

// ---------------------------------------------------------------------------------------------
// View

namespace {
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}
}  // namespace

App::WorldPoint App::screenToWorld(double px, double py) const {
  const View& v = state_.view;
  return {(px - facts_.canvasLeft) / v.s + v.x, (py - facts_.canvasTop) / v.s + v.y};
}

Point App::viewCentre() const {
  const View& v = state_.view;
  return Point{v.x + facts_.canvasWidth / 2 / v.s, -(v.y + facts_.canvasHeight / 2 / v.s)};
}

void App::centreOn(double X, double Y) {
  View& v = state_.view;
  v.x = X - facts_.canvasWidth / 2 / v.s;
  v.y = -Y - facts_.canvasHeight / 2 / v.s;
  applyView();
}

void App::applyView() {
  const View& v = state_.view;
  host_.setAttr("world", "transform", "scale(" + num(v.s) + ") translate(" + num(-v.x) + " " + num(-v.y) + ")");
  host_.setAttr("dots", "width", num(20 * v.s));
  host_.setAttr("dots", "height", num(20 * v.s));
  host_.setAttr("dots", "x", num(-v.x * v.s));
  host_.setAttr("dots", "y", num(-v.y * v.s));
  host_.setText("zoomVal", std::to_string(static_cast<long>(std::lround(v.s * 100))) + "%");
  // The drawing is culled around the view it was made for: draw again when the view leaves it,
  // or when zooming in has made it far larger than needed. A move preview keeps its own drawing.
  if (gesture_ && gesture_->kind == "move") return;
  std::optional<DrawingRect> visible = visibleRect();
  if (!visible) {
    if (worldCull_) drawWorld(state_.doc);
    return;
  }
  if (!worldCull_) return;  // drawn whole
  const DrawingRect& c = *worldCull_;
  const bool inside = visible->left >= c.left && visible->right <= c.right && visible->top >= c.top &&
                      visible->bottom <= c.bottom;
  const bool oversized = (c.right - c.left) > 9 * (visible->right - visible->left);
  if (!inside || oversized) drawWorld(state_.doc);
}

bool App::fitViewToMap() {
  double w = facts_.canvasWidth, h = facts_.canvasHeight;
  if (w <= 0 || h <= 0) return false;
  MapExtent box = mapExtent(state_.doc, state_.doc.activeMap());
  View& v = state_.view;
  v.s = std::clamp(std::min(w / box.w, h / box.h), 0.1, 3.0);
  v.x = box.x - (w / v.s - box.w) / 2;
  v.y = box.y - (h / v.s - box.h) / 2;
  return true;
}

void App::fitToView() {
  if (fitViewToMap()) applyView();
}

void App::zoomAbout(double factor, std::optional<std::pair<double, double>> screenPoint) {
  auto [px, py] = screenPoint.value_or(std::make_pair(facts_.canvasLeft + facts_.canvasWidth / 2,
                                                      facts_.canvasTop + facts_.canvasHeight / 2));
  WorldPoint under = screenToWorld(px, py);
  View& v = state_.view;
  v.s = std::clamp(v.s * factor, 0.05, 8.0);
  v.x = under.x - (px - facts_.canvasLeft) / v.s;
  v.y = under.y - (py - facts_.canvasTop) / v.s;
  applyView();
}

}  // namespace rw::ui
