/*
 * Records separation and divorce marks by appending letter-and-offset entries to a family's
 * Relationships text, and clears them by emptying that text.
 */
#include "edit/marks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/values.h"

namespace rw {

void addMark(GenogramDocument& doc, XmlElement& family, std::string_view letter, double offset) {
  if (family.tag != "Family" || (letter != "s" && letter != "r" && letter != "d" && letter != "m")) return;
  if (!std::isfinite(offset)) return;
  const FamGeom g = doc.famGeom(&family);
  const double width = std::abs(g.tr.x - g.tl.x);
  // The offset counts from the left end, so it is bounded by the line's length: with ends at x 40
  // and 160, an offset of 130.6 becomes 120.
  const double at = std::clamp(roundHalfUp(offset), 0.0, width);
  XmlElement& marks = ensurePath(family, "Relationships");
  std::string text = textOf(&marks) + std::string(letter) + std::to_string(static_cast<long long>(at));
  marks.clearKids();
  marks.appendText(std::move(text));
}

void removeMarks(XmlElement& family) { setPathText(family, "Relationships", ""); }

}  // namespace rw
