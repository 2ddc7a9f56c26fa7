// The people list's order kept between redraws: after every kind of edit, undo and redo it is the
// order made from scratch of the document as it is, and it is brought there the cheap way when
// the change allows (nothing for a change outside the people, one entry for a change of one
// person, a walk of the collection for people added or removed).
#include <functional>

#include "edit/create.h"
#include "edit/delete.h"
#include "edit/move_to_map.h"
#include "common/family_trees.h"
#include "edit/gedcom_import.h"
#include "ui/navigator.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;
using Update = KeptPeopleOrder::Update;

// data/sheets.xml: Anna Berg (1), carl Berg (2), an unnamed son (3), "Dora <Lind>" (4), Erik
// Lind (5), Frida (6) on the GenoMaps Home, Work and Attic, a label person (7), two families.
class KeptPeopleOrderTest : public AppTest {
 public:  // the steps of the case table reach them
  using AppTest::app;
  using AppTest::host;

  App& open(GenogramDocument doc) {
    App& a = boot();
    a.openDocument(std::move(doc), "sheets.gno");
    return a;
  }
  App& open() { return open(GenogramDocument::parse(testing::testData("sheets.xml"))); }

  // Runs one edit of the document as the window does (one change, then the redraw).
  void edit(const std::function<void(GenogramDocument&)>& change) {
    app->change([&] { change(app->editableDocument()); });
  }
  XmlElement& person(GenogramDocument& doc, std::string_view id) { return *doc.byId(id); }

  // The kept order and the page's rows are those of an order made from scratch.
  void expectAsFromScratch(const std::string& what) {
    const PeopleOrder& kept = app->navigator().people.order();
    NameRanks fresh;
    const PeopleOrder scratch = sortPeople(app->document(), fresh);
    ASSERT_EQ(kept.entries.size(), scratch.entries.size()) << what;
    for (std::size_t i = 0; i < scratch.entries.size(); ++i) {
      EXPECT_EQ(kept.entries[i].person, scratch.entries[i].person) << what << ": row " << i;
      EXPECT_EQ(kept.entries[i].name, scratch.entries[i].name) << what << ": row " << i;
      EXPECT_EQ(kept.entries[i].position, scratch.entries[i].position) << what << ": row " << i;
    }
    EXPECT_EQ(host.html["people"], peopleRowsMarkup(*app, listedPeople(scratch, ""))) << what;
  }
};

TEST_F(KeptPeopleOrderTest, EveryEditLeavesTheOrderMadeFromScratch) {
  using Step = std::function<void(KeptPeopleOrderTest&)>;
  auto change = [](std::function<void(KeptPeopleOrderTest&, GenogramDocument&)> f) -> Step {
    return [f](KeptPeopleOrderTest& t) { t.edit([&](GenogramDocument& doc) { f(t, doc); }); };
  };
  auto rename = [&](std::string id, std::string name) {
    return change([=](KeptPeopleOrderTest& t, GenogramDocument& doc) {
      setPathText(t.person(doc, id), "Name/Display", name);
    });
  };
  const Step undo = [](KeptPeopleOrderTest& t) { t.app->undo(); };
  const Step redo = [](KeptPeopleOrderTest& t) { t.app->redo(); };
  const Step addPerson = [](KeptPeopleOrderTest& t) { t.app->runCommand("male"); };
  struct Case {
    const char* name;
    std::vector<Step> before;
    Step step;
    Update how;
  } cases[] = {
      {"rename", {}, rename("ind00005", "Aaron"), Update::entries},
      {"rename to a name another person has", {}, rename("ind00001", "Erik Lind"), Update::entries},
      {"rename to nothing", {}, rename("ind00002", ""), Update::entries},
      {"first name under the name format",
       {change([](KeptPeopleOrderTest& t, GenogramDocument& doc) { setPathText(t.person(doc, "ind00003"), "Name/Display", ""); })},
       change([](KeptPeopleOrderTest& t, GenogramDocument& doc) {
         setPathText(t.person(doc, "ind00003"), "Name/First", "Bo");
       }),
       Update::entries},
      {"a new name placed between known ones", {rename("ind00001", "Maja")}, rename("ind00002", "Mai"), Update::entries},
      {"add a person", {}, addPerson, Update::collection},
      {"delete a person", {},
       change([](KeptPeopleOrderTest&, GenogramDocument& doc) { deleteObjects(doc, {"ind00002"}); }), Update::collection},
      {"move to another GenoMap", {},
       change([](KeptPeopleOrderTest&, GenogramDocument& doc) { moveToMap(doc, {"ind00001"}, "Attic"); }),
       Update::entries},
      {"a family moved", {},
       change([](KeptPeopleOrderTest&, GenogramDocument& doc) { doc.setPos(*doc.byId("fam00001"), {10, 10}); }),
       Update::kept},
      {"another GenoMap shown", {change([](KeptPeopleOrderTest&, GenogramDocument&) {})},
       [](KeptPeopleOrderTest& t) { t.app->runCommand("showMap:Work"); }, Update::kept},
      {"another GenoMap shown right after the open: no record tells", {},
       [](KeptPeopleOrderTest& t) { t.app->runCommand("showMap:Work"); }, Update::anew},
      {"made a label", {},
       change([](KeptPeopleOrderTest& t, GenogramDocument& doc) { t.person(doc, "ind00003").setAttr("IsLabel", "Y"); }),
       Update::collection},
      {"a label made a person", {},
       change([](KeptPeopleOrderTest& t, GenogramDocument& doc) { t.person(doc, "ind00007").removeAttr("IsLabel"); }),
       Update::collection},
      {"made a hyperlink", {},
       change([](KeptPeopleOrderTest& t, GenogramDocument& doc) {
         t.person(doc, "ind00004").setAttr("IndividualInternalHyperlink", "ind00001");
       }),
       Update::collection},
      {"people reordered: Erik Lind, now \"Anna Berg\" too, goes first",
       {rename("ind00005", "Anna Berg")},
       change([](KeptPeopleOrderTest&, GenogramDocument& doc) {
         XmlElement& people = doc.coll("Individuals");
         people.insert(0, removeChild(people, doc.byId("ind00005")));
       }),
       Update::collection},
      {"the document's name format", {},
       change([](KeptPeopleOrderTest&, GenogramDocument& doc) {
         ensurePath(*doc.root, "Global/Name/Display").setAttr("Format", "%L, %F");
       }),
       Update::anew},
      {"undo a rename", {rename("ind00005", "Aaron")}, undo, Update::entries},
      {"redo a rename", {rename("ind00005", "Aaron"), undo}, redo, Update::entries},
      {"undo an added person", {addPerson}, undo, Update::collection},
      {"redo an added person", {addPerson, undo}, redo, Update::collection},
      {"undo a deletion",
       {change([](KeptPeopleOrderTest&, GenogramDocument& doc) { deleteObjects(doc, {"ind00001"}); })}, undo,
       Update::collection},
      {"undo twice", {rename("ind00005", "Aaron"), addPerson, undo}, undo, Update::entries},
      {"an edit after an undo", {rename("ind00005", "Aaron"), undo}, addPerson, Update::collection},
      {"an edit after an undo and a change the undone step's gone record held",
       {rename("ind00005", "Aaron"), undo},
       [](KeptPeopleOrderTest& t) {
         t.app->activateMap("Work");  // recorded with the undone step, which the edit then drops
         t.app->runCommand("male");
       },
       Update::anew},
      {"an edit that changes nothing", {}, change([](KeptPeopleOrderTest&, GenogramDocument&) {}), Update::kept},
      {"open another document", {},
       [](KeptPeopleOrderTest& t) { t.app->openDocument(GenogramDocument::parse(testing::testData("sheets.xml")), "b.gno"); },
       Update::anew},
  };
  for (const Case& c : cases) {
    open();
    for (const Step& before : c.before) before(*this);
    c.step(*this);
    app->redraw();  // the step's own redraw, then one more that has nothing new to follow
    expectAsFromScratch(c.name);
    EXPECT_EQ(app->navigator().people.lastUpdate(), Update::kept) << c.name << ": the second redraw";
    open();
    for (const Step& before : c.before) before(*this);
    c.step(*this);
    expectAsFromScratch(c.name);
    EXPECT_EQ(app->navigator().people.lastUpdate(), c.how) << c.name;
  }
}

TEST_F(KeptPeopleOrderTest, SearchTextsFollowTheChangedPerson) {
  open();
  app->onInput("search", "kalle");
  ASSERT_EQ(app->navigator().people.order().searchable, true);
  edit([&](GenogramDocument& doc) { setPathText(person(doc, "ind00005"), "Name/Nick", "Kalle"); });
  EXPECT_EQ(app->navigator().people.lastUpdate(), Update::entries);
  const std::vector<const PeopleOrder::Entry*> listed = listedPeople(app->navigator().people.order(), "kalle");
  ASSERT_EQ(listed.size(), 2u) << "carl and Erik, whose nickname is now Kalle too";
  EXPECT_EQ(listed[0]->person->attr("ID"), "ind00002");
  EXPECT_EQ(listed[1]->person->attr("ID"), "ind00005");
  app->runCommand("male");
  EXPECT_EQ(listedPeople(app->navigator().people.order(), "ind0000").size(), 7u)
      << "the new person's search text is made with its entry";
}

// A run of mixed edits, undos and redos on a generated tree, each compared with the order made
// from scratch: what one step follows wrongly, the next steps carry on.
TEST_F(KeptPeopleOrderTest, AMixedRunOnAGeneratedTreeStaysAsFromScratch) {
  rw::testing::TreeShape shape;
  shape.people = 300;
  shape.seed = 7;
  open(readGedcom(rw::testing::gedcomText(rw::testing::generateTree(shape))));
  rw::testing::Random random(11);
  const std::vector<std::string> names = {"Aaron", "Zoe", "", "Mia Lund", "mia lund", "Émile", "Anna"};
  for (int step = 0; step < 60; ++step) {
    const std::vector<XmlElement*> people = app->document().people();
    const std::string id(people[random.below(static_cast<int>(people.size()))]->attr("ID"));
    std::string what = "step " + std::to_string(step) + ": ";
    switch (random.below(6)) {
      case 0:
      case 1: {
        const std::string& name = names[random.below(static_cast<int>(names.size()))];
        what += "rename " + id + " to '" + name + "'";
        edit([&](GenogramDocument& doc) { setPathText(person(doc, id), "Name/Display", name); });
        break;
      }
      case 2:
        what += "add a person";
        app->runCommand(random.below(2) ? "male" : "female");
        break;
      case 3:
        what += "delete " + id;
        edit([&](GenogramDocument& doc) { deleteObjects(doc, {id}); });
        break;
      case 4:
        what += "undo";
        app->undo();
        break;
      default:
        what += "redo";
        app->redo();
        break;
    }
    expectAsFromScratch(what);
  }
}

}  // namespace
}  // namespace rw::ui
