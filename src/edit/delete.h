// Deleting a selection with everything that hangs on it.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

namespace rw {

// Removes the objects named by the keys and what depends on them:
// - the hyperlinked copies of every keyed person (deleting a copy leaves the person it copies);
// - every pedigree link whose individual or family was removed, every emotional and social
//   relationship with a removed end, every Twin of a removed family;
// - at last every family that no pedigree link refers to any more (also one that had none before).
// All keys are resolved before anything is removed, so tag#index keys name the objects as they
// were; keys that resolve to nothing are ignored.
void deleteObjects(GenogramDocument& doc, const std::vector<std::string>& keys);

}  // namespace rw
