/*
 * Turns the page's JSON report of a pointer event into a PointerInput, mapping phase and device
 * names to enums and screening out non-finite numbers. Unreadable JSON or an unknown phase yields
 * nothing; every other field falls back to a default.
 */
#include "ui/pointer.h"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/json.h"

namespace rw::ui {

namespace {

// A finite number, else not a number.
double coordinate(const json::Value& v) {
  // Not a number rather than 0, so a missing point cannot be taken for the screen's origin.
  return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : std::numeric_limits<double>::quiet_NaN();
}

// A finite pressure, else none.
double pressure(const json::Value& v) { return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : -1; }

}  // namespace

std::optional<PointerPhase> pointerPhaseNamed(std::string_view name) {
  if (name == "down") return PointerPhase::down;
  if (name == "move") return PointerPhase::move;
  if (name == "up") return PointerPhase::up;
  if (name == "cancel") return PointerPhase::cancel;
  if (name == "dblclick") return PointerPhase::doubleClick;
  if (name == "contextmenu") return PointerPhase::contextMenu;
  return std::nullopt;
}

PointerType pointerTypeNamed(std::string_view name) {
  if (name == "pen") return PointerType::pen;
  if (name == "touch") return PointerType::touch;
  return PointerType::mouse;
}

std::optional<PointerInput> readPointerInput(std::string_view text) {
  json::Value v;
  try {
    v = json::parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The phase decides the whole event: an unknown name returns nothing before any other field is
  // read.
  const std::optional<PointerPhase> phase = pointerPhaseNamed(v["type"].asString());
  if (!phase) return std::nullopt;
  PointerInput p;
  p.phase = *phase;
  p.id = static_cast<int>(v["id"].asNumber());
  p.type = pointerTypeNamed(v["kind"].asString());
  p.button = static_cast<int>(v["button"].asNumber());
  p.x = coordinate(v["x"]);
  p.y = coordinate(v["y"]);
  p.pressure = pressure(v["pressure"]);
  // A non-finite time stamp becomes 0.
  p.time = std::isfinite(v["t"].asNumber()) ? v["t"].asNumber() : 0;
  p.shift = v["shift"].truthy();
  p.ctrl = v["ctrl"].truthy();
  p.meta = v["meta"].truthy();
  p.obj = v["obj"].asString();
  for (const auto& [field, number] : v["handle"].members()) {
    // Only handle fields that handleNamed accepts are kept; when several are accepted, the last
    // one read wins.
    if (std::optional<HandleRef> handle = handleNamed(field, number.asString())) p.handle = handle;
  }
  for (const json::Value& sample : v["samples"].items()) {
    const std::vector<json::Value>& values = sample.items();
    // A sample needs at least x and y; a third value, when present, is its pressure, otherwise -1,
    // so [10, 20] becomes (10, 20, -1).
    if (values.size() < 2) continue;
    const double x = coordinate(values[0]), y = coordinate(values[1]);
    if (std::isnan(x) || std::isnan(y)) continue;
    p.samples.push_back({x, y, values.size() > 2 ? pressure(values[2]) : -1});
  }
  return p;
}

}  // namespace rw::ui
