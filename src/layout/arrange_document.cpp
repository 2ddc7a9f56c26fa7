#include "layout/arrange_document.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "layout/arrange.h"
#include "layout/arrange_chart.h"
#include "layout/arrange_records.h"
#include "layout/metrics.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {
namespace {

int gridInt(int v) { return static_cast<int>(snapToGrid(v)); }

std::string mapName(const GenogramDocument& doc, const std::optional<std::string>& map) {
  return map ? *map : doc.activeMap();
}

// The point that must stay put when a selection is anchored: a person's centre, or the middle of
// a family's couple line.
std::array<int, 2> referencePoint(const ArrangeItem& item) {
  if (item.kind == ArrangeKind::ind) return {item.x, item.y};
  return {item.x + (item.tr + item.tl) / 2, item.y};
}

// The records to arrange: the whole map, or the distinct named records in the given order.
struct ArrangedSet {
  std::vector<ArrangeItem*> items;
  bool wholeMap = true;
  std::unordered_set<const ArrangeItem*> chosen;  // only for a selection
  bool has(const ArrangeItem* item) const { return wholeMap || chosen.count(item) != 0; }
};

ArrangedSet arrangedSet(const MapRecords& records, const std::vector<ArrangeItem*>& all,
                        const std::optional<std::vector<std::string>>& ids) {
  ArrangedSet set;
  if (!ids) {
    set.items = all;
    return set;
  }
  set.wholeMap = false;
  for (const std::string& id : *ids) {
    ArrangeItem* item = records.find(id);
    if (item && set.chosen.insert(item).second) set.items.push_back(item);
  }
  return set;
}

// Links join only records of the arranged set. For a selection, the one selected record that
// links to the rest of the map (if there is exactly one) is the anchor, returned.
ArrangeItem* linkArrangedSet(const GenogramDocument& doc, const MapRecords& records, const ArrangedSet& arranged) {
  ArrangeItem* anchor = nullptr;
  bool ambiguous = false;
  for (XmlElement* element : doc.links()) {
    const std::optional<ArrangeLink> link = recordLink(records, *element);
    if (!link) continue;
    const bool indIn = arranged.has(link->ind);
    const bool famIn = arranged.has(link->fam);
    if (indIn && famIn) {
      link->ind->links.push_back(*link);
      link->fam->links.push_back(*link);
    } else if (indIn != famIn) {
      ArrangeItem* candidate = indIn ? link->ind : link->fam;
      if (anchor && anchor != candidate) ambiguous = true;
      anchor = candidate;
    }
  }
  return ambiguous ? nullptr : anchor;
}

// Runs the arrangement; with an anchor, moves the arranged records back so that the anchor keeps
// its place (to the grid of 5), within the coordinate limit.
void arrangeKeepingAnchor(const std::vector<ArrangeItem*>& arranged, const std::vector<ArrangeItem*>& all,
                          const ArrangeItem* anchor) {
  if (!anchor) {
    arrangeItems(arranged, all);
    return;
  }
  const std::array<int, 2> before = referencePoint(*anchor);
  arrangeItems(arranged, all);
  const std::array<int, 2> after = referencePoint(*anchor);
  const int dx = gridInt(before[0] - after[0]);
  const int dy = gridInt(before[1] - after[1]);
  if (dx == 0 && dy == 0) return;
  for (ArrangeItem* item : arranged) moveItem(*item, dx, dy);
  keepWithinCoordinateLimit(arranged);
}

// Positions and family lines into the element tree. Only a run of the arrangement gives the
// arranged families their children's lines; when it does not run, every family keeps its lines.
void writeBack(GenogramDocument& doc, const MapRecords& records, const ArrangedSet& arranged) {
  const bool arrangementRan = arranged.items.size() >= 2;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    const ArrangeItem& item = records.items[i];
    XmlElement& element = *records.elements[i];
    if (item.kind == ArrangeKind::ind) {
      doc.setPos(element, {static_cast<double>(item.x), static_cast<double>(-item.y)});
      continue;
    }
    // An arranged family's lines are all new; any other keeps its children's line.
    const bool linesNew = arrangementRan && arranged.has(&item);
    FamGeom g = linesNew ? FamGeom{} : doc.famGeom(&element);
    g.c = {static_cast<double>(item.x), static_cast<double>(-item.y)};
    g.tl = {static_cast<double>(item.x + item.tl), static_cast<double>(-item.y)};
    g.tr = {static_cast<double>(item.x + item.tr), static_cast<double>(-item.y)};
    if (linesNew) {
      if (hasBottomLine(item)) {
        g.bl = Point{static_cast<double>(item.bx + item.bl), static_cast<double>(-item.by)};
        g.br = Point{static_cast<double>(item.bx + item.br), static_cast<double>(-item.by)};
      }
    }
    doc.setFamGeom(element, g);
  }
}

// Maps individuals on the map by identifier (first one wins), for the twin markers.
std::unordered_map<std::string_view, XmlElement*> individualsById(const GenogramDocument& doc) {
  std::unordered_map<std::string_view, XmlElement*> out;
  for (XmlElement* ind : doc.individuals()) {
    std::string_view id = ind->attr("ID");
    if (!id.empty()) out.emplace(id, ind);
  }
  return out;
}

// The objects objectCount counts, the count given as soon as it reaches `enough`.
int countObjects(const GenogramDocument& doc, const std::string& map, int enough) {
  const OnMap onMap(doc, map);
  int count = 0;
  std::unordered_set<std::string_view> people;
  for (XmlElement* ind : doc.individuals()) {
    if (!onMap(ind)) continue;
    ++count;
    people.insert(ind->attr("ID"));
  }
  for (XmlElement* fam : doc.families()) {
    if (onMap(fam)) ++count;
  }
  if (count >= enough) return count;
  for (XmlElement* link : doc.links()) {
    if (people.count(link->attr("Individual"))) ++count;
  }
  for (const auto& objects : {doc.labels(), doc.shapes(), doc.socialEntities()}) {
    for (XmlElement* object : objects) {
      if (onMap(object)) ++count;
    }
  }
  return count;
}

}  // namespace

int objectCount(const GenogramDocument& doc, const std::optional<std::string>& map) {
  return countObjects(doc, mapName(doc, map), INT_MAX);
}

bool hasObjects(const GenogramDocument& doc, const std::optional<std::string>& map) {
  const OnMap onMap(doc, mapName(doc, map));
  // A counted link needs a person on the map, which counts first.
  for (const auto& objects : {doc.individuals(), doc.families(), doc.labels(), doc.shapes(), doc.socialEntities()})
    for (const XmlElement* object : objects)
      if (onMap(object)) return true;
  return false;
}

void autoArrange(GenogramDocument& doc, const std::optional<std::string>& map,
                 const std::optional<std::vector<std::string>>& ids) {
  const std::string m = mapName(doc, map);
  if (!ids && countObjects(doc, m, 3) < 3) return;
  MapRecords records = mapRecords(doc, m);
  const std::vector<ArrangeItem*> all = records.all();
  const ArrangedSet arranged = arrangedSet(records, all, ids);
  ArrangeItem* anchor = linkArrangedSet(doc, records, arranged);
  arrangeKeepingAnchor(arranged.items, all, anchor);
  writeBack(doc, records, arranged);
  updateTwins(doc, m);
}

void trivialArrange(GenogramDocument& doc, const std::optional<std::string>& map) {
  const std::string m = mapName(doc, map);
  if (countObjects(doc, m, 3) < 3) return;

  const OnMap onMap(doc, m);
  std::vector<XmlElement*> people;
  for (XmlElement* ind : doc.individuals()) {
    if (onMap(ind)) people.push_back(ind);
  }
  // Each name part is ranked by one collation of the whole column.
  static constexpr std::array<std::string_view, 4> kParts = {"Name/Last", "Name/Last2", "Name/First",
                                                             "Name/Middle"};
  std::array<std::vector<int>, 4> ranks;
  for (std::size_t k = 0; k < kParts.size(); ++k) {
    std::vector<std::string> column;
    column.reserve(people.size());
    for (XmlElement* ind : people) column.push_back(pathText(ind, kParts[k]));
    ranks[k] = compareTextRanks(column);
  }
  std::vector<std::size_t> order(people.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&ranks](std::size_t a, std::size_t b) {
    for (const std::vector<int>& r : ranks) {
      if (r[a] != r[b]) return r[a] < r[b];
    }
    return false;
  });

  long long root = 0;
  while ((root + 1) * (root + 1) <= static_cast<long long>(people.size())) ++root;
  const long long r = (root + 1) / 2 * 200;
  long long x = -r;
  long long h = r;
  for (std::size_t i : order) {
    doc.setPos(*people[i], {static_cast<double>(x), static_cast<double>(h)});
    x += 200;
    if (x > r) {
      x = -r;
      h -= 200;
    }
  }
}

void updateTwins(GenogramDocument& doc, const std::optional<std::string>& map) {
  const std::string m = mapName(doc, map);
  const std::vector<XmlElement*> twins = doc.twins();
  if (twins.empty()) return;
  const auto individuals = individualsById(doc);
  const OnMap onMap(doc, m);

  // The smallest and largest x of each twin group's members on the map.
  struct Extent {
    long long lo = 0, hi = 0;
    bool any = false;
  };
  std::unordered_map<std::string_view, Extent> extents;
  for (const XmlElement* twin : twins) {
    std::string_view id = twin->attr("ID");
    if (!id.empty()) extents.emplace(id, Extent{});
  }
  for (XmlElement* link : doc.links()) {
    auto group = extents.find(link->attr("Twin"));
    if (group == extents.end()) continue;
    auto ind = individuals.find(link->attr("Individual"));
    if (ind == individuals.end() || !onMap(ind->second)) continue;
    const long long x = clampedCoordinate(doc.pos(ind->second).x);
    Extent& e = group->second;
    if (!e.any) {
      e.lo = e.hi = x;
      e.any = true;
    } else {
      e.lo = std::min(e.lo, x);
      e.hi = std::max(e.hi, x);
    }
  }
  for (XmlElement* twin : twins) {
    auto group = extents.find(twin->attr("ID"));
    if (group == extents.end() || !group->second.any) continue;
    const long long mid = (group->second.lo + group->second.hi) / 2;
    setText(ensurePath(*twin, "Position"), std::to_string(mid));
  }
}

}  // namespace rw
