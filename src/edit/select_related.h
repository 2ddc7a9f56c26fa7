// Growing a selection along family relations, and inverting it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// The selection grown by an operation, as keys: first the individuals in document order, then
// every family with at least one parent whose parents are all among them.
//
// The selection is first turned into people: a family counts as its parents, and only
// identifiers that name individuals are kept. For a person, parents are the parents of the
// families it is a child of, children the children of the families it is a parent of, mates the
// other parents of those, siblings the other children of the families it is a child of. A closure
// starts from the people and adds related people until nothing new appears. Operations:
// `parents`, `children`, `mates`, `siblings` (of all the people); `generation` (the people, their
// parents, mates and children); `entire` (closure under all four relations); `directAncestors`
// and `directDescendants` (closure under parents, under children); `direct` (both closures);
// `ancestors` (the closure under parents, with the mates and siblings of everyone in it);
// `descendants` (the closure under children, with the mates of everyone in it).
// An unknown operation name gives the selection back unchanged.
std::vector<std::string> selectRelated(const GenogramDocument& doc, const std::vector<std::string>& selection,
                                       std::string_view operation);

// The keys of the individuals and families on the map that are not selected, in document order
// (individuals first); other kinds are never part of it.
std::vector<std::string> invertSelection(const GenogramDocument& doc, const std::vector<std::string>& selection,
                                         std::string_view map);

}  // namespace rw
