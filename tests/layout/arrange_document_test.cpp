// The arrange operations on documents: records from the element tree, the anchored selection,
// the write-back of positions and family lines, twin markers, the trivial grid and the count.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "layout/arrange_document.h"
#include "layout/metrics.h"
#include "model/document.h"
#include "model/values.h"
#include "platform/native/native_services.h"

namespace rw {
namespace {

// Builds GenoPro XML from short descriptions. Persons have size M and no names or dates unless
// given, so each occupies [-26, -26, 26, 26] around its centre.
class DocText {
 public:
  DocText& person(const std::string& id, const std::string& gender, const std::string& birth = "",
                  const std::string& pos = "0,0", const std::string& extra = "") {
    individuals_ += "<Individual ID=\"" + id + "\">";
    if (!gender.empty()) individuals_ += "<Gender>" + gender + "</Gender>";
    if (!birth.empty()) individuals_ += "<Birth><Date>" + birth + "</Date></Birth>";
    individuals_ += extra + "<Position>" + pos + "</Position></Individual>\n";
    return *this;
  }
  DocText& family(const std::string& id, const std::string& position = "<Position>0,0</Position>",
                  const std::string& extra = "") {
    families_ += "<Family ID=\"" + id + "\">" + extra + position + "</Family>\n";
    return *this;
  }
  DocText& link(const std::string& ind, const std::string& fam, const std::string& type,
                const std::string& twin = "") {
    links_ += "<PedigreeLink PedigreeLink=\"" + type + "\" Family=\"" + fam + "\" Individual=\"" + ind +
              "\"" + (twin.empty() ? "" : " Twin=\"" + twin + "\"") + "/>\n";
    return *this;
  }
  DocText& raw(const std::string& xml) {
    raw_ += xml;
    return *this;
  }
  GenogramDocument doc() const {
    return GenogramDocument::parse(
        "<GenoPro><Global><ActiveGenoMap>GenoMap1</ActiveGenoMap></Global>"
        "<GenoMaps><GenoMap Name=\"GenoMap1\"/><GenoMap Name=\"Other\"/></GenoMaps>\n"
        "<Individuals>" + individuals_ + "</Individuals>\n<Families>" + families_ +
        "</Families>\n<PedigreeLinks>" + links_ + "</PedigreeLinks>\n" + raw_ + "</GenoPro>");
  }

 private:
  std::string individuals_, families_, links_, raw_;
};

Point posOf(const GenogramDocument& doc, const std::string& id) { return doc.pos(doc.byId(id)); }

}  // namespace

void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

namespace {

struct PersonAt {
  const char* id;
  double x, y;
};
struct FamilyAt {
  const char* id;
  double x, y;
  double lx, rx;
  std::optional<double> by, bl, br;  // the children's line, when there is one
};
struct DocCase {
  const char* name;
  DocText text;
  std::vector<PersonAt> people;
  std::vector<FamilyAt> fams;
};

// The couple with two children. A birth date would give a person a year tag and so a wider
// rectangle; the children are put in order by the family's preferred order instead.
DocText couple() {
  return DocText()
      .person("dad", "M")
      .person("mum", "F")
      .person("girl", "F")
      .person("son", "M")
      .family("fam", "<Position>0,0</Position>", "<Children Order=\"son, girl\"/>")
      .link("dad", "fam", "Parent")
      .link("mum", "fam", "Parent")
      .link("girl", "fam", "Biological")
      .link("son", "fam", "Biological");
}

std::vector<DocCase> documentedCases() {
  return {
      {"couple with two children",
       couple(),
       {{"dad", -30, 65}, {"mum", 40, 65}, {"son", -30, -80}, {"girl", 40, -80}},
       {{"fam", 0, 0, -30, 40, -30, -30, 40}}},
      {"man with two unions",
       DocText()
           .person("man", "M")
           .person("wife1", "F")
           .person("kid1", "")
           .person("wife2", "F")
           .person("kid2", "")
           .family("f1")
           .family("f2")
           .link("man", "f1", "Parent")
           .link("wife1", "f1", "Parent")
           .link("kid1", "f1", "Biological")
           .link("man", "f2", "Parent")
           .link("wife2", "f2", "Parent")
           .link("kid2", "f2", "Biological"),
       {{"man", -30, 65}, {"wife1", 50, 65}, {"wife2", 165, 65}, {"kid1", -5, -50}, {"kid2", 100, -50}},
       {{"f1", 0, 0, -30, 50, {}, {}, {}}, {"f2", 80, 0, 50, 165, {}, {}, {}}}},
      {"woman with two husbands",
       DocText()
           .person("woman", "F")
           .person("husband1", "M")
           .person("kid1", "")
           .person("husband2", "M")
           .person("kid2", "")
           .family("f1")
           .family("f2")
           .link("woman", "f1", "Parent")
           .link("husband1", "f1", "Parent")
           .link("kid1", "f1", "Biological")
           .link("woman", "f2", "Parent")
           .link("husband2", "f2", "Parent")
           .link("kid2", "f2", "Biological"),
       {{"woman", 30, 65}, {"husband1", -85, 65}, {"husband2", -165, 65}, {"kid1", -35, -50}, {"kid2", -140, -50}},
       {{"f1", 0, 0, -85, 30, {}, {}, {}}, {"f2", -115, 0, -165, -85, {}, {}, {}}}},
      {"single mother with three sons",
       DocText()
           .person("mother", "F")
           .person("s1", "M")
           .person("s2", "M")
           .person("s3", "M")
           .family("fam")
           .link("mother", "fam", "Parent")
           .link("s1", "fam", "Biological")
           .link("s2", "fam", "Adopted")
           .link("s3", "fam", "Foster"),
       {{"mother", 30, 65}, {"s1", -70, -80}, {"s2", 0, -80}, {"s3", 65, -80}},
       {{"fam", 0, 0, -30, 30, -30, -70, 65}}},
  };
}

void expectDoc(const GenogramDocument& doc, const DocCase& c, const std::string& when) {
  for (const PersonAt& p : c.people) {
    EXPECT_EQ(posOf(doc, p.id), (Point{p.x, p.y})) << c.name << when << ": " << p.id;
  }
  for (const FamilyAt& f : c.fams) {
    const FamGeom g = doc.famGeom(doc.byId(f.id));
    EXPECT_EQ(g.c, (Point{f.x, f.y})) << c.name << when << ": " << f.id;
    EXPECT_EQ(g.tl, (Point{f.lx, f.y})) << c.name << when << ": " << f.id;
    EXPECT_EQ(g.tr, (Point{f.rx, f.y})) << c.name << when << ": " << f.id;
    EXPECT_FALSE(g.bottom.has_value()) << c.name << when << ": " << f.id;
    ASSERT_EQ(g.bl.has_value(), f.by.has_value()) << c.name << when << ": " << f.id;
    if (f.by) {
      EXPECT_EQ(*g.bl, (Point{*f.bl, *f.by})) << c.name << when << ": " << f.id;
      EXPECT_EQ(*g.br, (Point{*f.br, *f.by})) << c.name << when << ": " << f.id;
    }
  }
}

TEST(AutoArrange, DocumentedLayoutsAndArrangingTwice) {
  for (const DocCase& c : documentedCases()) {
    GenogramDocument doc = c.text.doc();
    autoArrange(doc);
    expectDoc(doc, c, "");
    const std::string once = doc.toXml();
    autoArrange(doc);
    expectDoc(doc, c, " (second run)");
    if (std::string(c.name) == "couple with two children") {
      EXPECT_EQ(doc.toXml(), once);
    }
  }
}

TEST(AutoArrange, WritesTheFamilyLinesIntoPosition) {
  GenogramDocument doc = couple()
                             .family("old", "<Position>505,5<Top><Left>500,5</Left><Right>509,5</Right></Top>"
                                            "<Bottom>1,1<Left>0,0</Left><Right>9,0</Right></Bottom>"
                                            "<Points>1,2, 3,4</Points></Position>")
                             .doc();
  autoArrange(doc);
  const XmlElement* position = getPath(doc.byId("fam"), "Position");
  EXPECT_EQ(textOf(position), "0,0");
  EXPECT_EQ(pathText(position, "Top/Left"), "-30,0");
  EXPECT_EQ(pathText(position, "Top/Right"), "40,0");
  EXPECT_EQ(pathText(position, "Bottom/Left"), "-30,-30");
  EXPECT_EQ(pathText(position, "Bottom/Right"), "40,-30");
  // An arranged family without children's line loses its stored one; its bend points stay.
  const XmlElement* old = getPath(doc.byId("old"), "Position");
  EXPECT_EQ(getPath(old, "Bottom"), nullptr);
  EXPECT_EQ(pathText(old, "Points"), "1,2, 3,4");
  EXPECT_EQ(pathText(old, "Top/Left"), "475,5");
  EXPECT_EQ(pathText(old, "Top/Right"), "535,5");
}

TEST(AutoArrange, SmallMapsAndUnlinkedPersons) {
  // Two individuals and nothing else: two objects, not arranged at all.
  GenogramDocument two = DocText().person("a", "M", "", "3,7").person("b", "F", "", "-8,12").doc();
  EXPECT_EQ(objectCount(two), 2);
  autoArrange(two);
  EXPECT_EQ(posOf(two, "a"), (Point{3, 7}));
  EXPECT_EQ(posOf(two, "b"), (Point{-8, 12}));

  // Three unlinked individuals apart from each other are arranged, which only snaps them to the grid.
  GenogramDocument three = DocText().person("a", "M", "", "3,7").person("b", "F", "", "-208,12").person("c", "", "", "213,-13").doc();
  autoArrange(three);
  EXPECT_EQ(posOf(three, "a"), (Point{5, 5}));
  EXPECT_EQ(posOf(three, "b"), (Point{-210, 10}));
  EXPECT_EQ(posOf(three, "c"), (Point{215, -15}));

  // On top of each other (as a GEDCOM file's people without families are), they are set side by
  // side: the first stays, the others follow to its right on the same row.
  GenogramDocument stacked = DocText().person("a", "M").person("b", "F").person("c", "").doc();
  autoArrange(stacked);
  EXPECT_EQ(posOf(stacked, "a"), (Point{0, 0}));
  EXPECT_EQ(posOf(stacked, "b").y, 0);
  EXPECT_EQ(posOf(stacked, "c").y, 0);
  EXPECT_GE(posOf(stacked, "b").x - posOf(stacked, "a").x, 52);
  EXPECT_GE(posOf(stacked, "c").x - posOf(stacked, "b").x, 52);
}

struct CountCase {
  const char* name;
  DocText text;
  int expected;
};

TEST(AutoArrange, ObjectCount) {
  const CountCase cases[] = {
      {"empty", DocText(), 0},
      {"couple with two children: 4 people, 1 family, 4 links", couple(), 9},
      {"objects on another map do not count",
       DocText()
           .person("a", "M")
           .person("b", "F", "", "0,0", "")
           .raw("<Labels><Label><Position>0,0</Position></Label><Label><Position GenoMap=\"Other\">0,0</Position></Label></Labels>"
                "<Shapes><Shape><Position><Points>0,0, 5,5</Points></Position></Shape></Shapes>"
                "<SocialEntities><SocialEntity ID=\"entity1\"><Position GenoMap=\"Other\">0,0</Position></SocialEntity></SocialEntities>"),
       4},
      {"links count by their individual only",
       DocText()
           .person("a", "M")
           .person("z", "F", "", "0,0", "")
           .family("f", "<Position GenoMap=\"Other\">0,0</Position>")
           .link("a", "f", "Parent")
           .link("ghost", "f", "Parent"),
       3},
  };
  for (const CountCase& c : cases) EXPECT_EQ(objectCount(c.text.doc()), c.expected) << c.name;
}

TEST(AutoArrange, OtherMapsAreLeftAlone) {
  GenogramDocument doc = couple().person("far", "M", "", "13,13").doc();
  getPath(doc.byId("far"), "Position")->setAttr("GenoMap", "Other");
  autoArrange(doc);
  EXPECT_EQ(posOf(doc, "far"), (Point{13, 13}));
  EXPECT_EQ(posOf(doc, "dad"), (Point{-30, 65}));
  // The other map can be named explicitly.
  autoArrange(doc, std::string("Other"));
  EXPECT_EQ(posOf(doc, "far"), (Point{13, 13}));  // a single object: not arranged
}

// A three-generation tree: grandparents gp/gm with son "pa"; pa married to "ma" with two kids;
// an unrelated person off the grid.
DocText tree() {
  return DocText()
      .person("gp", "M", "", "0,300")
      .person("gm", "F", "", "70,300")
      .person("pa", "M", "", "1003,497")
      .person("ma", "F", "", "1100,500")
      .person("k1", "M", "", "1000,400")
      .person("k2", "F", "", "1100,400")
      .person("loner", "M", "", "-333,-333")
      .family("g", "<Position>35,250<Top><Left>0,250</Left><Right>70,250</Right></Top>"
                   "<Bottom><Left>-2,200</Left><Right>80,200</Right></Bottom></Position>")
      .family("p", "<Position>1050,450</Position>")
      .link("gp", "g", "Parent")
      .link("gm", "g", "Parent")
      .link("pa", "g", "Biological")
      .link("pa", "p", "Parent")
      .link("ma", "p", "Parent")
      .link("k1", "p", "Biological")
      .link("k2", "p", "Biological");
}

TEST(AutoArrange, SelectionAnchoredOnItsOnlyLinkToTheRest) {
  // pa is the only selected object linked to the rest of the map (to g): it keeps its place
  // (to the grid of 5) and the selection is laid out around it as in the documented couple.
  GenogramDocument doc = tree().doc();
  autoArrange(doc, std::nullopt, std::vector<std::string>{"p", "ma", "k1", "k2", "pa", "nobody"});
  EXPECT_EQ(posOf(doc, "pa"), (Point{1005, 495}));
  EXPECT_EQ(posOf(doc, "ma"), (Point{1005 + 70, 495}));
  EXPECT_EQ(posOf(doc, "k1"), (Point{1005, 495 - 145}));
  EXPECT_EQ(posOf(doc, "k2"), (Point{1005 + 70, 495 - 145}));
  const FamGeom p = doc.famGeom(doc.byId("p"));
  EXPECT_EQ(p.c, (Point{1035, 430}));
  EXPECT_EQ(*p.bl, (Point{1005, 400}));
  // Everything else is only snapped; the unselected family keeps its stored children's line.
  EXPECT_EQ(posOf(doc, "loner"), (Point{-335, -335}));
  EXPECT_EQ(posOf(doc, "gm"), (Point{70, 300}));
  const FamGeom g = doc.famGeom(doc.byId("g"));
  EXPECT_EQ(g.c, (Point{35, 250}));
  EXPECT_EQ(g.tl, (Point{0, 250}));
  EXPECT_EQ(g.tr, (Point{70, 250}));
  ASSERT_TRUE(g.bl && g.br);
  EXPECT_EQ(*g.bl, (Point{-2, 200}));
  EXPECT_EQ(*g.br, (Point{80, 200}));
}

TEST(AutoArrange, SelectionWithTwoLinksToTheRestIsNotAnchored) {
  // pa and gp both link to g, which is not selected: no anchor, so the selection lands where
  // the engine puts it, the same place as the same selection where nothing links it to the rest.
  GenogramDocument doc = tree().doc();
  autoArrange(doc, std::nullopt, std::vector<std::string>{"p", "ma", "k1", "k2", "pa", "gp"});
  GenogramDocument alone = DocText()
                               .person("gp", "M", "", "0,300")
                               .person("pa", "M", "", "1003,497")
                               .person("ma", "F", "", "1100,500")
                               .person("k1", "M", "", "1000,400")
                               .person("k2", "F", "", "1100,400")
                               .family("p", "<Position>1050,450</Position>")
                               .link("pa", "p", "Parent")
                               .link("ma", "p", "Parent")
                               .link("k1", "p", "Biological")
                               .link("k2", "p", "Biological")
                               .doc();
  autoArrange(alone, std::nullopt, std::vector<std::string>{"p", "ma", "k1", "k2", "pa", "gp"});
  EXPECT_EQ(posOf(doc, "pa"), (Point{1020, 515}));
  for (const char* id : {"pa", "ma", "k1", "k2", "gp"}) EXPECT_EQ(posOf(doc, id), posOf(alone, id)) << id;
  EXPECT_EQ(doc.famGeom(doc.byId("p")).c, alone.famGeom(alone.byId("p")).c);
}

TEST(AutoArrange, SelectionOfFewerThanTwoRecordsChangesNothing) {
  GenogramDocument doc = tree().doc();
  const std::string before = doc.toXml();
  autoArrange(doc, std::nullopt, std::vector<std::string>{"g", "nobody", "g"});
  const FamGeom g = doc.famGeom(doc.byId("g"));
  EXPECT_EQ(g.c, (Point{35, 250}));
  ASSERT_TRUE(g.bl.has_value());
  EXPECT_EQ(*g.bl, (Point{-2, 200}));
  EXPECT_EQ(posOf(doc, "pa"), (Point{1003, 497}));
  EXPECT_EQ(posOf(doc, "loner"), (Point{-333, -333}));
}

TEST(UpdateTwins, CentresTheMarkerOverItsTwinsOnTheMap) {
  GenogramDocument doc = DocText()
                             .person("a", "M", "", "0,0")
                             .person("b", "M", "", "75,0")
                             .person("c", "F", "", "-41,0")
                             .person("d", "F", "", "500,0")
                             .person("e", "F", "", "-20,0")
                             .family("f")
                             .link("a", "f", "Biological", "twin1")
                             .link("b", "f", "Biological", "twin1")
                             .link("c", "f", "Biological", "twin2")
                             .link("d", "f", "Biological", "twin2")
                             .link("e", "f", "Biological", "twin2")
                             .link("ghost", "f", "Biological", "twin3")
                             .raw("<Twins><Twin ID=\"twin1\" Family=\"f\"/>"
                                  "<Twin ID=\"twin2\" Family=\"f\"><Position>999</Position></Twin>"
                                  "<Twin ID=\"twin3\" Family=\"f\"><Position>7</Position></Twin></Twins>")
                             .doc();
  getPath(doc.byId("d"), "Position")->setAttr("GenoMap", "Other");
  updateTwins(doc);
  const std::vector<XmlElement*> twins = doc.twins();
  EXPECT_EQ(pathText(twins[0], "Position"), "37");   // created
  EXPECT_EQ(pathText(twins[1], "Position"), "-30");  // -41 and -20, truncated toward zero
  EXPECT_EQ(pathText(twins[2], "Position"), "7");    // no twin on the map: unchanged
}

TEST(TrivialArrange, GridSortedByName) {
  platform::installNativeServices();
  auto named = [](const std::string& last, const std::string& first) {
    return "<Name><Last>" + last + "</Last><First>" + first + "</First></Name>";
  };
  // Two people and a family: three objects, so the grid is laid.
  GenogramDocument small = DocText()
                               .person("z", "M", "", "1,1", named("Zorn", "Al"))
                               .person("b", "F", "", "2,2", named("Berg", "Anna"))
                               .family("f", "<Position>3,3</Position>")
                               .doc();
  trivialArrange(small);
  EXPECT_EQ(posOf(small, "b"), (Point{-200, 200}));
  EXPECT_EQ(posOf(small, "z"), (Point{0, 200}));
  EXPECT_EQ(small.famGeom(small.byId("f")).c, (Point{3, 3}));

  // Ten people fill a five-column grid from (-400, 400); empty names sort last, equal names
  // keep document order, lower case before capitals.
  DocText ten;
  const char* lasts[] = {"", "berg", "Berg", "Adler", "Adler", "Cole", "Dahl", "Eck", "Fox", "Gray"};
  for (int i = 0; i < 10; ++i) ten.person("p" + std::to_string(i), "M", "", "0,0", named(lasts[i], "X"));
  GenogramDocument tenDoc = ten.doc();
  trivialArrange(tenDoc);
  const std::map<std::string, Point> expected = {
      {"p3", {-400, 400}}, {"p4", {-200, 400}}, {"p1", {0, 400}},    {"p2", {200, 400}},
      {"p5", {400, 400}},  {"p6", {-400, 200}}, {"p7", {-200, 200}}, {"p8", {0, 200}},
      {"p9", {200, 200}},  {"p0", {400, 200}},
  };
  for (const auto& [id, p] : expected) EXPECT_EQ(posOf(tenDoc, id), p) << id;

  // Two people alone are two objects: nothing happens.
  GenogramDocument two = DocText().person("a", "M", "", "1,1").person("b", "M", "", "2,2").doc();
  trivialArrange(two);
  EXPECT_EQ(posOf(two, "a"), (Point{1, 1}));
}

}  // namespace
}  // namespace rw
