// Which objects of the drawing a change of the document may have altered, from the elements the
// change touched: an object's drawing follows its own elements and those of the objects it is
// drawn from (a family from its people and links, a person from its links and the person it is
// a hyperlink of, a relationship from the objects it joins and the other relationships between
// them). So a change can be drawn by drawing those objects again and keeping the rest.
#pragma once

#include <optional>
#include <span>
#include <unordered_set>

#include "model/document.h"
#include "model/xml_journal.h"

namespace rw {

// The objects to draw again after the changes that `changes` recorded since the tree's change
// stamp `since` (the elements they touched after it; they also tell identifiers an object had
// before), together with those drawn from the `also` objects
// (objects whose look changed otherwise, such as by a selection). Nothing when the changes
// reached beyond objects (the document's settings, its GenoMaps, the collections themselves):
// the drawing must then be made whole. Objects added by the changes are not listed: they are new
// to the drawing anyway.
std::optional<std::unordered_set<const XmlElement*>> objectsToRedraw(const GenogramDocument& doc,
                                                                     std::span<const XmlJournal* const> changes,
                                                                     std::uint64_t since,
                                                                     std::span<const XmlElement* const> also = {});

}  // namespace rw
