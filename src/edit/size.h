// Changing the size of a selection's symbols.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// Sets the Size of the Position of each keyed object that has one. The change "+1" takes the next
// larger code (never beyond XXXX), "-1" the next smaller (never below T), "equal" the size of the
// first such object, anything else is the new code itself; a present code that is not a size code
// counts as below T. M, the default, is written as no attribute.
void setSize(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view change);

}  // namespace rw
