// The renderer: its indexes and the drawing order of a GenoMap (people: renderer_person.cpp).
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "layout/metrics.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

namespace {

// The number in a Position's z attribute: 100 when missing or empty, NaN when not a number.
double zOf(const XmlElement* object) {
  const XmlElement* p = firstChild(object, "Position");
  std::string_view z = attrOf(p, "z");
  z = trimWhiteSpace(z);
  if (z.empty()) return 100;
  // strtod needs a NUL-terminated string, so the trimmed view is copied into a std::string first.
  std::string s(z);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole trimmed text must be a number; a partial parse such as "5px" yields NaN rather than
  // 5.
  if (end != s.c_str() + s.size()) return std::nan("");
  return v;
}

// A stable merge sort by z in which a value that is not a number compares equal to everything,
// so the order stays defined whatever the stored values.
void sortByZ(std::vector<const XmlElement*>& objects) {
  const std::size_t n = objects.size();
  if (n < 2) return;
  std::vector<double> z(n);
  // `sorted` tracks whether z never decreases; any comparison with NaN is false, so NaN never
  // marks the list unsorted (z = 100, NaN, 50 counts as sorted and is left as it is).
  bool sorted = true;
  for (std::size_t i = 0; i < n; ++i) {
    z[i] = zOf(objects[i]);
    if (i > 0 && z[i] < z[i - 1]) sorted = false;
  }
  if (sorted) return;
  // `order` holds indexes into `objects` and `z`, so each z is parsed once and the pointers are
  // moved only at the end.
  std::vector<std::size_t> order(n), buffer(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  // Bottom-up merge: runs of `width` are merged in pairs into `buffer`, then width doubles (1, 2,
  // 4, ...) until one run covers all n.
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buffer[k++] = z[order[j]] < z[order[i]] ? order[j++] : order[i++];
      while (i < mid) buffer[k++] = order[i++];
      while (j < hi) buffer[k++] = order[j++];
    }
    // Every index in [0, n) was written to `buffer` in this pass, so after the swap `order` is
    // complete and the old contents of `buffer` can be overwritten.
    order.swap(buffer);
  }
  std::vector<const XmlElement*> result(n);
  for (std::size_t i = 0; i < n; ++i) result[i] = objects[order[i]];
  objects.swap(result);
}

}  // namespace

std::string_view personKindName(PersonKind kind) {
  switch (kind) {
    case PersonKind::triangle: return "triangle";
    case PersonKind::dot: return "dot";
    case PersonKind::cross: return "cross";
    case PersonKind::square: return "square";
    case PersonKind::circle: return "circle";
    case PersonKind::arch: return "arch";
    case PersonKind::diamond: return "diamond";
    case PersonKind::unknown: return "unknown";
  }
  // Reached only for a value outside the listed enumerators.
  return "unknown";
}

// ---- Age ----

std::string todayKey() {
  // Today's date in UTC as an eight-digit year-month-day key, the same shape ageText requires of
  // dateSortKey's keys.
  std::time_t now = std::time(nullptr);
  std::tm utc{};
#if defined(_WIN32)
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  return buf;
}

std::string ageText(std::string_view birth, std::string_view death, bool dead) {
  return ageText(birth, death, dead, todayKey());
}

std::string ageText(std::string_view birth, std::string_view death, bool dead, std::string_view today) {
  const std::string b = dateSortKey(birth);
  // A birth date whose key is not exactly eight characters gives no age.
  if (b.size() != 8) return {};
  std::string end;
  // A death date ends the age; a dead person without one gets no age; otherwise the age runs to
  // `today`.
  if (!death.empty())
    end = dateSortKey(death);
  else if (dead)
    return {};
  else
    end = std::string(today);
  if (end.size() != 8) return {};
  // Whole years from the first four digits. For example, birth 19800615 with end 20100614 gives
  // 2010 − 1980 = 30.
  int age = std::atoi(end.substr(0, 4).c_str()) - std::atoi(b.substr(0, 4).c_str());
  const std::string bmd = b.substr(4), emd = end.substr(4);
  // The fixed-width digits compare correctly as strings, so in the example "0614" < "0615" gives
  // 29. When either month-day is "0000", no year is taken off.
  if (bmd != "0000" && emd != "0000" && emd < bmd) --age;
  // Ages below 0 or from 150 up give an empty string.
  if (age < 0 || age >= 150) return {};
  return std::to_string(age);
}

bool drawSame(const RenderOptions& a, const RenderOptions& b) {
  // A picture source set on either side makes the options differ, since the sources themselves are
  // not compared.
  return !a.pictures && !b.pictures && a.notation == b.notation && a.pictureMode == b.pictureMode &&
         a.hideEmotional == b.hideEmotional && a.medical == b.medical && a.kinship == b.kinship &&
         a.smooth == b.smooth && a.cullTo == b.cullTo && a.smallestText == b.smallestText;
}

// ---- Construction and indexes ----

SvgRenderer::SvgRenderer(const GenogramDocument& doc, std::string map, std::unordered_set<std::string> sel,
                         RenderOptions opts)
    : doc_(doc),
      map_(std::move(map)),
      onMap_(doc, map_),
      sel_(std::move(sel)),
      opts_(std::move(opts)),
      notation_(opts_.notation.value_or(documentNotation(doc))),
      keys_(doc),
      today_(todayKey()),
      ids_(doc) {
  buildIndex();
}

void SvgRenderer::buildIndex() {
  const XmlElement* root = doc_.root.get();
  docGender_ = getPath(root, "Global/Display/Colors/Gender");
  docLabel_ = getPath(root, "Global/Display/Colors/Label");
  docBorder_ = getPath(root, "Global/Display/Colors/Border");
  tagMode_ = pathText(root, "Global/Display/Tag");
  // The colour and tag settings are read before this check. Without a root, the link and person
  // indexes stay empty.
  if (!root) return;
  for (const XmlElement* link : doc_.links()) {
    // Links are grouped by their Family attribute whether or not their person is on this map.
    famLinks_[link->attr("Family")].push_back(link);
    // A person counts as adopted if any of their links is marked "Adopted".
    if (link->attr("PedigreeLink") == "Adopted") adopted_.insert(link->attr("Individual"));
  }
  for (const XmlElement* person : doc_.individuals()) {
    // Only people on this map are indexed. A repeated ID overwrites the earlier record, so only
    // the last element with that ID owns its entry in `ind`.
    if (!onMap(person)) continue;
    ind[person->attr("ID")] = recordOf(*person);
    people_.push_back(person);
  }
}

IndRecord SvgRenderer::recordOf(const XmlElement& person) const {
  IndRecord rec;
  rec.element = &person;
  rec.kind = personKind(person);
  const Point p = doc_.pos(&person);
  rec.x = p.x;
  // The y axis is flipped for SVG. A zero stays 0 rather than −0.
  rec.y = p.y == 0 ? 0 : -p.y;
  rec.size = doc_.sizeOf(&person);
  rec.h = halfSize(rec.size);
  // Dots and crosses take 35% of the usual half size, which is the extent culling uses.
  if (rec.kind == PersonKind::dot || rec.kind == PersonKind::cross) rec.h *= 0.35;
  return rec;
}

void SvgRenderer::refreshPerson(const XmlElement& person) {
  auto it = ind.find(person.attr("ID"));
  // Only the element that owns the record is refreshed. A person who is not indexed, or whose ID
  // belongs to another element, is ignored.
  if (it != ind.end() && it->second.element == &person) it->second = recordOf(person);
}

std::string SvgRenderer::idOf(const XmlElement* element) const { return keys_.key(element); }

std::optional<std::string> SvgRenderer::picUrl(std::string_view pictureId) const {
  if (pictureId.empty() || !opts_.pictures) return std::nullopt;
  return opts_.pictures(pictureId);
}

double SvgRenderer::asc(double size) {
  const double whole = std::floor(size);
  // Whole sizes from 0 up to 1e6 use the metrics table. Any other size is rounded from 0.9 × size,
  // so 12.5 gives floor(11.25 + 0.5) = 11.
  if (whole == size && size >= 0 && size < 1e6) return ascent(static_cast<int>(size));
  return std::floor(size * 0.9 + 0.5);
}

void SvgRenderer::text(double x, double y, std::string_view content, double size, std::string_view fill,
                       std::string_view anchor) {
  // Text smaller than `smallestText` is not written, but its size is still recorded in textSizes_.
  if (size < opts_.smallestText) {
    textSizes_.leftOut(size);
    return;
  }
  textSizes_.drawn(size);
  MarkupWriter w(out);
  w.open("text").num("x", x).num("y", y).num("font-size", size).text("fill", fill).raw("stroke", "none")
      .raw("text-anchor", anchor).content();
  appendEscaped(out, content);
  w.close("text");
}

// ---- The drawing order ----

std::vector<DrawnObject> SvgRenderer::drawOrder() const {
  std::vector<DrawnObject> order;
  // The capacity is an estimate: one entry per person and family plus a little room for the
  // others.
  order.reserve(people_.size() + doc_.families().size() + 16);
  auto addAll = [&order](const std::vector<const XmlElement*>& objects, DrawnKind kind) {
    for (const XmlElement* e : objects) order.push_back({e, kind});
  };
  auto onThisMap = [this](std::vector<XmlElement*> all) {
    std::vector<const XmlElement*> kept;
    kept.reserve(all.size());
    for (const XmlElement* e : all)
      if (onMap(e)) kept.push_back(e);
    return kept;
  };
  // Shapes with Ink="Y" are set aside and drawn after everything else, on top of people and
  // symbols.
  auto isInk = [](const XmlElement* e) { return e->attr("Ink") == "Y"; };

  // Paint order, bottom to top: households, plain shapes, entities, labels, families, social and
  // then emotional relationships, people, special symbols, secrets, ink shapes.
  addAll(onThisMap(doc_.households()), DrawnKind::household);

  std::vector<const XmlElement*> shapes = onThisMap(doc_.shapes());
  std::vector<const XmlElement*> plain, ink;
  for (const XmlElement* e : shapes) (isInk(e) ? ink : plain).push_back(e);
  sortByZ(plain);
  addAll(plain, DrawnKind::shape);

  std::vector<const XmlElement*> entities = onThisMap(doc_.socialEntities());
  sortByZ(entities);
  addAll(entities, DrawnKind::entity);

  std::vector<const XmlElement*> labels = onThisMap(doc_.labels());
  sortByZ(labels);
  addAll(labels, DrawnKind::label);

  std::vector<const XmlElement*> families = onThisMap(doc_.families());
  // Culling applies only to families and people. Every other kind is kept whatever its position.
  if (opts_.cullTo) std::erase_if(families, [this](const XmlElement* e) { return !mayShow(*e); });
  sortByZ(families);
  addAll(families, DrawnKind::family);

  // Relationships are not filtered by onMap or sorted by z; they keep document order.
  for (const XmlElement* e : doc_.socialRel()) order.push_back({e, DrawnKind::socialRelationship});
  if (!opts_.hideEmotional)
    for (const XmlElement* e : doc_.emotional()) order.push_back({e, DrawnKind::emotionalRelationship});

  // This is a copy, because drawOrder is const and people_ keeps the index's order.
  std::vector<const XmlElement*> people = people_;
  if (opts_.cullTo)
    std::erase_if(people, [this](const XmlElement* e) {
      auto it = ind.find(e->attr("ID"));
      // Only a person whose indexed record is their own is tested against the cull box, using that
      // record's position and half size.
      return it != ind.end() && it->second.element == e && !mayShow(it->second);
    });
  sortByZ(people);
  addAll(people, DrawnKind::individual);

  addAll(onThisMap(doc_.specialSymbols()), DrawnKind::symbol);
  addAll(onThisMap(doc_.secrets()), DrawnKind::symbol);

  sortByZ(ink);
  addAll(ink, DrawnKind::shape);
  return order;
}

void SvgRenderer::draw(const DrawnObject& object) {
  const XmlElement& e = *object.element;
  switch (object.kind) {
    case DrawnKind::household: return household(e);
    case DrawnKind::shape: return shape(e);
    case DrawnKind::entity: return box(e, "entity");
    case DrawnKind::label: return box(e, "label");
    case DrawnKind::family: return family(e);
    case DrawnKind::socialRelationship: return socialRel(e);
    case DrawnKind::emotionalRelationship: {
      const std::string_view link = e.attr("EmotionalLink");
      // An emotional relationship without an EmotionalLink is drawn as "Plain".
      return emotional(e, link.empty() ? std::string_view("Plain") : link);
    }
    case DrawnKind::individual: return individual(e);
    case DrawnKind::symbol: return symbol(e);
  }
}

std::string SvgRenderer::render() {
  out.clear();
  // Output is reserved at about 1400 bytes per person and 700 per family, as an estimate.
  out.reserve(people_.size() * 1400 + doc_.families().size() * 700 + 256);
  for (const DrawnObject& object : drawOrder()) draw(object);
  // `out` is moved out; the next render or objectMarkup clears it before writing.
  return std::move(out);
}

// Draws one object on its own, applying the same map, cull and hide checks as drawOrder. The
// result is empty when drawOrder would leave the object out.
std::string SvgRenderer::objectMarkup(const XmlElement& e) {
  out.clear();
  const std::string_view tag = e.tag;
  const bool here = onMap(&e);
  std::optional<DrawnKind> kind;
  if (tag == "Individual") {
    auto it = ind.find(e.attr("ID"));
    if (it == ind.end() || it->second.element != &e) return {};  // not on this map, or a repeated ID
    if (opts_.cullTo && !mayShow(it->second)) return {};
    kind = DrawnKind::individual;
  } else if (tag == "Family") {
    if (!here || (opts_.cullTo && !mayShow(e))) return {};
    kind = DrawnKind::family;
  } else if (tag == "EmotionalRelationship") {
    if (opts_.hideEmotional) return {};
    kind = DrawnKind::emotionalRelationship;
  } else if (tag == "SocialRelationship") {
    kind = DrawnKind::socialRelationship;
  } else if (!here) {
    return {};
  } else if (tag == "Household") {
    kind = DrawnKind::household;
  } else if (tag == "Shape") {
    kind = DrawnKind::shape;
  } else if (tag == "SocialEntity") {
    kind = DrawnKind::entity;
  } else if (tag == "Label") {
    kind = DrawnKind::label;
  } else if (tag == "SpecialSymbol" || tag == "Secret") {
    kind = DrawnKind::symbol;
  }
  if (kind) draw({&e, *kind});
  return std::move(out);
}

// ---- Culling ----

bool SvgRenderer::mayShow(const IndRecord& person) const {
  if (!opts_.cullTo) return true;
  // The person's box is a square of half size plus cullMargin around the centre, in the flipped
  // coordinates of the record.
  const double reach = person.h + cullMargin;
  return opts_.cullTo->intersects({person.x - reach, person.y - reach, person.x + reach, person.y + reach});
}

bool SvgRenderer::mayShow(const XmlElement& fam) const {
  if (!opts_.cullTo) return true;
  // The family's lines lie within the box of its geometry's points and its members' symbols.
  const FamGeom g = doc_.famGeom(&fam);
  // The box starts at the family's centre point, with y negated as in recordOf, and grows to cover
  // each point added.
  DrawingRect box{g.c.x, -g.c.y, g.c.x, -g.c.y};
  auto add = [&box](double x, double y) {
    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
  };
  for (const Point& p : {g.tl, g.tr}) add(p.x, -p.y);
  for (const std::optional<Point>& p : {g.bl, g.br, g.bottom})
    if (p) add(p->x, -p->y);
  // Members come from this family's links and use their indexed positions. A family with an empty
  // ID takes no members, so links lacking a Family attribute are not counted.
  if (auto it = famLinks_.find(fam.attr("ID")); it != famLinks_.end() && !fam.attr("ID").empty())
    for (const XmlElement* link : it->second)
      if (auto person = ind.find(link->attr("Individual")); person != ind.end()) add(person->second.x, person->second.y);
  return opts_.cullTo->intersects(
      {box.left - cullMargin, box.top - cullMargin, box.right + cullMargin, box.bottom + cullMargin});
}

}  // namespace rw
