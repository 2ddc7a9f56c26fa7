// Comparing two documents object by object and field by field, for the XML Diff dialog and the
// batch tool's `diff`.
//
// Objects of each collection are matched by a key (their identifier, their name, the objects they
// join, or as a last resort their whole markup); matched objects are compared as flat maps from
// a path inside the object ("Birth/Date", "Position@Size", "Comment[2]") to its value.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/document.h"

namespace rw {

struct DiffEntry {
  std::string change;  // "removed", "added" or "changed"
  std::string kind;    // the object's element tag
  std::string id;      // its ID, or its matchKey when it has none
  std::string name;    // a readable name, possibly empty
  std::vector<std::string> details;  // for "changed": one line per differing value
};

// The collections compared, in the order of the result. Global and Software are not compared.
extern const std::vector<std::string_view> kComparedCollections;

// The ID attribute when not empty; else the Name attribute when not empty; else the non-empty
// values of Individual, Family, Entity1, Entity2, EmotionalLink and Connection joined by "→";
// else the element's whole XML text.
std::string matchKey(const XmlElement& element);

// Path to value, in document order. Attributes (all but BoundaryRect) give "path@name"; a
// non-empty trimmed text gives the element's path ("(text)" for the element itself); element
// children are flattened under "path/Tag", the second and later children with one tag numbered
// "Tag[2]", "Tag[3]".
using FlatElement = std::vector<std::pair<std::string, std::string>>;
FlatElement flattenElement(const XmlElement& element);

// What differs from older (the chosen file) to newer (the open document): removed objects in
// older's order, then added and changed ones in newer's order, collection by collection. Neither
// document is changed.
std::vector<DiffEntry> compareDocuments(const GenogramDocument& older, const GenogramDocument& newer);

}  // namespace rw
