// A person's occupied rectangle and a GenoMap's extent, read from documents.

#include <gtest/gtest.h>

#include <string>

#include "layout/metrics.h"
#include "metrics_print.h"
#include "model/document.h"
#include "model/xml.h"

namespace rw {
namespace {

GenogramDocument documentWith(const std::string& global, const std::string& individuals,
                              const std::string& rest = "") {
  return GenogramDocument::parse(
      "<GenoPro><Global>" + global +
      "</Global><GenoMaps><GenoMap Name=\"GenoMap1\"/><GenoMap Name=\"Other\"/></GenoMaps>"
      "<Individuals>" + individuals + "</Individuals>" + rest + "</GenoPro>");
}

TEST(LayoutRect, PeopleOfSizeM) {
  // Size M: half size 8, symbol square 19, name limit 32 at key 11.
  struct Case {
    const char* what;
    std::string global;
    std::string individual;
    IntRect rect;
  };
  const Case cases[] = {
      {"no name, no years: the padded symbol square", "", "<Individual ID=\"ind1\"/>",
       {-26, -26, 26, 26}},
      {"index person", "",
       "<Individual ID=\"ind1\"><Display><Flags Enable=\"pbV\"/></Display></Individual>",
       {-28, -28, 28, 28}},
      {"name within the square's width", "",
       "<Individual ID=\"ind1\"><Name><First>Ann</First></Name></Individual>",
       {-26, -26, 26, 33}},
      {"three lines and a birth year", "",
       "<Individual ID=\"ind1\"><Name><Display>Ann Bea Cora Dorothea</Display></Name>"
       "<Birth><Date>12 Mar 1950</Date></Birth></Individual>",
       {-34, -32, 34, 61}},
      {"a year that is no whole word reserves nothing", "",
       "<Individual ID=\"ind1\"><Death><Date>c1950</Date></Death></Individual>",
       {-26, -26, 26, 26}},
      {"document-wide line count 8 acts as no limit",
       "<Name><Display Lines=\"8\"/></Name>",
       "<Individual ID=\"ind1\"><Name><Display>Ann Bea Cora Dorothea</Display></Name>"
       "</Individual>",
       {-30, -26, 30, 75}},
      {"own line count 10 acts as 2", "<Name><Display Lines=\"8\"/></Name>",
       "<Individual ID=\"ind1\"><Name><Display Lines=\"10\">Ann Bea Cora Dorothea</Display>"
       "</Name></Individual>",
       {-42, -26, 42, 47}},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = documentWith(c.global, c.individual);
    EXPECT_EQ(layoutRect(doc, doc.individuals().at(0)), c.rect) << c.what;
  }
}

TEST(LayoutRect, SizeAndHyperlinkedCopies) {
  GenogramDocument doc = documentWith(
      "",
      "<Individual ID=\"ind1\"><Name><Display>Ann Bea Cora Dorothea</Display></Name>"
      "<Birth><Date>12 Mar 1950</Date></Birth></Individual>"
      // Size L: half size 12, key 16; "1950" 36 wide, line height 18.
      "<Individual ID=\"ind2\"><Name><First>Ann</First></Name><Birth><Date>1950</Date></Birth>"
      "<Position Size=\"L\">0,0</Position></Individual>"
      // Copies read the name and the years of the person they stand for...
      "<Individual ID=\"ind3\" IndividualInternalHyperlink=\"ind1\"/>"
      // ...unless they carry a display name of their own.
      "<Individual ID=\"ind4\" IndividualInternalHyperlink=\"ind1\">"
      "<Name><Display>Ann</Display></Name></Individual>"
      // A copy whose person is missing shows its own data.
      "<Individual ID=\"ind5\" IndividualInternalHyperlink=\"ind99\"/>");
  struct Case {
    const char* id;
    IntRect rect;
  };
  const Case cases[] = {
      {"ind1", {-34, -32, 34, 61}}, {"ind2", {-47, -41, 47, 43}}, {"ind3", {-34, -32, 34, 61}},
      {"ind4", {-34, -32, 34, 33}}, {"ind5", {-26, -26, 26, 26}},
  };
  for (const Case& c : cases) EXPECT_EQ(layoutRect(doc, doc.byId(c.id)), c.rect) << c.id;
}

TEST(MapExtent, EmptyGenoMap) {
  const MapExtent empty{-200, -150, 400, 300};
  EXPECT_EQ(mapExtent(GenogramDocument::blank(), "GenoMap1"), empty);
  // Objects on another GenoMap, and kinds that do not count, leave a map empty.
  GenogramDocument doc = documentWith(
      "", "<Individual ID=\"ind1\"><Position GenoMap=\"Other\">500,500</Position></Individual>",
      "<Shapes><Shape><Position><Points>0,0, 900,900</Points></Position></Shape></Shapes>"
      "<Households><Household><Position><Points>0,0, 10,0, 10,10</Points></Position>"
      "</Household></Households>");
  EXPECT_EQ(mapExtent(doc, "GenoMap1"), empty);
  EXPECT_EQ(mapExtent(doc, "Missing"), empty);
  EXPECT_NE(mapExtent(doc, "Other"), empty);
}

TEST(MapExtent, PeopleFamiliesLabelsAndEntities) {
  // 28 "W" of 8 units at key 8; only the first 24 count.
  const std::string annotation(28, 'W');
  GenogramDocument doc = documentWith(
      "",
      "<Individual ID=\"ind1\"><Position>100,50</Position><Display><Annotations>" + annotation +
          "</Annotations></Display></Individual>"
          "<Individual ID=\"ind2\"><Position GenoMap=\"Other\">9000,9000</Position></Individual>",
      "<Families><Family ID=\"fam1\"><Position>-300,-200</Position></Family></Families>"
      "<Labels><Label><Position Width=\"50\" Height=\"20\">200,100</Position></Label></Labels>"
      "<SocialEntities><SocialEntity ID=\"entity00001\"><Position>10,300</Position>"
      "</SocialEntity></SocialEntities>");
  // Points: the person (74, -76) and (126, -12); its annotation (100 + 8 + 4 + 192, -42); the
  // couple line (-330, 200) and (-270, 200); the label (200, -100) and (250, -80); the entity
  // (10, -300) twice, as it has no size.
  EXPECT_EQ(mapExtent(doc, "GenoMap1"), (MapExtent{-370, -340, 714, 580}));
  // The other map holds one person at (9000, -9000) with a rectangle of 26 around it.
  EXPECT_EQ(mapExtent(doc, "Other"), (MapExtent{8934, -9066, 132, 144}));
}

TEST(MapExtent, FamilyLineEndsAndPersonDateRoom) {
  GenogramDocument doc = documentWith(
      "", "<Individual ID=\"ind1\"><Position>0,0</Position></Individual>",
      "<Families><Family ID=\"fam1\"><Position>0,100<Top><Left>-500,120</Left>"
      "<Right>400,80</Right></Top></Position></Family></Families>");
  // Couple line ends (-500, -120) and (400, -80); the person's bottom gets 12 more: 26 + 12.
  EXPECT_EQ(mapExtent(doc, "GenoMap1"), (MapExtent{-540, -160, 980, 238}));
}

}  // namespace
}  // namespace rw
