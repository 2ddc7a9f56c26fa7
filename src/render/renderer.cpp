// The renderer: its indexes, the drawing order of a GenoMap, and the drawing of people.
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

constexpr int kMaxHyperlinkDepth = 16;

bool contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

std::string_view attrOf(const XmlElement* e, std::string_view name) { return e ? e->attr(name) : std::string_view(); }

bool isLoss(std::string_view cause) {
  return cause == "Miscarriage" || cause == "Abortion" || cause == "EctopicPregnancy";
}

// The number in a Position's z attribute: 100 when missing or empty, NaN when not a number.
double zOf(const XmlElement* object) {
  const XmlElement* p = firstChild(object, "Position");
  std::string_view z = attrOf(p, "z");
  z = trimWhiteSpace(z);
  if (z.empty()) return 100;
  std::string s(z);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nan("");
  return v;
}

// A stable merge sort by z in which a value that is not a number compares equal to everything,
// so the order stays defined whatever the stored values.
void sortByZ(std::vector<const XmlElement*>& objects) {
  const std::size_t n = objects.size();
  if (n < 2) return;
  std::vector<double> z(n);
  bool sorted = true;
  for (std::size_t i = 0; i < n; ++i) {
    z[i] = zOf(objects[i]);
    if (i > 0 && z[i] < z[i - 1]) sorted = false;
  }
  if (sorted) return;
  std::vector<std::size_t> order(n), buffer(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buffer[k++] = z[order[j]] < z[order[i]] ? order[j++] : order[i++];
      while (i < mid) buffer[k++] = order[i++];
      while (j < hi) buffer[k++] = order[j++];
    }
    order.swap(buffer);
  }
  std::vector<const XmlElement*> result(n);
  for (std::size_t i = 0; i < n; ++i) result[i] = objects[order[i]];
  objects.swap(result);
}

// The first units of a UTF-8 text, at most limit UTF-16 units (a character is never split).
std::string_view firstUnits(std::string_view s, std::size_t limit) {
  std::size_t units = 0, i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (c >= 0x80 && c < 0xC0) len = 1;  // stray continuation byte: one unit
    std::size_t u = len == 4 ? 2 : 1;
    if (units + u > limit) break;
    units += u;
    i = std::min(s.size(), i + len);
  }
  return s.substr(0, i);
}

// Font size of the age inside a symbol, by size number.
int ageFontSize(int sizeNumber) {
  switch (sizeNumber) {
    case 3:
    case 5: return 6;
    case 9: return 11;
    case 11: return 16;
    case 12: return 22;
    case 13: return 32;
    case 14: return 48;
    default: return 8;
  }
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
  return "unknown";
}

// ---- Age ----

std::string todayKey() {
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
  if (b.size() != 8) return {};
  std::string end;
  if (!death.empty())
    end = dateSortKey(death);
  else if (dead)
    return {};
  else
    end = std::string(today);
  if (end.size() != 8) return {};
  int age = std::atoi(end.substr(0, 4).c_str()) - std::atoi(b.substr(0, 4).c_str());
  const std::string bmd = b.substr(4), emd = end.substr(4);
  if (bmd != "0000" && emd != "0000" && emd < bmd) --age;
  if (age < 0 || age >= 150) return {};
  return std::to_string(age);
}

// ---- Construction and indexes ----

SvgRenderer::SvgRenderer(const GenogramDocument& doc, std::string map, std::unordered_set<std::string> sel,
                         RenderOptions opts)
    : doc_(doc),
      map_(std::move(map)),
      sel_(std::move(sel)),
      opts_(std::move(opts)),
      notation_(opts_.notation.value_or(documentNotation(doc))),
      keys_(doc),
      today_(todayKey()) {
  buildIndex();
}

void SvgRenderer::buildIndex() {
  const XmlElement* root = doc_.root.get();
  {
    const XmlElement* first = firstChild(firstChild(root, "GenoMaps"), "GenoMap");
    std::string_view name = attrOf(first, "Name");
    firstMap_ = name.empty() ? std::string("GenoMap1") : std::string(name);
  }
  docGender_ = getPath(root, "Global/Display/Colors/Gender");
  docLabel_ = getPath(root, "Global/Display/Colors/Label");
  docBorder_ = getPath(root, "Global/Display/Colors/Border");
  tagMode_ = pathText(root, "Global/Display/Tag");
  if (!root) return;
  for (const XmlNode& c : root->kids) {
    if (!c.element) continue;
    for (const XmlNode& k : c.element->kids) {
      if (!k.element) continue;
      if (const std::string* id = k.element->attrs.find("ID"); id && !id->empty())
        ids_.emplace(std::string_view(*id), k.element.get());
    }
  }
  for (const XmlElement* link : doc_.links()) {
    famLinks_[link->attr("Family")].push_back(link);
    if (link->attr("PedigreeLink") == "Adopted") adopted_.insert(link->attr("Individual"));
  }
  for (const XmlElement* person : doc_.individuals()) {
    if (!onMap(person)) continue;
    IndRecord rec;
    rec.element = person;
    rec.kind = personKind(*person);
    const Point p = doc_.pos(person);
    rec.x = p.x;
    rec.y = -p.y;
    if (rec.y == 0) rec.y = 0;
    rec.size = doc_.sizeOf(person);
    rec.h = halfSize(rec.size);
    if (rec.kind == PersonKind::dot || rec.kind == PersonKind::cross) rec.h *= 0.35;
    ind[person->attr("ID")] = rec;
    people_.push_back(person);
  }
}

std::string SvgRenderer::idOf(const XmlElement* element) const { return keys_.key(element); }

const XmlElement* SvgRenderer::byId(std::string_view id) const {
  if (id.empty()) return nullptr;
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

const XmlElement* SvgRenderer::real(const XmlElement* individual) const {
  std::string_view target = attrOf(individual, "IndividualInternalHyperlink");
  if (!target.empty())
    if (const XmlElement* r = byId(target)) return r;
  return individual;
}

bool SvgRenderer::onMap(const XmlElement* object) const {
  std::string_view m = attrOf(firstChild(object, "Position"), "GenoMap");
  return (m.empty() ? std::string_view(firstMap_) : m) == map_;
}

std::optional<std::string> SvgRenderer::picUrl(std::string_view pictureId) const {
  if (pictureId.empty() || !opts_.pictures) return std::nullopt;
  return opts_.pictures(pictureId);
}

double SvgRenderer::asc(double size) {
  const double whole = std::floor(size);
  if (whole == size && size >= 0 && size < 1e6) return ascent(static_cast<int>(size));
  return std::floor(size * 0.9 + 0.5);
}

void SvgRenderer::text(double x, double y, std::string_view content, double size, std::string_view fill,
                       std::string_view anchor) {
  MarkupWriter w(out);
  w.open("text").num("x", x).num("y", y).num("font-size", size).text("fill", fill).raw("stroke", "none")
      .raw("text-anchor", anchor).content();
  appendEscaped(out, content);
  w.close("text");
}

// ---- The drawing order ----

std::string SvgRenderer::render() {
  out.clear();
  out.reserve(people_.size() * 1400 + doc_.families().size() * 700 + 256);
  auto onThisMap = [this](std::vector<XmlElement*> all) {
    std::vector<const XmlElement*> kept;
    kept.reserve(all.size());
    for (const XmlElement* e : all)
      if (onMap(e)) kept.push_back(e);
    return kept;
  };
  auto isInk = [](const XmlElement* e) { return e->attr("Ink") == "Y"; };

  for (const XmlElement* e : onThisMap(doc_.households())) household(*e);

  std::vector<const XmlElement*> shapes = onThisMap(doc_.shapes());
  std::vector<const XmlElement*> plain, ink;
  for (const XmlElement* e : shapes) (isInk(e) ? ink : plain).push_back(e);
  sortByZ(plain);
  for (const XmlElement* e : plain) shape(*e);

  std::vector<const XmlElement*> entities = onThisMap(doc_.socialEntities());
  sortByZ(entities);
  for (const XmlElement* e : entities) box(*e, "entity");

  std::vector<const XmlElement*> labels = onThisMap(doc_.labels());
  sortByZ(labels);
  for (const XmlElement* e : labels) box(*e, "label");

  std::vector<const XmlElement*> families = onThisMap(doc_.families());
  if (opts_.cullTo) std::erase_if(families, [this](const XmlElement* e) { return !mayShow(*e); });
  sortByZ(families);
  for (const XmlElement* e : families) family(*e);

  for (const XmlElement* e : doc_.socialRel()) socialRel(*e);

  if (!opts_.hideEmotional) {
    for (const XmlElement* e : doc_.emotional()) {
      std::string_view link = e->attr("EmotionalLink");
      emotional(*e, link.empty() ? std::string_view("Plain") : link);
    }
  }

  std::vector<const XmlElement*> people = people_;
  if (opts_.cullTo)
    std::erase_if(people, [this](const XmlElement* e) {
      auto it = ind.find(e->attr("ID"));
      return it != ind.end() && it->second.element == e && !mayShow(it->second);
    });
  sortByZ(people);
  for (const XmlElement* e : people) individual(*e);

  for (const XmlElement* e : onThisMap(doc_.specialSymbols())) symbol(*e);
  for (const XmlElement* e : onThisMap(doc_.secrets())) symbol(*e);

  sortByZ(ink);
  for (const XmlElement* e : ink) shape(*e);

  return std::move(out);
}

// ---- Culling ----

bool SvgRenderer::mayShow(const IndRecord& person) const {
  if (!opts_.cullTo) return true;
  const double reach = person.h + cullMargin;
  return opts_.cullTo->intersects({person.x - reach, person.y - reach, person.x + reach, person.y + reach});
}

bool SvgRenderer::mayShow(const XmlElement& fam) const {
  if (!opts_.cullTo) return true;
  // The family's lines lie within the box of its geometry's points and its members' symbols.
  const FamGeom g = doc_.famGeom(&fam);
  DrawingRect box{g.c.x, -g.c.y, g.c.x, -g.c.y};
  auto add = [&box](double x, double y) {
    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
  };
  for (const Point& p : {g.tl, g.tr}) add(p.x, -p.y);
  for (const std::optional<Point>& p : {g.bl, g.br, g.bottom})
    if (p) add(p->x, -p->y);
  if (auto it = famLinks_.find(fam.attr("ID")); it != famLinks_.end() && !fam.attr("ID").empty())
    for (const XmlElement* link : it->second)
      if (auto person = ind.find(link->attr("Individual")); person != ind.end()) add(person->second.x, person->second.y);
  return opts_.cullTo->intersects(
      {box.left - cullMargin, box.top - cullMargin, box.right + cullMargin, box.bottom + cullMargin});
}

// ---- People ----

PersonKind SvgRenderer::personKind(const XmlElement& individual) const {
  const XmlElement* r = real(&individual);
  const bool nsgc = notation_ == Notation::nsgc;
  const std::string cause = pathText(r, "Death/Cause");
  if (isLoss(cause)) {
    if (nsgc || cause == "EctopicPregnancy") return PersonKind::triangle;
    return cause == "Miscarriage" ? PersonKind::dot : PersonKind::cross;
  }
  if (contains(attrOf(getPath(&individual, "Display/Flags"), "Enable"), 'p') && !nsgc) return PersonKind::triangle;
  std::string g = pathText(r, "GenderIdentity") == "NonBinary" ? std::string("N") : pathText(r, "Gender");
  if (g == "M") return opts_.kinship ? PersonKind::triangle : PersonKind::square;
  if (g == "F") return PersonKind::circle;
  if (g == "N" && notation_ == Notation::mcgoldrick) return PersonKind::arch;
  if (g == "P" || nsgc || (opts_.medical && opts_.medical->diamond)) return PersonKind::diamond;
  return PersonKind::unknown;
}

// The shape of a kind at half-size e around (n, r), without closing the element, so that the
// caller can append its own attributes.
void SvgRenderer::appendShape(PersonKind kind, double n, double r, double e) {
  MarkupWriter w(out);
  switch (kind) {
    case PersonKind::triangle: {
      w.open("polygon");
      out.append(" points=\"");
      appendNumber(out, n), out.push_back(','), appendNumber(out, r - e), out.push_back(' ');
      appendNumber(out, n + e), out.push_back(','), appendNumber(out, r + e), out.push_back(' ');
      appendNumber(out, n - e), out.push_back(','), appendNumber(out, r + e), out.push_back('"');
      break;
    }
    case PersonKind::square:
      w.open("rect").num("x", n - e).num("y", r - e).num("width", 2 * e).num("height", 2 * e);
      break;
    case PersonKind::circle:
    case PersonKind::dot:
      w.open("circle").num("cx", n).num("cy", r).num("r", e);
      break;
    case PersonKind::diamond: {
      w.open("polygon");
      out.append(" points=\"");
      appendNumber(out, n), out.push_back(','), appendNumber(out, r - e), out.push_back(' ');
      appendNumber(out, n + e), out.push_back(','), appendNumber(out, r), out.push_back(' ');
      appendNumber(out, n), out.push_back(','), appendNumber(out, r + e), out.push_back(' ');
      appendNumber(out, n - e), out.push_back(','), appendNumber(out, r), out.push_back('"');
      break;
    }
    case PersonKind::arch: {
      const double k = 0.55228475 * e;
      PathWriter d;
      d.M(n - e, r + e).V(r).C(n - e, r - k, n - k, r - e, n, r - e).C(n + k, r - e, n + e, r - k, n + e, r).V(r + e).Z();
      w.open("path").raw("d", d.str());
      break;
    }
    case PersonKind::cross: {
      PathWriter d;
      d.M(n - e, r - e).L(n + e, r + e).M(n - e, r + e).L(n + e, r - e);
      w.open("path").raw("d", d.str());
      break;
    }
    case PersonKind::unknown:
      break;
  }
}

void SvgRenderer::individual(const XmlElement& person) {
  IndRecord rec;
  auto it = ind.find(person.attr("ID"));
  if (it != ind.end() && it->second.element == &person) {
    rec = it->second;
  } else {
    // A person drawn outside render(), or a second element with the same ID.
    rec.element = &person;
    rec.kind = personKind(person);
    const Point p = doc_.pos(&person);
    rec.x = p.x;
    rec.y = p.y == 0 ? 0 : -p.y;
    rec.size = doc_.sizeOf(&person);
    rec.h = halfSize(rec.size) * (rec.kind == PersonKind::dot || rec.kind == PersonKind::cross ? 0.35 : 1);
  }
  drawSymbol(person, rec);
}

void SvgRenderer::drawSymbol(const XmlElement& person, const IndRecord& rec) {
  const XmlElement* R = real(&person);
  const bool nsgc = notation_ == Notation::nsgc;
  const bool mcg = notation_ == Notation::mcgoldrick;
  const bool gp = notation_ == Notation::genopro;
  const double n = rec.x, r = rec.y, h = rec.h;
  const int size = rec.size;
  const PersonKind kind = rec.kind;
  const bool hasShape = kind != PersonKind::unknown;

  const std::string gender =
      pathText(R, "GenderIdentity") == "NonBinary" ? std::string("N") : pathText(R, "Gender");
  const std::string cause = pathText(R, "Death/Cause");
  const bool dead = pathText(R, "IsDead") == "Y" || firstChild(R, "Death") != nullptr;
  const bool loss = isLoss(cause);
  const std::string_view flags = attrOf(getPath(&person, "Display/Flags"), "Enable");
  const bool pregnancy = contains(flags, 'p');
  const std::string sab = pathText(R, "SexAssignedAtBirth");
  const std::string orientation = pathText(R, "SexualOrientation");
  const std::string_view medical = attrOf(getPath(&person, "Display/Medical"), "Symbol");

  const XmlElement* PG = getPath(&person, "Display/Colors/Gender");
  const XmlElement* DG = docGender_;
  const XmlElement* PL = getPath(&person, "Display/Colors/Label");
  const XmlElement* DL = docLabel_;

  const std::string_view V =
      colorOr(attrOf(PG, "Symbol"), colorOr(attrOf(DG, "Symbol"), mcg && (pregnancy || loss) ? "#FF0000" : "#000000"));
  const std::string_view F = (kind == PersonKind::dot || (nsgc && medical == "Affected"))
                                 ? V
                                 : colorOr(attrOf(PG, "Fill"), colorOr(attrOf(DG, "Fill"), "#FFFFFF"));
  const double W = strokeWidth(size, notation_);
  const std::string_view T = colorOr(attrOf(PL, "Top"), colorOr(attrOf(DL, "Top"), "#000000"));
  const std::string_view B = colorOr(attrOf(PL, "Bottom"), colorOr(attrOf(DL, "Bottom"), "#000000"));

  const std::string id = idOf(&person);
  const bool isSel = selected(id);
  MarkupWriter w(out);

  // 1. The group.
  w.open("g").raw("class", isSel ? "obj ind sel" : "obj ind").text("data-id", id).content();

  // 2. Selection frame; 3. the GenoPro index person's framed background.
  const bool indexPerson = contains(flags, 'b');
  if (isSel || (gp && indexPerson)) {
    const IntRect lr = layoutRect(doc_, &person);
    if (isSel)
      w.open("rect").raw("class", "selbox").num("x", n + lr.left).num("y", r + lr.top).num("width", lr.right - lr.left)
          .num("height", lr.bottom - lr.top).end();
    if (gp && indexPerson) {
      const XmlElement* PB = getPath(&person, "Display/Colors/Border");
      const XmlElement* DB = docBorder_;
      const std::string pFill = pathText(PB, "Fill"), dFill = pathText(DB, "Fill");
      w.open("rect").num("x", n + lr.left + 4).num("y", r + lr.top + 4).num("width", lr.right - lr.left - 8)
          .num("height", lr.bottom - lr.top - 8).text("fill", colorOr(pFill, colorOr(dFill, "#FFFF80")))
          .text("stroke", colorOr(attrOf(PB, "Outline"), colorOr(attrOf(DB, "Outline"), "#000080"))).num("stroke-width", W)
          .end();
    }
  }

  // 4. The symbol.
  if (hasShape) {
    const std::string clip = "c_" + std::string(person.attr("ID"));
    std::string clipUrl = "url(#";
    appendEscaped(clipUrl, clip);
    clipUrl += ")";
    w.open("clipPath").text("id", clip).content();
    appendShape(kind, n, r, h);
    w.end();
    w.close("clipPath");
    appendShape(kind, n, r, h);
    w.text("fill", F).raw("stroke", "none").end();

    bool picture = false;
    if (opts_.pictureMode && !nsgc) {
      if (std::optional<std::string> ref = picUrl(attrOf(firstChild(R, "Pictures"), "Primary"))) {
        picture = true;
        w.open("image").text("href", *ref).num("x", n - h).num("y", r - h).num("width", 2 * h).num("height", 2 * h)
            .raw("preserveAspectRatio", "xMidYMid slice").raw("clip-path", clipUrl).end();
      }
    }

    const XmlElement* PF = firstChild(PG, "Fill");
    double maskValue = 0;
    int mask = PF && readLeadingInt(PF->attr("Mask"), maskValue) && maskValue >= 0 && maskValue < 1e9
                   ? static_cast<int>(maskValue)
                   : 0;
    if (!picture && mask != 0) {
      const XmlElement* DF = firstChild(DG, "Fill");
      struct Quadrant {
        int bit;
        const char* row;
        const char* side;
        double qx, qy;
      };
      const Quadrant quads[4] = {{1, "Top", "Left", n - h, r - h},
                                 {2, "Top", "Right", n, r - h},
                                 {4, "Bottom", "Left", n - h, r},
                                 {8, "Bottom", "Right", n, r}};
      const bool redBlack = mcg && (mask == 4 || mask == 5 || mask == 12 || mask == 13);
      for (const Quadrant& q : quads) {
        if (!(mask & q.bit)) continue;
        std::string_view colour = colorOr(attrOf(firstChild(PF, q.row), q.side),
                                          colorOr(attrOf(firstChild(DF, q.row), q.side), "#FF0000"));
        if (redBlack && colour == "#000000") colour = "#FF0000";
        w.open("rect").raw("clip-path", clipUrl).num("x", q.qx).num("y", q.qy).num("width", h).num("height", h)
            .text("fill", colour).end();
      }
      if (PF->attr("Pattern") == "Diagonal" && firstChild(PF, "Bottom")) {
        const double step = std::max(2.0, h / 3);
        for (const Quadrant& q : quads) {
          if (q.bit < 4 || !(mask & q.bit)) continue;
          for (double k = -h; k < h; k += step) {
            const double a = std::max(0.0, -k), b = std::min(h, h - k);
            PathWriter d;
            d.M(q.qx + a, q.qy + h - a - k).L(q.qx + b, q.qy + h - b - k);
            w.open("path").raw("clip-path", clipUrl).raw("d", d.str()).text("stroke", V).raw("stroke-width", "0.7")
                .raw("fill", "none").end();
          }
        }
      }
      if (mcg && (mask == 4 || mask == 5 || mask == 12 || mask == 13)) {
        PathWriter d;
        if (mask == 4) d.M(n, r).V(r + h).M(n - h, r).H(n);
        if (mask == 5) d.M(n, r - h).V(r + h);
        if (mask == 12) d.M(n - h, r).H(n + h);
        if (mask == 13) d.M(n, r - h).V(r).H(n + h);
        w.open("path").raw("clip-path", clipUrl).raw("d", d.str()).text("stroke", V).end();
      }
    }

    if (contains(flags, 'V')) {
      PathWriter d;
      d.M(n, r - h).V(r + h);
      w.open("path").raw("clip-path", clipUrl).raw("d", d.str()).text("stroke", V).num("stroke-width", W).end();
    }
    if (contains(flags, 'H')) {
      PathWriter d;
      d.M(n - h, r).H(n + h);
      w.open("path").raw("clip-path", clipUrl).raw("d", d.str()).text("stroke", V).num("stroke-width", W).end();
    }

    appendShape(kind, n, r, h);
    w.raw("fill", "none").text("stroke", V).num("stroke-width", W).end();

    if (!nsgc && !loss && !pregnancy) {
      if (gender == "M" && sab == "Female")
        w.open("circle").num("cx", n).num("cy", r).num("r", 0.8 * h).raw("fill", "none").text("stroke", V).end();
      else if (gender == "F" && sab == "Male")
        w.open("rect").num("x", n - 0.65 * h).num("y", r - 0.65 * h).num("width", 1.3 * h).num("height", 1.3 * h)
            .raw("fill", "none").text("stroke", V).end();
      if (orientation == "Homosexual" || orientation == "Bisexual" || orientation == "Queer" ||
          orientation == "Asexual" || orientation == "Pansexual" || orientation == "Intersex") {
        PathWriter d;
        d.M(n - 0.7 * h, r - 0.65 * h).H(n + 0.7 * h).L(n, r + 0.7 * h).Z();
        w.open("path").raw("d", d.str()).raw("fill", "none").text("stroke", mcg ? std::string_view("#FF0000") : V).end();
      }
    }

    if (nsgc && medical == "Carrier") {
      const double step = std::max(2.0, h / 3);
      for (double k = -3 * h; k < h; k += step) {
        PathWriter d;
        d.M(n - h, r + k).L(n, r + k + h);
        w.open("path").raw("clip-path", clipUrl).raw("d", d.str()).text("stroke", V).raw("stroke-width", "1")
            .raw("fill", "none").end();
      }
    }
  } else {
    const int K = fontKeyFor(size);
    text(n, r + asc(K + 4) / 2, "?", K + 4, V, "middle");
  }

  // 5. Index person outside the GenoPro notation.
  if (indexPerson && !gp) {
    if (nsgc) {
      const Point head[2] = {{n - h - 12, r + h + 12}, {n - h - 1, r + h + 1}};
      appendArrowHead(out, head, V);
      if (medical == "Affected") text(n - h - 12, r + h + 10, "P", 8, V, "end");
    } else if (hasShape) {
      appendShape(kind, n, r, h + 4);
      w.raw("fill", "none").text("stroke", V).raw("stroke-width", "1").end();
    }
  }

  // 6. Death mark.
  {
    const double e = h / 2;
    const double dw = std::max(1.0, W / 2);
    const bool diagonalFlag = opts_.medical && opts_.medical->diagonal;
    if ((dead && !loss && !pregnancy && (nsgc || diagonalFlag)) || (nsgc && cause == "Abortion") ||
        cause == "EctopicPregnancy") {
      PathWriter d;
      d.M(n - h - e, r + h + e).L(n + h + e, r - h - e);
      w.open("path").raw("d", d.str()).text("stroke", V).num("stroke-width", dw).end();
    } else if (dead && !loss && !pregnancy) {
      PathWriter d;
      d.M(n - h - e, r - h - e).L(n + h + e, r + h + e).M(n + h + e, r - h - e).L(n - h - e, r + h + e);
      w.open("path").raw("d", d.str()).text("stroke", V).num("stroke-width", dw).end();
    }
  }

  // 7. Adoption brackets.
  if ((nsgc || (opts_.medical && opts_.medical->brackets)) && adopted_.count(person.attr("ID"))) {
    const double e = h + 5, t = h / 2;
    PathWriter d;
    d.M(n - e + t, r - e).H(n - e).V(r + e).H(n - e + t).M(n + e - t, r - e).H(n + e).V(r + e).H(n + e - t);
    w.open("path").raw("d", d.str()).raw("fill", "none").text("stroke", V).num("stroke-width", std::max(1.0, W / 2)).end();
  }

  // 8. Age inside the symbol.
  if (hasShape && medical.empty() && !pregnancy && !loss && (nsgc || (orientation.empty() && sab.empty()))) {
    const std::string age = ageText(pathText(R, "Birth/Date"), pathText(R, "Death/Date"), dead, today());
    if (!age.empty()) {
      const int Q = ageFontSize(size);
      text(n, r + asc(Q) / 2 - 1, age, Q, V, "middle");
    }
  }

  // 9. GenoPro status circle, written with a blank before its end.
  if (gp && !medical.empty()) {
    w.open("circle").num("cx", n).num("cy", r).num("r", h / 3).text("fill", medical == "Carrier" ? std::string_view("none") : V)
        .text("stroke", V).raw("stroke-width", "1");
    out.append(medical == "PossiblyAffected" ? " stroke-dasharray=\"1 1\"/>" : " />");
  }

  // 10. NSGC pregnancy.
  if (nsgc && pregnancy && !loss) text(n, r + h / 2, "P", std::max(6.0, h), V, "middle");

  // 11. Tag line.
  std::vector<std::string_view> tags;
  if (nsgc && gender == "N" && sab.empty()) tags.push_back("Nonbinary");
  if (nsgc && gender == "P") tags.push_back("Pet");
  if (nsgc && !sab.empty() &&
      (gender == "N" || sab == "Unassigned" || (gender == "M" && sab == "Female") || (gender == "F" && sab == "Male")))
    tags.push_back(sab == "Male" ? "AMAB" : sab == "Female" ? "AFAB" : "UAAB");
  if (nsgc && cause == "Stillbirth") tags.push_back("SB");
  if (nsgc && loss) tags.push_back(cause == "Miscarriage" ? "SAB" : cause == "Abortion" ? "TOP" : "ECT");
  if (!nsgc && cause == "EctopicPregnancy") tags.push_back("ECT (NSGC)");
  if (orientation == "Homosexual")
    tags.push_back(gender == "M" ? "Gay" : gender == "F" ? "Lesbian" : "Gay / lesbian");
  else if (orientation == "Bisexual" || orientation == "Queer" || orientation == "Asexual" || orientation == "Pansexual")
    tags.push_back(orientation);
  if (!medical.empty() && !gp && !(nsgc && (medical == "Affected" || medical == "Carrier")))
    tags.push_back(medical == "AffectedByHearsay" ? "Reported affected"
                   : medical == "PossiblyAffected" ? "Possibly affected"
                                                   : medical);
  const bool tagLine = !tags.empty();
  if (tagLine) {
    std::string joined;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (i) joined += " \u00B7 ";
      joined += tags[i];
    }
    text(n, r + h + 10, joined, 8, V, "middle");
  }

  // 12. Annotation.
  {
    const std::string annotation = pathText(&person, "Display/Annotations");
    std::string_view cut = firstUnits(annotation, 24);
    if (!cut.empty()) text(n + h + 4, r + h, cut, 8, V, "start");
  }

  // 13. Birth and death tag.
  const int K = fontKeyFor(size);
  {
    const std::string& mode = tagMode_;
    if (mode != "Nothing") {
      std::string birth = pathText(R, "Birth/Date"), death = pathText(R, "Death/Date");
      if (mode.empty() || mode == "YoB_YoD") {
        birth = yearOf(birth);
        death = yearOf(death);
      }
      const int L = lineHeight(K);
      const double y = r + std::trunc(h / 4) - std::trunc(h / 2) - h - 1 - (L - ascent(K));
      const int q = L / 4;
      if (!birth.empty() && !death.empty()) {
        text(n, y, "-", K, T, "middle");
        text(n - q, y, birth, K, T, "end");
        text(n + q, y, death, K, T, "start");
      } else if (!birth.empty()) {
        text(n, y, birth, K, T, "middle");
      } else if (!death.empty()) {
        text(n, y, "D. " + death, K, T, "middle");
      }
    }
  }

  // 14. Hit area of the symbol.
  {
    const double p = std::max(3.0, h / 2);
    w.open("rect").raw("class", "hit").num("x", n - h - p).num("y", r - h - p).num("width", 2 * (h + p))
        .num("height", 2 * (h + p)).end();
  }

  // 15. Name block.
  if (std::optional<WrapResult> N = wrapText(displayName(&person), K, static_cast<int>(4 * h), doc_.displayLines(&person) & 7, true)) {
    const double top = r + h + std::trunc(h / 2) + (tagLine ? 12 : 0);
    const std::string_view background =
        colorOr(attrOf(firstChild(PL, "Fill"), "Bottom"), colorOr(attrOf(firstChild(DL, "Fill"), "Bottom"), "#FFFFFF"));
    const double lines = static_cast<double>(N->lines.size());
    const double half = (N->w + 1) / 2.0;
    if (background != "none")
      w.open("rect").num("x", n - half - 1).num("y", top).num("width", N->w + 2).num("height", N->lineH * lines)
          .text("fill", background).end();
    const int a = ascent(K);
    for (std::size_t k = 0; k < N->lines.size(); ++k)
      text(n, top + static_cast<double>(k) * N->lineH + a, N->lines[k], K, B, "middle");
    w.open("rect").raw("class", "hit").num("x", n - half).num("y", top).num("width", N->w)
        .num("height", N->lineH * lines).end();
  }

  w.close("g");
}

std::string SvgRenderer::displayName(const XmlElement* person) const {
  // The document's displayName, with hyperlink targets found through the renderer's index: a
  // chain of hyperlinks is followed a bounded number of steps, then the element's own Name is
  // formatted.
  const XmlElement* e = person;
  for (int depth = 0;; ++depth) {
    std::string shown = textOf(getPath(e, "Name/Display"));
    if (!shown.empty()) return shown;
    if (depth >= kMaxHyperlinkDepth) break;
    const XmlElement* next = real(e);
    if (next == e) break;
    e = next;
  }
  const XmlElement* name = firstChild(e, "Name");
  std::string_view format = attrOf(firstChild(name, "Display"), "Format");
  if (format.empty()) format = attrOf(getPath(doc_.root.get(), "Global/Name/Display"), "Format");
  if (format.empty()) format = "%F %M %L (%L2)";
  std::string s = formatName(format, name);
  return s.empty() ? textOf(name) : s;
}

}  // namespace rw
