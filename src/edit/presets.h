// Applying medical and condition presets to people, and the display flags they share with the
// index-person mark. Each operation edits the element tree in place and never fails; keys that do
// not name an Individual are skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/medical_presets.h"

namespace rw {

// Display/Flags letters: the index person and the bars drawn through the symbol.
inline constexpr char kIndexPersonFlag = 'b';
inline constexpr char kVerticalBarFlag = 'V';
inline constexpr char kHorizontalBarFlag = 'H';

// Applies the preset of the code (model/medical_presets.h) to every keyed Individual, in its
// Display/Colors/Gender (created when missing). A fill preset replaces any earlier fill and bars
// and keeps the outline colour; an outline preset replaces the outline colour and keeps the fill;
// any code that is no preset (0 in particular) clears both.
void applyPreset(GenogramDocument& doc, const std::vector<std::string>& keys, int code);

// The Fill element a fill preset writes: its Mask, its Pattern when it has one, and a Top and a
// Bottom holding the colours of the quarters it sets (each only when it sets one of them).
std::unique_ptr<XmlElement> presetFill(const MedicalPreset& preset);

// Whether the person wears the preset: an outline preset when the Symbol of its
// Display/Colors/Gender is the preset's colour; a fill preset when that element's Fill has the
// preset's Mask, every quarter colour the preset sets is the matching Left or Right of the fill's
// Top or Bottom, and the bar letters ("V", "H") among the person's display flags, in their stored
// order, are exactly the preset's flags.
bool wearsPreset(const XmlElement& person, const MedicalPreset& preset);

// Switches one letter of the element's Display/Flags Enable (the element created when missing,
// also when switching off): the letter's first occurrence is removed and, when switching on,
// appended at the end; an Enable left empty is removed.
void setDisplayFlag(XmlElement& element, char letter, bool on);

// Among the keyed Individuals: when all are index persons, unmarks them all; otherwise marks
// them all.
void toggleIndexPerson(GenogramDocument& doc, const std::vector<std::string>& keys);

// Whether the element's Display/Flags Enable holds the index-person letter.
bool isIndexPerson(const XmlElement& element);

}  // namespace rw
