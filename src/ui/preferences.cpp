/*
 * Converts between `Preferences` and the JSON record kept in the local store. `readPreferences`
 * merges a record over values already set: some fields are replaced, some only switched off, and
 * some reset when absent. `preferencesRecord` writes all fields back, leaving out an empty theme
 * and unset medical flags.
 */
#include "ui/preferences.h"

namespace rw::ui {

namespace {

void mergeBool(const json::Value& value, bool& field) {
  // Members of any other type, or missing ones, keep the current value.
  if (value.isBool()) field = value.asBool();
}

std::optional<bool> optionalFlag(const json::Value& value) {
  // Anything but null becomes set, by truthiness, so a non-bool value such as 1 reads as true.
  if (value.isNull()) return std::nullopt;
  return value.truthy();
}

void readTextMap(const json::Value& value, std::map<std::string, std::string>& out) {
  // A falsy record leaves the map as it is. A truthy one replaces it entirely, and members that
  // are not strings are dropped.
  if (!value.truthy()) return;
  out.clear();
  for (const auto& [key, text] : value.members())
    if (text.isString()) out[key] = text.asString();
}

json::Value textMapRecord(const std::map<std::string, std::string>& map) {
  json::Value record = json::Value::object();
  for (const auto& [key, text] : map) record.set(key, json::Value::string(text));
  return record;
}

}  // namespace

void readPreferences(const json::Value& p, Preferences& prefs) {
  if (p["theme"].truthy() && p["theme"].isString()) prefs.theme = p["theme"].asString();
  // Read by truthiness, so a record without it turns picture mode off.
  prefs.pictureMode = p["pictureMode"].truthy();
  // Only an explicit false changes this; true or absent keeps the current value.
  if (p["keepRecovery"].isBool() && !p["keepRecovery"].asBool()) prefs.keepRecovery = false;
  if (p["gridLines"].isBool() && !p["gridLines"].asBool()) prefs.gridLines = false;
  const json::Value& bars = p["bars"];
  mergeBool(bars["standard"], prefs.bars.standard);
  mergeBool(bars["navigation"], prefs.bars.navigation);
  mergeBool(bars["emotional"], prefs.bars.emotional);
  mergeBool(bars["genogram"], prefs.bars.genogram);
  const json::Value& layout = p["layout"];
  if (layout["paper"].isString()) prefs.layout.paper = layout["paper"].asString();
  mergeBool(layout["landscape"], prefs.layout.landscape);
  // The cast truncates toward zero, so 2.7 is read as 2.
  if (layout["pagesWide"].isNumber()) prefs.layout.pagesWide = static_cast<int>(layout["pagesWide"].asNumber());
  mergeBool(layout["title"], prefs.layout.title);
  if (p["medical"].truthy()) {
    // Starts from empty options so that flags missing from the record become unset instead of
    // keeping older values.
    prefs.medical = MedicalOptions{};
    prefs.medical.diagonal = optionalFlag(p["medical"]["diagonal"]);
    prefs.medical.diamond = optionalFlag(p["medical"]["diamond"]);
    prefs.medical.brackets = optionalFlag(p["medical"]["brackets"]);
  }
  readTextMap(p["phrases"], prefs.phrases);
  readTextMap(p["translations"], prefs.translations);
  // Like `pictureMode`, it is off when the record lacks it.
  prefs.kinship = p["kinship"].truthy();
  mergeBool(p["smoothLines"], prefs.smoothLines);
}

json::Value preferencesRecord(const Preferences& prefs) {
  using json::Value;
  Value p = Value::object();
  // An empty theme is omitted rather than written as an empty string.
  if (!prefs.theme.empty()) p.set("theme", Value::string(prefs.theme));
  p.set("pictureMode", Value::boolean(prefs.pictureMode));
  p.set("keepRecovery", Value::boolean(prefs.keepRecovery));
  Value bars = Value::object();
  bars.set("standard", Value::boolean(prefs.bars.standard));
  bars.set("navigation", Value::boolean(prefs.bars.navigation));
  bars.set("emotional", Value::boolean(prefs.bars.emotional));
  bars.set("genogram", Value::boolean(prefs.bars.genogram));
  p.set("bars", std::move(bars));
  p.set("gridLines", Value::boolean(prefs.gridLines));
  Value medical = Value::object();
  // Only flags that are set are written, so unset ones stay out of the record.
  if (prefs.medical.diagonal) medical.set("diagonal", Value::boolean(*prefs.medical.diagonal));
  if (prefs.medical.diamond) medical.set("diamond", Value::boolean(*prefs.medical.diamond));
  if (prefs.medical.brackets) medical.set("brackets", Value::boolean(*prefs.medical.brackets));
  p.set("medical", std::move(medical));
  Value layout = Value::object();
  layout.set("paper", Value::string(prefs.layout.paper));
  layout.set("landscape", Value::boolean(prefs.layout.landscape));
  layout.set("pagesWide", Value::number(prefs.layout.pagesWide));
  layout.set("title", Value::boolean(prefs.layout.title));
  p.set("layout", std::move(layout));
  p.set("kinship", Value::boolean(prefs.kinship));
  p.set("smoothLines", Value::boolean(prefs.smoothLines));
  p.set("phrases", textMapRecord(prefs.phrases));
  p.set("translations", textMapRecord(prefs.translations));
  return p;
}

}  // namespace rw::ui
