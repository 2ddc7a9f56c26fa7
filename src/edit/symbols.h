// Special symbols and secrets placed beside a person.
#pragma once

#include <string_view>

#include "model/document.h"

namespace rw {

// A new symbol beside the person at the given position, on the map: for the kind "Immigration"
// or "MultipleCultures" a SpecialSymbol 50 to the right, for "Secret" a Secret 50 to the left
// and 10 above, each black and rounded to the grid. Null (nothing created) for any other kind.
XmlElement* newSymbol(GenogramDocument& doc, std::string_view kind, Point personPosition, std::string_view map);

}  // namespace rw
