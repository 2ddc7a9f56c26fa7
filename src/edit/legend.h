// Legends: a key to the symbols of a genogram, added to a GenoMap as ordinary document objects
// (framed text labels, captions, sample people and couples, sample emotional relationships), so
// that it can be moved, edited and deleted like the rest of the drawing. Sample people and couples
// are label objects (IsLabel "Y"): counts, checks and the report leave them out, the drawing shows
// them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/notation.h"

namespace rw {

enum class LegendKind {
  analyze,     // what the GenoMap uses: its symbols, couple relations, emotional links and presets
  common,      // the common genogram symbols
  family,      // every couple relation
  emotional,   // every emotional link
  illness,     // the presets of the illness group
  conditions,  // the presets of the condition group
};

// The kind a name ("analyze", "common", ...) stands for; nothing for any other text.
std::optional<LegendKind> legendKind(std::string_view name);

// Adds a legend of the kind to the GenoMap with its top-left corner at (x, y) in document
// coordinates (y up); its sections stack downwards from there. Relations and links are listed
// from the names given (the notation tables' relationNames and emotionalLinkNames); the notation
// chooses titles and samples. Never fails. Gives the identifiers of the sample people and couples
// in the order they were made (frames, captions and relationships are not in it); empty when the
// legend had nothing to show.
std::vector<std::string> makeLegend(GenogramDocument& doc, LegendKind kind, double x, double y, std::string_view map,
                                    std::span<const std::string_view> emotionalLinkNames,
                                    std::span<const std::string_view> relationNames, Notation notation);

}  // namespace rw
