// Hyperlinked copies: the same person drawn again on another GenoMap.
#pragma once

#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// A new Individual on the map that stands for the real person behind `person` (a copy of a copy
// refers to the same real person): it shows the real person's display name and Display settings
// and sits at `person`'s position, not re-snapped. The caller makes the map active and selects
// the copy. Null (nothing created) when the real person has no identifier to refer to.
XmlElement* newHyperlink(GenogramDocument& doc, const XmlElement& person, std::string_view map);

// The real person behind `person`, followed by all its copies in document order.
std::vector<XmlElement*> hyperlinkChain(const GenogramDocument& doc, const XmlElement& person);

}  // namespace rw
