#include "edit/presets.h"

#include <memory>
#include <string>

namespace rw {

namespace {

// The Individuals among the elements the keys resolve to, in key order.
std::vector<XmlElement*> keyedIndividuals(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  std::vector<XmlElement*> out;
  for (const std::string& key : keys) {
    FoundObject found = findObject(doc, key);
    if (found && found.object->tag == "Individual") out.push_back(found.object);
  }
  return out;
}

void applyPresetTo(XmlElement& person, const MedicalPreset* preset) {
  XmlElement& gender = ensurePath(person, "Display/Colors/Gender");
  if (!preset || preset->hasOutline()) gender.removeAttr("Symbol");
  if (!preset || preset->hasFill()) {
    while (XmlElement* old = firstChild(&gender, "Fill")) removeChild(gender, old);
    setDisplayFlag(person, kVerticalBarFlag, false);
    setDisplayFlag(person, kHorizontalBarFlag, false);
  }
  if (!preset) return;
  if (preset->hasOutline()) gender.setAttr("Symbol", preset->symbol);
  if (preset->hasFill()) {
    gender.append(presetFill(*preset));
    for (char letter : preset->flags) setDisplayFlag(person, letter, true);
  }
}

// The bar letters among the element's display flags, in their stored order.
std::string barFlags(const XmlElement& element) {
  std::string bars;
  for (char letter : attrOf(getPath(&element, "Display/Flags"), "Enable"))
    if (letter == kVerticalBarFlag || letter == kHorizontalBarFlag) bars.push_back(letter);
  return bars;
}

}  // namespace

std::unique_ptr<XmlElement> presetFill(const MedicalPreset& preset) {
  auto fill = makeElement("Fill", {{"Mask", std::to_string(preset.mask)}});
  if (!preset.pattern.empty()) fill->setAttr("Pattern", preset.pattern);
  auto addHalf = [&](std::string_view tag, std::string_view left, std::string_view right) {
    if (left.empty() && right.empty()) return;
    XmlElement& half = fill->append(makeElement(std::string(tag)));
    if (!left.empty()) half.setAttr("Left", left);
    if (!right.empty()) half.setAttr("Right", right);
  };
  addHalf("Top", preset.quarters[0], preset.quarters[1]);
  addHalf("Bottom", preset.quarters[2], preset.quarters[3]);
  return fill;
}

bool wearsPreset(const XmlElement& person, const MedicalPreset& preset) {
  const XmlElement* gender = getPath(&person, "Display/Colors/Gender");
  if (!gender) return false;
  if (preset.hasOutline()) return gender->attr("Symbol") == preset.symbol;
  const XmlElement* fill = firstChild(gender, "Fill");
  if (!fill || fill->attr("Mask") != std::to_string(preset.mask)) return false;
  for (std::size_t quarter = 0; quarter < preset.quarters.size(); ++quarter) {
    const std::string_view colour = preset.quarters[quarter];
    if (colour.empty()) continue;
    const XmlElement* half = firstChild(fill, quarter < 2 ? "Top" : "Bottom");
    if (attrOf(half, quarter % 2 == 0 ? "Left" : "Right") != colour) return false;
  }
  return barFlags(person) == preset.flags;
}

void applyPreset(GenogramDocument& doc, const std::vector<std::string>& keys, int code) {
  const MedicalPreset* preset = medicalPreset(code);
  for (XmlElement* person : keyedIndividuals(doc, keys)) applyPresetTo(*person, preset);
}

void setDisplayFlag(XmlElement& element, char letter, bool on) {
  XmlElement& flags = ensurePath(element, "Display/Flags");
  std::string enable(flags.attr("Enable"));
  if (const std::size_t at = enable.find(letter); at != std::string::npos) enable.erase(at, 1);
  if (on) enable += letter;
  if (enable.empty())
    flags.removeAttr("Enable");
  else
    flags.setAttr("Enable", enable);
}

void toggleIndexPerson(GenogramDocument& doc, const std::vector<std::string>& keys) {
  const std::vector<XmlElement*> people = keyedIndividuals(doc, keys);
  bool allMarked = true;
  for (const XmlElement* person : people) allMarked = allMarked && isIndexPerson(*person);
  for (XmlElement* person : people) setDisplayFlag(*person, kIndexPersonFlag, !allMarked);
}

bool isIndexPerson(const XmlElement& element) {
  const XmlElement* flags = getPath(&element, "Display/Flags");
  return flags && flags->attr("Enable").find(kIndexPersonFlag) != std::string_view::npos;
}

}  // namespace rw
