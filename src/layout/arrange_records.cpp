/*
 * Builds the arrangement records of one map from the document. mapRecords reads each on-map
 * individual, then each on-map family, into a deque of ArrangeItem, with a parallel vector of
 * elements, so index i of items and elements names the same element. The identifier index is
 * filled only after every record exists. mapAsDrawn starts from those records, adds each family's
 * stored children's line, and then attaches pedigree links to both of their ends.
 */
#include "layout/arrange_records.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/metrics.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {
namespace {

// Any gender other than exactly "M" or "F", including an empty one, gives 0.
int genderNumber(const std::string& gender) {
  if (gender == "M") return 1;
  if (gender == "F") return 2;
  return 0;
}

}  // namespace

// NaN gives 0; otherwise the value is truncated toward zero and then clamped, so -12.7 gives -12
// and anything past kCoordinateLimit gives the limit with its sign. Clamping before the cast keeps
// out-of-range doubles from converting to int.
int clampedCoordinate(double v) {
  if (std::isnan(v)) return 0;
  const double limit = kCoordinateLimit;
  return static_cast<int>(std::clamp(std::trunc(v), -limit, limit));
}

ArrangeItem* MapRecords::find(std::string_view id) const {
  auto at = byId.find(id);
  return at == byId.end() ? nullptr : at->second;
}

std::vector<ArrangeItem*> MapRecords::all() {
  std::vector<ArrangeItem*> out;
  out.reserve(items.size());
  for (ArrangeItem& item : items) out.push_back(&item);
  return out;
}

MapRecords mapRecords(const GenogramDocument& doc, const std::string& map) {
  MapRecords records;
  const OnMap onMap(doc, map);
  const IdIndex ids(doc);  // hyperlink targets and unions, found without a scan each
  for (XmlElement* ind : doc.individuals()) {
    if (!onMap(ind)) continue;
    ArrangeItem& item = records.items.emplace_back();
    records.elements.push_back(ind);
    item.kind = ArrangeKind::ind;
    item.id = std::string(ind->attr("ID"));
    const Point p = doc.pos(ind);
    item.x = clampedCoordinate(p.x);
    item.y = -clampedCoordinate(p.y);
    const IntRect r = layoutRect(doc, ind, ids);
    // The layout rectangle is offset to the item's position: with x = 100 and r.left = -20,
    // rect.left is 80.
    item.rect = {item.x + r.left, item.y + r.top, item.x + r.right, item.y + r.bottom};
    item.margin = occupiedMargin(ind);
    item.size = doc.sizeOf(ind);
    item.gender = genderNumber(doc.gender(ind, &ids));
    item.birth = dateSortKey(pathText(ind, "Birth/Date"));
    item.spouseOrder = parseIdList(pathText(ind, "Mates"));
  }
  // personCount marks where the families start in items and elements; mapAsDrawn loops from it.
  records.personCount = records.items.size();

  for (XmlElement* fam : doc.families()) {
    if (!onMap(fam)) continue;
    ArrangeItem& item = records.items.emplace_back();
    records.elements.push_back(fam);
    item.kind = ArrangeKind::fam;
    item.id = std::string(fam->attr("ID"));
    const FamGeom g = doc.famGeom(fam);
    item.x = clampedCoordinate(g.c.x);
    item.y = -clampedCoordinate(g.c.y);
    // tl and tr are the couple line's ends relative to the centre: a centre at 100 and a left end
    // at 60 give tl = -40. bx and by start at the centre, so the children's line stays empty here.
    item.tl = clampedCoordinate(g.tl.x) - item.x;
    item.tr = clampedCoordinate(g.tr.x) - item.x;
    item.bx = item.x;
    item.by = item.y;
    item.size = doc.sizeOf(fam);
    const std::string text = pathText(fam, "DisplayText");
    if (!text.empty()) {
      const int key = fontKeyFor(item.size);
      item.textW = textWidth(text, key);
      item.textH = lineHeight(key);
    }
    item.relation = relationNumber(pathText(fam, "Relation"));
    if (const XmlElement* children = firstChild(fam, "Children")) {
      item.childOrder = parseIdList(children->attr("Order"));
    }
    const std::vector<std::string> unions = parseIdList(pathText(fam, "Unions"));
    // The date comes from the first listed union's element when its id is found, otherwise from
    // the family's own Date.
    const XmlElement* unionElement = unions.empty() ? nullptr : ids.byId(unions.front());
    item.marriageDate = dateSortKey(unionElement ? pathText(unionElement, "Date") : pathText(fam, "Date"));
  }

  // Keys are views of each item's id, so they stay valid only while the items stay in place.
  // emplace keeps the first record of a duplicate identifier, and records with an empty id are not
  // indexed.
  for (ArrangeItem& item : records.items) {
    if (!item.id.empty()) records.byId.emplace(item.id, &item);
  }
  return records;
}


std::optional<ArrangeLink> recordLink(const MapRecords& records, const XmlElement& link) {
  ArrangeItem* ind = records.find(link.attr("Individual"));
  ArrangeItem* fam = records.find(link.attr("Family"));
  // A link whose Individual attribute names a family record, or the reverse, is dropped.
  if (!ind || !fam || ind->kind != ArrangeKind::ind || fam->kind != ArrangeKind::fam) return std::nullopt;
  return ArrangeLink{linkTypeNumber(link.attr("PedigreeLink")), ind, fam};
}

MapRecords mapAsDrawn(const GenogramDocument& doc, const std::string& map) {
  MapRecords records = mapRecords(doc, map);
  for (std::size_t i = records.personCount; i < records.items.size(); ++i) {
    ArrangeItem& fam = records.items[i];
    const FamGeom g = doc.famGeom(records.elements[i]);
    // A family lacking either stored bottom end keeps the empty children's line from mapRecords.
    if (!g.bl || !g.br) continue;
    const int left = clampedCoordinate(g.bl->x);
    const int right = clampedCoordinate(g.br->x);
    fam.bx = fam.x;
    fam.by = -clampedCoordinate(g.bl->y);
    // Ends stored in reverse order still give bl <= br.
    fam.bl = std::min(left, right) - fam.bx;
    fam.br = std::max(left, right) - fam.bx;
  }
  for (XmlElement* element : doc.links()) {
    const std::optional<ArrangeLink> link = recordLink(records, *element);
    if (!link) continue;
    link->ind->links.push_back(*link);
    link->fam->links.push_back(*link);
  }
  return records;
}

}  // namespace rw
