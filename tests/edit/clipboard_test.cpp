// Copying into the clipboard record and pasting it back.
#include "edit/clipboard.h"

#include <gtest/gtest.h>

#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::idsOf;
using test::joined;

// Father ind1, mother ind2, twins ind3 and ind4 in fam1; ind5 a child of fam2, whose parent is
// ind1 alone; feelings from the father to a twin and to ind5.
constexpr std::string_view kFamily = R"(<Individuals>
<Individual ID="ind1"><Name>Father</Name><Position>0,0</Position></Individual>
<Individual ID="ind2"><Position Size="L">100,0</Position></Individual>
<Individual ID="ind3"><Position>30,-110</Position></Individual>
<Individual ID="ind4"><Position>70,-110</Position></Individual>
<Individual ID="ind5"><Position GenoMap="Other">0,0</Position></Individual></Individuals>
<Families><Family ID="fam1"><Position>50,-60<Top><Left>0,-60</Left><Right>100,-60</Right></Top></Position></Family>
<Family ID="fam2"><Position>0,-60</Position></Family></Families>
<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/>
<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind2"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="ind3" Twin="twin1"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="ind4" Twin="twin1"/>
<PedigreeLink PedigreeLink="Parent" Family="fam2" Individual="ind1"/>
<PedigreeLink PedigreeLink="Adopted" Family="fam2" Individual="ind5"/></PedigreeLinks>
<Twins><Twin ID="twin1" Family="fam1"><Position>50</Position></Twin></Twins>
<EmotionalRelationships><EmotionalRelationship EmotionalLink="Love" Entity1="ind1" Entity2="ind3"/>
<EmotionalRelationship Entity1="ind1" Entity2="ind5"/></EmotionalRelationships>
<Labels><Label><Position>0,0</Position></Label></Labels>)";

// What a paste of the record into an empty document brings: "people | families | links | feelings".
std::string contentsOf(const std::string& record) {
  // Pasting into a document with no objects makes the new identifiers count from ind00001 and
  // fam00001, and the offset 0,0 leaves positions as copied, so each expected string depends only
  // on what the record holds.
  GenogramDocument into = docOf("");
  pasteRecord(into, record, 0, 0);
  std::vector<std::string> links, feelings;
  // Each link reads as individual>family and each feeling as Entity1>Entity2, in the order the
  // pasted document lists them.
  for (const XmlElement* l : into.links()) links.push_back(std::string(l->attr("Individual")) + ">" + std::string(l->attr("Family")));
  for (const XmlElement* r : into.emotional())
    feelings.push_back(std::string(r->attr("Entity1")) + ">" + std::string(r->attr("Entity2")));
  return idsOf(into.individuals()) + " | " + idsOf(into.families()) + " | " + joined(links) + " | " + joined(feelings);
}

// The expectations show when a family comes along: when it is keyed itself, or when one of its
// parents and one other member are keyed. Unknown keys such as ind99 and non-person keys such as
// Labels#0 add nothing, and a feeling comes only when both its ends are copied. Pasted order
// follows the document, not the keys: in the second case ind1 becomes ind00001 and ind3 becomes
// ind00002, although ind3 is keyed first.
TEST(CopyRecord, TakesFamiliesWithTheirMembers) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    const char* pasted;  // in an empty document, with the new identifiers
  } cases[] = {
      {"a father alone: no family", {"ind1"}, "ind00001 |  |  | "},
      {"a father and his child: their family (one parent, two members)", {"ind3", "ind1"},
       "ind00001 ind00002 | fam00001 | ind00001>fam00001 ind00002>fam00001 | ind00001>ind00002"},
      {"the couple without children", {"ind2", "ind1"}, "ind00001 ind00002 | fam00001 | ind00001>fam00001 ind00002>fam00001 | "},
      {"two children without a parent: no family", {"ind3", "ind4"}, "ind00001 ind00002 |  |  | "},
      {"a family keyed on its own comes with the links to keyed people only", {"fam1", "ind3"},
       "ind00001 | fam00001 | ind00001>fam00001 | "},
      {"a father and his adopted child on the other map; labels are not copied", {"ind5", "ind1", "Labels#0", "ind99"},
       "ind00001 ind00002 | fam00001 | ind00001>fam00001 ind00002>fam00001 | ind00001>ind00002"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kFamily);
    EXPECT_EQ(contentsOf(copyRecord(doc, c.keys)), c.pasted) << c.what;
  }
}

// Each element becomes an object with tag, attrs and kids, and text becomes a string among the
// kids. The XML &quot; is stored as a JSON-escaped quote and the newline as \n, and the four
// collections follow under the RootweaverClipboard root even when they are empty.
TEST(CopyRecord, IsTheElementTreeAsJson) {
  GenogramDocument doc = docOf("<Individuals><Individual ID=\"ind1\" Note=\"a&quot;b\"><Name>Ann\n\"A\"</Name></Individual>"
                               "</Individuals>");
  EXPECT_EQ(copyRecord(doc, {"ind1"}),
            R"({"tag":"RootweaverClipboard","attrs":{},"kids":[)"
            R"({"tag":"Individuals","attrs":{},"kids":[{"tag":"Individual","attrs":{"ID":"ind1","Note":"a\"b"},)"
            R"("kids":[{"tag":"Name","attrs":{},"kids":["Ann\n\"A\""]}]}]},)"
            R"({"tag":"Families","attrs":{},"kids":[]},{"tag":"PedigreeLinks","attrs":{},"kids":[]},)"
            R"({"tag":"EmotionalRelationships","attrs":{},"kids":[]}]})");
}

// kFamily holds ind1 to ind5 and fam1, fam2, so the first paste numbers from ind00006 and fam00003
// and the second from ind00010 and fam00004; the returned list gives the people first and the
// family last.
TEST(PasteRecord, TwiceGivesNewIdentifiersCountingUp) {
  GenogramDocument doc = docOf(kFamily);
  const std::string record = copyRecord(doc, {"ind1", "ind2", "ind3", "ind4"});
  EXPECT_EQ(test::joined(pasteRecord(doc, record)), "ind00006 ind00007 ind00008 ind00009 fam00003");
  EXPECT_EQ(test::joined(pasteRecord(doc, record)), "ind00010 ind00011 ind00012 ind00013 fam00004");

  // Each copy is shifted by (40, -40) from the copied positions and lands on the active map.
  EXPECT_EQ(test::markupOf(doc.byId("ind00007")), "<Individual ID=\"ind00007\"><Position Size=\"L\">140,-40</Position></Individual>");
  // The shift is taken from the record each time, not added to the last paste, so the second copy
  // of the father lands at 40,-40 again and keeps his Name.
  EXPECT_EQ(test::markupOf(doc.byId("ind00010")), "<Individual ID=\"ind00010\"><Name>Father</Name><Position>40,-40</Position></Individual>");
  EXPECT_EQ(test::geom(doc, doc.byId("fam00004")), "90,-100 | 40,-100..140,-100");
  // The links point at the new objects and carry no twin marks; the feeling comes along.
  std::vector<std::string> links = test::linkList(doc);
  EXPECT_EQ(std::vector<std::string>(links.end() - 4, links.end()),
            (std::vector<std::string>{"Parent:fam00004:ind00010", "Parent:fam00004:ind00011", "Biological:fam00004:ind00012",
                                      "Biological:fam00004:ind00013"}));
  // Only fam1's original twin links may keep a Twin attribute; no copied link has one.
  for (const XmlElement* link : doc.links())
    if (link->attr("Family") != "fam1") EXPECT_FALSE(link->hasAttr("Twin"));
  // The Love feeling from ind1 to ind3 is rewritten to the second paste's ind00010 and ind00012.
  EXPECT_EQ(test::markupOf(doc.emotional().back()),
            "<EmotionalRelationship EmotionalLink=\"Love\" Entity1=\"ind00010\" Entity2=\"ind00012\"/>");
  EXPECT_EQ(doc.twins().size(), 1u);
}

TEST(PasteRecord, OntoAMap) {
  GenogramDocument doc = docOf(kFamily);
  const std::string record = copyRecord(doc, {"ind5", "ind1"});
  // Onto another map: the attribute is written; onto the first map it is removed.
  pasteRecord(doc, record, 0, 0, std::string("Other"));
  // The person and its family both take the map named at the paste.
  EXPECT_EQ(doc.mapOf(doc.byId("ind00006")), "Other");
  EXPECT_EQ(doc.mapOf(doc.byId("fam00003")), "Other");
  pasteRecord(doc, record, 5, 5, std::string("Main"));
  EXPECT_EQ(test::markupOf(firstChild(doc.byId("ind00009"), "Position")), "<Position>5,5</Position>");
  // Every copied position moves by the same amount: the people go from 0,0 to 5,5 and fam2's
  // centre from 0,-60 to 5,-55, and no GenoMap attribute is written.
  EXPECT_EQ(test::markupOf(firstChild(doc.byId("fam00004"), "Position")), "<Position>5,-55</Position>");
  // The default is the active map.
  doc.activeMap("Other");
  pasteRecord(doc, record);
  EXPECT_EQ(doc.mapOf(doc.byId("ind00010")), "Other");
}

TEST(MeanPersonPosition, OfTheCopiedPeople) {
  GenogramDocument doc = docOf(kFamily);
  // The mean of ind1 (0,0), ind2 (100,0) and ind3 (30,-110) is 130/3, -110/3; the label in the
  // record does not count.
  const std::optional<Point> mean = meanPersonPosition(copyRecord(doc, {"ind1", "ind2", "ind3", "Labels#0"}));
  ASSERT_TRUE(mean);
  EXPECT_DOUBLE_EQ(mean->x, 130.0 / 3);
  EXPECT_DOUBLE_EQ(mean->y, -110.0 / 3);
  // A record with no people, or text that is not JSON, has no mean.
  EXPECT_FALSE(meanPersonPosition(copyRecord(doc, {"Labels#0"})));
  EXPECT_FALSE(meanPersonPosition("not json"));
}

TEST(PasteRecord, RecordsNotWellFormedPasteNothing) {
  GenogramDocument doc = docOf(kFamily);
  const std::string good = copyRecord(doc, {"ind1", "ind3"});
  std::string badName = good;
  // Six characters are replaced: the quoted tag "Name" becomes "Na me", an element name with a
  // blank in it.
  badName.replace(badName.find("\"Name\""), 6, "\"Na me\"");
  // The records fail in different ways: empty or non-JSON text, a truncated record, a root other
  // than RootweaverClipboard, kids that are not an array, a non-string attribute value, missing
  // attrs, an empty tag, a number among the kids, and an attribute or element name that XML does
  // not allow.
  const std::string records[] = {
      "",
      "not json",
      good.substr(0, good.size() - 1),
      R"({"tag":"GenoPro","attrs":{},"kids":[]})",
      R"({"tag":"RootweaverClipboard","attrs":{},"kids":{}})",
      R"({"tag":"RootweaverClipboard","attrs":{"a":1},"kids":[]})",
      R"({"tag":"RootweaverClipboard","kids":[]})",
      R"({"tag":"RootweaverClipboard","attrs":{},"kids":[{"tag":"Individuals","attrs":{},"kids":[{"tag":"","attrs":{},"kids":[]}]}]})",
      R"({"tag":"RootweaverClipboard","attrs":{},"kids":[{"tag":"Individuals","attrs":{},"kids":[7]}]})",
      R"({"tag":"RootweaverClipboard","attrs":{},"kids":[{"tag":"Individuals","attrs":{"<x":"1"},"kids":[]}]})",
      badName,
  };
  const std::string before = doc.toXml();
  for (const std::string& record : records) {
    EXPECT_TRUE(pasteRecord(doc, record).empty()) << record;
    // Each bad record returns no identifiers and leaves the document's XML exactly as it was, with
    // nothing half pasted.
    EXPECT_EQ(doc.toXml(), before) << record;
  }
  // A well-formed record with nothing in it pastes nothing either.
  EXPECT_TRUE(pasteRecord(doc, R"({"tag":"RootweaverClipboard","attrs":{},"kids":[]})").empty());
  EXPECT_EQ(doc.toXml(), before);
  // After all the failures the good record still pastes ind1, ind3 and their family fam1, giving
  // three new identifiers.
  EXPECT_EQ(pasteRecord(doc, good).size(), 3u);
}

}  // namespace
}  // namespace rw
