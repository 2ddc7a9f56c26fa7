// Twin groups among the siblings of one family.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// Makes the people twins: the family is the first one, in the order of the first person's child
// links, that every listed person is a child of (a child link is any pedigree link but "Parent").
// Each person's child link to it is marked with a twin group: the group of the first of those
// links that has one (so a third sibling joins existing twins), else a new Twin with the link
// type. The twin markers on the active map are then centred over their twins. Returns false and
// changes nothing for fewer than two distinct people or people who are not children of one
// family.
bool makeTwins(GenogramDocument& doc, const std::vector<std::string>& personIds,
               std::string_view twinLink = "Fraternal");

// Sets the TwinLink of the Twin with the identifier to "Fraternal", "Identical" or "Unknown";
// other values and identifiers that name no Twin change nothing.
void setTwinLink(GenogramDocument& doc, std::string_view twinId, std::string_view twinLink);

// Removes the twin mark from every pedigree link that carries the identifier, then the Twin
// itself; the children stay in their family. An identifier that names no Twin changes nothing.
void unlinkTwin(GenogramDocument& doc, std::string_view twinId);

}  // namespace rw
