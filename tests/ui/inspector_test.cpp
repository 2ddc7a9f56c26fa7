// The details inspector: the pane each selection shows, fields that commit as one transaction,
// commits refused while read-only or by a field's own rule, the problems list and its badge, and
// the inspector's commands.
#include <regex>
#include <set>

#include "edit/presets.h"
#include "ui/command.h"
#include "ui/glyphs.h"
#include "ui/inspector.h"
#include "ui/person_summary.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Two parents, their son on a second GenoMap, and one object of every other kind the panel edits.
constexpr std::string_view kFamilyXml = R"(<GenoPro>
<GenoMaps><GenoMap Name="Main"/><GenoMap Name="Second"/></GenoMaps>
<Global><Tags ID="Individual"><TagData Name="Clinic"><DisplayName>Clinic number</DisplayName></TagData></Tags></Global>
<Individuals>
<Individual ID="ind1"><Name>Smith<Last>Smith</Last><Display>Smithy</Display></Name><Gender>F</Gender><Birth><Date>12 Mar 1950</Date></Birth><Position>0,0</Position></Individual>
<Individual ID="ind2"><Name><First>Bob</First></Name><Gender>M</Gender><Position>100,0</Position></Individual>
<Individual ID="ind3"><Name><First>Kid</First></Name><Gender>M</Gender><Position GenoMap="Second">50,-110</Position></Individual>
</Individuals>
<Families><Family ID="fam1"><Relation>Marriage</Relation><Position>50,-60<Top><Left>0,-60</Left><Right>100,-60</Right></Top></Position></Family></Families>
<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind2"/><PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="ind3"/></PedigreeLinks>
<EmotionalRelationships><EmotionalRelationship EmotionalLink="Hostile" Entity1="ind1" Entity2="ind2"/></EmotionalRelationships>
<SocialEntities><SocialEntity ID="entity1"><Text>Acme
Works</Text><Position Width="120">200,0</Position></SocialEntity></SocialEntities>
<SocialRelationships><SocialRelationship Entity1="ind1" Entity2="entity1"/></SocialRelationships>
<Labels><Label><Text Padding="4">Note</Text><Position>0,100</Position></Label></Labels>
<Households><Household><Objects>ind1, ind2</Objects><Position><Points>0,0 10,0 10,10</Points></Position></Household></Households>
<SpecialSymbols><SpecialSymbol ID="SpecialSymbol1" Symbol="MultipleCultures" Color="#123456"><Position>20,20</Position></SpecialSymbol></SpecialSymbols>
<Secrets><Secret ID="Secret1"><Comment>hidden</Comment><Position>30,30</Position></Secret></Secrets>
<Shapes><Shape Ink="Y"><Position><Points>0,0 5,5 0,0</Points></Position><Display><Color Line="#111111" Fill="#222222"/></Display></Shape><Shape Ink="Y"><Position><Points>1,1 6,6 1,1</Points></Position></Shape><Shape><Position><Points>0,0 5,5</Points></Position></Shape></Shapes>
</GenoPro>)";

class InspectorTest : public AppTest {
 protected:
  // Calls boot, opens the parsed XML under the name "Family.gno", then records the undo depth.
  // Each call records it again, so a test that opens once per case gets a fresh count of zero each
  // time.
  App& open(std::string_view xml = kFamilyXml) {
    App& a = boot();
    a.openDocument(GenogramDocument::parse(xml), "Family.gno");
    // Taken after openDocument, so the step that opening pushes is never counted by edits().
    stepsWhenOpened = a.session().undoStack().size();
    return a;
  }
  // The undo steps taken since the document was opened (opening is an undo step of its own).
  std::size_t edits() const { return app->session().undoStack().size() - stepsWhenOpened; }
  // Replaces the whole selection, not adding to it, then redraws so the host's "props" markup is
  // rebuilt for the new selection before any pane() check reads it.
  App& select(std::vector<std::string> keys) {
    app->selection().replace(std::move(keys));
    app->redraw();
    return *app;
  }
  // The markup the host last received for the "props" element, which is where the details pane is
  // written.
  const std::string& pane() { return host.html["props"]; }
  // Commits a field of the pane shown for the current selection.
  void commit(std::string_view field, std::string_view value) {
    commitInspectorField(*app, joinedKeys(app->selection().keys(), '\n'), fieldId(field), value);
  }
  // Dereferences findObject's result directly, so the key must resolve in the open document.
  XmlElement& object(std::string_view key) { return *findObject(app->document(), key).object; }

  // Undo depth just after opening; edits() subtracts it.
  std::size_t stepsWhenOpened = 0;
};

// Every field of a pane has a label tied to it, and every id is used once.
void expectLabelledFields(const std::string& markup, const std::string& what) {
  // Matches only tags whose first attribute is id; capture group 2 is the id value.
  const std::regex field(R"re(<(input|select|textarea) id="([^"]+)")re");
  std::set<std::string> ids;
  int fields = 0;
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), field); it != std::sregex_iterator(); ++it) {
    const std::string id = (*it)[2];
    ++fields;
    // std::set::insert reports false in .second when the id was already seen, which flags a
    // repeated id.
    EXPECT_TRUE(ids.insert(id).second) << what << ": repeated id " << id;
    // The label must use exactly this form, `<label for="id">`, with nothing between "for" and the
    // closing bracket.
    EXPECT_NE(markup.find("<label for=\"" + id + "\">"), std::string::npos) << what << ": no label for " << id;
    // rfind from position 0 can only match at the start, so this returns 0 just when the id begins
    // with "f-".
    EXPECT_EQ(id.rfind("f-", 0), 0u) << what << ": " << id;
  }
  // A pane in which the pattern finds no field at all fails here.
  EXPECT_GT(fields, 0) << what;
}

// Every case selects its keys together and checks that each listed text is a substring of the
// pane. Keys without an ID use the collection name and a zero-based index, so "PedigreeLinks#2" is
// the third link in kFamilyXml: the Biological one for ind3, which is why its pane names "Kid".
// Names joined with & appear as &amp; because the pane escapes document text. The \x escapes are
// raw UTF-8 bytes, compared byte for byte.
TEST_F(InspectorTest, EachKindOfObjectGetsItsEditor) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> shows;  // texts the pane must hold
  } cases[] = {
      {{"ind1"},
       {"Smithy", "1950 \xC2\xB7 ind1", "First name", "Nonbinary", "Identity notation", "Born", "Deceased",
        "Ongoing pregnancy", "Symbol size", "Labels beside symbol (for example S, O, L)", "Add photo", "Clinic number"}},
      {{"ind3"}, {"Parents' families", "Smithy &amp; Bob", "Biological"}},
      {{"fam1"}, {"Smithy &amp; Bob", "1 children \xC2\xB7 fam1", "What this means", "class=\"glyph\"", "Separate line for the children"}},
      {{"PedigreeLinks#2"}, {"Kid", "Child of Smithy &amp; Bob", "Line colour", "Straighten line"}},
      {{"EmotionalRelationships#0"}, {"Emotional relationship", "Smithy \xE2\x86\x92 Bob", "Swap direction"}},
      {{"entity1"}, {"Social entity", "Text box on the map", "value=\"120\"", "value=\"40\""}},
      {{"Labels#0"}, {"Label", "Note"}},
      {{"SocialRelationships#0"}, {"Smithy \xE2\x86\x92 Acme", "Social relationship", "value=\"#000080\""}},
      {{"SpecialSymbol1"}, {"Multiple cultures", "value=\"#123456\""}},
      {{"Secret1"}, {"Secret", "Description", "hidden"}},
      {{"Households#0"}, {"Household", "2 people", "Dotted"}},
      {{"Shapes#0", "Shapes#1"}, {"2 drawing strokes", "value=\"#222222\"", "Convert to relationship", "Smithy (ind1)"}},
      {{"Shapes#2"}, {"Shape"}},
  };
  // One document serves every case. Only the selection changes between cases, and nothing is
  // committed.
  App& a = open();
  for (const Case& c : cases) {
    select(c.keys);
    for (const std::string& text : c.shows) EXPECT_NE(pane().find(text), std::string::npos) << c.keys[0] << ": " << text;
    // The fields check is skipped for the non-ink shape, Shapes#2, whose case expects only the
    // heading "Shape".
    if (c.keys[0] != "Shapes#2") expectLabelledFields(pane(), c.keys[0]);
  }
  (void)a;
}

// An empty selection shows the document overview. In it, the counts come from kFamilyXml: three
// Individual elements, one Family and two GenoMap entries. The name is the opened file name
// "Family.gno" with its extension dropped.
TEST_F(InspectorTest, OverviewSeveralAndUnresolvedSelections) {
  App& a = open();
  select({});
  EXPECT_NE(pane().find(">Family<"), std::string::npos) << "the document's name without .gno";
  EXPECT_NE(pane().find("3 people \xC2\xB7 1 families \xC2\xB7 2 GenoMaps"), std::string::npos) << pane();
  EXPECT_NE(pane().find("Shortcuts"), std::string::npos);
  EXPECT_NE(pane().find("Shift+drag"), std::string::npos);

  // A mixed selection of two people and a family gets the several-selected pane, with its command
  // buttons.
  select({"ind1", "ind2", "fam1"});
  EXPECT_NE(pane().find("3 selected"), std::string::npos);
  for (const char* command : {"data-cmd=\"arrangeSel\"", "data-cmd=\"emotional\"", "data-cmd=\"delete\""})
    EXPECT_NE(pane().find(command), std::string::npos) << command;

  // A key that matches no object leaves the pane as an empty string rather than any placeholder.
  select({"ind99"});
  EXPECT_EQ(pane(), "") << "an id that no longer resolves leaves the pane empty";
  (void)a;
}

// No document is opened here; only the start facts differ. With coarsePointer set, the help lists
// touch gestures instead of the Shift+drag shortcut.
TEST_F(InspectorTest, TouchModeListsGestures) {
  StartFacts f = facts();
  f.coarsePointer = true;
  App& a = boot(f);
  // In touch mode the panel starts hidden, and this command toggles it on. Without it there would
  // be no pane to inspect.
  a.runCommand("panelRight");  // the panel starts hidden in touch mode
  EXPECT_NE(pane().find("Gestures"), std::string::npos);
  EXPECT_NE(pane().find("Double-tap"), std::string::npos);
  EXPECT_EQ(pane().find("Shift+drag"), std::string::npos);
}

TEST_F(InspectorTest, ButtonsOfMissingCommandsAreDisabledWithTheirReason) {
  App& a = open();
  select({"ind1"});
  // Counts only buttons written in exactly this attribute order. Group 1 is the command name, and
  // group 2 matches only when the disabled and title pair follows, with group 3 as the title text.
  const std::regex button(R"re(<button type="button" class="[^"]*" data-cmd="([^"]*)"( disabled="" title="([^"]*)")?>)re");
  int buttons = 0;
  for (auto it = std::sregex_iterator(pane().begin(), pane().end(), button); it != std::sregex_iterator(); ++it) {
    ++buttons;
    const bool exists = static_cast<bool>(findCommand((*it)[1].str()));
    // A button must be disabled exactly when findCommand finds no command of that name, and
    // enabled whenever it does.
    EXPECT_EQ((*it)[2].matched, !exists) << (*it)[1];
    if (!exists) {
      EXPECT_EQ((*it)[3].str(), kNotAvailableYet);
    }
  }
  // Guards against the pattern silently matching nothing after a change in how buttons are
  // written.
  EXPECT_GE(buttons, 5);
  (void)a;
}

// The photo section offers to replace and remove a person's photo, and says when its file is not
// linked yet; a person without one is offered "Add photo…" alone.
TEST_F(InspectorTest, PhotoSectionFollowsThePrimaryPicture) {
  // ind1's primary picture points at a relative path, but no photo folder is linked in the test,
  // so the pane must say the file isn't loaded. The picture name holds & and quotes, so the
  // message also shows that the name is escaped.
  App& a = open(R"(<GenoPro><Individuals>
    <Individual ID="ind1"><Name><First>Gran</First></Name><Pictures Primary="pic1">pic1</Pictures><Position>0,0</Position></Individual>
    <Individual ID="ind2"><Name><First>Kid</First></Name><Position>100,0</Position></Individual></Individuals>
    <Pictures><Picture ID="pic1"><Path Relative="old/gran.jpg">old/gran.jpg</Path><Name>Gran &amp; "me"</Name></Picture></Pictures></GenoPro>)");
  select({"ind1"});
  EXPECT_NE(pane().find("Replace photo\xE2\x80\xA6"), std::string::npos);
  EXPECT_NE(pane().find("data-cmd=\"removePhoto\""), std::string::npos);
  EXPECT_NE(pane().find("\xE2\x80\x9CGran &amp; &quot;me&quot;\xE2\x80\x9D isn't loaded. Use File \xE2\x80\xBA Link photo folder"),
            std::string::npos)
      << pane();
  select({"ind2"});
  EXPECT_NE(pane().find("Add photo\xE2\x80\xA6"), std::string::npos);
  // A person with no picture gets neither the remove button nor the not-loaded notice.
  EXPECT_EQ(pane().find("removePhoto"), std::string::npos);
  EXPECT_EQ(pane().find("isn't loaded"), std::string::npos);
  (void)a;
}

// The id holds a quote, the first name holds angle brackets, and the comment holds a closing
// textarea tag followed by a script tag. Each must reach the pane escaped, including the id inside
// the data-for attribute.
TEST_F(InspectorTest, DocumentTextIsEscaped) {
  App& a = open(R"(<GenoPro><Individuals><Individual ID="i&quot;1"><Name><First>&lt;b&gt;Ann &amp; "Jo"</First></Name>
    <Comment>&lt;/textarea&gt;&lt;script&gt;</Comment><Position>0,0</Position></Individual></Individuals></GenoPro>)");
  select({"i\"1"});
  EXPECT_EQ(pane().find("<b>"), std::string::npos);
  EXPECT_EQ(pane().find("<script>"), std::string::npos);
  EXPECT_NE(pane().find("&lt;b&gt;Ann &amp; &quot;Jo&quot;"), std::string::npos);
  EXPECT_NE(pane().find("data-for=\"i&quot;1\""), std::string::npos);
  // The commit goes through the selection's raw key, `i"1`, not the escaped one. This shows an id
  // with a quote still resolves.
  commit("Nick", "Jo");
  EXPECT_EQ(pathText(&object("i\"1"), "Name/Nick"), "Jo") << "a commit reaches an object whatever its id";
  (void)a;
}

// Each commit is one undo step that undo takes back whole.
TEST_F(InspectorTest, FieldCommitsEditTheDocument) {
  // The path column has three forms. "A/B" is element text below the object. "A/B@x" is attribute
  // x on that element. "@x" is an attribute on the object itself.
  struct Case {
    const char* key;
    const char* field;
    const char* value;
    const char* path;   // element path, or path@attribute
    const char* expect;
  } cases[] = {
      {"ind1", "First", "  Ann ", "Name", "Ann Smith"},
      {"ind1", "First", "Ann", "Name/Display", ""},
      {"ind1", "Gender", "N", "GenderIdentity", "NonBinary"},
      {"ind1", "Gender", "N", "Gender", ""},
      {"ind1", "SexualOrientation", "Queer ", "SexualOrientation", "Queer"},
      {"ind1", "Born", " 1 Jan 1951 ", "Birth/Date", "1 Jan 1951"},
      {"ind1", "Died", "2001", "IsDead", "Y"},
      {"ind1", "Status", "Miscarriage", "Death/Cause", "Miscarriage"},
      {"ind1", "Status", "Miscarriage", "IsDead", "Y"},
      {"ind1", "Status", "Pregnancy", "Display/Flags@Enable", "p"},
      {"ind1", "Size", "XX", "Position@Size", "XX"},
      {"ind1", "Lines", "0", "Name/Display@Lines", "0"},
      {"ind1", "Medical", "AffectedByHearsay", "Display/Medical@Symbol", "AffectedByHearsay"},
      {"ind1", "Annotations", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Display/Annotations", "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"ind1", "Comment", " note \n", "Comment", "note"},
      {"ind1", "custom-Clinic", " 42 ", "Clinic", "42"},
      {"ind3", "link-0", "Adopted", "", ""},
      {"fam1", "Relation", "Divorce", "Relation", "Divorce"},
      {"fam1", "DisplayText", " m. 1970 ", "DisplayText", "m. 1970"},
      {"fam1", "FamilyLine", "NoMoreChildren", "FamilyLine", "NoMoreChildren"},
      {"PedigreeLinks#2", "Link", "Foster", "@PedigreeLink", "Foster"},
      {"PedigreeLinks#2", "LineColor", "#ff0000", "Display@Color", "#ff0000"},
      {"EmotionalRelationships#0", "EmotionalLink", "Love", "@EmotionalLink", "Love"},
      {"entity1", "Text", "  Two\nlines ", "Text", "Two\nlines"},
      {"entity1", "Width", "abc", "Position@Width", "100"},
      {"entity1", "Height", "0", "Position@Height", "40"},
      {"entity1", "Height", "-5", "Position@Height", "40"},
      {"entity1", "Width", "150.4", "Position@Width", "150"},
      {"SocialRelationships#0", "Connection", "Member", "@Connection", "Member"},
      {"SocialRelationships#0", "LineColor", "#00aa00", "Display/Color@Line", "#00AA00"},
      {"SpecialSymbol1", "Color", "#abcdef", "@Color", "#ABCDEF"},
      {"Secret1", "Description", " as typed ", "Comment", "as typed"},
      {"Households#0", "Pattern", ".", "Display@Pattern", "."},
      {"Households#0", "LineColor", "#0000ff", "Display/Color@Line", "#0000FF"},
  };
  // Each case opens the document afresh, so no case sees another's edit. edits() must then be
  // exactly 1.
  for (const Case& c : cases) {
    App& a = open();
    select({c.key});
    const std::string before = xml();
    commit(c.field, c.value);
    EXPECT_EQ(edits(), 1u) << c.key << " " << c.field;
    const XmlElement& target = object(c.key);
    std::string_view path = c.path;
    // The field "link-0" sits on ind3's pane but edits the person's first pedigree link. The
    // result is read from PedigreeLinks#2, and the case's empty path goes unread.
    if (std::string(c.field) == "link-0") {
      EXPECT_EQ(object("PedigreeLinks#2").attr("PedigreeLink"), "Adopted");
    } else if (const std::size_t at = path.find('@'); at != std::string_view::npos) {
      // An '@' at position 0 means the attribute is on the object itself, so no path is walked.
      const XmlElement* holder = at == 0 ? &target : getPath(&target, path.substr(0, at));
      EXPECT_EQ(attrOf(holder, path.substr(at + 1)), c.expect) << c.key << " " << c.field;
    } else if (std::string(c.field) == "Text") {
      EXPECT_EQ(firstChild(&target, "Text")->kids[0].text, "  Two\nlines ") << "set as typed";
      EXPECT_EQ(firstChild(&target, "Text")->kids.size(), 1u);
    } else {
      EXPECT_EQ(pathText(&target, path), c.expect) << c.key << " " << c.field;
    }
    // Undo must restore the serialised document byte for byte, which proves the commit made one
    // step and nothing else.
    a.undo();
    EXPECT_EQ(xml(), before) << c.key << " " << c.field << ": one undo step";
  }
}

// ind2 starts as Gender M with no GenderIdentity. Choosing N removes the Gender element outright,
// yet the N radio still shows as checked. Choosing M then brings Gender back and leaves no
// GenderIdentity behind.
TEST_F(InspectorTest, GenderAndPregnancyEdgeCases) {
  App& a = open();
  select({"ind2"});
  commit("Gender", "N");
  EXPECT_EQ(firstChild(&object("ind2"), "Gender"), nullptr);
  EXPECT_NE(pane().find("id=\"f-Gender-N\" type=\"radio\" name=\"f-Gender\" value=\"N\" data-commit=\"1\" checked"),
            std::string::npos);
  commit("Gender", "M");
  EXPECT_EQ(pathText(&object("ind2"), "Gender"), "M");
  EXPECT_EQ(firstChild(&object("ind2"), "GenderIdentity"), nullptr);

  // A recorded death year ticks the Deceased checkbox on the redrawn pane.
  commit("Died", "1999");
  EXPECT_NE(pane().find("id=\"f-Deceased\" type=\"checkbox\" value=\"Y\" data-commit=\"1\" checked"), std::string::npos);
  const std::string before = xml();
  const std::size_t steps = edits();
  // An ongoing pregnancy conflicts with the recorded death date. The commit is refused with a
  // toast: the document is unchanged, no undo step is pushed, and the pane is redrawn with the
  // status list back on "Not marked".
  commit("Status", "Pregnancy");
  EXPECT_EQ(host.text["toast"], "Clear the recorded death date before marking an ongoing pregnancy.");
  EXPECT_EQ(xml(), before);
  EXPECT_EQ(edits(), steps) << "a refused choice leaves no undo step";
  EXPECT_NE(pane().find("<option value=\"\" selected=\"\">Not marked"), std::string::npos) << "the list snaps back";

  // Once the date is cleared, Miscarriage is allowed. Clearing the status afterwards removes
  // Death/Cause, and with it the whole emptied Death element, but IsDead stays "Y".
  commit("Died", "");
  commit("Status", "Miscarriage");
  commit("Status", "");
  EXPECT_EQ(getPath(&object("ind2"), "Death/Cause"), nullptr);
  EXPECT_EQ(pathText(&object("ind2"), "IsDead"), "Y") << "not marked keeps the person deceased";
  EXPECT_EQ(firstChild(&object("ind2"), "Death"), nullptr) << "an emptied Death no longer marks the person deceased";
  // Unticking Deceased clears that flag, and the checkbox renders without "checked".
  commit("Deceased", "");
  EXPECT_NE(pane().find("id=\"f-Deceased\" type=\"checkbox\" value=\"Y\" data-commit=\"1\">"), std::string::npos)
      << "unticked";

  // Medium is the default size, so choosing it drops the Size attribute rather than storing "M".
  commit("Size", "L");
  commit("Size", "M");
  EXPECT_FALSE(getPath(&object("ind2"), "Position")->hasAttr("Size")) << "Medium removes the attribute";
  commit("Medical", "Carrier");
  commit("Medical", "");
  // Clearing the medical choice removes Display/Medical entirely.
  EXPECT_EQ(getPath(&object("ind2"), "Display/Medical"), nullptr);
}

// The checkbox mirrors whether famGeom reports a bl value for the family. Ticking it sets that
// value, unticking it clears it, and each commit is one undo step.
TEST_F(InspectorTest, ChildrenLineCheckBoxGivesTheFamilyItsOwnLine) {
  App& a = open();
  select({"fam1"});
  const char* unticked = "id=\"f-ChildrenLine\" type=\"checkbox\" value=\"Y\" data-commit=\"1\">";
  ASSERT_NE(pane().find(unticked), std::string::npos) << pane();
  const std::string before = xml();
  commit("ChildrenLine", "Y");
  EXPECT_TRUE(a.document().famGeom(&object("fam1")).bl.has_value());
  EXPECT_NE(pane().find("id=\"f-ChildrenLine\" type=\"checkbox\" value=\"Y\" data-commit=\"1\" checked"), std::string::npos);
  commit("ChildrenLine", "");
  EXPECT_FALSE(a.document().famGeom(&object("fam1")).bl.has_value());
  EXPECT_NE(pane().find(unticked), std::string::npos);
  EXPECT_EQ(edits(), 2u);
  // Two undos take back both commits, restoring the document byte for byte.
  a.undo();
  a.undo();
  EXPECT_EQ(xml(), before);
}

// The pane markup is overwritten to represent what the user has typed on the page. A refused
// commit must leave it untouched, so the refusal must not redraw.
TEST_F(InspectorTest, CommitsWhileReadOnlyAreRefusedAndKeepTheTypedText) {
  App& a = open();
  select({"ind1"});
  a.runCommand("readOnly");
  const std::string before = xml();
  host.html["props"] = "typed text";  // what the page shows now
  commit("First", "Ann");
  // A read-only refusal shows App::readOnlyMessage as a toast and changes nothing in the document.
  EXPECT_EQ(host.text["toast"], App::readOnlyMessage);
  EXPECT_EQ(xml(), before);
  EXPECT_EQ(pane(), "typed text") << "no redraw takes the typed text away";
}

// A commit carries the keys its pane was shown for. Changing the selection before the commit
// arrives does not redirect it: the edit still lands on ind1, and ind2 gets no Nick.
TEST_F(InspectorTest, CommitsReachTheObjectsTheyWereShownFor) {
  App& a = open();
  select({"ind1"});
  const std::string shownFor = joinedKeys(a.selection().keys(), '\n');
  select({"ind2"});  // the user clicked another person before the commit arrived
  commitInspectorField(a, shownFor, "f-Nick", "Sis");
  EXPECT_EQ(pathText(&object("ind1"), "Name/Nick"), "Sis");
  EXPECT_EQ(getPath(&object("ind2"), "Name/Nick"), nullptr);

  const std::string before = xml();
  // Each of these commits is dropped without changing anything. The key matches no object; a
  // family field is sent to a person; a custom tag is not defined in Global; ind3 has only one
  // pedigree link, so index 7 is out of range; and the id lacks the "f-" prefix.
  commitInspectorField(a, "ind99", "f-Nick", "Nobody");
  commitInspectorField(a, "ind1", "f-Relation", "Divorce");  // a family's field on a person
  commitInspectorField(a, "ind1", "f-custom-Not_defined", "x");
  commitInspectorField(a, "ind3", "f-link-7", "Adopted");
  commitInspectorField(a, "ind1", "Nick", "no prefix");
  EXPECT_EQ(xml(), before);
}

TEST_F(InspectorTest, InkColourAndConversionForm) {
  App& a = open();
  select({"Shapes#0", "Shapes#1"});
  // One colour commit sets both Line and Fill on every selected stroke in a single transaction.
  // Shapes#1 had no Display element beforehand.
  commit("InkColor", "#00ff00");
  for (const char* key : {"Shapes#0", "Shapes#1"}) {
    EXPECT_EQ(attrOf(getPath(&object(key), "Display/Color"), "Line"), "#00ff00") << key;
    EXPECT_EQ(attrOf(getPath(&object(key), "Display/Color"), "Fill"), "#00ff00") << key;
  }
  EXPECT_EQ(edits(), 1u) << "one transaction for all strokes";

  // The convert button must come out disabled, with "disabled" directly after its data-cmd, while
  // the form is incomplete.
  const std::regex convert(R"re(<button type="button" class="btn primary" data-cmd="inkRelation:([^"]*)" disabled)re");
  EXPECT_TRUE(std::regex_search(pane(), convert));
  // The type, from and to choices are kept as form state outside the document. They are folded
  // into the button's command as "inkRelation:type:from:to" and push no undo step, so edits()
  // stays at the colour commit's 1.
  commit("inkType", "family:Marriage");
  commit("inkFrom", "ind1");
  commit("inkTo", "ind2");
  EXPECT_NE(pane().find("data-cmd=\"inkRelation:family:Marriage:ind1:ind2\""), std::string::npos);
  EXPECT_NE(pane().find("<option value=\"ind2\" selected=\"\">Bob (ind2)"), std::string::npos) << "the choices are kept";
  EXPECT_EQ(edits(), 1u) << "the form is not the document";
  // Selecting a different set of ink strokes starts an empty form, so no earlier choice stays
  // selected.
  select({"Shapes#0"});
  EXPECT_EQ(pane().find("<option value=\"ind2\" selected=\"\">"), std::string::npos) << "other ink starts a fresh form";
}

// host.scrolledToTop collects the element ids the host was asked to scroll to the top. A redraw or
// commit with the same selection adds nothing, while a new selection adds "props" once.
TEST_F(InspectorTest, ScrollsToTheTopOnlyWhenTheSelectionChanges) {
  App& a = open();
  select({"ind1"});
  host.scrolledToTop.clear();
  a.redraw();
  commit("Nick", "Annie");
  EXPECT_TRUE(host.scrolledToTop.empty()) << "same selection: the pane keeps its place";
  select({"ind2"});
  EXPECT_EQ(host.scrolledToTop, std::vector<std::string>{"props"});
}

TEST_F(InspectorTest, ProblemsAreCountedAndShowTheirObject) {
  App& a = open();
  select({});
  // In kFamilyXml, ind3 sits at y -110, below the family line at y -60, so there are no problems
  // and the badge text is empty rather than "0".
  EXPECT_EQ(host.text["problemCount"], "");  // everyone is linked, the son is below his parents
  // The son moves above the couple line: one display problem.
  a.change([&] { a.editableDocument().setPos(object("ind3"), {50, 10}); });
  EXPECT_EQ(host.text["problemCount"], "1");
  EXPECT_TRUE(a.runCommand("problems"));
  EXPECT_EQ(a.display().inspectorTab, InspectorTab::problems);
  EXPECT_TRUE(host.hasAttr("props", "hidden"));
  const std::string& list = host.html["problems"];
  EXPECT_NE(list.find("data-cmd=\"showObject:ind3\""), std::string::npos) << list;
  EXPECT_NE(list.find("The child Kid should appear below the family line"), std::string::npos);
  EXPECT_NE(list.find("display \xC2\xB7 ind3"), std::string::npos);

  // Showing an object switches to its GenoMap, selects it alone and centres the view on its
  // position, (50, 10). The only undo step is still the move. An unknown key makes the command
  // return false.
  ASSERT_TRUE(a.runCommand("showObject:ind3"));
  EXPECT_EQ(a.document().activeMap(), "Second") << "the object's GenoMap is shown";
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"ind3"});
  EXPECT_EQ(a.viewCentre().x, 50);
  EXPECT_EQ(a.viewCentre().y, 10) << "the person is in the middle of the view";
  EXPECT_EQ(edits(), 1u) << "showing is no undo step";
  EXPECT_FALSE(a.runCommand("showObject:nobody"));

  a.runCommand("problems");
  EXPECT_EQ(a.display().inspectorTab, InspectorTab::details);
}

// The badge is recounted after every change, undo and redo, whichever tab shows and even while the
// inspector is hidden. The list itself is built only when its pane shows, and always for the state
// the badge counted.
TEST_F(InspectorTest, TheBadgeFollowsEveryChangeWhicheverPaneShows) {
  App& a = open();
  select({});
  auto moveSon = [&](double y) { a.change([&] { a.editableDocument().setPos(object("ind3"), {50, y}); }); };
  const std::string hint = "No problems found.";
  moveSon(10);  // above the couple line: one problem
  EXPECT_EQ(host.text["problemCount"], "1") << "counted with the Details pane showing";
  a.undo();
  EXPECT_EQ(host.text["problemCount"], "") << "undo";
  a.redo();
  EXPECT_EQ(host.text["problemCount"], "1") << "redo";
  a.runCommand("tab:problems");
  EXPECT_NE(host.html["problems"].find("The child Kid should appear below the family line"), std::string::npos)
      << "the list is made when the pane shows, for the same state the badge counted";
  // Changing only the active map inside change() leaves the count at 1. It is set back to ""
  // before the next move.
  a.change([&] { a.editableDocument().activeMap("Elsewhere"); });
  EXPECT_EQ(host.text["problemCount"], "1") << "a change of the settings alone keeps the count";
  EXPECT_NE(host.html["problems"].find("The child Kid should appear below the family line"), std::string::npos);
  a.change([&] { a.editableDocument().activeMap(""); });
  // y -200 is below the family line, so the problem goes away and the shown list falls back to the
  // no-problems hint.
  moveSon(-200);
  EXPECT_EQ(host.text["problemCount"], "");
  EXPECT_NE(host.html["problems"].find(hint), std::string::npos) << "the shown list follows the change";
  a.runCommand("panelRight");  // the inspector hidden
  moveSon(20);
  EXPECT_EQ(host.text["problemCount"], "1") << "the badge counts while the pane is hidden";
  a.runCommand("panelRight");
  EXPECT_EQ(host.html["problems"].find(hint), std::string::npos) << "shown again: the list of the counted state";
  EXPECT_NE(host.html["problems"].find("showObject:ind3"), std::string::npos);
}

// Runs with no document opened. The problems tab still shows the full hint sentence.
TEST_F(InspectorTest, NoProblemsHint) {
  boot();
  app->runCommand("tab:problems");
  EXPECT_NE(host.html["problems"].find("No problems found. Problem Spotter checks dates, ages, links and layout the way "
                                       "GenoPro does."),
            std::string::npos);
}

// Enter with nothing selected returns false, leaving the key to its default handling. With a
// person selected it is handled: the inspector is unhidden, the details tab is chosen, and focus
// goes to the pane's first input, select or textarea. panelRight runs first so the inspector
// starts hidden.
TEST_F(InspectorTest, PropertiesAndTheEnterKey) {
  App& a = open();
  a.runCommand("panelRight");
  a.runCommand("tab:problems");
  EXPECT_FALSE(a.onKey("Enter", false, false, false, false, false)) << "nothing selected: Enter keeps its meaning";
  select({"ind1"});
  EXPECT_TRUE(a.onKey("Enter", false, false, false, false, false));
  EXPECT_FALSE(a.display().inspectorHidden);
  EXPECT_EQ(a.display().inspectorTab, InspectorTab::details);
  EXPECT_EQ(host.focused, "props input, select, textarea");
  EXPECT_NE(pane().find("f-First"), std::string::npos);
}

TEST_F(InspectorTest, PresetAndIndexCommands) {
  App& a = open();
  select({"fam1"});
  // With only a family selected, preset and index both return true but only show a toast, pushing
  // no undo step.
  EXPECT_TRUE(a.runCommand("preset:790"));
  EXPECT_EQ(host.text["toast"], "Select one or more people first.");
  EXPECT_TRUE(a.runCommand("index"));
  EXPECT_EQ(host.text["toast"], "Select one or more people first.");
  EXPECT_EQ(edits(), 0u);
  select({"ind1", "ind2"});
  // A code that is not numeric, or is empty, makes the command return false.
  EXPECT_FALSE(a.runCommand("preset:abc")) << "no code: nothing happens";
  EXPECT_FALSE(a.runCommand("preset:"));
  ASSERT_TRUE(a.runCommand("preset:790"));
  // After preset 790, ind2's gender fill Mask reads "5".
  EXPECT_EQ(attrOf(getPath(&object("ind2"), "Display/Colors/Gender/Fill"), "Mask"), "5");
  a.runCommand("index");
  EXPECT_TRUE(isIndexPerson(object("ind1")) && isIndexPerson(object("ind2")));
  // Index is a toggle: running it again on the same two people clears the mark from both. The four
  // steps are preset 790, index, index, and preset 0, which removes the fill again.
  a.runCommand("index");
  EXPECT_FALSE(isIndexPerson(object("ind1")) || isIndexPerson(object("ind2")));
  a.runCommand("preset:0");
  EXPECT_EQ(getPath(&object("ind1"), "Display/Colors/Gender/Fill"), nullptr);
  EXPECT_EQ(edits(), 4u);
}

// Clearing a path removes its element and every ancestor that is left with neither children nor
// attributes. An element that still holds an attribute is kept but emptied, as with Text's Padding
// and Death's Cause. A path that is missing changes nothing and creates nothing.
TEST(InspectorPieces, ClearingAFieldRemovesOnlyWhatItLeavesEmpty) {
  struct Case {
    const char* before;
    const char* path;
    const char* after;
  } cases[] = {
      {"<P><Birth><Date>1900</Date></Birth></P>", "Birth/Date", "<P/>"},
      {"<P><Birth><Date>1900</Date><Place>Cork</Place></Birth></P>", "Birth/Date", "<P><Birth><Place>Cork</Place></Birth></P>"},
      {"<P><Text Padding=\"4\">x</Text></P>", "Text", "<P><Text Padding=\"4\"/></P>"},
      {"<P><Death Cause=\"x\"><Date>1</Date></Death></P>", "Death/Date", "<P><Death Cause=\"x\"/></P>"},
      {"<P/>", "Birth/Date", "<P/>"},
  };
  for (const Case& c : cases) {
    auto root = parseXml(c.before);
    setFieldText(*root, c.path, "");
    std::string out;
    appendXml(out, *root);
    EXPECT_EQ(out, c.after) << c.before;
  }
}

// The result is the birth year and death year joined by a dash. "abt 2001" yields 2001, and "1850
// or 1851" yields the later 1851. "12345" yields no birth year, leaving only the dash and 987, and
// an unreadable date gives an empty string. The literals are split after each \x escape because a
// hex escape would otherwise swallow the following digits.
TEST(InspectorPieces, LifeDates) {
  struct Case {
    const char* xml;
    const char* dates;
  } cases[] = {
      {"<I><Birth><Date>12 Mar 1950</Date></Birth><Death><Date>abt 2001</Date></Death></I>", "1950\xE2\x80\x93" "2001"},
      {"<I><Birth><Date>1850 or 1851</Date></Birth></I>", "1851"},
      {"<I><Birth><Date>12345</Date></Birth><Death><Date>3 May 987</Date></Death></I>", "\xE2\x80\x93" "987"},
      {"<I><Birth><Date>unknown</Date></Birth></I>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lifeDates(parseXml(c.xml).get()), c.dates) << c.xml;
}

TEST(InspectorPieces, GlyphsKeepTheirClipPathsApart) {
  // Two preset glyphs must carry different clipPath ids so they don't clash on one page. The first
  // id is pinned exactly, and neither glyph may contain "c_ind".
  const std::string first = glyphMarkup(GlyphKind::preset, "790", Notation::mcgoldrick, false);
  const std::string second = glyphMarkup(GlyphKind::preset, "774", Notation::mcgoldrick, false);
  EXPECT_EQ(first.find("c_ind"), std::string::npos);
  const std::regex clip("<clipPath id=\"([^\"]+)\"");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_search(first, a, clip));
  ASSERT_TRUE(std::regex_search(second, b, clip));
  EXPECT_NE(a[1], b[1]);
  EXPECT_EQ(a[1], "g_preset7900mcgoldrick_00001");
  EXPECT_NE(first.find("class=\"glyph\" viewBox=\"-12 -12 24 24\" aria-hidden=\"true\""), std::string::npos);
  // An emotional glyph drawn with the nsgc notation and true as the last argument carries the
  // class "obj emo".
  EXPECT_NE(glyphMarkup(GlyphKind::emotional, "Hostile", Notation::nsgc, true).find("class=\"obj emo"), std::string::npos);
}

}  // namespace
}  // namespace rw::ui
