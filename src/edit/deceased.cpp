/*
 * Sets or tests the IsDead flag, but only on the individuals among the objects the keys resolve
 * to; any other kind found is skipped by both operations.
 */
#include "edit/deceased.h"

#include "model/vocabulary.h"

namespace rw {

void setDeceased(GenogramDocument& doc, const std::vector<std::string>& keys, bool on) {
  for (const FoundObject& found : findObjects(doc, keys))
    if (found.object->tag == "Individual") setPathText(*found.object, "IsDead", on ? "Y" : "");
}

bool allMarkedDeceased(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  bool any = false;
  for (const FoundObject& found : findObjects(doc, keys)) {
    if (found.object->tag != "Individual") continue;
    // A single living individual settles the answer, whatever the later keys name.
    if (!isFlag(pathText(found.object, "IsDead"))) return false;
    any = true;
  }
  return any;
}

}  // namespace rw
