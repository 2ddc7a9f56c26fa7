/*
 * Turns freehand strokes into stored ink shapes and turns selected ink into a person or a
 * relationship. inkPolygon normalises a stroke outline into the closed polygon that newInkShape
 * appends to the Shapes collection. inkExtent checks a selection of ink keys and gathers their
 * bounds for both conversions. inkToPerson and inkToRelationship finish every check before they
 * create anything, then copy the ink's comments onto the result and remove the ink as the last
 * step, so a refusal leaves the document as it was. relationTarget holds every refusal rule for
 * relationships, and inkRelationshipRefused runs those same rules without building anything.
 */
#include "edit/ink.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "edit/create.h"
#include "edit/positions.h"
#include "render/notation.h"

namespace rw {

namespace {

// Bound used by isSafeInteger: past this magnitude a double can no longer represent every integer
// exactly, so inkExtent refuses coordinates beyond it.
constexpr double kLargestSafeInteger = 9007199254740991.0;  // 2^53 - 1

// Whether the points hold at least three different ones: fewer enclose nothing (a stroke that
// goes out and back again between two points is a line, not an outline).
bool threeDistinct(const std::vector<Point>& points) {
  // Points equal to the first are skipped. The first other point becomes second, and any later
  // point that differs from both proves a third. Example: (0,0),(1,0),(0,0),(1,0) gives false, and
  // adding (1,1) gives true. An empty list never enters the loop and gives false.
  const Point* second = nullptr;
  for (const Point& p : points) {
    if (p == points.front()) continue;
    if (!second) second = &p;
    else if (p != *second) return true;
  }
  return false;
}

// Whole numbers within plus or minus 2^53 - 1 pass. NaN fails the comparison and an infinity fails
// the bound, so both are refused.
bool isSafeInteger(double v) { return std::abs(v) <= kLargestSafeInteger && v == std::trunc(v); }

// The non-empty comments of the ink, joined by line feeds, after a first text of the result's own.
std::string joinedComments(std::string_view own, const std::vector<XmlElement*>& shapes) {
  // Starts from the result's own text so the ink's comments follow it. A line feed goes only
  // between non-empty parts, so an empty own text gives no leading line feed.
  std::string joined(own);
  for (const XmlElement* shape : shapes) {
    const std::string comment = pathText(shape, "Comment");
    if (comment.empty()) continue;
    if (!joined.empty()) joined.push_back('\n');
    joined += comment;
  }
  return joined;
}

// Callers use this to write no Comment at all when no stroke carries one.
bool anyComment(const std::vector<XmlElement*>& shapes) {
  return std::any_of(shapes.begin(), shapes.end(), [](const XmlElement* s) { return !pathText(s, "Comment").empty(); });
}

// Each conversion calls this as its last step, after the result is built and the shapes' comments
// have been read.
void removeInk(GenogramDocument& doc, const InkExtent& ink) {
  XmlElement& shapes = doc.coll("Shapes");
  for (const XmlElement* shape : ink.shapes) removeChild(shapes, shape);
}

// An individual that may be one end of a converted relationship: on the active GenoMap, no label.
XmlElement* eligiblePerson(const GenogramDocument& doc, std::string_view id, const OnMap& onActiveMap) {
  // Returns null for an unknown identifier, an element other than an Individual, a label person,
  // or a person off the active map.
  XmlElement* person = doc.byId(id);
  if (!person || person->tag != "Individual" || isFlag(person->attr("IsLabel")) || !onActiveMap(person)) return nullptr;
  return person;
}

// An empty type is accepted, so a family conversion may keep or create a couple with no Relation.
bool isRelationName(std::string_view type) {
  const auto names = relationNames();
  return type.empty() || std::find(names.begin(), names.end(), type) != names.end();
}

// Unlike isRelationName, an empty type passes only if the list itself holds it.
bool isEmotionalLinkName(std::string_view type) {
  const auto names = emotionalLinkNames();
  return std::find(names.begin(), names.end(), type) != names.end();
}

// What a conversion into a relationship works on, once every refusal has been ruled out.
struct RelationTarget {
  // The checked ink, which is later removed and whose comments are copied.
  InkExtent ink;
  XmlElement* a = nullptr;
  XmlElement* b = nullptr;
  XmlElement* couple = nullptr;  // for a family: the existing couple, or null for a new one
};

std::optional<RelationTarget> relationTarget(const GenogramDocument& doc, const std::vector<std::string>& keys,
                                             std::string_view a, std::string_view b, InkRelationKind kind,
                                             std::string_view type) {
  std::optional<InkExtent> ink = inkExtent(doc, keys);
  // The ink is checked first. Equal identifiers are refused because a relationship needs two
  // different people.
  if (!ink || a == b) return std::nullopt;
  const OnMap onActiveMap(doc, doc.activeMap());
  // Both people are looked up before one null check, so a missing, off-map or label person at
  // either end refuses the conversion.
  RelationTarget target{std::move(*ink), eligiblePerson(doc, a, onActiveMap), eligiblePerson(doc, b, onActiveMap)};
  if (!target.a || !target.b) return std::nullopt;
  // Emotional links need only the type check; existing couples play no part for them.
  if (kind == InkRelationKind::emotional) {
    if (!isEmotionalLinkName(type)) return std::nullopt;
    return target;
  }
  if (!isRelationName(type)) return std::nullopt;
  const std::vector<XmlElement*> couples = couplesOnActiveMap(doc, a, b);
  // With two or more couples of the pair on the map, the one to reuse is ambiguous, so the
  // conversion is refused.
  if (couples.size() > 1) return std::nullopt;
  if (couples.size() == 1) {
    // The couple's parents already include a and b, which differ. A count of exactly two therefore
    // means a and b are its only parents; any other parent refuses the reuse.
    if (doc.parentsOf(couples[0]->attr("ID")).size() != 2) return std::nullopt;
    target.couple = couples[0];
  }
  return target;
}

}  // namespace

std::vector<Point> inkPolygon(std::span<const Point> outline) {
  std::vector<Point> points;
  points.reserve(outline.size() + 1);
  for (const Point& p : outline) {
    const double y = roundHalfUp(p.y);
    // Each coordinate is rounded, then y is negated into the document's y-up space. A y of zero is
    // stored as 0 rather than -0. Example: (10.5, 3.5) becomes (11, -4).
    const Point stored{roundHalfUp(p.x), y == 0 ? 0 : -y};
    // Only consecutive repeats are dropped, so after rounding (0,0),(0.2,0),(1,0) keeps just (0,0)
    // and (1,0).
    if (points.empty() || points.back() != stored) points.push_back(stored);
  }
  // An empty result is how newInkShape learns the stroke encloses nothing.
  if (!threeDistinct(points)) return {};
  // Closes the ring only when the stroke did not already end on its first point, so the closing
  // point is never doubled.
  if (points.front() != points.back()) points.push_back(points.front());
  return points;
}

XmlElement* newInkShape(GenogramDocument& doc, std::span<const Point> outline, std::string_view colour,
                        const std::optional<std::string>& map) {
  const std::vector<Point> points = inkPolygon(outline);
  // A degenerate stroke appends nothing to the document.
  if (points.empty()) return nullptr;
  auto shape = makeElement("Shape", {{"Ink", "Y"}});
  XmlElement& position = shape->append(makeElement("Position"));
  position.append(makeElement("Points", {}, formatPoints(points)));
  setMapAttribute(doc, position, mapOrActive(doc, map));
  // The same colour is written as both Line and Fill.
  const std::string ink(colour);
  shape->append(makeElement("Display")).append(makeElement("Color", {{"Line", ink}, {"Fill", ink}}));
  // Returns the element now owned by the Shapes collection, not the moved-from pointer.
  return &doc.coll("Shapes").append(std::move(shape));
}

// Null counts as not ink, so a key that findObject cannot resolve fails the test.
bool isInk(const XmlElement* object) { return object && object->tag == "Shape" && isFlag(object->attr("Ink")); }

std::optional<InkExtent> inkExtent(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  InkExtent extent;
  // Bounds start inverted, with left and bottom at +infinity, so the first point sets all four.
  extent.left = extent.bottom = INFINITY;
  extent.right = extent.top = -INFINITY;
  const OnMap onActiveMap(doc, doc.activeMap());
  // Duplicate keys are skipped. The set views the caller's strings, which outlive this loop.
  std::unordered_set<std::string_view> seen;
  for (const std::string& key : keys) {
    if (!seen.insert(key).second) continue;
    XmlElement* shape = findObject(doc, key).object;
    // One unsuitable key refuses the whole selection rather than being skipped.
    if (!isInk(shape) || !onActiveMap(shape)) return std::nullopt;
    const std::vector<Point> points = parsePoints(pathText(shape, "Position/Points"));
    if (points.size() < 3) return std::nullopt;
    for (const Point& p : points) {
      // Every point of every shape must be a whole number in range, or nothing is returned.
      if (!isSafeInteger(p.x) || !isSafeInteger(p.y)) return std::nullopt;
      extent.left = std::min(extent.left, p.x);
      extent.right = std::max(extent.right, p.x);
      extent.bottom = std::min(extent.bottom, p.y);
      extent.top = std::max(extent.top, p.y);
    }
    extent.shapes.push_back(shape);
  }
  // An empty key list yields nothing rather than an extent with infinite bounds.
  if (extent.shapes.empty()) return std::nullopt;
  return extent;
}

std::string_view inkPersonSize(double halfWidth) {
  // Starts from M and moves only to a strictly nearer half size. A tie with M therefore keeps M,
  // and among other tied sizes the one listed first in kSizeCodes wins.
  const SizeCode* best = &*std::find_if(kSizeCodes.begin(), kSizeCodes.end(), [](const SizeCode& s) { return s.code == "M"; });
  for (const SizeCode& size : kSizeCodes)
    if (std::abs(size.half - halfWidth) < std::abs(best->half - halfWidth)) best = &size;
  return best->code;
}

XmlElement* inkToPerson(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view gender) {
  if (gender != "M" && gender != "F") return nullptr;
  const std::optional<InkExtent> ink = inkExtent(doc, keys);
  if (!ink) return nullptr;
  // Centre of the bounds. Example: left 0, right 40, bottom -30 and top 10 give (20, -10).
  const Point centre{(ink->left + ink->right) / 2, (ink->bottom + ink->top) / 2};
  XmlElement& person = newIndividual(doc, gender, centre, doc.activeMap());
  // Half the larger side, so the chosen size covers both directions. For the example above,
  // max(40, 40) / 2 = 20.
  const double halfWidth = std::max(ink->right - ink->left, ink->top - ink->bottom) / 2;
  ensurePath(person, "Position").setAttr("Size", inkPersonSize(halfWidth));
  const std::string_view line = attrOf(getPath(ink->shapes.front(), "Display/Color"), "Line");
  // Without a Line colour on the first stroke, the person's symbol is written as #000000.
  ensurePath(person, "Display/Colors/Gender").setAttr("Symbol", line.empty() ? std::string_view("#000000") : line);
  // Only the strokes' comments are joined, starting from an empty own text.
  if (anyComment(ink->shapes)) setPathText(person, "Comment", joinedComments("", ink->shapes));
  // Removed after the person is built, because the comments above are read from these shapes.
  removeInk(doc, *ink);
  return &person;
}

std::optional<InkRelationKind> inkRelationKindNamed(std::string_view name) {
  if (name == "family") return InkRelationKind::family;
  if (name == "emotional") return InkRelationKind::emotional;
  return std::nullopt;
}

std::vector<XmlElement*> couplesOnActiveMap(const GenogramDocument& doc, std::string_view a, std::string_view b) {
  // Keeps every family on the active map whose parent list contains both identifiers. Other
  // parents do not exclude a family here; relationTarget checks for them.
  std::vector<XmlElement*> couples;
  const OnMap onActiveMap(doc, doc.activeMap());
  for (XmlElement* family : doc.families()) {
    if (!onActiveMap(family)) continue;
    const std::vector<std::string> parents = doc.parentsOf(family->attr("ID"));
    const auto has = [&](std::string_view id) { return std::find(parents.begin(), parents.end(), id) != parents.end(); };
    if (has(a) && has(b)) couples.push_back(family);
  }
  return couples;
}

bool inkRelationshipRefused(const GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view a,
                            std::string_view b, InkRelationKind kind, std::string_view type) {
  // Runs exactly the checks of inkToRelationship without building anything, so the two always
  // agree.
  return !relationTarget(doc, keys, a, b, kind, type);
}

XmlElement* inkToRelationship(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view a,
                              std::string_view b, InkRelationKind kind, std::string_view type) {
  std::optional<RelationTarget> target = relationTarget(doc, keys, a, b, kind, type);
  if (!target) return nullptr;
  XmlElement* result = nullptr;
  if (kind == InkRelationKind::emotional) {
    newEmotionalRelationship(doc, a, b, type);
    // The new link is read back as the last emotional relationship after it is created.
    result = doc.emotional().back();
  } else if (target->couple) {
    // An existing couple is reused; only its Relation and Comment are written below.
    result = target->couple;
  } else {
    result = &newFamily(doc, {target->a, target->b}, doc.activeMap(), type);
    // The new couple line runs at the height of the ink.
    FamGeom line = doc.famGeom(result);
    // The couple line's centre and both top ends move to the grid-snapped mid-height of the ink.
    // Example: bottom -40 and top 0 snap from -20.
    const double y = snapToGrid((target->ink.bottom + target->ink.top) / 2);
    line.c.y = line.tl.y = line.tr.y = y;
    doc.setFamGeom(*result, line);
  }
  // Written for reused and new couples alike, so a reused couple's Relation becomes the given
  // type.
  if (kind == InkRelationKind::family) setPathText(*result, "Relation", type);
  // The ink's comments are appended after the result's existing comment.
  if (anyComment(target->ink.shapes))
    setPathText(*result, "Comment", joinedComments(pathText(result, "Comment"), target->ink.shapes));
  removeInk(doc, target->ink);
  return result;
}

}  // namespace rw
