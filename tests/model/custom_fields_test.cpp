// Custom fields: GenoPro's storage layout, reading it back, and the values on people.
#include "model/custom_fields.h"

#include <gtest/gtest.h>

#include "../common/genopro_fixture.h"
#include "../common/markup_of.h"

namespace rw {
namespace {

using test::markupOf;

const std::vector<CustomField> kFields = {
    {"Clan", "Clan name", "The family's clan"},
    {"Blood_Type", "Blood_Type", ""},
};

constexpr std::string_view kStoredFields =
    R"(<Tags ID="Individual"><TagData Name="Clan"><DisplayName>Clan name</DisplayName><Description>The family's clan</Description></TagData>)"
    R"(<TagData Name="Blood_Type"><DisplayName>Blood_Type</DisplayName></TagData>)"
    R"(<DialogLayout Name="Custom Tags"><Tags>Clan, Blood_Type</Tags></DialogLayout></Tags>)";

TEST(CustomFields, StoredInGenoProsLayoutAtTheEndOfGlobal) {
  GenogramDocument doc = GenogramDocument::parse("<GenoPro><Global><Font>Arial</Font></Global></GenoPro>");
  setCustomFields(doc, kFields);
  EXPECT_EQ(markupOf(firstChild(doc.root.get(), "Global")), "<Global><Font>Arial</Font>" + std::string(kStoredFields) + "</Global>");
  EXPECT_EQ(customFields(doc), kFields);
}

TEST(CustomFields, ReadFromDefinitionsWrittenElsewhere) {
  // Definitions of another kind come first; a field without DisplayName text shows its name.
  GenogramDocument doc = GenogramDocument::parse(
      R"(<GenoPro><Global><Tags ID="Family"><TagData Name="Venue"/></Tags>)"
      R"(<Tags ID="Individual"><TagData Name="Nickname"><DisplayName> </DisplayName></TagData>)"
      R"(<TagData Name="Rank"><DisplayName>Military rank</DisplayName><Description>At discharge</Description></TagData></Tags></Global></GenoPro>)");
  EXPECT_EQ(customFields(doc), (std::vector<CustomField>{{"Nickname", "Nickname", ""},
                                                          {"Rank", "Military rank", "At discharge"}}));
  EXPECT_EQ(customFields(doc, "Family"), (std::vector<CustomField>{{"Venue", "Venue", ""}}));
  EXPECT_TRUE(customFields(doc, "Place").empty());
  EXPECT_TRUE(customFields(GenogramDocument::parse("<GenoPro/>")).empty());
}

TEST(CustomFields, ReplacingKeepsOtherKindsAndEveryStoredValue) {
  GenogramDocument doc = GenogramDocument::parse(
      R"(<GenoPro><Global><Tags ID="Individual"><TagData Name="Old"/></Tags><Tags ID="Family"><TagData Name="Venue"/></Tags></Global>)"
      R"(<Individuals><Individual ID="ind1"><Old>kept</Old></Individual></Individuals></GenoPro>)");
  setCustomFields(doc, {{"New", "", ""}});
  EXPECT_EQ(markupOf(firstChild(doc.root.get(), "Global")),
            R"(<Global><Tags ID="Family"><TagData Name="Venue"/></Tags>)"
            R"(<Tags ID="Individual"><TagData Name="New"><DisplayName>New</DisplayName></TagData>)"
            R"(<DialogLayout Name="Custom Tags"><Tags>New</Tags></DialogLayout></Tags></Global>)");
  // An empty list removes the definitions of the kind and nothing else.
  setCustomFields(doc, {});
  EXPECT_EQ(markupOf(firstChild(doc.root.get(), "Global")), R"(<Global><Tags ID="Family"><TagData Name="Venue"/></Tags></Global>)");
  EXPECT_EQ(pathText(doc.byId("ind1"), "Old"), "kept");
  // A document without Global gets one.
  GenogramDocument bare = GenogramDocument::parse("<GenoPro><Individuals/></GenoPro>");
  setCustomFields(bare, kFields);
  EXPECT_EQ(customFields(bare), kFields);
}

TEST(CustomFields, ValuesAreChildrenNamedLikeTheField) {
  auto person = parseXml(R"(<Individual ID="ind1"><Clan>Old</Clan><Clan>Second</Clan></Individual>)");
  EXPECT_EQ(customValue(*person, "Clan"), "Old");
  setCustomValue(*person, "Clan", "MacLeod");
  setCustomValue(*person, "Blood_Type", "A+");
  EXPECT_EQ(markupOf(person.get()), R"(<Individual ID="ind1"><Clan>MacLeod</Clan><Clan>Second</Clan><Blood_Type>A+</Blood_Type></Individual>)");
  setCustomValue(*person, "Clan", "");
  EXPECT_EQ(markupOf(person.get()), R"(<Individual ID="ind1"><Blood_Type>A+</Blood_Type></Individual>)");
  // A name is one element name, never a path, and the empty name reaches no element.
  setCustomValue(*person, "Blood_Type/Rh", "x");
  setCustomValue(*person, "", "x");
  EXPECT_EQ(customValue(*person, ""), "");
  EXPECT_EQ(customValue(*person, "Blood_Type/Rh"), "x");
  EXPECT_EQ(pathText(person.get(), "Blood_Type"), "A+");
}

// On GenoPro's own files: the definitions and values survive writing the document and reading it
// back, and nothing else in the file changes.
TEST(CustomFields, OnTheGenoProFixtures) {
  for (const char* name : test::kGenoProFixtures) {
    SCOPED_TRACE(name);
    const std::string original = test::genoProFixtureXml(name);
    GenogramDocument doc = GenogramDocument::parse(original);
    const std::string before = doc.toXml();
    ASSERT_TRUE(customFields(doc).empty());
    setCustomFields(doc, kFields);
    XmlElement* first = doc.people().front();
    setCustomValue(*first, "Clan", "Árpád, \"the house\"");
    const GenogramDocument again = GenogramDocument::parse(doc.toXml());
    EXPECT_EQ(customFields(again), kFields);
    EXPECT_EQ(customValue(*again.people().front(), "Clan"), "Árpád, \"the house\"");
    EXPECT_EQ(markupOf(childElements(firstChild(again.root.get(), "Global")).back()), kStoredFields);
    // Removing the definitions and the value gives back the document as it was read.
    GenogramDocument restored = GenogramDocument::parse(doc.toXml());
    setCustomFields(restored, {});
    setCustomValue(*restored.people().front(), "Clan", "");
    EXPECT_EQ(restored.toXml(), before);
  }
}

}  // namespace
}  // namespace rw
