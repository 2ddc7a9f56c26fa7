// Couple lines, child lines and twin forks: the drawing of one family.
#include <algorithm>
#include <cmath>

#include "layout/metrics.h"
#include "model/values.h"
#include "render/renderer.h"

namespace rw {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A stroke across the couple line at x, leaning `lean` (1 a slash, -1 a backslash), reaching
// `reach` above and below the line at lineY.
void stroke(PathWriter& d, double x, double lean, double lineY, double reach) {
  d.M(x + lean * reach, lineY - reach).L(x - lean * reach, lineY + reach);
}

// The dash pattern of a child line by its pedigree link type; empty for a solid line.
std::string_view childLineDash(std::string_view linkType, bool clinical) {
  if (linkType == "Adopted") return "6 3";
  if (linkType == "Foster") return clinical ? "3 3" : "1.5 3";
  return {};
}

}  // namespace

// What one family's drawing reads from the family and the people on the map, read once; and the
// steps that draw it, in drawing order. Coordinates are drawing coordinates (y down).
class FamilyDrawing {
 public:
  FamilyDrawing(SvgRenderer& renderer, const XmlElement& family);
  void draw();

 private:
  struct Child {
    const XmlElement* link;
    const IndRecord* person;
  };
  struct TwinGroup {
    std::string_view id;
    std::vector<const IndRecord*> twins;
  };

  void findParentsAndChildren();
  void drawDrops();
  void drawCoupleLine();
  void drawCommittedEnclosure();
  void drawLengthening();
  void drawChildrenBar();
  // Draws the child lines of single children and gives the twins, grouped by twin record.
  std::vector<TwinGroup> drawChildLines();
  void drawTwinFork(const TwinGroup& group);
  void drawHouse();
  void drawLoveAffair();
  void drawRelationMarks();
  void drawDatedMarks();
  void drawFamilyLineOption();
  void drawCaption();

  SvgRenderer& renderer_;
  std::string& out_;
  const XmlElement& family_;
  const Notation notation_;
  const bool clinical_, mcgoldrick_;
  const std::string relation_;
  const RelationStyle style_;
  const std::string_view lineColour_;
  const int size_;
  const double strokeWidth_;
  const FamGeom geometry_;
  const double lineY_;             // the couple line's height
  const double left_, right_;      // its ends
  const bool hasChildrenBar_;      // a separate children's line below the couple line
  const double barY_, barLeft_, barRight_;
  const double childLinesY_;       // where the child lines start: the bar, else the couple line
  const double middle_;            // the middle of the couple line
  const double markReach_;         // how far marks reach above and below the line
  const double markGap_;           // half the gap between the strokes of a double mark
  std::vector<const IndRecord*> parents_;
  std::vector<Child> children_;
};

FamilyDrawing::FamilyDrawing(SvgRenderer& renderer, const XmlElement& family)
    : renderer_(renderer),
      out_(renderer.out),
      family_(family),
      notation_(renderer.notation_),
      clinical_(isClinical(notation_)),
      mcgoldrick_(notation_ == Notation::mcgoldrick),
      relation_(pathText(&family, "Relation")),
      style_(relationStyle(relation_, notation_)),
      lineColour_(colorOr(attrOf(firstChild(&family, "Display"), "Color"), relationColor(relation_, notation_))),
      size_(renderer.doc_.sizeOf(&family)),
      strokeWidth_(strokeWidth(size_, notation_)),
      geometry_(renderer.doc_.famGeom(&family)),
      lineY_(geometry_.c.y == 0 ? 0 : -geometry_.c.y),
      left_(std::min(geometry_.tl.x, geometry_.tr.x)),
      right_(std::max(geometry_.tl.x, geometry_.tr.x)),
      hasChildrenBar_(geometry_.bl && geometry_.br),
      barY_(hasChildrenBar_ ? -geometry_.bl->y : 0),
      barLeft_(hasChildrenBar_ ? std::min(geometry_.bl->x, geometry_.br->x) : 0),
      barRight_(hasChildrenBar_ ? std::max(geometry_.bl->x, geometry_.br->x) : 0),
      childLinesY_(hasChildrenBar_ ? barY_ : lineY_),
      middle_((left_ + right_) / 2),
      markReach_(std::trunc(strokeWidth_ / 2) + 2),
      markGap_(std::trunc(strokeWidth_ / 2) + 1) {
  findParentsAndChildren();
}

// The parents and child links that reach people on the map.
void FamilyDrawing::findParentsAndChildren() {
  const std::string_view id = family_.attr("ID");
  auto links = renderer_.famLinks_.find(id);
  if (id.empty() || links == renderer_.famLinks_.end()) return;
  for (const XmlElement* link : links->second) {
    auto person = renderer_.ind.find(link->attr("Individual"));
    if (person == renderer_.ind.end()) continue;
    if (link->attr("PedigreeLink") == "Parent") parents_.push_back(&person->second);
    else children_.push_back({link, &person->second});
  }
}

void FamilyDrawing::draw() {
  const std::string id = renderer_.idOf(&family_);
  MarkupWriter w(out_);
  // The group carries the paint that everything inside inherits.
  w.open("g").raw("class", renderer_.selected(id) ? "obj fam sel" : "obj fam").text("data-id", id)
      .text("stroke", lineColour_).num("stroke-width", strokeWidth_).raw("fill", "none").raw("stroke-linecap", "square")
      .raw("stroke-linejoin", "miter").content();
  w.open("rect").raw("class", "hit").num("x", left_ - 6).num("y", lineY_ - 6).num("width", right_ - left_ + 12)
      .raw("height", "12").end();
  drawDrops();
  drawCoupleLine();
  drawCommittedEnclosure();
  if (hasChildrenBar_) drawChildrenBar();
  else drawLengthening();
  for (const TwinGroup& group : drawChildLines()) drawTwinFork(group);
  drawHouse();
  drawLoveAffair();
  drawRelationMarks();
  drawDatedMarks();
  drawFamilyLineOption();
  drawCaption();
  w.close("g");
}

// A vertical line from each parent's symbol to the couple line.
void FamilyDrawing::drawDrops() {
  for (const IndRecord* parent : parents_) {
    PathWriter d;
    d.M(parent->x, parent->y < lineY_ ? parent->y + parent->h : parent->y - parent->h).V(lineY_);
    MarkupWriter(out_).open("path").raw("d", d.str()).end();
  }
}

void FamilyDrawing::drawCoupleLine() {
  const std::string_view dash = dashPattern(style_.pattern);
  const double single[1] = {0};
  const double doubled[2] = {-2, 2};
  const std::span<const double> offsets =
      style_.lines == 2 ? std::span<const double>(doubled) : std::span<const double>(single);
  MarkupWriter w(out_);
  for (double offset : offsets) {
    PathWriter d;
    d.M(left_, lineY_ + offset).H(right_);
    w.open("path").raw("d", d.str());
    if (!dash.empty()) w.raw("stroke-dasharray", dash).raw("stroke-linecap", "butt");
    w.end();
  }
}

// The McGoldrick line enclosing a committed relationship.
void FamilyDrawing::drawCommittedEnclosure() {
  if (!(mcgoldrick_ && relation_.rfind("CommittedRelationship", 0) == 0)) return;
  PathWriter d;
  d.M(left_ - 4, lineY_ - 10).V(lineY_ + 5).H(right_ + 4).V(lineY_ - 10);
  MarkupWriter(out_).open("path").raw("d", d.str()).end();
}

// Without a children's bar, the couple line is lengthened to reach children beyond its ends.
void FamilyDrawing::drawLengthening() {
  double lowest = left_, highest = right_;
  for (const Child& child : children_) {
    lowest = std::min(lowest, child.person->x);
    highest = std::max(highest, child.person->x);
  }
  MarkupWriter w(out_);
  if (lowest < left_) {
    PathWriter d;
    d.M(lowest, lineY_).H(left_);
    w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
  }
  if (highest > right_) {
    PathWriter d;
    d.M(right_, lineY_).H(highest);
    w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
  }
}

// The drop from the couple line to the children's bar, and the bar.
void FamilyDrawing::drawChildrenBar() {
  const double dropX = geometry_.bottom ? geometry_.bottom->x : geometry_.c.x;
  PathWriter d;
  d.M(dropX, lineY_).V(barY_).M(barLeft_, barY_).H(barRight_);
  MarkupWriter(out_).open("path").raw("d", d.str()).raw("stroke", "#000").end();
}

std::vector<FamilyDrawing::TwinGroup> FamilyDrawing::drawChildLines() {
  std::vector<TwinGroup> twinGroups;
  MarkupWriter w(out_);
  for (const Child& child : children_) {
    if (std::string_view twin = child.link->attr("Twin"); !twin.empty()) {
      auto group = std::find_if(twinGroups.begin(), twinGroups.end(), [twin](const TwinGroup& g) { return g.id == twin; });
      if (group == twinGroups.end()) twinGroups.push_back({twin, {child.person}});
      else group->twins.push_back(child.person);
      continue;
    }
    const std::string_view dash = childLineDash(child.link->attr("PedigreeLink"), clinical_);
    const std::string_view colour =
        colorOr(attrOf(firstChild(child.link, "Display"), "Color"), mcgoldrick_ && !dash.empty() ? "#FF0000" : "#000");
    // From the line above the child (or its first bend) through the bends to the child's top.
    const std::vector<Point> bends = parsePoints(pathText(child.link, "Position/Points"));
    std::vector<Point> route;
    route.reserve(bends.size() + 2);
    route.push_back({bends.empty() ? child.person->x : bends.front().x, childLinesY_});
    for (const Point& bend : bends) route.push_back({bend.x, bend.y == 0 ? 0 : -bend.y});
    route.push_back({child.person->x, child.person->y - child.person->h});
    const std::string linkId = renderer_.idOf(child.link);
    const bool linkSelected = renderer_.selected(linkId);
    const std::string d = pathData(route);
    w.open("g").raw("class", linkSelected ? "obj ped sel" : "obj ped").text("data-id", linkId)
        .raw("data-route", routeText(route)).content();
    w.open("path").raw("class", "hit").raw("d", d).end();
    w.open("path").raw("d", d);
    if (linkSelected) w.raw("stroke", "var(--sel)");
    else w.text("stroke", colour);
    if (!dash.empty()) w.raw("stroke-dasharray", dash).raw("stroke-linecap", "butt");
    w.end();
    w.close("g");
  }
  return twinGroups;
}

// Twins hang from one point: a stem down from the line, a line to each twin, and for identical
// twins a bar between the first and the last.
void FamilyDrawing::drawTwinFork(const TwinGroup& group) {
  const std::vector<const IndRecord*>& twins = group.twins;
  const XmlElement* record = renderer_.byId(group.id);
  double stemX = twins.front()->x;
  if (record) {
    const std::string position = textOf(firstChild(record, "Position"));
    double value = 0;
    if (position.empty()) stemX = 0;
    else if (readLeadingInt(position, value)) stemX = value;
  }
  double highestTop = twins.front()->y - twins.front()->h - childLinesY_;
  for (const IndRecord* twin : twins) highestTop = std::min(highestTop, twin->y - twin->h - childLinesY_);
  const double forkY = childLinesY_ + 0.15 * highestTop;
  MarkupWriter w(out_);
  {
    PathWriter d;
    d.M(stemX, childLinesY_).V(forkY);
    w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
  }
  for (const IndRecord* twin : twins) {
    PathWriter d;
    d.M(stemX, forkY).L(twin->x, twin->y - twin->h);
    w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
  }
  if (record && record->attr("TwinLink") == "Identical" && twins.size() >= 2) {
    const IndRecord* first = twins.front();
    const IndRecord* last = twins.back();
    PathWriter d;
    d.M(stemX + (first->x - stemX) * 0.5, forkY + (first->y - first->h - forkY) * 0.5)
        .L(stemX + (last->x - stemX) * 0.5, forkY + (last->y - last->h - forkY) * 0.5);
    w.open("path").raw("d", d.str()).raw("stroke", "#000").end();
  }
}

void FamilyDrawing::drawHouse() {
  if (!style_.house) return;
  // A house outline above the middle of the line, sized by the marks' reach.
  const double x = middle_, y = lineY_, unit = markReach_;
  PathWriter d;
  d.M(x - 2 * unit + 1, y - unit - 2).V(y - 3 * unit - 2).L(x, y - 4 * unit - 2).L(x + 2 * unit - 1, y - 3 * unit - 2)
      .V(y - unit - 2).Z();
  MarkupWriter(out_).open("path").raw("d", d.str()).raw("stroke-width", "1").end();
}

// The McGoldrick love-affair triangle above the middle of the line.
void FamilyDrawing::drawLoveAffair() {
  if (!(mcgoldrick_ && relation_.rfind("LoveAffair", 0) == 0)) return;
  PathWriter d;
  d.M(middle_ - 4, lineY_ - 5).L(middle_, lineY_ - 13).L(middle_ + 4, lineY_ - 5).Z();
  MarkupWriter(out_).open("path").raw("d", d.str()).raw("fill", "#FF0000").raw("stroke", "none").end();
}

// The strokes of the relation across the middle of the line (separation, divorce, ...).
void FamilyDrawing::drawRelationMarks() {
  const std::string_view marks = style_.marks;
  if (marks.empty()) return;
  const double at = middle_, y = lineY_, reach = markReach_;
  PathWriter d;
  if (marks == "\\") stroke(d, at, -1, y, reach);
  if (marks == "/") stroke(d, at, 1, y, reach);
  if (marks == "//") {
    stroke(d, at - markGap_, 1, y, reach);
    stroke(d, at + markGap_, 1, y, reach);
  }
  if (marks == "///") {
    stroke(d, at - 2 * reach, 1, y, reach);
    stroke(d, at, 1, y, reach);
    stroke(d, at + 2 * reach, 1, y, reach);
  }
  if (marks == "X") {
    stroke(d, at, 1, y, reach);
    stroke(d, at, -1, y, reach);
  }
  MarkupWriter(out_).open("path").raw("d", d.str()).text("stroke", clinical_ ? std::string_view("#FF0000") : lineColour_)
      .num("stroke-width", std::max(1.0, strokeWidth_ - 1)).end();
}

// Dated marks: s12, r40.5, d25, m60 ... measured from the left end of the line (separation,
// separation repaired, divorce, divorce repaired).
void FamilyDrawing::drawDatedMarks() {
  const std::string dated = pathText(&family_, "Relationships");
  if (dated.empty()) return;
  PathWriter d;
  for (std::size_t i = 0; i < dated.size(); ++i) {
    const char letter = dated[i];
    if ((letter != 's' && letter != 'r' && letter != 'd' && letter != 'm') || i + 1 >= dated.size() ||
        !isDigit(dated[i + 1]))
      continue;
    std::size_t j = i + 1;
    double offset = 0;
    while (j < dated.size() && isDigit(dated[j])) offset = offset * 10 + (dated[j++] - '0');
    if (j + 1 < dated.size() && dated[j] == '.' && isDigit(dated[j + 1])) {
      if (dated[j + 1] >= '5') offset += 1;
      j += 2;
    }
    const double x = std::min(left_ + offset, right_);
    if (letter == 's' || letter == 'r') stroke(d, x, 1, lineY_, markReach_);
    if (letter == 'd' || letter == 'm') {
      stroke(d, x - markGap_, 1, lineY_, markReach_);
      stroke(d, x + markGap_, 1, lineY_, markReach_);
    }
    if (letter == 'r' || letter == 'm') stroke(d, x, -1, lineY_, markReach_);
    i = j - 1;
  }
  MarkupWriter(out_).open("path").raw("d", d.str()).num("stroke-width", std::max(1.0, strokeWidth_ - 1)).end();
}

// The family-line option at the right end of the bar or of the couple line.
void FamilyDrawing::drawFamilyLineOption() {
  const std::string option = pathText(&family_, "FamilyLine");
  const double X = hasChildrenBar_ ? barRight_ : right_, Y = hasChildrenBar_ ? barY_ : lineY_;
  MarkupWriter w(out_);
  if (option == "NoMoreChildren") {
    w.open("rect").num("x", X - 8).num("y", Y + 3).raw("width", "5").raw("height", "5").text("fill", lineColour_)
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

// The caption above the middle of the line.
void FamilyDrawing::drawCaption() {
  const std::string caption = pathText(&family_, "DisplayText");
  if (caption.empty()) return;
  const int key = fontKeyFor(size_);
  double gap = style_.house ? (size_ < 5 ? 8 : 10) : (size_ < 5 ? 4 : size_ < 10 ? 3 : 5);
  if (relation_ == "CommittedRelationship") gap *= 2;
  renderer_.text(middle_, lineY_ - gap - (lineHeight(key) - ascent(key)), caption, key, "#000", "middle");
}

void SvgRenderer::family(const XmlElement& family) { FamilyDrawing(*this, family).draw(); }

}  // namespace rw
