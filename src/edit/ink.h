// Freehand ink: a finished pen stroke stored as an ink shape (a closed, filled outline polygon),
// and the two conversions of selected ink into genogram objects: a person of the size the strokes
// cover, or the couple or emotional relationship between two people.
//
// An ink shape is a Shape with Ink "Y" and no ID: Position/Points holds the closed outline
// (document points joined by ", "), Display/Color its colour as both Line and Fill; it may carry
// a Comment. Every conversion removes the ink it used; a refused conversion changes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// The stroke outline (drawing points, y down) as the document points an ink shape stores: each
// rounded half up (y rounded in drawing space, then negated), repeats of the previous point
// dropped, and closed on its first point. Empty when fewer than three different points are left.
std::vector<Point> inkPolygon(std::span<const Point> outline);

// Appends an ink shape of the outline in the colour on the map (default: the active map); null,
// with nothing stored, for a stroke of fewer than three different points.
XmlElement* newInkShape(GenogramDocument& doc, std::span<const Point> outline, std::string_view colour,
                        const std::optional<std::string>& map = std::nullopt);

bool isInk(const XmlElement* object);

// Selected ink and the bounds of all its points (document coordinates, y up).
struct InkExtent {
  std::vector<XmlElement*> shapes;  // in key order, each once
  double left = 0, right = 0, bottom = 0, top = 0;
};

// The ink the keys name, or nothing when there is none or any key names something else than an
// ink shape on the active GenoMap with at least three points, all of them safe integers.
std::optional<InkExtent> inkExtent(const GenogramDocument& doc, const std::vector<std::string>& keys);

// The size code whose half size is nearest to a half width: ties keep M, else the smaller size.
std::string_view inkPersonSize(double halfWidth);

// Replaces the ink with a person of the gender ("M" or "F") at its centre on the grid, sized to
// cover it, drawn in the first stroke's colour, carrying the strokes' comments. Null (nothing
// changed) without ink or for another gender.
XmlElement* inkToPerson(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view gender);

enum class InkRelationKind { family, emotional };
// "family" and "emotional".
std::optional<InkRelationKind> inkRelationKindNamed(std::string_view name);

// Replaces the ink with the relationship from person a to person b: for `family` their couple
// (the one family on the active GenoMap with exactly these two parents, else a new one whose line
// runs at the ink's height) with the type as its Relation (empty: none); for `emotional` a new
// emotional relationship of the type. The ink's comments follow the result's own. Null, with
// nothing changed, when the ink or the people do not qualify (see inkRelationshipRefused).
XmlElement* inkToRelationship(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view a,
                              std::string_view b, InkRelationKind kind, std::string_view type);
// Whether inkToRelationship would refuse: no ink; a or b not an Individual, the same, a label
// person or not on the active GenoMap; a type that is not a relation name (or empty) for a family,
// or not an emotional link name; for a family, several couples of the two on the active GenoMap,
// or one that has other parents besides them.
bool inkRelationshipRefused(const GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view a,
                            std::string_view b, InkRelationKind kind, std::string_view type);
// The families on the active GenoMap whose parents include both people.
std::vector<XmlElement*> couplesOnActiveMap(const GenogramDocument& doc, std::string_view a, std::string_view b);

}  // namespace rw
