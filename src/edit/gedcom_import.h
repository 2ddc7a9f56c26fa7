// Reading a GEDCOM file as a new, arranged document.
//
// The line parser and the writer are model code (model/gedcom.h). Building the document needs
// the editing operations of this folder, and arranging it needs the layout library, so the
// import lives here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "edit/gedcom_left_out.h"
#include "model/document.h"
#include "model/gedcom.h"

namespace rw {

// A new document holding the people and families of the GEDCOM file's text (its bytes, UTF-8 or
// UTF-16), its active GenoMap arranged. Never rejects input: unrecognised lines are skipped,
// references to unknown records are dropped, and a text without INDI records gives the blank
// document. When leftOut is given, what the document does not hold is counted there.
GenogramDocument readGedcom(std::string_view text, GedcomLeftOut* leftOut = nullptr);

// What the import says when it is done: "Imported 3 people and 1 families", followed, when
// something was left out, by ". Not imported: " and describeLeftOut, and ".".
std::string importMessage(std::size_t people, std::size_t families, const GedcomLeftOut& leftOut);

}  // namespace rw
