// Separation and divorce marks on a couple line: the family's Relationships text, a run of
// entries each made of a letter ("s" separation, "r" separation repaired, "d" divorce, "m"
// divorce repaired) and its offset from the left end of the line ("s12d30").
#pragma once

#include <string_view>

#include "model/document.h"

namespace rw {

// Appends a mark to the family's couple line: the letter and the offset rounded to a whole
// number and clamped to the line's width. Other letters, and elements that are no Family,
// change nothing.
void addMark(GenogramDocument& doc, XmlElement& family, std::string_view letter, double offset);

// Removes every mark of the family.
void removeMarks(XmlElement& family);

}  // namespace rw
