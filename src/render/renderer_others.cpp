// Relationship lines between two entities: emotional relationships, decorated from their style
// (rails, zigzags, repeated rungs or rings, one marker, an arrow head), and social relationships.
// A line runs from the anchor of Entity1 through its bends to the anchor of Entity2; several
// relationships between the same two entities without bends are spread side by side. The line
// is then cut at the symbols' outlines (clinical notations), pulled back from both ends
// (GenoPro-compatible notation) or smoothed.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "render/boxes.h"
#include "render/lines.h"
#include "render/renderer.h"

namespace rw {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPairSpacing = 9;   // between parallel relationships of one pair
constexpr double kPullBack = 14;     // GenoPro-compatible ends stop this far from the centres


// The outline of an entity: a person's symbol or a box's rectangle.
struct Outline {
  bool person = false;
  PersonKind kind = PersonKind::square;
  double x = 0, y = 0, h = 0;  // person: centre and half-size
  BoxFrame box;                // anything else

  bool contains(Point p) const {
    if (!person) return box.x <= p.x && p.x <= box.x + box.w && box.y <= p.y && p.y <= box.y + box.h;
    const double dx = std::abs(p.x - x), dy = p.y - y;
    switch (kind) {
      case PersonKind::circle:
      case PersonKind::dot: return dx * dx + dy * dy <= h * h;
      case PersonKind::triangle: return -h <= dy && dy <= h && dx <= (dy + h) / 2;
      case PersonKind::diamond: return dx + std::abs(dy) <= h;
      case PersonKind::arch: return dy >= 0 ? dx <= h && dy <= h : dx * dx + dy * dy <= h * h;
      default: return dx <= h && std::abs(dy) <= h;
    }
  }
};

std::optional<Outline> outlineOf(const SvgRenderer& r, std::string_view id) {
  if (auto it = r.ind.find(id); it != r.ind.end()) {
    Outline o;
    o.person = true;
    o.kind = it->second.kind;
    o.x = it->second.x;
    o.y = it->second.y;
    o.h = it->second.h;
    return o;
  }
  const XmlElement* e = r.byId(id);
  if (!e || !r.onMap(e)) return std::nullopt;
  Outline o;
  o.box = boxFrame(r.doc(), *e);
  return o;
}

// The route of a relationship: its first end, its bends (document points, y negated), its
// second end.
Polyline routeOf(const XmlElement& relationship, const std::pair<Point, Point>& ends) {
  std::vector<Point> bends = parsePoints(pathText(&relationship, "Position/Points"));
  Polyline route;
  route.reserve(bends.size() + 2);
  route.push_back(ends.first);
  for (const Point& b : bends) route.push_back({b.x, b.y == 0 ? 0 : -b.y});
  route.push_back(ends.second);
  return route;
}

// Drawing of the signs along a line, in local coordinates (u along the line, v across it) at a
// point of the line.
class Signs {
 public:
  Signs(std::string& out, std::span<const Point> line) : out_(out), line_(line) {}

  LinePoint at(double s) const { return line_.at(s); }

  static Point place(const LinePoint& q, double u, double v) {
    return {q.x + q.ux * u - q.uy * v, q.y + q.uy * u + q.ux * v};
  }
  static std::string data(const LinePoint& q, std::initializer_list<Point> local, bool closed) {
    Polyline drawn;
    drawn.reserve(local.size());
    for (const Point& p : local) drawn.push_back(place(q, p.x, p.y));
    std::string d = pathData(drawn);
    if (closed) d.push_back('Z');
    return d;
  }
  // A marker stroke or closed shape.
  void path(const LinePoint& q, std::initializer_list<Point> local, bool closed = false) {
    MarkupWriter(out_).open("path").raw("data-part", "marker").raw("d", data(q, local, closed)).end();
  }
  void circle(const LinePoint& q, double radius) {
    MarkupWriter(out_).open("circle").num("cx", q.x).num("cy", q.y).num("r", radius).raw("fill", "none").end();
  }

 private:
  std::string& out_;
  LineMeasure line_;
};

// Rail offsets across the line: none, one on the line, two at +-2.5 (+-4 beside a zigzag), or
// three at -4, 0, +4.
std::vector<double> railOffsets(const EmotionalStyle& style) {
  switch (style.lines) {
    case 1: return {0};
    case 2: return style.zigzag ? std::vector<double>{-4, 4} : std::vector<double>{-2.5, 2.5};
    case 3: return {-4, 0, 4};
    default: return {};
  }
}

// The half-width of the gap the marker leaves in the rails around its point, for a marker of
// size h.
double markerGap(std::string_view marker, double h, bool genopro) {
  if (marker == "rings") return 1.6 * h;
  if (marker == "cutoff") return genopro ? h + 1 : 0;
  if (marker == "repaired") return h + 1;
  if (marker == "cross" || marker == "boxedCross" || marker.empty()) return 0;
  return h;
}

// Draws a marker of size h at the point g along the line (the question mark is text, drawn by
// the renderer).
void drawMarker(Signs& signs, std::string_view marker, double g, double h) {
  if (marker == "rings") {
    signs.circle(signs.at(g - 0.6 * h), h);
    signs.circle(signs.at(g + 0.6 * h), h);
    return;
  }
  const LinePoint q = signs.at(g);
  if (marker == "ring") {
    signs.circle(q, h);
  } else if (marker == "cutoff" || marker == "repaired") {
    const double c = marker == "repaired" ? h + 1 : 0.6 * h;
    signs.path(q, {{-c, -5}, {-c, 5}});
    signs.path(q, {{c, -5}, {c, 5}});
    if (marker == "repaired") signs.circle(q, 0.8 * h);
  } else if (marker == "cross" || marker == "boxedCross" || marker == "neverMet") {
    signs.path(q, {{-h, -h}, {h, h}});
    signs.path(q, {{-h, h}, {h, -h}});
    if (marker != "cross") signs.path(q, {{-h, -h}, {h, -h}, {h, h}, {-h, h}}, true);
  } else if (marker == "diamond") {
    signs.path(q, {{-h, 0}, {0, -h}, {h, 0}, {0, h}}, true);
  }
}

}  // namespace

// ---- Geometry ----

std::optional<Point> SvgRenderer::anchor(std::string_view id) const {
  if (auto it = ind.find(id); it != ind.end()) return Point{it->second.x, it->second.y};
  const XmlElement* e = byId(id);
  if (!e || !onMap(e)) return std::nullopt;
  const BoxFrame f = boxFrame(doc_, *e);
  return Point{f.x + f.w / 2, f.y + f.h / 2};
}

std::optional<std::pair<Point, Point>> SvgRenderer::ends(const XmlElement& relationship) const {
  std::optional<Point> a = anchor(relationship.attr("Entity1"));
  if (!a) return std::nullopt;
  std::optional<Point> b = anchor(relationship.attr("Entity2"));
  if (!b) return std::nullopt;
  return std::pair<Point, Point>{*a, *b};
}

double SvgRenderer::pairOffset(const XmlElement& relationship) {
  if (!pairsBuilt_) {
    pairsBuilt_ = true;
    // Every relationship of the document counts, drawn or not: emotional ones first, then social.
    std::unordered_map<std::string, std::vector<const XmlElement*>> pairs;
    std::string key;
    auto add = [&](const XmlElement* e) {
      if (!pathText(e, "Position/Points").empty()) return;
      std::string_view a = e->attr("Entity1"), b = e->attr("Entity2");
      if (compareUtf16(a, b) > 0) std::swap(a, b);
      key.assign(a);
      key.push_back('|');
      key.append(b);
      pairs[key].push_back(e);
    };
    for (const XmlElement* e : doc_.emotional()) add(e);
    for (const XmlElement* e : doc_.socialRel()) add(e);
    for (const auto& [k, list] : pairs) {
      if (list.size() < 2) continue;
      for (std::size_t i = 0; i < list.size(); ++i)
        pairSlots_[list[i]] = {static_cast<int>(i), static_cast<int>(list.size())};
    }
  }
  auto it = pairSlots_.find(&relationship);
  if (it == pairSlots_.end()) return 0;
  const auto [k, n] = it->second;
  const double offset = (k - (n - 1) / 2.0) * kPairSpacing;
  return compareUtf16(relationship.attr("Entity1"), relationship.attr("Entity2")) < 0 ? offset : -offset;
}

bool SvgRenderer::inside(std::string_view id, Point p) const {
  std::optional<Outline> o = outlineOf(*this, id);
  return o && o->contains(p);
}

std::vector<Point> SvgRenderer::clipLine(const XmlElement& relationship, std::span<const Point> polyline) const {
  const std::string_view id1 = relationship.attr("Entity1"), id2 = relationship.attr("Entity2");
  const std::optional<Outline> o1 = outlineOf(*this, id1), o2 = outlineOf(*this, id2);
  Polyline P;
  P.reserve(polyline.size() + 2);
  if (std::optional<Point> a = anchor(id1)) P.push_back(*a);
  P.insert(P.end(), polyline.begin(), polyline.end());
  if (std::optional<Point> b = anchor(id2)) P.push_back(*b);
  Polyline cut = clipAtBoundary(P, [&](const Point& p) { return o1 && o1->contains(p); });
  std::reverse(cut.begin(), cut.end());
  cut = clipAtBoundary(cut, [&](const Point& p) { return o2 && o2->contains(p); });
  std::reverse(cut.begin(), cut.end());
  return cut;
}

std::vector<Point> SvgRenderer::smoothLine(const XmlElement& relationship, std::span<const Point> route,
                                           double d) const {
  const Polyline S = smoothSamples(route);
  const Polyline O = offsetPolyline(S, d);
  double T = polylineLength(S);
  if (T == 0) T = 1;
  Polyline blended(S.size());
  double a = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (i > 0) a += std::sqrt((S[i].x - S[i - 1].x) * (S[i].x - S[i - 1].x) + (S[i].y - S[i - 1].y) * (S[i].y - S[i - 1].y));
    const double f = std::sin(kPi * a / T);
    blended[i] = {S[i].x + (O[i].x - S[i].x) * f, S[i].y + (O[i].y - S[i].y) * f};
  }
  return clipLine(relationship, blended);
}

// ---- Emotional relationships ----

void SvgRenderer::emotional(const XmlElement& E, std::string_view link) {
  const std::optional<std::pair<Point, Point>> e = ends(E);
  if (!e) return;
  const bool gp = notation_ == Notation::genopro;
  const bool smooth = opts_.smooth;
  const EmotionalStyle style = emotionalStyle(link, notation_);
  const std::string_view own = attrOf(firstChild(&E, "Display"), "Color");
  const std::string_view C = colorOr(own, emotionalColor(link, notation_));

  const Polyline route = routeOf(E, *e);
  const double d = pairOffset(E);
  const Polyline shifted = offsetPolyline(route, d);
  const Polyline D = smooth ? smoothLine(E, route, d) : gp ? shortenEnds(shifted, kPullBack) : clipLine(E, shifted);
  if (D.size() < 2) return;

  const std::string id = idOf(&E);
  MarkupWriter w(out);
  w.open("g").raw("class", selected(id) ? "obj emo sel" : "obj emo").text("data-id", id)
      .raw("data-route", routeText(shifted)).text("stroke", C).raw("fill", "none").raw("stroke-width", gp ? "1.5" : "1")
      .raw("stroke-linecap", "butt").raw("stroke-linejoin", "miter").content();
  w.open("path").raw("class", "hit").raw("d", pathData(smooth ? std::span<const Point>(D) : std::span<const Point>(shifted)))
      .end();

  // Measures: marker size h, marker point g, gap half-width y around it, line end b before an
  // arrow head.
  const double m = polylineLength(D);
  const double h = std::min(4.0, m / 10);
  const bool arrow = !style.arrow.empty();
  const std::string_view marker = style.marker;
  const double g = arrow && !marker.empty() ? m / 3 : m / 2;
  const double y = markerGap(marker, h, gp);
  const double b = arrow ? std::max(0.0, m - std::min(8.0, m / 3)) : m;
  struct Span {
    double s1, s2;
  };
  std::vector<Span> spans;
  if (y > 0) {
    spans.push_back({0, std::max(0.0, g - y)});
    spans.push_back({std::min(b, g + y), b});
  } else {
    spans.push_back({0, b});
  }

  // Rails.
  const std::string_view railStroke = !own.empty() ? C : !style.railColor.empty() ? style.railColor : C;
  for (double t : railOffsets(style)) {
    const Polyline rail = smooth ? smoothLine(E, route, d + t) : gp ? offsetPolyline(D, t) : clipLine(E, offsetPolyline(route, d + t));
    if (rail.size() < 2) continue;
    const double ratio = polylineLength(rail) / (m == 0 ? 1 : m);
    for (const Span& s : spans) {
      if (!(s.s2 > s.s1)) continue;
      w.open("path").raw("d", pathData(subPolyline(rail, s.s1 * ratio, s.s2 * ratio))).text("stroke", railStroke);
      if (!style.dash.empty()) w.raw("stroke-dasharray", style.dash);
      w.end();
    }
  }

  // Zigzags.
  if (style.zigzag > 0) {
    const Polyline Z = subPolyline(D, 0, b);
    w.open("path").raw("d", zigzagData(Z, style.zigzag)).end();
    if (style.doubleZigzag) w.open("path").raw("d", zigzagData(Z, style.zigzag, -1)).end();
  }

  Signs signs(out, D);

  // Repeats along the whole line.
  if (style.repeat == "rings" || style.repeat == "rungs") {
    const bool rings = style.repeat == "rings";
    const int count = boundedCount(roundHalfUp(rings ? m / 8 : m / 5), 1, kMaxRepeats);
    for (int k = 0; k < count; ++k) {
      const LinePoint q = signs.at(m * (k + 0.5) / count);
      if (rings)
        signs.circle(q, std::min(4.0, m / (2.0 * count)));
      else
        signs.path(q, {{0, -5}, {0, 5}});
    }
  }

  // The marker.
  if (marker == "question") {
    const LinePoint q = signs.at(g);
    text(q.x, q.y + 3, "?", 10, C, "middle");
  } else if (!marker.empty()) {
    drawMarker(signs, marker, g, h);
  }

  // The arrow head at Entity2.
  if (arrow) {
    const double len = std::min(8.0, m / 3), t = len / 2;
    const LinePoint q = signs.at(m);
    const bool open = style.arrow == "open" || style.arrow == "double";
    w.open("path").raw("data-part", "marker").raw("d", Signs::data(q, {{-len, -t}, {0, 0}, {-len, t}}, !open));
    if (style.arrow == "filled")
      w.text("fill", C);
    else
      w.raw("fill", "none");
    w.end();
    if (style.arrow == "double") signs.path(q, {{-1.6 * len, -t}, {-0.6 * len, 0}, {-1.6 * len, t}});
  }

  w.close("g");
}

// ---- Social relationships ----

void SvgRenderer::socialRel(const XmlElement& E) {
  if (E.attr("Connection") == "Caretaker") {
    emotional(E, "Caretaker");
    return;
  }
  const std::optional<std::pair<Point, Point>> e = ends(E);
  if (!e) return;
  const bool gp = notation_ == Notation::genopro;
  const XmlElement* display = firstChild(&E, "Display");
  const std::string_view C = colorOr(attrOf(firstChild(display, "Color"), "Line"), "#000080");
  const std::string_view dash = dashPattern(genoProPattern(attrOf(display, "Pattern")));

  const Polyline route = routeOf(E, *e);
  const double d = pairOffset(E);
  const Polyline shifted = offsetPolyline(route, d);
  const Polyline D =
      opts_.smooth ? smoothLine(E, route, d) : gp ? shortenEnds(shifted, kPullBack) : clipLine(E, shifted);
  if (D.size() < 2) return;

  const std::string id = idOf(&E);
  const std::string data = pathData(D);
  MarkupWriter w(out);
  w.open("g").raw("class", selected(id) ? "obj soc sel" : "obj soc").text("data-id", id)
      .raw("data-route", routeText(shifted)).text("stroke", C).raw("fill", "none").raw("stroke-width", "1.5").content();
  w.open("path").raw("class", "hit").raw("d", data).end();
  w.open("path").raw("d", data);
  if (!dash.empty()) w.raw("stroke-dasharray", dash);
  w.end();
  if (firstChild(display, "Arrow")) appendArrowHead(out, D, C);
  w.close("g");
}

}  // namespace rw
