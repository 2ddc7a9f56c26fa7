// Moving a selection to another GenoMap.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// Puts the keyed objects on the map, together with every family that has at least one member
// (parent or child) and all of whose members are keyed. Objects on the document's first GenoMap
// carry no GenoMap attribute. The caller clears the selection afterwards.
void moveToMap(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view map);

}  // namespace rw
