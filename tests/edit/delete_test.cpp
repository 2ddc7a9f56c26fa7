// Deleting a selection: what goes with the keyed objects and what stays.
#include "edit/delete.h"

#include <gtest/gtest.h>

#include "edit_test_util.h"

namespace rw {
namespace {

using test::docOf;
using test::idsOf;
using test::joined;

// A couple (ind1, ind2) with a child (ind3) in fam1, ind5 alone in fam2 (beside a link to a person
// who no longer exists), fam3 without any link, ind4 a copy of ind1 on the other map, twins in
// fam1, relationships, an organisation and three labels without identifiers.
constexpr std::string_view kFamily = R"(
<Individuals><Individual ID="ind1"/><Individual ID="ind2"/><Individual ID="ind3"/>
<Individual ID="ind4" IndividualInternalHyperlink="ind1"><Position GenoMap="Other">0,0</Position></Individual>
<Individual ID="ind5"/></Individuals>
<Families><Family ID="fam1"/><Family ID="fam2"/><Family ID="fam3"/></Families>
<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/>
<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind2"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="ind3" Twin="twin1"/>
<PedigreeLink PedigreeLink="Parent" Family="fam2" Individual="ind5"/>
<PedigreeLink PedigreeLink="Parent" Family="fam2" Individual="gone"/></PedigreeLinks>
<Twins><Twin ID="twin1" Family="fam1"/></Twins>
<EmotionalRelationships><EmotionalRelationship Entity1="ind1" Entity2="ind2"/>
<EmotionalRelationship Entity1="ind3" Entity2="ind5"/></EmotionalRelationships>
<SocialEntities><SocialEntity ID="entity1"/></SocialEntities>
<SocialRelationships><SocialRelationship Entity1="ind4" Entity2="entity1"/></SocialRelationships>
<Labels><Label>a</Label><Label>b</Label><Label>c</Label></Labels>)";

// Everything that is left, one kind after the other.
std::string remaining(const GenogramDocument& doc) {
  // Each kind is gathered into its own list, and an empty kind later prints as "-", so the six
  // sections keep fixed positions in the output.
  std::vector<std::string> links, relationships, labels;
  // A link reads "individual>family" from its attributes, so a link to a person who is not in the
  // document, such as gone>fam2, still shows.
  for (const XmlElement* l : doc.links()) links.push_back(std::string(l->attr("Individual")) + ">" + std::string(l->attr("Family")));
  // Emotional relationships are listed before social ones, which is why ind4>entity1 always comes
  // last in the relationship section of the expected strings.
  for (const auto& kind : {doc.emotional(), doc.socialRel()})
    for (const XmlElement* r : kind) relationships.push_back(std::string(r->attr("Entity1")) + ">" + std::string(r->attr("Entity2")));
  // Labels have no identifiers, so their text is what tells them apart.
  for (const XmlElement* l : doc.labels()) labels.push_back(textOf(l));
  std::string out;
  // The sections come in the order individuals, families, links, twins, relationships, labels,
  // separated by " | ".
  for (const std::string& part : {idsOf(doc.individuals()), idsOf(doc.families()), joined(links), idsOf(doc.twins()),
                                  joined(relationships), joined(labels)})
    out += (out.empty() ? "" : " | ") + (part.empty() ? std::string("-") : part);
  return out;
}

// fam3 is absent from every expected string, so deleteObjects removes a family that has no links
// on any call, even when no key names it. Likewise fam1 goes once none of its links remain.
TEST(DeleteObjects, TakesWhatHangsOnTheObjects) {
  // Each case gives the keys passed to deleteObjects and, in left, the remaining() string expected
  // afterwards.
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    const char* left;
  } cases[] = {
      {"a parent: the copy on the other map and the links go, the family keeps its partner and child",
       {"ind1"},
       "ind2 ind3 ind5 | fam1 fam2 | ind2>fam1 ind3>fam1 ind5>fam2 gone>fam2 | twin1 | ind3>ind5 | a b c"},
      {"a copy: the person it copies stays",
       {"ind4"},
       "ind1 ind2 ind3 ind5 | fam1 fam2 | ind1>fam1 ind2>fam1 ind3>fam1 ind5>fam2 gone>fam2 | twin1 | ind1>ind2 ind3>ind5 | a b c"},
      {"a family: its links and twins go, its members stay",
       {"fam1"},
       "ind1 ind2 ind3 ind4 ind5 | fam2 | ind5>fam2 gone>fam2 | - | ind1>ind2 ind3>ind5 ind4>entity1 | a b c"},
      {"the last real member of a family: a link to a missing person still holds it",
       {"ind5"},
       "ind1 ind2 ind3 ind4 | fam1 fam2 | ind1>fam1 ind2>fam1 ind3>fam1 gone>fam2 | twin1 | ind1>ind2 ind4>entity1 | a b c"},
      {"both parents and the child: the family has no link left",
       {"ind1", "ind2", "ind3"},
       "ind5 | fam2 | ind5>fam2 gone>fam2 | twin1 | - | a b c"},
      {"an organisation: its relationships go",
       {"entity1"},
       "ind1 ind2 ind3 ind4 ind5 | fam1 fam2 | ind1>fam1 ind2>fam1 ind3>fam1 ind5>fam2 gone>fam2 | twin1 | ind1>ind2 ind3>ind5 | a b c"},
      {"labels by index name the labels before anything is removed",
       {"Labels#0", "Labels#1"},
       "ind1 ind2 ind3 ind4 ind5 | fam1 fam2 | ind1>fam1 ind2>fam1 ind3>fam1 ind5>fam2 gone>fam2 | twin1 | ind1>ind2 ind3>ind5 ind4>entity1 | c"},
      {"the first and last label",
       {"Labels#2", "Labels#0"},
       "ind1 ind2 ind3 ind4 ind5 | fam1 fam2 | ind1>fam1 ind2>fam1 ind3>fam1 ind5>fam2 gone>fam2 | twin1 | ind1>ind2 ind3>ind5 ind4>entity1 | b"},
      {"keys that resolve to nothing are ignored (the family without links still goes)",
       {"ind99", "Labels#7", "", "Nothing#0"},
       "ind1 ind2 ind3 ind4 ind5 | fam1 fam2 | ind1>fam1 ind2>fam1 ind3>fam1 ind5>fam2 gone>fam2 | twin1 | ind1>ind2 ind3>ind5 ind4>entity1 | a b c"},
      {"an object named twice, by its identifier and by its index",
       {"ind3", "Individuals#2", "ind3"},
       "ind1 ind2 ind4 ind5 | fam1 fam2 | ind1>fam1 ind2>fam1 ind5>fam2 gone>fam2 | twin1 | ind1>ind2 ind4>entity1 | a b c"},
  };
  // Each case parses kFamily afresh, so what one case deletes never carries into the next.
  for (const Case& c : cases) {
    GenogramDocument doc = docOf(kFamily);
    // Index keys name positions as they were before anything is removed. With labels a b c,
    // deleting #0 and #1 leaves c; resolving them one at a time would remove a and then c. Keys
    // that match nothing are ignored, and an object named twice is removed once.
    deleteObjects(doc, c.keys);
    // c.what names the failing case in the failure message.
    EXPECT_EQ(remaining(doc), c.left) << c.what;
  }
}

TEST(DeleteObjects, KeepsEverythingElseAsItWas) {
  // Unknown content and the white space between the remaining objects survive.
  GenogramDocument doc = docOf("<Contacts><Contact ID=\"c1\"/></Contacts>\n<Individuals>\n<Individual ID=\"ind1\"/>\n"
                               "<Individual ID=\"ind2\"><Custom>kept</Custom></Individual>\n</Individuals>");
  // Only ind1's element is cut out. The newlines on either side of it both stay, which is why the
  // expected markup has two newlines in a row inside Individuals.
  deleteObjects(doc, {"ind1"});
  // Both sides go through docOf and toXml, so the wrapper and the serialisation match and only the
  // collections can differ.
  EXPECT_EQ(doc.toXml(), docOf("<Contacts><Contact ID=\"c1\"/></Contacts>\n<Individuals>\n\n"
                               "<Individual ID=\"ind2\"><Custom>kept</Custom></Individual>\n</Individuals>")
                             .toXml());
}

}  // namespace
}  // namespace rw
