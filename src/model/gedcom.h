// GEDCOM, the interchange format of genealogy programs: the line parser, the lineage-linked
// GEDCOM 5.5.1 writer, and the helpers the import shares.
//
// Reading a GEDCOM file into a document (`readGedcom`) lives in edit/gedcom_import.h: it builds
// the document through the editing operations and then arranges the map, which needs the layout
// library that this model library must not depend on. Everything here is pure text work.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// One parsed GEDCOM line and the lines of higher level that follow it.
struct GedcomNode {
  std::string tag;    // INDI, NAME, CONT, ...
  std::string value;  // the cross-reference of a record line that has one (@I1@), else the
                      // line's value; trimmed; empty when absent
  std::vector<GedcomNode> kids;
};

// Nesting deeper than this is flattened: a line that would open a deeper level becomes a
// sibling of the deepest open line, so no walk over the tree can exhaust the stack.
inline constexpr std::size_t kMaxGedcomDepth = 64;

// The level-0 records of a GEDCOM file's bytes. Never fails: UTF-16 (recognised by its byte-order
// mark or by its first "0" taking two bytes) is decoded, a leading byte-order mark is dropped,
// lines end at CR LF, LF or a lone CR, malformed lines are skipped, and a line that skips levels
// is attached to the nearest open line of lower level. Bytes that are not UTF-8 and control
// characters other than tab become U+FFFD.
std::vector<GedcomNode> parseGedcomLines(std::string_view text);

// The node's first child with the tag, or null.
const GedcomNode* gedcomChild(const GedcomNode& node, std::string_view tag);
// The node's value followed by its CONT children (each after a line break) and CONC children
// (appended directly), in order; other children are ignored.
std::string gedcomFullText(const GedcomNode& node);

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD (one per maximal
// invalid subpart, as browsers decode) and every control character other than tab, line feed
// and carriage return replaced by U+FFFD too, so the text can live in the XML document.
std::string cleanGedcomText(std::string_view bytes);

// "@", the letter, the digits of the identifier (the whole identifier when it has no digits, with
// "@" and white space left out) and "@": ind00012 gives @I00012@.
std::string gedcomXref(char letter, std::string_view id);

// The people and families of the document as lineage-linked GEDCOM 5.5.1 text, lines ending in
// CR LF (the last one too). Only names, sex, birth and death, notes and the family structure
// with its child link types are written.
std::string writeGedcom(const GenogramDocument& doc);

// Whether a file name ends in ".ged" in any letter case.
bool isGedcomName(std::string_view fileName);

}  // namespace rw
