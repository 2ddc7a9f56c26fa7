/*
 * setZOrder first scans every individual, family, label and shape for the range of z values. It
 * then rewrites the z of each keyed object's Position, either relative to that range or relative
 * to its own value. zOf and writeZ keep the default 100 as an absent attribute.
 */
#include "edit/stacking.h"

#include <algorithm>
#include <optional>

#include "model/values.h"

namespace rw {

namespace {

constexpr long long kDefaultZ = 100;

long long zOf(const XmlElement& position) {
  const XmlText* text = position.attrs.find("z");
  double z = 0;
  // A missing or unreadable z counts as 100; the number is read as a double and truncated to long
  // long.
  return text && readLeadingInt(*text, z) ? static_cast<long long>(z) : kDefaultZ;
}

void writeZ(XmlElement& position, long long z) {
  if (z == kDefaultZ) position.removeAttr("z");
  else position.setAttr("z", std::to_string(z));
}

}  // namespace

void setZOrder(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view operation) {
  // Starting both at 100 keeps the default in the range, so front is at least 101 and back at most
  // 99 even when no z is written.
  long long highest = kDefaultZ, lowest = kDefaultZ;
  for (const auto& objects : {doc.individuals(), doc.families(), doc.labels(), doc.shapes()}) {
    for (const XmlElement* object : objects) {
      if (const XmlElement* position = firstChild(object, "Position")) {
        highest = std::max(highest, zOf(*position));
        lowest = std::min(lowest, zOf(*position));
      }
    }
  }
  for (const FoundObject& found : findObjects(doc, keys)) {
    XmlElement* position = firstChild(found.object, "Position");
    if (!position) continue;
    const long long z = zOf(*position);
    // highest is fixed before this loop, so z values 100 and 120 give every object brought to
    // front 121; forward from 99 writes 100, which removes the attribute.
    if (operation == "front") writeZ(*position, highest + 1);
    else if (operation == "back") writeZ(*position, lowest - 1);
    else if (operation == "forward") writeZ(*position, z + 1);
    else if (operation == "backward") writeZ(*position, z - 1);
    else if (operation == "restore") writeZ(*position, kDefaultZ);
  }
}

}  // namespace rw
