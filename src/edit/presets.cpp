/*
 * Applies medical presets to the Individuals that keys name, and switches the letters of
 * Display/Flags Enable. applyPreset looks up the code once and hands the same preset (null when
 * the code has none) to applyPresetTo for each person. applyPresetTo first clears what the preset
 * will replace, then writes its own values. Fills and index-person marking both go through
 * setDisplayFlag.
 */
#include "edit/presets.h"

#include <memory>
#include <string>

#include "model/medical_presets.h"

namespace rw {

namespace {

// The Individuals among the elements the keys resolve to, in key order.
std::vector<XmlElement*> keyedIndividuals(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  std::vector<XmlElement*> out;
  for (const std::string& key : keys) {
    FoundObject found = findObject(doc, key);
    // Keys that resolve to nothing or to a non-Individual are dropped; a person keyed twice is
    // listed twice.
    if (found && found.object->tag == "Individual") out.push_back(found.object);
  }
  return out;
}

// A Fill element for the preset: its Mask, its Pattern, and a Top and a Bottom holding the
// colours of the quarters it fills.
std::unique_ptr<XmlElement> presetFill(const MedicalPreset& preset) {
  auto fill = makeElement("Fill", {{"Mask", std::to_string(preset.mask)}});
  if (!preset.pattern.empty()) fill->setAttr("Pattern", preset.pattern);
  auto addHalf = [&](std::string_view tag, std::string_view left, std::string_view right) {
    // A half with no colours is left out, so a preset colouring only quarters 0 and 1 writes a Top
    // and no Bottom.
    if (left.empty() && right.empty()) return;
    XmlElement& half = fill->append(makeElement(std::string(tag)));
    if (!left.empty()) half.setAttr("Left", left);
    if (!right.empty()) half.setAttr("Right", right);
  };
  addHalf("Top", preset.quarters[0], preset.quarters[1]);
  addHalf("Bottom", preset.quarters[2], preset.quarters[3]);
  return fill;
}

void applyPresetTo(XmlElement& person, const MedicalPreset* preset) {
  XmlElement& gender = ensurePath(person, "Display/Colors/Gender");
  // A null preset clears both parts; an outline preset clears only the Symbol, and a fill preset
  // only the fills and bars.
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
    // The bars were cleared above, so the preset's own letters can switch a bar back on.
    for (char letter : preset->flags) setDisplayFlag(person, letter, true);
  }
}

}  // namespace

void applyPreset(GenogramDocument& doc, const std::vector<std::string>& keys, int code) {
  const MedicalPreset* preset = medicalPreset(code);
  for (XmlElement* person : keyedIndividuals(doc, keys)) applyPresetTo(*person, preset);
}

void setDisplayFlag(XmlElement& element, char letter, bool on) {
  XmlElement& flags = ensurePath(element, "Display/Flags");
  std::string enable(flags.attr("Enable"));
  // With Enable "bV", switching 'b' on gives "Vb", and switching it off gives "V".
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
  // With no people, allMarked stays true and the next loop has nothing to change.
  for (const XmlElement* person : people) allMarked = allMarked && isIndexPerson(*person);
  for (XmlElement* person : people) setDisplayFlag(*person, kIndexPersonFlag, !allMarked);
}

bool isIndexPerson(const XmlElement& element) {
  // getPath only reads, so checking never creates Display/Flags.
  const XmlElement* flags = getPath(&element, "Display/Flags");
  return flags && flags->attr("Enable").find(kIndexPersonFlag) != std::string_view::npos;
}

}  // namespace rw
