// A change draws again only the objects it may have altered and keeps the rest of what the page
// holds: after every command that changes the document, and after its undo and redo, the
// drawing must be the one a fresh app draws for the same document, selection and view.
#include <fstream>
#include <iterator>

#include "canvas_fixture.h"
#include "ui/command.h"

namespace rw::ui {
namespace {

using testing::AppTest;
using testing::freshDrawing;

std::string fixtureText(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Opened {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// The documents: a real GenoPro file (families over three generations, pictures, other maps) and
// the canvas document (a bent child line, a household, ink strokes).
std::vector<Opened> documents() {
  const std::string premysl = fixtureText("premysl.gno");
  const std::string canvas = testing::canvasDocument();
  return {{"premysl.gno", {premysl.begin(), premysl.end()}}, {"canvas.xml", {canvas.begin(), canvas.end()}}};
}

// What is selected before the command: nothing, one person, a family, a child line, two people.
using Pick = std::vector<std::string> (*)(const GenogramDocument& doc);
struct Selection {
  const char* what;
  Pick pick;
};
const Selection kSelections[] = {
    {"nothing", [](const GenogramDocument&) { return std::vector<std::string>{}; }},
    {"a person", [](const GenogramDocument& doc) { return std::vector<std::string>{std::string(doc.individuals()[2]->attr("ID"))}; }},
    {"a family", [](const GenogramDocument& doc) { return std::vector<std::string>{std::string(doc.families()[0]->attr("ID"))}; }},
    {"a child line", [](const GenogramDocument&) { return std::vector<std::string>{"PedigreeLinks#2"}; }},
    {"two people",
     [](const GenogramDocument& doc) {
       return std::vector<std::string>{std::string(doc.individuals()[0]->attr("ID")),
                                       std::string(doc.individuals()[1]->attr("ID"))};
     }},
};

TEST_F(AppTest, EveryDocumentCommandUndoAndRedoDrawWhatAFreshAppDraws) {
  for (const Opened& opened : documents()) {
    for (const Selection& selection : kSelections) {
      for (const Command* command : allCommands()) {
        if (command->family) continue;
        if (command->touches != Touches::document && command->touches != Touches::documentAndPreferences) continue;
        SCOPED_TRACE(std::string(opened.name) + ", " + selection.what + ", " + std::string(command->id));
        App& a = boot();
        a.openFile(opened.name, opened.bytes);
        a.runCommand("fit");
        a.selection().replace(selection.pick(a.document()));
        a.redraw();
        const std::string world = host.html["world"];
        ASSERT_FALSE(world.empty());
        const std::size_t depth = a.session().undoStack().size();
        a.runCommand(command->id);
        EXPECT_EQ(host.html["world"], freshDrawing(a, facts())) << "after the command";
        if (a.session().undoStack().size() == depth) continue;  // refused or asking first
        a.undo();
        EXPECT_EQ(host.html["world"], freshDrawing(a, facts())) << "after its undo";
        a.redo();
        EXPECT_EQ(host.html["world"], freshDrawing(a, facts())) << "after its redo";
      }
    }
  }
}

TEST_F(AppTest, ChangesOfOnePersonDrawAgainWhatIsDrawnFromThem) {
  // Each edit changes one person or link; what is drawn from it (the families' lines, a
  // hyperlink's symbol, relationships) must follow.
  struct Case {
    const char* what;
    void (*edit)(GenogramDocument& doc);
  } cases[] = {
      {"a person moves", [](GenogramDocument& doc) { doc.setPos(*doc.individuals()[0], Point{400, 300}); }},
      {"a person changes gender", [](GenogramDocument& doc) { setPathText(*doc.individuals()[0], "Gender", "F"); }},
      {"a name changes", [](GenogramDocument& doc) { setPathText(*doc.individuals()[1], "Name/First", "Xavier"); }},
      {"a child becomes adopted", [](GenogramDocument& doc) { doc.links()[2]->setAttr("PedigreeLink", "Adopted"); }},
      {"a link moves to another family",
       [](GenogramDocument& doc) { doc.links()[2]->setAttr("Family", doc.families().back()->attr("ID")); }},
      {"a person's ID changes",
       [](GenogramDocument& doc) { doc.individuals()[0]->setAttr("ID", "renamed"); }},
      {"a person leaves the map",
       [](GenogramDocument& doc) {
         if (XmlElement* position = firstChild(doc.individuals()[0], "Position")) position->setAttr("GenoMap", "Elsewhere");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App& a = boot();
    const std::string premysl = fixtureText("premysl.gno");
    a.openFile("premysl.gno", {premysl.begin(), premysl.end()});
    a.runCommand("fit");
    a.change([&] { c.edit(a.editableDocument()); });
    EXPECT_EQ(host.html["world"], freshDrawing(a, facts()));
    a.undo();
    EXPECT_EQ(host.html["world"], freshDrawing(a, facts()));
  }
}

TEST_F(AppTest, AChangedTwinRecordDrawsItsFamilyAgain) {
  App& a = boot();
  const std::string premysl = fixtureText("premysl.gno");
  a.openFile("premysl.gno", {premysl.begin(), premysl.end()});
  a.runCommand("fit");
  // The first family gets a second child; then two of its children become twins: a Twin record
  // and their links naming it.
  const std::string family(a.document().families()[0]->attr("ID"));
  a.selection().replace({family});
  a.runCommand("son");
  a.change([&] {
    GenogramDocument& doc = a.editableDocument();
    std::vector<XmlElement*> children;
    for (XmlElement* link : doc.links())
      if (link->attr("PedigreeLink") != "Parent" && link->attr("Family") == family) children.push_back(link);
    ASSERT_GE(children.size(), 2u);
    XmlElement& twin = doc.coll("Twins").append(newElement("Twin", {{"ID", "twin1"}, {"Family", family}}));
    setPathText(twin, "Position", "0");
    for (std::size_t i = 0; i < 2; ++i) children[i]->setAttr("Twin", "twin1");
  });
  EXPECT_EQ(host.html["world"], freshDrawing(a, facts()));
  a.change([&] { getPath(a.editableDocument().root.get(), "Twins/Twin")->setAttr("TwinLink", "Identical"); });
  EXPECT_EQ(host.html["world"], freshDrawing(a, facts())) << "the identical twins' bar";
  a.undo();
  EXPECT_EQ(host.html["world"], freshDrawing(a, facts()));
}

}  // namespace
}  // namespace rw::ui
