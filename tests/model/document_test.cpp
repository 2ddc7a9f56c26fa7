/*
 * Checks GenogramDocument against one small GenoPro document: writing it back, name formatting,
 * hyperlink resolution, gender, family members taken from pedigree links, new identifiers, maps
 * and positions, family connector geometry, and keys that name objects. Most tests use the
 * DocumentTest fixture, which parses kFamily afresh for each test, so one test's edits never reach
 * another. A few tests build their own document. Expected values follow from the fixture text. For
 * example, ind00004 hyperlinks to ind00001, so it shows "Berg, Anna" under the global format "%L,
 * %F".
 */
#include "model/document.h"

#include <gtest/gtest.h>

#include "../common/markup_of.h"

namespace rw {
namespace {

// A small document exercising people, hyperlinks, families, links and unidentified objects.
constexpr std::string_view kFamily = R"(<GenoPro>
<Global><Name><Display Format="%L, %F" Lines="2"/></Name><ActiveGenoMap>Second</ActiveGenoMap></Global>
<GenoMaps><GenoMap Name="First"/><GenoMap Name="Second"/></GenoMaps>
<Contacts><Contact ID="c1">kept</Contact></Contacts>
<Individuals>
<Individual ID="ind00001"><Name><First>Anna</First><Last>Berg</Last></Name><Gender>F</Gender><Position Size="L">10,-20</Position></Individual>
<Individual ID="ind00002"><Name>Own Text<Display Format="%F %L"/><First>Jan</First><Last>Berg</Last></Name><Gender>M</Gender><Position GenoMap="Second">5,5</Position></Individual>
<Individual ID="ind00003" IndividualInternalHyperlink="ind00001"><Name><Display>Shown Copy</Display></Name></Individual>
<Individual ID="ind00004" IndividualInternalHyperlink="ind00001"/>
<Individual ID="ind00005" IndividualInternalHyperlink="ind99999"><Name><First>Lost</First></Name></Individual>
<Individual ID="ind00006" IsLabel="Y"><Name><Display>Label person</Display></Name></Individual>
<Individual ID="ind00007"><Name>Only Name Text<Display Format="Custom" Lines="0"/></Name><GenderIdentity>NonBinary</GenderIdentity><Gender>F</Gender></Individual>
<Individual ID="ind00008" IndividualInternalHyperlink="ind00009"/>
<Individual ID="ind00009" IndividualInternalHyperlink="ind00008"><Name><Display Lines="x"/></Name></Individual>
<Individual ID="ind00010" IndividualInternalHyperlink="ind00007"/>
</Individuals>
<Families><Family ID="fam00001"><Position>100,50<Top><Left>70,50</Left><Right>130,50</Right></Top><Bottom>100,0<Left>80,0</Left><Right>120,0</Right></Bottom><Points>1,2</Points></Position></Family>
<Family ID="fam00002"><Position z="3">0,0<Points>5,5</Points></Position></Family>
<Family ID="fam00003"><Position>10,10<Top><Left/></Top><Bottom><Left>1,1</Left></Bottom></Position></Family></Families>
<PedigreeLinks>
<PedigreeLink PedigreeLink="Parent" Family="fam00001" Individual="ind00002"/>
<PedigreeLink PedigreeLink="Biological" Family="fam00001" Individual="ind00007"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00001" Individual="ind00001"/>
<PedigreeLink Family="fam00001" Individual="ind00010"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00002" Individual="ind00001"/>
</PedigreeLinks>
<Labels><Label><Text>one</Text></Label><Label><Text>two</Text></Label><Label ID=""><Text>three</Text></Label></Labels>
</GenoPro>)";

using test::markupOf;

// gtest builds a new instance for each TEST_F, so doc is parsed from kFamily again every time. ind
// is only a short form of byId, which gives nullptr for an unknown ID.
class DocumentTest : public ::testing::Test {
 protected:
  GenogramDocument doc = GenogramDocument::parse(kFamily);
  XmlElement* ind(const char* id) { return doc.byId(id); }
};

// The blank document writes back as the XML declaration followed by kBlankDocumentXml. Its root
// holds exactly three text nodes that are a lone newline, next to six child elements. Its single
// GenoMap keeps its attributes in the order Name, Zoom, Position, which the concatenated names
// check. With no people, the first new individual ID is ind00001.
TEST(Document, BlankDocument) {
  GenogramDocument doc = GenogramDocument::blank();
  EXPECT_EQ(doc.toXml(), "<?xml version='1.0' encoding='UTF-8'?>\n" + std::string(kBlankDocumentXml));
  std::size_t rootTexts = 0;
  for (const XmlNode& k : doc.root->kids) rootTexts += k.isText() && k.text == "\n";
  EXPECT_EQ(rootTexts, 3u);
  EXPECT_EQ(childElements(doc.root.get()).size(), 6u);
  EXPECT_EQ(pathText(doc.root.get(), "Software"), "Rootweaver");
  EXPECT_EQ(pathText(doc.root.get(), "Software/Version"), "0.1");
  EXPECT_EQ(getPath(doc.root.get(), "Global/Name/Full")->attr("Format"), "%T %F (%N) %M %L (%L2) %S");
  EXPECT_EQ(pathText(doc.root.get(), "Global/Display/Tag"), "YoB_YoD");
  EXPECT_EQ(doc.activeMap(), "GenoMap1");
  ASSERT_EQ(doc.genoMaps().size(), 1u);
  const XmlAttrs& mapAttrs = doc.genoMaps()[0]->attrs;
  ASSERT_EQ(mapAttrs.size(), 3u);
  EXPECT_EQ(mapAttrs[0].name + mapAttrs[1].name + mapAttrs[2].name, "NameZoomPosition");
  EXPECT_TRUE(doc.people().empty());
  EXPECT_EQ(doc.newId("ind", "Individuals", "Individual"), "ind00001");
}

// A new person is appended to Individuals, and a collection the document lacks (Twins) is created.
// GenoMaps and Contacts, which the model does not handle, must keep their place and their
// newlines. Twins must land after Labels, at the end of the root.
TEST_F(DocumentTest, UnknownCollectionsSurviveEdits) {
  XmlElement& p = doc.coll("Individuals").append(makeElement("Individual", {{"ID", "ind00011"}}));
  // The new person has no Position child, so setPos has to create one holding "3,4".
  doc.setPos(p, {3, 4});
  doc.coll("Twins").append(makeElement("Twin", {{"ID", "twin00001"}}));
  std::string xml = doc.toXml();
  EXPECT_NE(xml.find("<GenoMaps><GenoMap Name=\"First\"/><GenoMap Name=\"Second\"/></GenoMaps>\n"
                     "<Contacts><Contact ID=\"c1\">kept</Contact></Contacts>\n<Individuals>"),
            std::string::npos);
  EXPECT_NE(xml.find("<Individual ID=\"ind00011\"><Position>3,4</Position></Individual></Individuals>"), std::string::npos);
  EXPECT_NE(xml.find("</Labels>\n<Twins><Twin ID=\"twin00001\"/></Twins></GenoPro>"), std::string::npos);
  // Parsing the written text and writing it again gives the same text, so one round trip changes
  // nothing further.
  EXPECT_EQ(GenogramDocument::parse(xml).toXml(), xml);
}

TEST_F(DocumentTest, DisplayNames) {
  struct Case {
    const char* id;
    const char* name;
  } cases[] = {
      {"ind00001", "Berg, Anna"},        // the global format
      {"ind00002", "Jan Berg"},          // an empty Display with its own format
      {"ind00003", "Shown Copy"},        // a hyperlink with its own text
      {"ind00004", "Berg, Anna"},        // a hyperlink shows the real person
      {"ind00005", ", Lost"},            // a hyperlink to a missing person uses its own name
      {"ind00007", "Only Name Text"},    // Custom gives nothing: the Name text is used
      {"ind00008", ","},                 // hyperlinks pointing at each other end (no name at all)
      {"ind00010", "Only Name Text"},
  };
  // ind00005 gives ", Lost": its target ind99999 is missing, so its own Name is formatted with
  // "%L, %F", and the empty last name leaves the comma. ind00008 and ind00009 point at each other,
  // and the result "," shows the chain stops and formats an empty name.
  for (const auto& c : cases) EXPECT_EQ(doc.displayName(ind(c.id)), c.name) << c.id;
  // A null person has no name, so the result is the empty string.
  EXPECT_EQ(doc.displayName(nullptr), "");
}

TEST_F(DocumentTest, DisplayLines) {
  struct Case {
    const char* id;
    int lines;
  } cases[] = {{"ind00001", 2}, {"ind00007", 0}, {"ind00009", 0}, {"ind00002", 2}};
  // ind00001 has no Display of its own and takes Lines="2" from Global, and ind00002's own Display
  // without Lines also gives 2. ind00007's Lines="0" gives 0, and ind00009's non-numeric "x" gives
  // 0.
  for (const auto& c : cases) EXPECT_EQ(doc.displayLines(ind(c.id)), c.lines) << c.id;
  GenogramDocument bare = GenogramDocument::parse("<GenoPro><Individuals><Individual/></Individuals></GenoPro>");
  // With no Global/Name/Display at all the count is 3. Once that element exists with an empty
  // Lines attribute, the count becomes 0.
  EXPECT_EQ(bare.displayLines(bare.individuals()[0]), 3);
  setPathText(*bare.root, "Global/Name/Display", "");
  ensurePath(*bare.root, "Global/Name/Display").setAttr("Lines", "");
  EXPECT_EQ(bare.displayLines(bare.individuals()[0]), 0);  // present but empty counts as present
}

TEST_F(DocumentTest, PeopleHyperlinksAndGender) {
  std::vector<std::string> ids;
  for (XmlElement* p : doc.people()) ids.emplace_back(p->attr("ID"));
  // Only ind00001, ind00002 and ind00007 are people. Every hyperlink is left out, even one whose
  // target is missing, and so is the IsLabel person.
  EXPECT_EQ(ids, (std::vector<std::string>{"ind00001", "ind00002", "ind00007"}));
  // real follows a hyperlink to its target. It keeps a person whose target is missing, and it maps
  // nullptr to nullptr.
  EXPECT_EQ(doc.real(ind("ind00004")), ind("ind00001"));
  EXPECT_EQ(doc.real(ind("ind00005")), ind("ind00005"));
  EXPECT_EQ(doc.real(nullptr), nullptr);
  EXPECT_TRUE(doc.isHyperlink(ind("ind00005")));
  EXPECT_FALSE(doc.isHyperlink(ind("ind00001")));
  // Hyperlink ind00004 reports its target's F. ind00007's GenderIdentity NonBinary gives N
  // although its Gender is F, and ind00010 reaches that same N through its hyperlink. ind00005 has
  // no Gender and gives "".
  EXPECT_EQ(doc.gender(ind("ind00004")), "F");
  EXPECT_EQ(doc.gender(ind("ind00007")), "N");
  EXPECT_EQ(doc.gender(ind("ind00010")), "N");
  EXPECT_EQ(doc.gender(ind("ind00005")), "");
}

TEST_F(DocumentTest, FamiliesAndLinks) {
  // Parents are the Parent links of the family in link order, so ind00002 comes before ind00001.
  // The children are its other links, including ind00010's link, which has no PedigreeLink type.
  EXPECT_EQ(doc.parentsOf("fam00001"), (std::vector<std::string>{"ind00002", "ind00001"}));
  EXPECT_EQ(doc.childrenOf("fam00001"), (std::vector<std::string>{"ind00007", "ind00010"}));
  // linksOf counts the links naming an ID as family or individual: ind00001 appears in two
  // families, and fam00001 has four links. The empty ID matches nothing.
  EXPECT_EQ(doc.linksOf("ind00001").size(), 2u);
  EXPECT_EQ(doc.linksOf("fam00001").size(), 4u);
  EXPECT_TRUE(doc.linksOf("").empty());
  EXPECT_TRUE(doc.parentsOf("fam99999").empty());
}

TEST_F(DocumentTest, ByIdMapsAndPositions) {
  // byId searches every collection, Contacts included. The empty ID and an unknown ID give
  // nullptr.
  EXPECT_EQ(doc.byId("c1")->tag, "Contact");
  EXPECT_EQ(doc.byId(""), nullptr);
  EXPECT_EQ(doc.byId("nope"), nullptr);
  EXPECT_EQ(doc.activeMap(), "Second");
  // A Position without a GenoMap attribute belongs to the first map, "First", even though "Second"
  // is active.
  EXPECT_EQ(doc.mapOf(ind("ind00001")), "First");
  EXPECT_EQ(doc.mapOf(ind("ind00002")), "Second");
  EXPECT_TRUE(doc.onMap(ind("ind00002")));
  EXPECT_TRUE(doc.onMap(ind("ind00001"), "First"));
  // Clearing the active map removes Global/ActiveGenoMap, and reading it then falls back to the
  // first GenoMap's name.
  doc.activeMap("");
  EXPECT_EQ(getPath(doc.root.get(), "Global/ActiveGenoMap"), nullptr);
  EXPECT_EQ(doc.activeMap(), "First");
  doc.activeMap("Third");
  EXPECT_EQ(doc.activeMap(), "Third");

  GenogramDocument bare = GenogramDocument::parse("<GenoPro><Labels><Label/></Labels></GenoPro>");
  // A document without GenoMaps reports "GenoMap1". A label with no Position counts as being on
  // that active map.
  EXPECT_EQ(bare.activeMap(), "GenoMap1");
  EXPECT_TRUE(bare.onMap(bare.labels()[0]));

  // pos parses the Position text, and a person with no Position (ind00004) reads as 0,0. sizeOf
  // gives 9 for Size="L" and 7 when Size is absent.
  EXPECT_EQ(doc.pos(ind("ind00001")), (Point{10, -20}));
  EXPECT_EQ(doc.pos(ind("ind00004")), (Point{0, 0}));
  EXPECT_EQ(doc.sizeOf(ind("ind00001")), 9);
  EXPECT_EQ(doc.sizeOf(ind("ind00002")), 7);
  // Halves round up when written: 7.5 becomes 8 and -2.5 becomes -2. The existing GenoMap
  // attribute on Position is kept.
  doc.setPos(*ind("ind00002"), {7.5, -2.5});
  EXPECT_EQ(firstChild(ind("ind00002"), "Position")->attr("GenoMap"), "Second");
  EXPECT_EQ(pathText(ind("ind00002"), "Position"), "8,-2");
  doc.setPos(*ind("ind00004"), {1, 2});
  EXPECT_EQ(pathText(ind("ind00004"), "Position"), "1,2");
}

TEST(Document, NewId) {
  struct Case {
    const char* ids;
    const char* result;
  } cases[] = {
      {"", "ind00001"},
      {"<Individual ID='ind00007'/><Individual ID='ind12'/>", "ind00013"},
      {"<Individual ID='ind99999'/>", "ind100000"},
      {"<Individual ID='a1b2'/>", "ind00013"},
      {"<Individual ID='abc'/><Individual/>", "ind00001"},
      {"<Individual ID='ind000'/>", "ind00001"},
      {"<Individual ID='x99999999999999999999999'/>", "ind100000000000000000000000"},
      {"<Family ID='fam00050'/><Individual ID='ind00002'/>", "ind00003"},
  };
  // Each case wraps its IDs in Individuals and adds a Family whose ID is ind00090 under Families.
  // That ID never raises the result, so only Individual elements of Individuals are scanned.
  // Trace: "a1b2" gives 12 and so ind00013; "ind99999" grows past five digits to ind100000. The
  // 23-nine ID yields 10^23 with no overflow; "abc", a missing ID and "ind000" all give ind00001.
  for (const auto& c : cases) {
    GenogramDocument doc = GenogramDocument::parse(std::string("<GenoPro><Individuals>") + c.ids +
                                                   "</Individuals><Families><Family ID='ind00090'/></Families></GenoPro>");
    EXPECT_EQ(doc.newId("ind", "Individuals", "Individual"), c.result) << c.ids;
    // Many at once count up as newId would after each new object was appended.
    std::vector<std::string> ids = doc.newIds("ind", "Individuals", "Individual", 3);
    ASSERT_EQ(ids.size(), 3u);
    // Appending each returned ID before the next newId call shows that newIds gives the same
    // consecutive values as repeated newId calls.
    for (const std::string& id : ids) {
      EXPECT_EQ(doc.newId("ind", "Individuals", "Individual"), id) << c.ids;
      doc.coll("Individuals").append(makeElement("Individual", {{"ID", id}}));
    }
  }
}

TEST_F(DocumentTest, FamilyGeometry) {
  XmlElement* f1 = doc.byId("fam00001");
  // fam00001 spells out every point, and Points is kept as raw text.
  FamGeom g = doc.famGeom(f1);
  EXPECT_EQ(g.c, (Point{100, 50}));
  EXPECT_EQ(g.tl, (Point{70, 50}));
  EXPECT_EQ(g.tr, (Point{130, 50}));
  EXPECT_EQ(g.bl, (Point{80, 0}));
  EXPECT_EQ(g.br, (Point{120, 0}));
  EXPECT_EQ(g.bottom, (Point{100, 0}));
  EXPECT_EQ(g.points, "1,2");

  // fam00002 has only its centre 0,0 and no Top, so tl and tr default to 30 left and right of the
  // centre. With no Bottom, bl, br and bottom all stay unset.
  FamGeom g2 = doc.famGeom(doc.byId("fam00002"));
  EXPECT_EQ(g2.tl, (Point{-30, 0}));
  EXPECT_EQ(g2.tr, (Point{30, 0}));
  EXPECT_FALSE(g2.bl || g2.br || g2.bottom);

  // In fam00003 the empty Top/Left reads as 0,0, and the missing Top/Right defaults to centre x +
  // 30, giving 40,10. Bottom has no text, so only bl, from its Left, is set.
  FamGeom g3 = doc.famGeom(doc.byId("fam00003"));
  EXPECT_EQ(g3.tl, (Point{0, 0}));  // present even when empty
  EXPECT_EQ(g3.tr, (Point{40, 10}));
  EXPECT_EQ(g3.bl, (Point{1, 1}));
  EXPECT_FALSE(g3.br);
  EXPECT_FALSE(g3.bottom);

  // Without bl and br the Bottom goes.
  g.bl.reset();
  // bl alone being unset is enough to drop Bottom, although br and bottom still hold values.
  doc.setFamGeom(*f1, g);
  EXPECT_EQ(markupOf(firstChild(f1, "Position")),
            "<Position>100,50<Top><Left>70,50</Left><Right>130,50</Right></Top><Points>1,2</Points></Position>");
  // With them it is placed before Points, its text first.
  FamGeom g4;
  g4.c = {1, 2};
  g4.tl = {-1, 2};
  g4.tr = {3, 2};
  g4.bl = {0, -10};
  g4.br = {2.5, -10};
  g4.bottom = {1, -10};
  // Written values are rounded, so br's 2.5 is stored as 3.
  doc.setFamGeom(*f1, g4);
  EXPECT_EQ(markupOf(firstChild(f1, "Position")),
            "<Position>1,2<Top><Left>-1,2</Left><Right>3,2</Right></Top>"
            "<Bottom>1,-10<Left>0,-10</Left><Right>3,-10</Right></Bottom><Points>1,2</Points></Position>");
  // Attributes of Position stay; without Points the Bottom goes at the end.
  XmlElement* f2 = doc.byId("fam00002");
  // Removing Points first means Bottom has nothing to go before. With bottom reset, Bottom is
  // written without leading text, and Position keeps its z attribute.
  removeChild(*firstChild(f2, "Position"), getPath(f2, "Position/Points"));
  g4.bottom.reset();
  doc.setFamGeom(*f2, g4);
  EXPECT_EQ(markupOf(firstChild(f2, "Position")),
            "<Position z=\"3\">1,2<Top><Left>-1,2</Left><Right>3,2</Right></Top>"
            "<Bottom><Left>0,-10</Left><Right>3,-10</Right></Bottom></Position>");
  // Reading the geometry back gives the same bl that was written.
  EXPECT_EQ(doc.famGeom(f2).bl, g4.bl);
}

TEST_F(DocumentTest, ObjectKeys) {
  std::vector<XmlElement*> labels = doc.labels();
  ASSERT_EQ(labels.size(), 3u);
  // A key is the ID when a non-empty one exists. Otherwise it is the collection tag, "#", and the
  // index among that collection's children: labels[2] has ID="" and gets "Labels#2". An element
  // outside the document, and nullptr, get "".
  EXPECT_EQ(objectKey(doc, labels[2]), "Labels#2");  // an empty ID counts as none
  EXPECT_EQ(objectKey(doc, ind("ind00003")), "ind00003");
  EXPECT_EQ(objectKey(doc, doc.links()[1]), "PedigreeLinks#1");
  const std::unique_ptr<XmlElement> loose = makeElement("Label");
  EXPECT_EQ(objectKey(doc, loose.get()), "");
  EXPECT_EQ(objectKey(doc, nullptr), "");

  // ObjectKeys is built once for the document and must agree with objectKey for every child of
  // every root collection.
  ObjectKeys keys(doc);
  for (const XmlNode& c : doc.root->kids) {
    if (!c.element) continue;
    for (XmlElement* o : childElements(c.element.get())) EXPECT_EQ(keys.key(o), objectKey(doc, o));
  }
  EXPECT_EQ(keys.key(loose.get()), "");

  struct Case {
    const char* key;
    const XmlElement* object;
    const char* collection;
  } cases[] = {
      {"Labels#0", labels[0], "Labels"},
      {"Labels#2", labels[2], "Labels"},
      {"Labels#3", nullptr, ""},
      {"Nothing#0", nullptr, ""},
      {"ind00002", ind("ind00002"), "Individuals"},
      {"c1", doc.byId("c1"), "Contacts"},
      {"Labels#x", nullptr, ""},
      {"#1", nullptr, ""},
      {"Labels#99999999999999999999999", nullptr, ""},
      {"", nullptr, ""},
  };
  std::vector<std::string> allKeys;
  std::vector<const XmlElement*> expectedAtOnce;
  // findObject resolves an ID or a tag#index key. Each miss gives a null object and a null
  // collection: an index past the end, an unknown tag, a non-numeric index, a missing tag, an
  // index too large for a number, and the empty key.
  for (const auto& c : cases) {
    FoundObject f = findObject(doc, c.key);
    EXPECT_EQ(f.object, c.object) << c.key;
    EXPECT_EQ(f.collection ? f.collection->tag : std::string(), c.collection) << c.key;
    allKeys.push_back(c.key);
    if (c.object) expectedAtOnce.push_back(c.object);
  }

  // Resolving them all at once gives the same objects, in key order, without the misses; a key
  // repeated, or another key of an object already found, adds nothing.
  allKeys.push_back("Labels#0");
  allKeys.push_back("Individuals#1");  // ind00002 again
  std::vector<const XmlElement*> atOnce;
  // findObjects drops misses and objects already found. Each found collection must match the one
  // findObject gives for that object's own key.
  for (const FoundObject& f : findObjects(doc, allKeys)) {
    atOnce.push_back(f.object);
    EXPECT_EQ(f.collection, findObject(doc, objectKey(doc, f.object)).collection);
  }
  EXPECT_EQ(atOnce, expectedAtOnce);
}

}  // namespace
}  // namespace rw
