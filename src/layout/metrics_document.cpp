// The geometric summaries of the document that rest on the text metrics: the rectangle a person
// occupies and the extent of a GenoMap.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "layout/metrics.h"
#include "model/document.h"
#include "model/values.h"
#include "model/vocabulary.h"
#include "model/xml.h"

namespace rw {
namespace {

// Coordinates far beyond any drawing are held back so that the integer arithmetic below cannot
// overflow on a damaged file.
constexpr double kCoordinateLimit = 100000000.0;

long long toUnits(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<long long>(std::clamp(std::trunc(v), -kCoordinateLimit, kCoordinateLimit));
}

bool isIndexPerson(const XmlElement* person) {
  const XmlElement* flags = getPath(person, "Display/Flags");
  return flags && flags->attr("Enable").find('b') != std::string_view::npos;
}

// The occupied rectangle of a person whose hyperlink target (or the person itself) and display
// name are already known.
IntRect occupiedRect(const GenogramDocument& doc, const XmlElement* person, int size,
                     const XmlElement* real, std::string name) {
  LabelRecord label;
  label.size = size;
  label.half = halfSize(label.size);
  label.name = std::move(name);
  label.lines = doc.displayLines(person);
  label.birth = pathText(real, "Birth/Date");
  label.death = pathText(real, "Death/Date");

  const int n = label.half;
  IntRect r{-(2 * n + 3), -(2 * n + 3), 2 * n + 3, 2 * n + 3};
  for (const IntRect& t : labelRects(label)) {
    r.left = std::min(r.left, t.left);
    r.top = std::min(r.top, t.top);
    r.right = std::max(r.right, t.right);
    r.bottom = std::max(r.bottom, t.bottom);
  }
  const int grow = occupiedMargin(person);
  return {r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
}

// Width at key 8 of the first 24 UTF-16 units of an annotation.
int annotationWidth(std::string_view text) {
  const std::vector<int> cum = advances(text, 8);
  if (cum.empty()) return 0;
  return cum[std::min<std::size_t>(cum.size(), 24) - 1];
}

// Hyperlink targets, looked up the way GenogramDocument::byId does (the first grandchild of the
// root with the identifier, in document order) but through an index built once, on the first
// hyperlink met, so an extent costs a pass over the document rather than one per copy.
class TargetIndex {
 public:
  explicit TargetIndex(const GenogramDocument& doc) : doc_(doc) {}

  const XmlElement* find(std::string_view id) {
    if (id.empty() || !doc_.root) return nullptr;
    if (!built_) build();
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

 private:
  void build() {
    built_ = true;
    for (const XmlNode& c : doc_.root->kids) {
      if (!c.element) continue;
      for (const XmlNode& k : c.element->kids) {
        if (!k.element) continue;
        if (const XmlText* id = k.element->attrs.find("ID"))
          ids_.emplace(std::string_view(*id), k.element.get());
      }
    }
  }

  const GenogramDocument& doc_;
  bool built_ = false;
  std::unordered_map<std::string_view, const XmlElement*> ids_;
};

struct Bounds {
  long long minX = std::numeric_limits<long long>::max();
  long long minY = std::numeric_limits<long long>::max();
  long long maxX = std::numeric_limits<long long>::min();
  long long maxY = std::numeric_limits<long long>::min();
  bool any = false;

  void add(long long x, long long y) {
    any = true;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
};

int toInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// Width or Height of a box's Position: an integer, 0 when missing or unreadable.
long long boxSide(const XmlElement* position, std::string_view name) {
  if (!position) return 0;
  double v = 0;
  if (!readLeadingInt(position->attr(name), v)) return 0;
  return toUnits(v);
}

}  // namespace

int occupiedMargin(const XmlElement* person) { return isIndexPerson(person) ? 9 : 7; }

IntRect layoutRect(const GenogramDocument& doc, const XmlElement* person) {
  return occupiedRect(doc, person, doc.sizeOf(person), doc.real(person), doc.displayName(person));
}

IntRect layoutRect(const GenogramDocument& doc, const XmlElement* person, const IdIndex& index) {
  return occupiedRect(doc, person, doc.sizeOf(person), doc.real(person, &index), doc.displayName(person, &index));
}

MapExtent mapExtent(const GenogramDocument& doc, std::string_view mapName) {
  Bounds b;
  TargetIndex targets(doc);
  // Map membership as GenogramDocument::onMap decides it, with the default map looked up once:
  // an object without a GenoMap attribute is on the first GenoMap.
  const std::string defaultMap = doc.mapOf(nullptr);
  auto onMap = [&](const XmlElement* position) {
    const std::string_view map = position ? position->attr("GenoMap") : std::string_view();
    return (map.empty() ? std::string_view(defaultMap) : map) == mapName;
  };

  for (const XmlElement* ind : doc.individuals()) {
    // The Position element is read once for the map, the size and the point (as mapOf, sizeOf
    // and pos read it).
    const XmlElement* position = firstChild(ind, "Position");
    if (!onMap(position)) continue;
    const int size = position ? sizeNumber(position->attr("Size")) : kDefaultSizeNumber;
    const XmlElement* real = ind;
    std::string name;
    if (doc.isHyperlink(ind)) {
      // The same answers as real() and displayName(), with the target found through the index.
      const XmlElement* target = targets.find(ind->attr("IndividualInternalHyperlink"));
      if (target) real = target;
      name = textOf(getPath(ind, "Name/Display"));
      if (name.empty()) name = doc.displayName(target && target != ind ? target : ind);
    } else {
      name = doc.displayName(ind);
    }
    const IntRect r = occupiedRect(doc, ind, size, real, std::move(name));
    const Point p = parsePoint(textOf(position));
    const long long x = toUnits(p.x);
    const long long y = -toUnits(p.y);
    b.add(x + r.left, y + r.top);
    b.add(x + r.right, y + r.bottom + 12);
    const std::string annotation = pathText(ind, "Display/Annotations");
    if (!annotation.empty()) {
      const int n = halfSize(size);
      b.add(x + n + 4 + annotationWidth(annotation), y + n);
    }
  }

  for (const XmlElement* fam : doc.families()) {
    if (!onMap(firstChild(fam, "Position"))) continue;
    const FamGeom g = doc.famGeom(fam);
    b.add(toUnits(g.tl.x), -toUnits(g.tl.y));
    b.add(toUnits(g.tr.x), -toUnits(g.tr.y));
  }

  auto addBoxes = [&](const std::vector<XmlElement*>& boxes) {
    for (const XmlElement* box : boxes) {
      const XmlElement* position = firstChild(box, "Position");
      if (!onMap(position)) continue;
      const Point p = parsePoint(textOf(position));
      const long long x = toUnits(p.x);
      const long long y = -toUnits(p.y);
      b.add(x, y);
      b.add(x + boxSide(position, "Width"), y + boxSide(position, "Height"));
    }
  };
  addBoxes(doc.labels());
  addBoxes(doc.socialEntities());

  if (!b.any) return {-200, -150, 400, 300};
  return {toInt(b.minX - 40), toInt(b.minY - 40), toInt(b.maxX - b.minX + 80),
          toInt(b.maxY - b.minY + 80)};
}

}  // namespace rw
