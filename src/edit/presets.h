// Applying medical and condition presets to people, and the display flags they share with the
// index-person mark. Each operation edits the element tree in place and never fails; keys that do
// not name an Individual are skipped.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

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
