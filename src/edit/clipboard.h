// Copying a selection into the clipboard record and pasting that record back.
//
// The record is the element tree RootweaverClipboard with the children Individuals, Families,
// PedigreeLinks and EmotionalRelationships, each holding copies of the document's elements of
// that kind, written as JSON: every element an object {"tag", "attrs" (attribute texts in order),
// "kids" (texts and nested element objects)}. Only these two operations read or write it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// The record of the keyed objects, each kind in document order: the keyed individuals; the keyed
// families and every family with at least one keyed parent and at least two keyed members
// (parents and children together); the pedigree links with both ends among those; the emotional
// relationships with both ends keyed. Other kinds are not copied.
std::string copyRecord(const GenogramDocument& doc, const std::vector<std::string>& keys);

// Appends a copy of the record's individuals, then families (each in record order, with new
// identifiers counting up), shifted by (dx, dy) and put on the map (default: the active map),
// then its pedigree links (without their twin marks) and emotional relationships, re-pointed at
// the new identifiers; links and relationships with an end the record does not hold are left out.
// Returns the identifiers of the new individuals, then of the new families, for the caller to
// select. A record that is not well formed pastes nothing and returns nothing.
std::vector<std::string> pasteRecord(GenogramDocument& doc, std::string_view record, double dx = 40, double dy = -40,
                                     const std::optional<std::string>& map = std::nullopt);

// The mean position of the record's individuals, for a paste centred on a point; nothing when the
// record holds none or is not well formed.
std::optional<Point> meanPersonPosition(std::string_view record);

}  // namespace rw
