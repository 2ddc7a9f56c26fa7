// Comparing documents: matching keys, flattened paths and the entries of compareDocuments.
#include "model/compare.h"

#include <gtest/gtest.h>

#include "../common/genopro_fixture.h"

namespace rw {
namespace {

// Wraps a body in the GenoPro root and parses it, so collections the body leaves out are absent
// from the document, not empty.
GenogramDocument doc(std::string_view body) { return GenogramDocument::parse("<GenoPro>" + std::string(body) + "</GenoPro>"); }

// Each entry as "change kind id name", its details indented below it.
std::vector<std::string> describe(const std::vector<DiffEntry>& entries) {
  // An empty name still leaves a trailing space after the id, as several expected entries show.
  // Details follow their own entry, so one list checks the order of entries and details together.
  std::vector<std::string> out;
  for (const DiffEntry& e : entries) {
    out.push_back(e.change + " " + e.kind + " " + e.id + " " + e.name);
    for (const std::string& d : e.details) out.push_back("  " + d);
  }
  return out;
}

// The cases show the fallbacks. An empty ID falls through to Name. Links and relationships join
// their ends in a fixed order whatever the attribute order. An element with no identifying data is
// keyed by its whole serialized markup, XML declaration included.
TEST(MatchKey, IdThenNameThenJoinedEndsThenMarkup) {
  struct Case {
    const char* element;
    const char* key;
  } cases[] = {
      {R"(<Individual ID="ind1" Name="x"/>)", "ind1"},
      {R"(<GenoMap ID="" Name="Map 2"/>)", "Map 2"},
      {R"(<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind2"/>)", "ind2→fam1"},
      {R"(<EmotionalRelationship EmotionalLink="Hate" Entity2="ind2" Entity1="ind1"/>)", "ind1→ind2→Hate"},
      {R"(<SocialRelationship Entity1="ind1" Entity2="entity1" Connection="Member"/>)", "ind1→entity1→Member"},
      {R"(<Label><Text>Hello</Text></Label>)", "<?xml version='1.0' encoding='UTF-8'?>\n<Label><Text>Hello</Text></Label>"},
  };
  // Each element is parsed on its own, so the key depends on that element's markup alone.
  for (const Case& c : cases) EXPECT_EQ(matchKey(*parseXml(c.element)), c.key) << c.element;
}

// Mixes loose text, nested text, attributes, repeated siblings and empty children, so one expected
// list covers every path rule.
TEST(FlattenElement, PathsInDocumentOrder) {
  auto person = parseXml(
      R"(<Individual ID="ind1"> text <Name>Ann Lee<First>Ann</First></Name><Position Size="L" BoundaryRect="1,2,3,4">5,5</Position>)"
      R"(<Comment>a</Comment><Comment>b</Comment><Birth><Date>1900</Date><Place/></Birth><Comment>c</Comment></Individual>)");
  // Paths carry no root name. Attributes are "@name", loose text is "(text)" trimmed, and a
  // repeated child gets [n] from its second occurrence on. That count spans the whole parent, so
  // the Comment after Birth is [3]. BoundaryRect and the empty Place leave no path.
  const FlatElement expected = {
      {"@ID", "ind1"},          {"(text)", "text"},    {"Name", "Ann Lee"},   {"Name/First", "Ann"},
      {"Position@Size", "L"},   {"Position", "5,5"},   {"Comment", "a"},      {"Comment[2]", "b"},
      {"Birth/Date", "1900"},   {"Comment[3]", "c"},
  };
  EXPECT_EQ(flattenElement(*person), expected);
}

// Comparing two separate loads and a document with itself both give no entries, so the result
// rests on content, not on which object is passed.
TEST(CompareDocuments, ADocumentEqualsItself) {
  for (const char* name : test::kGenoProFixtures) {
    GenogramDocument a = test::genoProFixture(name);
    GenogramDocument b = test::genoProFixture(name);
    EXPECT_TRUE(compareDocuments(a, b).empty()) << name;
    EXPECT_TRUE(compareDocuments(a, a).empty()) << name;
  }
}

// older and newer are bodies for doc(). entries uses describe's format, details indented by two
// spaces.
struct EditCase {
  const char* what;
  const char* older;
  const char* newer;
  std::vector<std::string> entries;
};

// Each case isolates one rule. It covers replacing versus changing when a key field changes,
// path-level details, ignored BoundaryRect and white space, the naming of families and
// markup-keyed objects, removed-before-added order, the fixed collection order, and duplicate
// keys.
TEST(CompareDocuments, EditsAreListedObjectByObject) {
  const EditCase cases[] = {
      {"a changed emotional type is a different relationship",
       R"(<EmotionalRelationships><EmotionalRelationship EmotionalLink="Hate" Entity1="ind1" Entity2="ind2"/></EmotionalRelationships>)",
       R"(<EmotionalRelationships><EmotionalRelationship EmotionalLink="Love" Entity1="ind1" Entity2="ind2"/></EmotionalRelationships>)",
       {"removed EmotionalRelationship ind1→ind2→Hate ", "added EmotionalRelationship ind1→ind2→Love "}},
      {"a changed pedigree link type is one change",
       R"(<PedigreeLinks><PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="ind2"/></PedigreeLinks>)",
       R"(<PedigreeLinks><PedigreeLink PedigreeLink="Adopted" Family="fam1" Individual="ind2"/></PedigreeLinks>)",
       {"changed PedigreeLink ind2→fam1 ", "  @PedigreeLink: “Biological” → “Adopted”"}},
      {"a birth date",
       R"(<Individuals><Individual ID="ind1"><Name><Display>Ann</Display></Name><Birth><Date>1900</Date></Birth></Individual></Individuals>)",
       R"(<Individuals><Individual ID="ind1"><Name><Display>Ann</Display></Name><Birth><Date>1901</Date></Birth></Individual></Individuals>)",
       {"changed Individual ind1 Ann", "  Birth/Date: “1900” → “1901”"}},
      {"a size, a new child and a removed one: new paths first, then the removed",
       R"(<Individuals><Individual ID="ind1"><Occupation>Baker</Occupation><Position>0,0</Position></Individual></Individuals>)",
       R"(<Individuals><Individual ID="ind1"><Position Size="L">0,0</Position><Comment>new</Comment></Individual></Individuals>)",
       {"changed Individual ind1 ", "  Position@Size: added “L”", "  Comment: added “new”", "  Occupation: removed “Baker”"}},
      {"the second comment",
       R"(<Individuals><Individual ID="ind1"><Comment>a</Comment><Comment>b</Comment></Individual></Individuals>)",
       R"(<Individuals><Individual ID="ind1"><Comment>a</Comment><Comment>c</Comment></Individual></Individuals>)",
       {"changed Individual ind1 ", "  Comment[2]: “b” → “c”"}},
      {"labels without identifiers are matched by their markup",
       R"(<Labels><Label><Text>Old words</Text></Label></Labels>)",
       R"(<Labels><Label><Text>New words
second line</Text></Label></Labels>)",
       {"removed Label <?xml version='1.0' encoding='UTF-8'?>\n<Label><Text>Old words</Text></Label> Old words",
        "added Label <?xml version='1.0' encoding='UTF-8'?>\n<Label><Text>New words\nsecond line</Text></Label> New words"}},
      {"only a BoundaryRect and white space differ",
       R"(<GenoMaps><GenoMap Name="Main" BoundaryRect="0,0,1,1"/></GenoMaps><Individuals><Individual ID="ind1"><Position BoundaryRect="1,1,2,2">0,0</Position></Individual></Individuals>)",
       R"(<GenoMaps><GenoMap Name="Main" BoundaryRect="5,5,9,9"/></GenoMaps><Individuals>
  <Individual ID="ind1">
    <Position BoundaryRect="3,3,4,4"> 0,0 </Position>
  </Individual>
</Individuals>)",
       {}},
      {"a family is named after its parents, a missing parent by its identifier",
       R"(<Individuals><Individual ID="ind1"><Name><Display>Ann</Display></Name></Individual></Individuals>
          <Families><Family ID="fam1"><Relation>Marriage</Relation></Family></Families>
          <PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind9"/></PedigreeLinks>)",
       R"(<Individuals><Individual ID="ind1"><Name><Display>Ann</Display></Name></Individual></Individuals>
          <Families><Family ID="fam1"><Relation>Divorce</Relation></Family></Families>
          <PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind9"/></PedigreeLinks>)",
       {"changed Family fam1 Ann & ind9", "  Relation: “Marriage” → “Divorce”"}},
      {"removed objects are named from the older document, in its order, before the added ones",
       R"(<Individuals><Individual ID="ind2"><Name><Display>Bo</Display></Name></Individual><Individual ID="ind1"><Name><Display>Al</Display></Name></Individual></Individuals>)",
       R"(<Individuals><Individual ID="ind3"><Name><Display>Cy</Display></Name></Individual></Individuals>)",
       {"removed Individual ind2 Bo", "removed Individual ind1 Al", "added Individual ind3 Cy"}},
      {"a missing collection counts as empty; Global is not compared; collections in their fixed order",
       R"(<Global><Font>Arial</Font></Global><Places><Place ID="place1" Name="Brno"/></Places>)",
       R"(<Global><Font>Times</Font></Global><GenoMaps><GenoMap Name="Second"/></GenoMaps><Places/><Shapes><Shape><Text>Box</Text></Shape></Shapes>)",
       {"added Shape <?xml version='1.0' encoding='UTF-8'?>\n<Shape><Text>Box</Text></Shape> Box",
        "removed Place place1 Brno", "added GenoMap Second Second"}},
      {"of two objects with one key the later counts",
       R"(<Places><Place ID="p1"><Name>First</Name></Place><Place ID="p1"><Name>Second</Name></Place></Places>)",
       R"(<Places><Place ID="p1"><Name>Second</Name></Place></Places>)",
       {}},
  };
  // Fresh documents for each case, so no edit or cache carries over between cases.
  for (const EditCase& c : cases) {
    const GenogramDocument older = doc(c.older);
    const GenogramDocument newer = doc(c.newer);
    EXPECT_EQ(describe(compareDocuments(older, newer)), c.entries) << c.what;
  }
}

// Starts from two loads of one fixture and edits only the newer one. Any entry beyond the two
// edits would show up in the expected list.
TEST(CompareDocuments, AnEditedFixtureShowsEveryEdit) {
  const GenogramDocument older = test::genoProFixture("premysl.gno");
  GenogramDocument newer = test::genoProFixture("premysl.gno");
  // The test stops here if the id is missing, so guta is never dereferenced as null.
  XmlElement* guta = newer.byId("ind00003");
  ASSERT_NE(guta, nullptr);
  // Changes a single nested text. Its detail line should show the path and both values, with the
  // rest of the person unchanged.
  setPathText(*guta, "Birth/Date", "14 Mar 1271");
  // Removes the person from its collection element. The expected list puts this removal ahead of
  // the changed person.
  removeChild(newer.coll("Individuals"), newer.byId("ind00027"));
  EXPECT_EQ(describe(compareDocuments(older, newer)),
            (std::vector<std::string>{"removed Individual ind00027 Ludmila",
                                      "changed Individual ind00003 Guta von Habsburg",
                                      "  Birth/Date: “13 Mar 1271” → “14 Mar 1271”"}));
}

}  // namespace
}  // namespace rw
