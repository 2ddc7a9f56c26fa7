// Reading a GEDCOM file as a new, arranged document.
//
// The line parser and the writer are model code (model/gedcom.h). Building the document needs
// the editing operations of this folder, and arranging it needs the layout library, so the
// import lives here.
#pragma once

#include <string_view>

#include "model/document.h"
#include "model/gedcom.h"

namespace rw {

// A new document holding the people and families of the GEDCOM text, its active GenoMap
// arranged. Never rejects input: unrecognised lines are skipped, references to unknown records
// are dropped, and a text without INDI records gives the blank document.
GenogramDocument readGedcom(std::string_view text);

}  // namespace rw
