/*
 * Builds new individuals, families, pedigree links, emotional relationships and labels, and edits
 * gender, names, link types and child lines, placing new shapes relative to existing ones on the
 * grid. Appender carries the target map and caches collection elements, so a batch of appends
 * looks each collection up once; appendIndividual, appendFamily and appendLink work through it,
 * while newIndividual and newFamily wrap them with a fresh identifier and the given or active map.
 * newMate, newChild and newParents combine those calls into the usual genogram gestures, each
 * returning what it created or found.
 */
#include "edit/create.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "edit/positions.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

namespace {

// The byId result is used only when its tag matches, so an ID naming a different kind of element
// counts as missing.
XmlElement* elementWithTag(const GenogramDocument& doc, std::string_view id, std::string_view tag) {
  XmlElement* e = doc.byId(id);
  return e && e->tag == tag ? e : nullptr;
}

// The first link (document order) of the individual whose type is, or is not, "Parent".
XmlElement* firstLinkOf(const GenogramDocument& doc, std::string_view individualId, bool parent) {
  // An empty ID matches nothing, rather than every link lacking an Individual attribute.
  if (individualId.empty()) return nullptr;
  for (XmlElement* l : doc.links())
    if (l->attr("Individual") == individualId && isParentLink(l->attr("PedigreeLink")) == parent) return l;
  return nullptr;
}

// These are the only name parts setNameParts will write.
constexpr std::array<std::string_view, 7> kNamePartTags{"First", "Middle", "Last", "Last2", "Nick", "Title", "Suffix"};

}  // namespace

Appender::Appender(GenogramDocument& doc, std::string_view map) : doc_(doc) {
  // Positions on the first map carry no GenoMap attribute, so mapAttribute_ stays empty for it and
  // holds the name only for other maps.
  if (map != doc.firstMapName()) mapAttribute_ = map;
}

// The pointer is filled on first use and reused by every later append through this Appender.
XmlElement& Appender::collection(XmlElement*& cached, std::string_view tag) {
  if (!cached) cached = &doc_.coll(tag);
  return *cached;
}

XmlElement& appendIndividual(Appender& to, std::string_view id, std::string_view gender, Point p) {
  XmlElement& person = to.individuals().appendElement("Individual", {{"ID", id}});
  // The point is snapped with gridPoint, and GenoMap is written only for a map other than the
  // first.
  XmlElement& position = to.mapAttribute().empty() ? person.appendElement("Position")
                                                   : person.appendElement("Position", {{"GenoMap", to.mapAttribute()}});
  position.appendText(formatPoint(gridPoint(p)));
  // An empty gender leaves the person without Gender or GenderIdentity elements.
  if (!gender.empty()) setGender(person, gender);
  return person;
}

XmlElement& newIndividual(GenogramDocument& doc, std::string_view gender, Point p,
                          const std::optional<std::string>& map) {
  Appender to(doc, mapOrActive(doc, map));
  return appendIndividual(to, doc.newId("ind", "Individuals", "Individual"), gender, p);
}

// The link's attributes are written in the order type, family, individual.
void linkInto(XmlElement& links, std::string_view familyId, std::string_view individualId, std::string_view type) {
  links.appendElement("PedigreeLink", {{"PedigreeLink", type}, {"Family", familyId}, {"Individual", individualId}});
}

void appendLink(Appender& to, std::string_view familyId, std::string_view individualId, std::string_view type) {
  linkInto(to.links(), familyId, individualId, type);
}

void newLink(GenogramDocument& doc, std::string_view familyId, std::string_view individualId, std::string_view type) {
  linkInto(doc.coll("PedigreeLinks"), familyId, individualId, type);
}

XmlElement& appendFamily(Appender& to, std::string_view id, const std::vector<XmlElement*>& parents,
                         std::string_view relation) {
  GenogramDocument& doc = to.doc();
  // The couple line sits 60 below the lowest parent and spans the parents; around a single
  // parent (or none, at the origin) it is 60 wide.
  double left = 0, right = 0, y0 = 0;
  // Parents at (0, 0) and (100, -20) give left 0, right 100 and lowest -20, so the line sits at y
  // -80 with its centre at x 50. A single parent at (40, 10) gives the line from 10 to 70 at y
  // -50.
  if (!parents.empty()) {
    Point first = doc.pos(parents.front());
    left = right = first.x;
    double lowest = first.y;
    for (const XmlElement* p : parents) {
      Point at = doc.pos(p);
      left = std::min(left, at.x);
      right = std::max(right, at.x);
      lowest = std::min(lowest, at.y);
    }
    y0 = lowest - 60;
  }
  // Widening applies to no parents too, giving a line from -30 to 30 at y 0.
  if (parents.size() < 2) {
    left -= 30;
    right += 30;
  }
  XmlElement& family = to.families().appendElement("Family", {{"ID", id}});
  if (!relation.empty()) family.appendElement("Relation").appendText(relation);

  FamGeom g;
  // Only the centre and the two top corners are set and snapped; the other parts of the geometry
  // are left as FamGeom starts them.
  g.c = {snapToGrid((left + right) / 2), snapToGrid(y0)};
  g.tl = {snapToGrid(left), snapToGrid(y0)};
  g.tr = {snapToGrid(right), snapToGrid(y0)};
  doc.setFamGeom(family, g);
  if (!to.mapAttribute().empty()) ensurePath(family, "Position").setAttr("GenoMap", to.mapAttribute());

  // Each parent is linked as Parent, in the order given, after the family exists.
  for (const XmlElement* p : parents) appendLink(to, id, p->attr("ID"), "Parent");
  return family;
}

XmlElement& newFamily(GenogramDocument& doc, const std::vector<XmlElement*>& parents,
                      const std::optional<std::string>& map, std::string_view relation) {
  Appender to(doc, mapOrActive(doc, map));
  return appendFamily(to, doc.newId("fam", "Families", "Family"), parents, relation);
}

// A man gets a female partner 70 to the right, and a woman gets a male partner 70 to the left; any
// other gender gets an ungendered partner to the right. The woman is listed second as parent, and
// the Marriage family goes on the person's map.
MateResult newMate(GenogramDocument& doc, XmlElement& person) {
  const std::string g = doc.gender(&person);
  const bool female = g == "F";
  const std::string partnerGender = g == "M" ? "F" : female ? "M" : "";
  const Point at = doc.pos(&person);
  const std::string map = doc.mapOf(&person);
  XmlElement& partner = newIndividual(doc, partnerGender, {at.x + (female ? -70 : 70), at.y}, map);
  std::vector<XmlElement*> parents = female ? std::vector<XmlElement*>{&partner, &person}
                                            : std::vector<XmlElement*>{&person, &partner};
  XmlElement& family = newFamily(doc, parents, map, "Marriage");
  return {&family, &partner};
}

// The family is the target itself when it is a Family, else the family of the target's first
// Parent link, else a new one-parent family on the target's map.
XmlElement& newChild(GenogramDocument& doc, XmlElement& target, std::string_view gender, std::string_view type) {
  XmlElement* family = nullptr;
  if (target.tag == "Family") {
    family = &target;
  } else if (XmlElement* link = firstLinkOf(doc, target.attr("ID"), true)) {
    family = elementWithTag(doc, link->attr("Family"), "Family");
  }
  if (!family) family = &newFamily(doc, {&target}, doc.mapOf(&target));

  const std::string familyId(family->attr("ID"));
  const FamGeom g = doc.famGeom(family);
  // With no children the child goes under the couple's centre; otherwise it goes 60 right of the
  // rightmost child, so children at 100 and 160 put it at 220. It always sits 50 below the couple
  // line.
  double x = g.c.x;
  bool any = false;
  for (const std::string& childId : doc.childrenOf(familyId)) {
    if (const XmlElement* child = elementWithTag(doc, childId, "Individual")) {
      double cx = doc.pos(child).x;
      x = any ? std::max(x, cx) : cx;
      any = true;
    }
  }
  if (any) x += 60;
  XmlElement& child = newIndividual(doc, gender, {x, g.c.y - 50}, doc.mapOf(family));
  newLink(doc, familyId, child.attr("ID"), type);
  return child;
}

XmlElement& newParents(GenogramDocument& doc, XmlElement& person) {
  const std::string id(person.attr("ID"));
  // The first link that is not a Parent link stands for the person's own parents; when its family
  // exists, that family is returned unchanged.
  if (XmlElement* link = firstLinkOf(doc, id, false)) {
    // A link to a family that no longer exists does not count as having parents.
    if (XmlElement* family = elementWithTag(doc, link->attr("Family"), "Family")) return *family;
  }
  const Point at = doc.pos(&person);
  const std::string map = doc.mapOf(&person);
  // A person at (200, 0) gets a father at (165, 110) and a mother at (235, 110), whose couple line
  // lands at y 50 centred on x 200; the person is then linked as Biological.
  XmlElement& father = newIndividual(doc, "M", {at.x - 35, at.y + 110}, map);
  XmlElement& mother = newIndividual(doc, "F", {at.x + 35, at.y + 110}, map);
  XmlElement& family = newFamily(doc, {&father, &mother}, map, "Marriage");
  newLink(doc, family.attr("ID"), id, "Biological");
  return family;
}

void newEmotionalRelationship(GenogramDocument& doc, std::string_view firstId, std::string_view secondId,
                              std::string_view type) {
  // The relationship gets no ID; it stores only its type and its two ends, in the order given.
  doc.coll("EmotionalRelationships")
      .append(makeElement("EmotionalRelationship", {{"EmotionalLink", std::string(type)},
                                                    {"Entity1", std::string(firstId)},
                                                    {"Entity2", std::string(secondId)}}));
}

// A label is a 100 by 40 box on the grid-snapped point, with the text "Label" and padding 5.
XmlElement& newLabel(GenogramDocument& doc, Point p, const std::optional<std::string>& map) {
  auto label = makeElement("Label");
  XmlElement& position = label->append(makeElement("Position", {{"Width", "100"}, {"Height", "40"}}));
  setMapAttribute(doc, position, mapOrActive(doc, map));
  setText(position, formatPoint(gridPoint(p)));
  label->append(makeElement("Text", {{"Padding", "5"}}, "Label"));
  return doc.coll("Labels").append(std::move(label));
}

void setPedigreeLink(GenogramDocument& doc, XmlElement& person, XmlElement& family, std::string_view type) {
  const std::string_view personId = person.attr("ID");
  const std::string_view familyId = family.attr("ID");
  // An existing link between the pair only changes type, and the couple line is left alone.
  for (XmlElement* l : doc.links()) {
    if (l->attr("Individual") == personId && l->attr("Family") == familyId) {
      l->setAttr("PedigreeLink", type);
      return;
    }
  }
  newLink(doc, familyId, personId, type);
  // A new parent link stretches the couple line to the person; top corners at 0 and 60 with the
  // person at x 100 move the right corner to 100.
  if (isParentLink(type)) {
    FamGeom g = doc.famGeom(&family);
    const double x = doc.pos(&person).x;
    g.tl.x = std::min(g.tl.x, x);
    g.tr.x = std::max(g.tr.x, x);
    doc.setFamGeom(family, g);
  }
}

XmlElement& linkMates(GenogramDocument& doc, XmlElement& a, XmlElement& b) {
  const std::string_view aId = a.attr("ID");
  const std::string_view bId = b.attr("ID");
  std::unordered_set<std::string> ofA, ofB;
  // Both sets hold family IDs from Parent links only, so a family in which one of them is a child
  // does not count.
  for (const XmlElement* l : doc.links()) {
    if (!isParentLink(l->attr("PedigreeLink"))) continue;
    std::string_view ind = l->attr("Individual");
    if (!aId.empty() && ind == aId) ofA.emplace(l->attr("Family"));
    if (!bId.empty() && ind == bId) ofB.emplace(l->attr("Family"));
  }
  // The first family in document order where both are parents is returned; when a and b are the
  // same person, any family where that person is a parent matches.
  for (XmlElement* f : doc.families()) {
    std::string id(f->attr("ID"));
    if (!id.empty() && ofA.count(id) && ofB.count(id)) return *f;
  }
  // A person is never made their own partner: the family then has that one parent.
  std::vector<XmlElement*> parents;
  if (&a == &b) parents = {&a};
  else if (doc.gender(&a) == "F" && doc.gender(&b) != "F") parents = {&b, &a};
  else parents = {&a, &b};
  return newFamily(doc, parents, doc.mapOf(&a), "Marriage");
}

// "N" empties Gender and sets GenderIdentity to NonBinary; any other code, empty included, is
// written to Gender and empties GenderIdentity.
void setGender(XmlElement& person, std::string_view code) {
  if (code == "N") {
    setPathText(person, "Gender", "");
    setPathText(person, "GenderIdentity", "NonBinary");
  } else {
    setPathText(person, "Gender", code);
    setPathText(person, "GenderIdentity", "");
  }
}

void setNameParts(XmlElement& person, const NameParts& parts) {
  XmlElement& name = ensurePath(person, "Name");
  for (const auto& [tag, text] : parts) {
    // Only the name parts: a caller cannot reach Display or anything else through here.
    if (std::find(kNamePartTags.begin(), kNamePartTags.end(), tag) == kNamePartTags.end()) continue;
    setPathText(name, tag, text);
  }
  // Display is emptied and the Name element's own text is rebuilt from Title, First, Middle, Last
  // and Suffix, joined by single spaces; Last2 and Nick are stored but left out. Title "Dr", First
  // "Ann" and Last "Lee" give "Dr Ann Lee".
  if (XmlElement* display = firstChild(&name, "Display")) setText(*display, "");
  std::string full;
  for (std::string_view tag : {"Title", "First", "Middle", "Last", "Suffix"}) {
    std::string part = textOf(firstChild(&name, tag));
    if (part.empty()) continue;
    if (!full.empty()) full.push_back(' ');
    full += part;
  }
  setText(name, full);
}

void setChildLine(GenogramDocument& doc, XmlElement& family, bool on) {
  FamGeom g = doc.famGeom(&family);
  // Any bottom point is cleared whether the line is turned on or off.
  g.bottom.reset();
  if (!on) {
    g.bl.reset();
    g.br.reset();
    doc.setFamGeom(family, g);
    return;
  }
  // With at least one child individual, the line spans the children's x alone, not merged with the
  // top corners: corners at 0 and 60 with children at 100 and 140 give 100 to 140. With none it
  // keeps the top corners' span, 30 below the centre.
  double left = g.tl.x, right = g.tr.x;
  bool any = false;
  for (const std::string& childId : doc.childrenOf(family.attr("ID"))) {
    if (const XmlElement* child = elementWithTag(doc, childId, "Individual")) {
      double x = doc.pos(child).x;
      left = any ? std::min(left, x) : x;
      right = any ? std::max(right, x) : x;
      any = true;
    }
  }
  const double y = g.c.y - 30;
  g.bl = Point{left, y};
  g.br = Point{right, y};
  doc.setFamGeom(family, g);
}

}  // namespace rw
