// Marking a selection's people deceased or living.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

namespace rw {

// Every keyed individual gets IsDead "Y" (on) or loses IsDead (off); other kinds are ignored.
// A Death record is left as it is.
void setDeceased(GenogramDocument& doc, const std::vector<std::string>& keys, bool on);

// Whether every keyed individual carries IsDead "Y" (false when none is keyed): the menu item
// marks all deceased unless this holds, and then marks all living.
bool allMarkedDeceased(const GenogramDocument& doc, const std::vector<std::string>& keys);

}  // namespace rw
