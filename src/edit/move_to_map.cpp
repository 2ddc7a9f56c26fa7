/*
 * Moves keyed objects to another GenoMap and takes along each family whose parents and children
 * are all in the selection.
 */
#include "edit/move_to_map.h"

#include <span>
#include <unordered_set>

#include "edit/kinship.h"
#include "edit/positions.h"

namespace rw {

void moveToMap(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view map) {
  const Kinship kin(doc);
  std::vector<XmlElement*> moving;
  std::unordered_set<const XmlElement*> keyed;
  std::vector<char> keyedPerson(kin.personCount(), 0);
  for (const FoundObject& found : findObjects(doc, keys)) {
    moving.push_back(found.object);
    keyed.insert(found.object);
    const int person = kin.personOf(found.object->attr("ID"));
    // A person counts as keyed only when the found object is that person's own individual element,
    // not some other object with the same ID.
    if (person >= 0 && kin.individual(person) == found.object) keyedPerson[static_cast<std::size_t>(person)] = 1;
  }
  const auto allKeyed = [&](std::span<const int> people) {
    for (int person : people)
      if (!keyedPerson[static_cast<std::size_t>(person)]) return false;
    return true;
  };
  for (XmlElement* family : doc.families()) {
    const int number = kin.familyOf(family->attr("ID"));
    // Keyed families are already listed. Families with no members are skipped, because allKeyed is
    // true for an empty list and would add them.
    if (keyed.count(family) || (kin.parents(number).empty() && kin.children(number).empty())) continue;
    if (allKeyed(kin.parents(number)) && allKeyed(kin.children(number))) moving.push_back(family);
  }
  for (XmlElement* object : moving) placeOnMap(doc, *object, map);
}

}  // namespace rw
