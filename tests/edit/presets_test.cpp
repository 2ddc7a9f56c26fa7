// Medical and condition presets, display flags and the index person: what each operation writes
// into a person's Display element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/presets.h"
#include "model/medical_presets.h"

namespace rw {
namespace {

// The first person is male and takes the given Display markup. The second person, the family and
// the label let tests check that they stay untouched.
GenogramDocument twoPeople(std::string_view firstDisplay = "", std::string_view secondDisplay = "") {
  return GenogramDocument::parse(
      "<GenoPro><Individuals><Individual ID=\"ind1\"><Gender>M</Gender>" + std::string(firstDisplay) +
      "</Individual><Individual ID=\"ind2\">" + std::string(secondDisplay) +
      "</Individual></Individuals><Families><Family ID=\"fam1\"/></Families><Labels><Label/></Labels></GenoPro>");
}

// The markup of the person's Display element ("" when it has none).
std::string displayOf(const GenogramDocument& doc, std::string_view id) {
  std::string s;
  if (const XmlElement* display = firstChild(doc.byId(id), "Display")) appendXml(s, *display);
  return s;
}

TEST(ApplyPreset, WritesFillsOutlinesAndBars) {
  // A Display holding only flag b, which marks an index person, as the IndexPerson test shows.
  const std::string index = "<Display><Flags Enable=\"b\"/></Display>";
  const std::string filled790 =
      "<Display><Colors><Gender><Fill Mask=\"5\"><Top Left=\"#000000\"/><Bottom Left=\"#000000\"/></Fill>"
      "</Gender></Colors><Flags/></Display>";
  // The codes are applied in order to ind1 only. Fill and outline are independent: 771 writes only
  // the Gender's Symbol and keeps 790's Fill, while 0 and unknown codes clear both. Fill codes
  // write a Flags element even when it is empty; the outline codes 772 and 773 write none. 795
  // appends V and H after any existing letters, and a later 790 removes them.
  struct Case {
    const char* what;
    std::string before;
    std::vector<int> codes;
    std::string after;
  } cases[] = {
      {"790 on a person without Display", "", {790}, filled790},
      {"795 sets both bars", "", {795},
       "<Display><Colors><Gender><Fill Mask=\"4\"><Bottom Left=\"#000000\"/></Fill></Gender></Colors>"
       "<Flags Enable=\"VH\"/></Display>"},
      {"795 on an index person", index, {795},
       "<Display><Flags Enable=\"bVH\"/><Colors><Gender><Fill Mask=\"4\"><Bottom Left=\"#000000\"/></Fill>"
       "</Gender></Colors></Display>"},
      {"790 after 795 drops the bars and keeps the index person", index, {795, 790},
       "<Display><Flags Enable=\"b\"/><Colors><Gender><Fill Mask=\"5\"><Top Left=\"#000000\"/>"
       "<Bottom Left=\"#000000\"/></Fill></Gender></Colors></Display>"},
      {"771 keeps the fill of 790", "", {790, 771},
       "<Display><Colors><Gender Symbol=\"#FF0080\"><Fill Mask=\"5\"><Top Left=\"#000000\"/>"
       "<Bottom Left=\"#000000\"/></Fill></Gender></Colors><Flags/></Display>"},
      {"0 clears fill and outline", "", {790, 771, 0}, "<Display><Colors><Gender/></Colors><Flags/></Display>"},
      {"an unknown code clears like 0", "", {798, 773, 12345},
       "<Display><Colors><Gender/></Colors><Flags/></Display>"},
      {"a fill replaces the earlier fill", "", {791, 774},
       "<Display><Colors><Gender><Fill Mask=\"1\"><Top Left=\"#0000FE\"/></Fill></Gender></Colors><Flags/></Display>"},
      {"an outline replaces the earlier outline", "", {772, 773},
       "<Display><Colors><Gender Symbol=\"#0000FE\"/></Colors></Display>"},
      {"792 is grey and diagonal", "", {792},
       "<Display><Colors><Gender><Fill Mask=\"12\" Pattern=\"Diagonal\"><Bottom Left=\"#C0C0C0\" Right=\"#C0C0C0\"/>"
       "</Fill></Gender></Colors><Flags/></Display>"},
      {"796 fills three quarters", "", {796},
       "<Display><Colors><Gender><Fill Mask=\"13\"><Top Left=\"#000000\"/><Bottom Left=\"#000000\" "
       "Right=\"#000000\"/></Fill></Gender></Colors><Flags/></Display>"},
      {"0 keeps other flags and colours",
       "<Display><Flags Enable=\"pVbH\"/><Colors><Gender Fill=\"#FFFFFF\" Symbol=\"#FF0080\"><Fill Mask=\"1\"/>"
       "</Gender></Colors></Display>",
       {0},
       "<Display><Flags Enable=\"pb\"/><Colors><Gender Fill=\"#FFFFFF\"/></Colors></Display>"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = twoPeople(c.before);
    for (int code : c.codes) applyPreset(doc, {"ind1"}, code);
    EXPECT_EQ(displayOf(doc, "ind1"), c.after) << c.what;
    // The second person never gains a Display.
    EXPECT_EQ(displayOf(doc, "ind2"), "") << c.what;
  }
}

TEST(ApplyPreset, OnlyIndividualsAmongTheKeys) {
  GenogramDocument doc = twoPeople();
  const std::string before = doc.toXml();
  // No key names an existing individual: fam1 and Labels#0 are other kinds, ind9 and Individuals#7
  // do not exist, and the empty key matches nothing.
  applyPreset(doc, {"fam1", "Labels#0", "ind9", "", "Individuals#7"}, 790);
  EXPECT_EQ(doc.toXml(), before);
  // Keys without an identifier reach individuals too; each keyed person gets the preset once.
  applyPreset(doc, {"Individuals#1", "ind1", "fam1", "ind1"}, 773);
  EXPECT_EQ(displayOf(doc, "ind1"), "<Display><Colors><Gender Symbol=\"#0000FE\"/></Colors></Display>");
  EXPECT_EQ(displayOf(doc, "ind2"), "<Display><Colors><Gender Symbol=\"#0000FE\"/></Colors></Display>");
}

TEST(MedicalPresets, GroupsInAscendingCodeOrder) {
  std::vector<int> illness, condition;
  // Each preset falls into exactly one of the two groups, in table order.
  for (const MedicalPreset& preset : kMedicalPresets)
    (preset.group == PresetGroup::illness ? illness : condition).push_back(preset.code);
  EXPECT_EQ(illness, (std::vector<int>{790, 791, 792, 793, 794, 795, 796, 797, 798}));
  EXPECT_EQ(condition, (std::vector<int>{771, 772, 773, 774, 775, 776, 777, 778, 779, 780, 781, 782, 783, 784, 785}));
  ASSERT_NE(medicalPreset(784), nullptr);
  EXPECT_EQ(medicalPreset(784)->label, "Alzheimer's / dementia");
  // Codes outside the table, such as 0 or 786 just past the condition group, give null.
  EXPECT_EQ(medicalPreset(0), nullptr);
  EXPECT_EQ(medicalPreset(786), nullptr);
}

TEST(SetDisplayFlag, RemovesTheFirstOccurrenceAndAppends) {
  struct Case {
    const char* before;  // the Display element, or "" for none
    char letter;
    bool on;
    const char* after;
  } cases[] = {
      {"", 'b', true, "<Display><Flags Enable=\"b\"/></Display>"},
      {"", 'b', false, "<Display><Flags/></Display>"},
      {"<Display><Flags Enable=\"bV\"/></Display>", 'b', true, "<Display><Flags Enable=\"Vb\"/></Display>"},
      {"<Display><Flags Enable=\"VbVb\"/></Display>", 'b', false, "<Display><Flags Enable=\"VVb\"/></Display>"},
      {"<Display><Flags Enable=\"p\"/></Display>", 'p', false, "<Display><Flags/></Display>"},
      {"<Display><Flags Enable=\"p\" Other=\"1\"/></Display>", 'H', true,
       "<Display><Flags Enable=\"pH\" Other=\"1\"/></Display>"},
  };
  // The first occurrence of the letter is removed, and the letter is then appended when on. So
  // "bV" with b on becomes "Vb", and "VbVb" with b off loses only its first b. An emptied Enable
  // leaves a bare Flags element, and other Flags attributes stay.
  for (const Case& c : cases) {
    GenogramDocument doc = twoPeople(c.before);
    setDisplayFlag(*doc.byId("ind1"), c.letter, c.on);
    EXPECT_EQ(displayOf(doc, "ind1"), c.after) << c.before << " " << c.letter << c.on;
  }
}

TEST(IndexPerson, TogglesTheWholeSelection) {
  // Enable "pb" marks ind1 as an index person through b; ind2 has no Display.
  GenogramDocument doc = twoPeople("<Display><Flags Enable=\"pb\"/></Display>");
  EXPECT_TRUE(isIndexPerson(*doc.byId("ind1")));
  EXPECT_FALSE(isIndexPerson(*doc.byId("ind2")));
  // One index person and one other: both become index persons.
  toggleIndexPerson(doc, {"ind1", "ind2", "fam1"});
  EXPECT_TRUE(isIndexPerson(*doc.byId("ind1")));
  EXPECT_TRUE(isIndexPerson(*doc.byId("ind2")));
  // All marked: all unmarked, other letters kept.
  toggleIndexPerson(doc, {"ind1", "ind2"});
  EXPECT_EQ(displayOf(doc, "ind1"), "<Display><Flags Enable=\"p\"/></Display>");
  // Unmarking leaves ind2 an empty Flags element, created when it was marked.
  EXPECT_EQ(displayOf(doc, "ind2"), "<Display><Flags/></Display>");
  // Keys naming no individual change nothing.
  const std::string before = doc.toXml();
  toggleIndexPerson(doc, {"fam1", "Labels#0"});
  toggleIndexPerson(doc, {});
  EXPECT_EQ(doc.toXml(), before);
}

}  // namespace
}  // namespace rw
