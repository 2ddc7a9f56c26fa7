/*
 * Moves a selection of document objects by an offset and then re-fits the couple lines of the
 * families this touches. moveObjects first shifts every keyed object that has a Position, except
 * families, and remembers each moved individual's old x. Only then does it visit the families that
 * were keyed or have a moved parent, and for each it chooses a full shift, an up-or-down move or a
 * refit to the parents. keysDrawnOn gathers the keys of everything drawn on one map, so a whole
 * drawing can be handed to moveObjects.
 */
#include "edit/move.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "edit/kinship.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

namespace {

// Only the leading integer of the Twin's Position changes, written back as a whole number; dy does
// not apply. The caller has checked that Position exists.
void shiftTwin(XmlElement& twin, double dx) {
  XmlElement& position = *firstChild(&twin, "Position");
  double x = 0;
  readLeadingInt(textOf(&position), x);
  setText(position, std::to_string(static_cast<long long>(x + dx)));
}

// A keyed family whose parents do not all move: it moves by (0, dy) within its limits.
void moveBetweenParentsAndChildren(GenogramDocument& doc, const Kinship& kin, XmlElement& family,
                                   const std::vector<XmlElement*>& parents, const std::string& map, double dy) {
  const FamGeom g = doc.famGeom(&family);
  double up = std::numeric_limits<double>::infinity();
  // Upper bound for the centre's move: 10 below the bottom edge of the lowest parent symbol. A
  // parent at y 100 with half size 20 and a centre at 50 gives 20.
  for (const XmlElement* p : parents) up = std::min(up, doc.pos(p).y - halfSize(doc.sizeOf(p)) - 10 - g.c.y);
  const double low = g.bl ? std::min(g.c.y, g.bl->y) : g.c.y;
  std::optional<double> down;
  for (int id : kin.children(kin.familyOf(family.attr("ID")))) {
    const XmlElement* child = kin.individual(id);
    if (!child || doc.mapOf(child) != map) continue;
    // Lower bound: the family's lowest point (its centre or bottom-left end) may drop to 10 above
    // the top of the highest child on this map. A child at y -50 with half size 20 and a low point
    // of 40 gives -60.
    const double limit = doc.pos(child).y + halfSize(doc.sizeOf(child)) + 10 - low;
    down = down ? std::max(*down, limit) : limit;
  }
  const double lower = down.value_or(-std::numeric_limits<double>::infinity());
  if (lower > up) return;
  // dy is clamped between the bounds before snapping, so dy 35 with bounds -60 and 20 gives a step
  // of 20.
  const double step = snapToGrid(std::max(lower, std::min(up, dy)));
  if (step != 0) shiftPositions(family, 0, step);
}

// A family left in place whose parents moved: its couple line follows them.
void refitToParents(GenogramDocument& doc, XmlElement& family, const std::vector<XmlElement*>& parents,
                    const std::unordered_map<const XmlElement*, double>& oldX) {
  FamGeom g = doc.famGeom(&family);
  bool anyMoved = false;
  for (const XmlElement* p : parents) {
    auto moved = oldX.find(p);
    if (moved == oldX.end()) continue;
    anyMoved = true;
    const double newX = doc.pos(p).x;
    // The comparison uses the parent's old x, so the end that stood under that parent is the one
    // that follows it.
    if (std::abs(g.tl.x - moved->second) <= std::abs(g.tr.x - moved->second)) g.tl.x = newX;
    else g.tr.x = newX;
    if (g.tl.x > g.tr.x) std::swap(g.tl, g.tr);
    g.c.x = snapToGrid((g.tl.x + g.tr.x) / 2);
  }
  if (anyMoved) doc.setFamGeom(family, g);
}

}  // namespace

void moveObjects(GenogramDocument& doc, const std::vector<std::string>& keys, double dx, double dy) {
  std::unordered_set<const XmlElement*> keyed;
  std::unordered_map<const XmlElement*, double> oldX;  // moved individuals: their x before the move
  for (const FoundObject& found : findObjects(doc, keys)) {
    XmlElement& e = *found.object;
    keyed.insert(&e);
    // Families wait for the second pass, because their move depends on whether their parents were
    // keyed; objects without a Position have nothing to shift.
    if (e.tag == "Family" || !firstChild(&e, "Position")) continue;
    if (e.tag == "Twin") {
      shiftTwin(e, dx);
      continue;
    }
    if (e.tag == "Individual") oldX.emplace(&e, doc.pos(&e).x);
    shiftPositions(e, dx, dy);
  }

  const Kinship kin(doc);
  // Only the selected families and those of moved parents change: the others are not read.
  std::unordered_set<std::string_view> ofMovedParents;
  for (const auto& [person, x] : oldX)
    for (int f : kin.familiesAsParent(kin.personOf(person->attr("ID")))) ofMovedParents.insert(kin.familyId(f));
  for (XmlElement* family : doc.families()) {
    if (!keyed.count(family) && !ofMovedParents.count(family->attr("ID"))) continue;
    if (!firstChild(family, "Position")) continue;
    const std::string map = doc.mapOf(family);
    std::vector<XmlElement*> parents;
    for (int id : kin.parents(kin.familyOf(family->attr("ID")))) {
      XmlElement* parent = kin.individual(id);
      // Missing parents, parents on another map and duplicates are left out, so they neither block
      // nor drive the family's move.
      if (parent && doc.mapOf(parent) == map && std::find(parents.begin(), parents.end(), parent) == parents.end())
        parents.push_back(parent);
    }
    if (!keyed.count(family)) {
      refitToParents(doc, *family, parents, oldX);
    } else if (std::all_of(parents.begin(), parents.end(), [&](const XmlElement* p) { return keyed.count(p) > 0; })) {
      shiftPositions(*family, dx, dy);
    } else {
      moveBetweenParentsAndChildren(doc, kin, *family, parents, map, dy);
    }
  }
}

std::vector<std::string> keysDrawnOn(const GenogramDocument& doc, std::string_view map) {
  std::vector<std::string> out;
  if (!doc.root) return out;
  const OnMap onMap(doc, std::string(map));
  const IdIndex ids(doc);
  const ObjectKeys keys(doc);
  auto endOnMap = [&](std::string_view id) {
    const XmlElement* end = ids.byId(id);
    return end && onMap(end);
  };
  // Only the objects directly under the root's collections are examined; a connector counts as
  // drawn where its first end lies.
  for (const XmlElement* collection : childElements(doc.root.get()))
    for (const XmlElement* object : childElements(collection)) {
      bool drawn = false;
      if (object->tag == "PedigreeLink") drawn = endOnMap(object->attr("Individual"));
      else if (object->tag == "EmotionalRelationship" || object->tag == "SocialRelationship")
        drawn = endOnMap(object->attr("Entity1"));
      else if (object->tag == "Twin") drawn = endOnMap(object->attr("Family"));
      else drawn = firstChild(object, "Position") && onMap(object);
      if (drawn) out.push_back(keys.key(object));
    }
  return out;
}

}  // namespace rw
