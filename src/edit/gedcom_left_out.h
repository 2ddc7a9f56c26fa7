// What a GEDCOM import leaves out of the document, counted by kind, so that the import can say
// so instead of dropping it without a word.
//
// The import carries names, sex, the first birth and death with their date and place, notes
// written in the record and the family structure. Everything else in the people's and
// families' records, and every record other than people, families, the header, the submitter
// and the trailer, is counted here. Record keeping that holds nothing a reader of the tree
// would miss (change dates, record numbers, reference numbers, unique identifiers) is not.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/gedcom.h"

namespace rw {

enum class GedcomLeftOutKind : unsigned char {
  titles,           // TITL
  marriageDates,    // DATE of a marriage
  marriagePlaces,   // PLAC of a marriage
  otherEvents,      // burials, christenings, ..., and births or deaths after the first
  occupations,      // OCCU
  otherFacts,       // residences, education, religion, ... and unknown lines of a record
  otherNames,       // names after the first, ALIA
  namePieces,       // name prefixes and suffixes that the name itself does not hold
  otherDetails,     // lines under an imported line that the import does not read
  sourceCitations,  // SOUR lines in people's and families' records
  sources,          // source records
  notes,            // note records
  media,            // OBJE lines in people's and families' records
  programSpecific,  // lines whose tag starts with "_" (one program's own extensions)
  otherRecords,     // any other record
};
inline constexpr std::size_t kGedcomLeftOutKinds = 15;

struct GedcomLeftOut {
  std::array<std::size_t, kGedcomLeftOutKinds> counts{};

  std::size_t count(GedcomLeftOutKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
  bool any() const;
};

// Counts what the import of these records leaves out. A line that is left out is counted once,
// for itself: the lines under it are not counted again.
GedcomLeftOut countLeftOut(const std::vector<GedcomNode>& records);

// The kinds with their counts, the largest first (ties in the order of the kinds, program-specific
// lines last), joined by ", ": "1398 titles, 556 marriage dates, 207 other events". Empty when
// nothing was left out.
std::string describeLeftOut(const GedcomLeftOut& leftOut);

}  // namespace rw
