// Twin groups among siblings.
#include "edit/twins.h"

#include <gtest/gtest.h>

#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::markupOf;

// fam1 has the children a (x 30), b (x 75), c (x 150) and the parent p; d is a child of fam2; e is
// a child of both fam2 and fam1 (in that order of links); p is also a child of fam2.
constexpr std::string_view kSiblings = R"(<Individuals>
<Individual ID="a"><Position>30,-100</Position></Individual><Individual ID="b"><Position>75,-100</Position></Individual>
<Individual ID="c"><Position>150,-100</Position></Individual><Individual ID="d"/><Individual ID="e"/><Individual ID="p"/>
</Individuals><Families><Family ID="fam1"/><Family ID="fam2"/></Families><PedigreeLinks>
<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="p"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="a"/>
<PedigreeLink PedigreeLink="Adopted" Family="fam1" Individual="b"/>
<PedigreeLink Family="fam1" Individual="c"/>
<PedigreeLink PedigreeLink="Biological" Family="fam2" Individual="d"/>
<PedigreeLink PedigreeLink="Biological" Family="fam2" Individual="e"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="e"/>
<PedigreeLink PedigreeLink="Biological" Family="fam2" Individual="p"/></PedigreeLinks>)";

// "individual:twin" for every link that carries a twin mark.
std::string marks(const GenogramDocument& doc) {
  std::string out;
  for (const XmlElement* l : doc.links())
    if (l->hasAttr("Twin")) out += (out.empty() ? "" : " ") + std::string(l->attr("Individual")) + ":" + std::string(l->attr("Twin"));
  return out;
}

TEST(MakeTwins, MarksTheSiblingsOfOneFamily) {
  GenogramDocument doc = docOf(kSiblings);
  ASSERT_TRUE(makeTwins(doc, {"a", "b"}));
  EXPECT_EQ(marks(doc), "a:twin00001 b:twin00001");
  // Created with its link type, then centred over the two children: (30 + 75) / 2 truncated.
  EXPECT_EQ(markupOf(doc.twins()[0]), "<Twin ID=\"twin00001\" TwinLink=\"Fraternal\" Family=\"fam1\"><Position>52</Position></Twin>");

  // A third sibling joins the existing group (whichever comes first).
  ASSERT_TRUE(makeTwins(doc, {"c", "b"}, "Identical"));
  EXPECT_EQ(marks(doc), "a:twin00001 b:twin00001 c:twin00001");
  EXPECT_EQ(doc.twins().size(), 1u);
  EXPECT_EQ(pathText(doc.twins()[0], "Position"), "90");
  EXPECT_EQ(doc.twins()[0]->attr("TwinLink"), "Fraternal");
}

TEST(MakeTwins, TheFirstFamilyTheyShare) {
  struct Case {
    std::vector<std::string> people;
    const char* link;
    const char* twin;  // the new Twin, or "" when refused
  } cases[] = {
      // e's child links are to fam2, then fam1: fam2 is the one d shares, fam1 the one a shares.
      {{"e", "d"}, "Identical", "<Twin ID=\"twin00001\" TwinLink=\"Identical\" Family=\"fam2\"><Position>0</Position></Twin>"},
      {{"e", "a"}, "Unknown", "<Twin ID=\"twin00001\" TwinLink=\"Unknown\" Family=\"fam1\"><Position>15</Position></Twin>"},
      // Being a parent of a family is no child link; being a child of another is.
      {{"p", "a"}, "Fraternal", ""},
      {{"p", "d"}, "Fraternal", "<Twin ID=\"twin00001\" TwinLink=\"Fraternal\" Family=\"fam2\"><Position>0</Position></Twin>"},
      {{"a", "d"}, "Fraternal", ""},
      {{"a", "a"}, "Fraternal", ""},
      {{"a"}, "Fraternal", ""},
      {{"a", "nobody"}, "Fraternal", ""},
      {{}, "Fraternal", ""},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kSiblings);
    const std::string before = doc.toXml();
    const bool made = makeTwins(doc, c.people, c.link);
    EXPECT_EQ(made, *c.twin != '\0') << test::joined(c.people);
    if (made) EXPECT_EQ(markupOf(doc.twins().at(0)), c.twin) << test::joined(c.people);
    else EXPECT_EQ(doc.toXml(), before) << test::joined(c.people);
  }
}

TEST(MakeTwins, AnExistingMarkNamesTheGroup) {
  // A mark whose Twin is missing: the Twin is created under that identifier.
  GenogramDocument doc = docOf(std::string(kSiblings) + "<Twins/>");
  doc.links()[2]->setAttr("Twin", "twin00007");
  ASSERT_TRUE(makeTwins(doc, {"a", "b"}));
  EXPECT_EQ(marks(doc), "a:twin00007 b:twin00007");
  ASSERT_EQ(doc.twins().size(), 1u);
  EXPECT_EQ(doc.twins()[0]->attr("ID"), "twin00007");
}

TEST(Twins, SetLinkAndUnlink) {
  GenogramDocument doc = docOf(kSiblings);
  ASSERT_TRUE(makeTwins(doc, {"a", "b", "c"}));
  setTwinLink(doc, "twin00001", "Identical");
  EXPECT_EQ(doc.twins()[0]->attr("TwinLink"), "Identical");
  setTwinLink(doc, "twin00001", "Triplets");
  setTwinLink(doc, "a", "Unknown");
  EXPECT_EQ(doc.twins()[0]->attr("TwinLink"), "Identical");
  EXPECT_FALSE(doc.byId("a")->hasAttr("TwinLink"));

  // Only a Twin is unlinked: the identifier of a person removes nothing.
  const std::string before = doc.toXml();
  unlinkTwin(doc, "a");
  unlinkTwin(doc, "Individuals#0");
  EXPECT_EQ(doc.toXml(), before);

  unlinkTwin(doc, doc.twins()[0]->attr("ID"));
  EXPECT_EQ(marks(doc), "");
  EXPECT_TRUE(doc.twins().empty());
  EXPECT_EQ(doc.childrenOf("fam1"), (std::vector<std::string>{"a", "b", "c", "e"}));
}

}  // namespace
}  // namespace rw
