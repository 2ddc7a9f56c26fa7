// Couple lines, child lines and twin forks: the drawing of one family.
#include <algorithm>
#include <cmath>

#include "layout/metrics.h"
#include "model/values.h"
#include "render/renderer.h"

namespace rw {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view attrOf(const XmlElement* e, std::string_view name) { return e ? e->attr(name) : std::string_view(); }

// A stroke across the couple line at x, leaning t (1 a slash, -1 a backslash).
void stroke(PathWriter& d, double x, double t, double p, double E) { d.M(x + t * E, p - E).L(x - t * E, p + E); }

}  // namespace

void SvgRenderer::family(const XmlElement& fam) {
  const Notation N = notation_;
  const bool clinical = isClinical(N);
  const bool mcg = N == Notation::mcgoldrick;
  const std::string relation = pathText(&fam, "Relation");
  const RelationStyle style = relationStyle(relation, N);
  const std::string_view U = colorOr(attrOf(firstChild(&fam, "Display"), "Color"), relationColor(relation, N));
  const int size = doc_.sizeOf(&fam);
  const double f = strokeWidth(size, N);
  const FamGeom g = doc_.famGeom(&fam);
  const double p = g.c.y == 0 ? 0 : -g.c.y;
  const std::string_view dash = dashPattern(style.pattern);
  const double x1 = std::min(g.tl.x, g.tr.x), x2 = std::max(g.tl.x, g.tr.x);
  const bool bar = g.bl && g.br;
  const double barY = bar ? -g.bl->y : 0;
  const double barLeft = bar ? std::min(g.bl->x, g.br->x) : 0;
  const double barRight = bar ? std::max(g.bl->x, g.br->x) : 0;
  const double dropX = g.bottom ? g.bottom->x : g.c.x;
  const double T = (x1 + x2) / 2;
  const double E = std::trunc(f / 2) + 2;
  const double e = std::trunc(f / 2) + 1;

  // Parents and child links that reach people on the map.
  std::vector<const IndRecord*> parents;
  struct Child {
    const XmlElement* link;
    const IndRecord* rec;
  };
  std::vector<Child> children;
  if (auto it = famLinks_.find(fam.attr("ID")); it != famLinks_.end() && !fam.attr("ID").empty()) {
    for (const XmlElement* link : it->second) {
      auto person = ind.find(link->attr("Individual"));
      if (person == ind.end()) continue;
      if (link->attr("PedigreeLink") == "Parent")
        parents.push_back(&person->second);
      else
        children.push_back({link, &person->second});
    }
  }

  const std::string id = idOf(&fam);
  MarkupWriter w(out);

  // 1. The group with the paint everything inside inherits.
  w.open("g").raw("class", selected(id) ? "obj fam sel" : "obj fam").text("data-id", id).text("stroke", U)
      .num("stroke-width", f).raw("fill", "none").raw("stroke-linecap", "square").raw("stroke-linejoin", "miter")
      .content();

  // 2. Hit area.
  w.open("rect").raw("class", "hit").num("x", x1 - 6).num("y", p - 6).num("width", x2 - x1 + 12).raw("height", "12").end();

  // 3. Drops from the parents.
  for (const IndRecord* par : parents) {
    PathWriter d;
    d.M(par->x, par->y < p ? par->y + par->h : par->y - par->h).V(p);
    w.open("path").raw("d", d.str()).end();
  }

  // 4. The couple line.
  const double single[1] = {0};
  const double doubled[2] = {-2, 2};
  const std::span<const double> offsets = style.lines == 2 ? std::span<const double>(doubled) : std::span<const double>(single);
  for (double o : offsets) {
    PathWriter d;
    d.M(x1, p + o).H(x2);
    w.open("path").raw("d", d.str());
    if (!dash.empty()) w.raw("stroke-dasharray", dash).raw("stroke-linecap", "butt");
    w.end();
  }

  // 5. The McGoldrick line enclosing a committed relationship.
  if (mcg && relation.rfind("CommittedRelationship", 0) == 0) {
    PathWriter d;
    d.M(x1 - 4, p - 10).V(p + 5).H(x2 + 4).V(p - 10);
    w.open("path").raw("d", d.str()).end();
  }

  // 6. and 7. Lengthening to reach the children, or the children's bar.
  if (!bar) {
    double lo = x1, hi = x2;
    for (const Child& c : children) {
      lo = std::min(lo, c.rec->x);
      hi = std::max(hi, c.rec->x);
    }
    if (lo < x1) {
      PathWriter d;
      d.M(lo, p).H(x1);
      w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
    }
    if (hi > x2) {
      PathWriter d;
      d.M(x2, p).H(hi);
      w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
    }
  } else {
    PathWriter d;
    d.M(dropX, p).V(barY).M(barLeft, barY).H(barRight);
    w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
  }
  const double wy = bar ? barY : p;

  // 8. Child lines.
  std::vector<std::string_view> twinIds;
  std::vector<std::vector<const IndRecord*>> twinGroups;
  for (const Child& c : children) {
    std::string_view twin = c.link->attr("Twin");
    if (!twin.empty()) {
      auto at = std::find(twinIds.begin(), twinIds.end(), twin);
      if (at == twinIds.end()) {
        twinIds.push_back(twin);
        twinGroups.push_back({c.rec});
      } else {
        twinGroups[static_cast<std::size_t>(at - twinIds.begin())].push_back(c.rec);
      }
      continue;
    }
    const std::string_view kind = c.link->attr("PedigreeLink");
    std::string_view childDash;
    if (kind == "Adopted") childDash = "6 3";
    if (kind == "Foster") childDash = clinical ? "3 3" : "1.5 3";
    const std::string_view colour =
        colorOr(attrOf(firstChild(c.link, "Display"), "Color"), mcg && !childDash.empty() ? "#FF0000" : "#000");
    const std::vector<Point> bends = parsePoints(pathText(c.link, "Position/Points"));
    std::vector<Point> route;
    route.reserve(bends.size() + 2);
    route.push_back({bends.empty() ? c.rec->x : bends.front().x, wy});
    for (const Point& b : bends) route.push_back({b.x, b.y == 0 ? 0 : -b.y});
    route.push_back({c.rec->x, c.rec->y - c.rec->h});
    const std::string linkId = idOf(c.link);
    const bool linkSel = selected(linkId);
    const std::string d = pathData(route);
    w.open("g").raw("class", linkSel ? "obj ped sel" : "obj ped").text("data-id", linkId).raw("data-route", routeText(route))
        .content();
    w.open("path").raw("class", "hit").raw("d", d).end();
    w.open("path").raw("d", d);
    if (linkSel)
      w.raw("stroke", "var(--sel)");
    else
      w.text("stroke", colour);
    if (!childDash.empty()) w.raw("stroke-dasharray", childDash).raw("stroke-linecap", "butt");
    w.end();
    w.close("g");
  }

  // 9. Twin forks.
  for (std::size_t t = 0; t < twinIds.size(); ++t) {
    const std::vector<const IndRecord*>& twins = twinGroups[t];
    const XmlElement* record = byId(twinIds[t]);
    double a = twins.front()->x;
    if (record) {
      const XmlElement* position = firstChild(record, "Position");
      const std::string text = textOf(position);
      double v = 0;
      if (text.empty())
        a = 0;
      else if (readLeadingInt(text, v))
        a = v;
    }
    double lowest = twins.front()->y - twins.front()->h - wy;
    for (const IndRecord* tw : twins) lowest = std::min(lowest, tw->y - tw->h - wy);
    const double o = wy + 0.15 * lowest;
    {
      PathWriter d;
      d.M(a, wy).V(o);
      w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
    }
    for (const IndRecord* tw : twins) {
      PathWriter d;
      d.M(a, o).L(tw->x, tw->y - tw->h);
      w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
    }
    if (record && record->attr("TwinLink") == "Identical" && twins.size() >= 2) {
      const IndRecord* f1 = twins.front();
      const IndRecord* f2 = twins.back();
      PathWriter d;
      d.M(a + (f1->x - a) * 0.5, o + (f1->y - f1->h - o) * 0.5).L(a + (f2->x - a) * 0.5, o + (f2->y - f2->h - o) * 0.5);
      w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
    }
  }

  // 10. House.
  if (style.house) {
    PathWriter d;
    d.M(T - 2 * E + 1, p - E - 2).V(p - 3 * E - 2).L(T, p - 4 * E - 2).L(T + 2 * E - 1, p - 3 * E - 2).V(p - E - 2).Z();
    w.open("path").raw("d", d.str()).raw("stroke-width", "1").end();
  }

  // 11. The McGoldrick love-affair triangle.
  if (mcg && relation.rfind("LoveAffair", 0) == 0) {
    PathWriter d;
    d.M(T - 4, p - 5).L(T, p - 13).L(T + 4, p - 5).Z();
    w.open("path").raw("d", d.str()).raw("fill", "#FF0000").raw("stroke", "none").end();
  }

  // 12. Marks of the relation.
  if (!style.marks.empty()) {
    PathWriter d;
    const std::string_view m = style.marks;
    if (m == "\\") stroke(d, T, -1, p, E);
    if (m == "/") stroke(d, T, 1, p, E);
    if (m == "//") {
      stroke(d, T - e, 1, p, E);
      stroke(d, T + e, 1, p, E);
    }
    if (m == "///") {
      stroke(d, T - 2 * E, 1, p, E);
      stroke(d, T, 1, p, E);
      stroke(d, T + 2 * E, 1, p, E);
    }
    if (m == "X") {
      stroke(d, T, 1, p, E);
      stroke(d, T, -1, p, E);
    }
    w.open("path").raw("d", d.str()).text("stroke", clinical ? std::string_view("#FF0000") : U)
        .num("stroke-width", std::max(1.0, f - 1)).end();
  }

  // 13. Dated marks: s12, r40.5, d25, m60 ... measured from the left end of the line.
  const std::string dated = pathText(&fam, "Relationships");
  if (!dated.empty()) {
    PathWriter d;
    for (std::size_t i = 0; i < dated.size(); ++i) {
      const char letter = dated[i];
      if ((letter != 's' && letter != 'r' && letter != 'd' && letter != 'm') || i + 1 >= dated.size() ||
          !isDigit(dated[i + 1]))
        continue;
      std::size_t j = i + 1;
      double number = 0;
      while (j < dated.size() && isDigit(dated[j])) number = number * 10 + (dated[j++] - '0');
      if (j + 1 < dated.size() && dated[j] == '.' && isDigit(dated[j + 1])) {
        if (dated[j + 1] >= '5') number += 1;
        j += 2;
      }
      const double x = std::min(x1 + number, x2);
      if (letter == 's' || letter == 'r') stroke(d, x, 1, p, E);
      if (letter == 'd' || letter == 'm') {
        stroke(d, x - e, 1, p, E);
        stroke(d, x + e, 1, p, E);
      }
      if (letter == 'r' || letter == 'm') stroke(d, x, -1, p, E);
      i = j - 1;
    }
    w.open("path").raw("d", d.str()).num("stroke-width", std::max(1.0, f - 1)).end();
  }

  // 14. Family-line option at the right end of the bar or of the couple line.
  {
    const std::string option = pathText(&fam, "FamilyLine");
    const double X = bar ? barRight : x2, Y = bar ? barY : p;
    if (option == "NoMoreChildren") {
      w.open("rect").num("x", X - 8).num("y", Y + 3).raw("width", "5").raw("height", "5").text("fill", U)
          .raw("stroke", "none").end();
    } else if (option == "PossiblyMoreChildren") {
      PathWriter d;
      d.M(X - 6, Y + 3).V(Y + 10).M(X - 9, Y + 6).H(X - 3);
      w.open("path").raw("d", d.str()).raw("stroke-width", "1").end();
    } else if (option == "ToBeCompleted") {
      PathWriter d;
      d.M(X - 9, Y + 3).L(X - 3, Y + 9).M(X - 3, Y + 3).L(X - 9, Y + 9);
      w.open("path").raw("d", d.str()).raw("stroke-width", "1").end();
    }
  }

  // 15. Caption.
  {
    const std::string caption = pathText(&fam, "DisplayText");
    if (!caption.empty()) {
      const int K = fontKeyFor(size);
      double gap = style.house ? (size < 5 ? 8 : 10) : (size < 5 ? 4 : size < 10 ? 3 : 5);
      if (relation == "CommittedRelationship") gap *= 2;
      text(T, p - gap - (lineHeight(K) - ascent(K)), caption, K, "#000", "middle");
    }
  }

  w.close("g");
}

}  // namespace rw
