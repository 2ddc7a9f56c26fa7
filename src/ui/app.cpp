#include "ui/app.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/json.h"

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

bool App::isDark() const {
  if (state_.theme == "dark") return true;
  if (state_.theme.empty()) return facts_.prefersDark;
  return false;
}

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
  // 4. First draw.
  redraw();
  // 5. Documents from outside.
  if (facts_.shellPresent) deliverShellFiles();
}

void App::setPanel(bool right, bool hidden) {
  (right ? noRight_ : noLeft_) = hidden;
  host_.setClass("", right ? "no-right" : "no-left", hidden);
}

void App::deliverShellFiles() {
  host_.shellInvoke("initial_files", "null", [this](bool ok, std::string result) {
    std::vector<std::string> names;
    if (ok) {
      try {
        json::Value list = json::parse(result);
        for (const auto& rec : list.items()) {
          std::string name = rec["name"].asString();
          std::vector<std::uint8_t> bytes;
          bytes.reserve(rec["bytes"].items().size());
          for (const auto& b : rec["bytes"].items()) bytes.push_back(static_cast<std::uint8_t>(b.asNumber()));
          names.push_back(name);
          openFile(std::move(name), std::move(bytes));
        }
      } catch (const std::exception&) {
        // A malformed answer delivers nothing; the window stays as it is.
      }
    }
    if (facts_.shellTestMode) {
      json::Value report = json::Value::object();
      report.set("event", json::Value::string("initial_files"));
      json::Value& list = report.set("names", json::Value::array());
      for (auto& n : names) list.push(json::Value::string(n));
      host_.shellInvoke("test_report", json::write(report), [](bool, std::string) {});
    }
    // Subscribe only after the pending documents were taken, as the shell expects.
    host_.shellListen("open-file");
  });
}

void App::onShellEvent(std::string_view event, std::string_view payloadJson) {
  if (event != "open-file") return;
  std::string name;
  try {
    json::Value rec = json::parse(payloadJson);
    name = rec["name"].asString();
    std::vector<std::uint8_t> bytes;
    for (const auto& b : rec["bytes"].items()) bytes.push_back(static_cast<std::uint8_t>(b.asNumber()));
    openFile(name, std::move(bytes));
  } catch (const std::exception&) {
    return;
  }
  if (facts_.shellTestMode) {
    json::Value report = json::Value::object();
    report.set("event", json::Value::string("open-file"));
    report.set("names", json::Value::array()).push(json::Value::string(name));
    host_.shellInvoke("test_report", json::write(report), [](bool, std::string) {});
  }
}

void App::openFile(std::string name, std::vector<std::uint8_t> bytes) {
  (void)bytes;
  state_.docName = std::move(name);
  redraw();
}

void App::onPrefersDark(bool dark) { facts_.prefersDark = dark; }

bool App::runCommand(std::string_view id) {
  if (id == "theme") {
    state_.theme = isDark() ? "light" : "dark";
    host_.setAttr("", "data-theme", state_.theme);
    redraw();
    return true;
  }
  if (id == "panelLeft") {
    setPanel(false, !noLeft_);
    return true;
  }
  if (id == "panelRight") {
    setPanel(true, !noRight_);
    redraw();
    if (noRight_) host_.focus("detailsToggle");
    return true;
  }
  if (id == "tab:details" || id == "tab:problems") {
    state_.inspectorTab = std::string(id.substr(4));
    redraw();
    return true;
  }
  return false;
}

void App::onTimer(std::string_view name) {
  if (name == "toast") host_.setAttr("toast", "hidden", "");
}

void App::toast(std::string_view message) {
  host_.setText("toast", message);
  host_.removeAttr("toast", "hidden");
  host_.startTimer("toast", toastMilliseconds);
}

void App::redraw() {
  // The empty-state card shows while the active GenoMap holds no object.
  host_.removeAttr("empty", "hidden");
  host_.setClass("grid", "off", !state_.gridLines);
  if (state_.gridLines) host_.removeAttr("grid", "visibility");
  else host_.setAttr("grid", "visibility", "hidden");
  host_.setClass("", "read-only", state_.readOnly);
  std::string shown = state_.docName;
  if (shown.size() >= 4) {
    std::string tail = shown.substr(shown.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    if (tail == ".gno") shown.resize(shown.size() - 4);
  }
  host_.setValue("docName", shown);
  // Inspector tabs and panes.
  bool details = state_.inspectorTab == "details";
  host_.setClass("tabDetails", "on", details);
  host_.setClass("tabProblems", "on", !details);
  if (details) { host_.removeAttr("props", "hidden"); host_.setAttr("problems", "hidden", ""); }
  else { host_.setAttr("props", "hidden", ""); host_.removeAttr("problems", "hidden"); }
  host_.setAttr("detailsToggle", "aria-expanded", noRight_ ? "false" : "true");
  host_.setText("peopleCount", "0");
  host_.setText("status", peopleStatus(0, "GenoMap1", 0, 0));
  host_.setText("status2", selectionStatus(state_.selection.size(), 0));
  if (state_.undoStack.empty()) host_.setAttr("undoBtn", "disabled", ""); else host_.removeAttr("undoBtn", "disabled");
  if (state_.redoStack.empty()) host_.setAttr("redoBtn", "disabled", ""); else host_.removeAttr("redoBtn", "disabled");
}

}  // namespace rw::ui
