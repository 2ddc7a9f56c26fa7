// The document's sheets, its GenoMaps: their names, inserting, renaming, reordering and deleting
// one. An object lies on the GenoMap its Position's GenoMap attribute names, and on the first
// GenoMap when it has none; every operation here keeps each object on its sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// The names of the GenoMap elements in document order; for a document without any, one name:
// the active GenoMap's.
std::vector<std::string> mapNames(const GenogramDocument& doc);
// Whether the name is one of mapNames.
bool isMapName(const GenogramDocument& doc, std::string_view name);

// The name a new GenoMap is offered: "GenoMap" and the number of names plus one, raised by one
// while that is already a name.
std::string nextMapName(const GenogramDocument& doc);

// Appends a GenoMap with the name, Zoom "100" and Position "0,0", and gives it back. A document
// without GenoMap elements has one implicit GenoMap that its objects lie on; that one is written
// out first, so that the new GenoMap does not become the first and take its objects.
XmlElement& appendMap(GenogramDocument& doc, std::string_view name);

// The number of people (individuals that are neither labels nor hyperlinks) on each GenoMap of
// `names`, in that order.
std::vector<int> peoplePerMap(const GenogramDocument& doc, const std::vector<std::string>& names);

// Whether the GenoMap `from` may take the name `to`: not when it is empty or only blanks, the
// same name, or another GenoMap's. Names compare exactly; the caller trims the new name.
bool isAcceptableMapName(const GenogramDocument& doc, std::string_view from, std::string_view to);

// Renames the GenoMap `from` to `to` (see isAcceptableMapName; false, and nothing changes, when
// it is not acceptable or `from` is no GenoMap): every object whose Position names `from` names
// `to`, and so does every bookmark of `from`; the GenoMap element(s) take the name; when `from`
// was active, `to` is. A document without GenoMap elements gets one for its implicit GenoMap.
bool renameMap(GenogramDocument& doc, std::string_view from, std::string_view to);

// How `orderMaps` reorders: the active GenoMap one place to the left or right, all by name
// (numbers inside names by value), or all by their number of people, largest first.
enum class MapOrder { left, right, name, size };
std::optional<MapOrder> mapOrderNamed(std::string_view name);

// Whether the order would move a GenoMap: left needs the active GenoMap to have a left
// neighbour, right a right neighbour, name and size at least two GenoMaps.
bool canOrderMaps(const GenogramDocument& doc, MapOrder how);

// Reorders the GenoMap elements (sorts are stable). When that changes the first GenoMap from A to
// B, objects are re-homed so that none changes its sheet: a Position naming B loses its GenoMap
// attribute (B is now the implicit sheet) and a Position without one names A.
void orderMaps(GenogramDocument& doc, MapOrder how);

// Deletes the GenoMap: everything drawn on it (deleteObjects of keysDrawnOn, with what depends on
// it), then its GenoMap element(s); the first other GenoMap becomes active. Nothing happens when
// the document has fewer than two GenoMaps or none of that name.
void deleteMap(GenogramDocument& doc, std::string_view name);

}  // namespace rw
