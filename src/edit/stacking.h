// Changing the stacking order of a selection: the z attribute of Position, 100 when absent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// For each keyed object with a Position: `front` puts it above every individual, family, label
// and shape of the document (all brought to front together share one value), `back` below them
// all, `forward` and `backward` move it one up or down, `restore` gives it the default 100, which
// is written as no attribute. Another operation changes nothing.
void setZOrder(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view operation);

}  // namespace rw
