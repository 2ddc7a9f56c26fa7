// The navigator, the GenoMap tabs and bookmarks as the window shows and runs them: the people
// list with its search and Enter, clicks on rows and tabs, inserting, renaming, deleting and
// reordering GenoMaps with undo, the tab menu's entries, and jumps to bookmarks.
#include <cstring>
#include <iterator>
#include <regex>
#include <set>

#include "edit/genomaps.h"
#include "layout/metrics.h"
#include "ui/command.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// data/sheets.xml: the GenoMaps Home (first, active), Work and Attic. On Home: Anna Berg (1, born
// in Oslo 1901), carl Berg (2, nicknamed Kalle, born in Bergen), their unnamed son (3, born in
// Oslo), a label person (7). On Work: "Dora <Lind>" (4, born in Oslo, a teacher) and Erik Lind (5,
// "moved to Oslo later") with their household, a symbol and a secret. On Attic: Frida (6, a pet
// born in Paris). Bookmarks: "Porch" on Work at 100,-50 and 150%, and one without a name on a
// GenoMap that does not exist, with Zoom 0.
std::string sheetsXml() { return testing::testData("sheets.xml"); }

// The data-id of each top-level element of a region's markup, in order.
std::vector<std::string> keysIn(const std::string& markup) {
  // Only li and button opening tags that carry a data-id count. The ids come back as written in
  // the markup, so an escaped name stays escaped.
  std::vector<std::string> keys;
  const std::regex key("<(?:li|button)[^>]* data-id=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), key); it != std::sregex_iterator(); ++it)
    keys.push_back((*it)[1].str());
  return keys;
}

// The value names the button pressed; fields holds the dialog's inputs, such as "text".
DialogAnswer answer(std::string value, std::map<std::string, std::string> fields = {}) {
  return DialogAnswer{std::move(value), std::move(fields)};
}

class NavigatorTest : public AppTest {
 protected:
  // Records the undo depth after opening, so undoDepth counts only the test's own steps. It also
  // fires the recovery timer here, so recoveryScheduled later reports only what the test itself
  // scheduled.
  App& open(const std::string& xml = sheetsXml()) {
    App& a = boot();
    a.openDocument(GenogramDocument::parse(xml), "sheets.gno");
    openedDepth = a.session().undoStack().size();
    a.onTimer(Timer::recovery);  // the copy of the opened document is written
    return a;
  }
  std::vector<std::string> rows() { return keysIn(host.html["people"]); }
  std::vector<std::string> tabs() { return keysIn(host.html["mapTabs"]); }
  std::string toast() { return host.text["toast"]; }
  std::string names() const { return joined(mapNames(app->document())); }
  // The number of undo steps added since open.
  std::size_t undoDepth() const { return app->session().undoStack().size() - openedDepth; }
  // True while the host holds a pending timer named "recovery".
  bool recoveryScheduled() const { return host.timers.count("recovery") != 0; }
  // Joins the texts with single spaces, so "Home Work Attic" is the three map names in order.
  static std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : " ") + t;
    return out;
  }
  std::size_t openedDepth = 0;
};

TEST_F(NavigatorTest, TheListHoldsEveryoneNamedFirstAndUnnamedAsUnnamed) {
  open();
  // Rows come from every GenoMap, not only the active one. The unnamed son sorts after every named
  // person, and the label person (7) is left out.
  EXPECT_EQ(rows(), (std::vector<std::string>{"ind00001", "ind00002", "ind00004", "ind00005", "ind00006", "ind00003"}))
      << "every GenoMap's people, by name with lower and upper case mixed, the unnamed last, no label person";
  // The count stays 6 whatever filter is applied, as the search test confirms.
  EXPECT_EQ(host.text["peopleCount"], "6") << "the heading counts the whole document";
  const std::string& markup = host.html["people"];
  EXPECT_NE(markup.find("Dora &lt;Lind&gt;"), std::string::npos) << "names are escaped";
  EXPECT_EQ(markup.find("<Lind>"), std::string::npos);
  EXPECT_NE(markup.find("<span class=\"name unnamed\">Unnamed</span>"), std::string::npos);
  EXPECT_NE(markup.find("<small class=\"dates\">1901\xE2\x80\x93" "1980</small>"), std::string::npos);
  EXPECT_NE(markup.find("data-cmd=\"showPerson:ind00006\""), std::string::npos);
}

// The search is a case-insensitive plain substring test. ".*" and "[a-z]" match nothing, which
// shows they are not read as patterns, and an empty search lists everyone again.
TEST_F(NavigatorTest, SearchFindsTheTextLiterallyInTheHaystack) {
  struct Case {
    const char* search;
    std::vector<std::string> rows;
  } cases[] = {
      {"oslo", {"ind00001", "ind00004", "ind00005", "ind00003"}},  // birth places and a comment
      {"OSLO", {"ind00001", "ind00004", "ind00005", "ind00003"}},
      {"kalle", {"ind00002"}},                                     // the nickname
      {"teacher", {"ind00004"}},                                   // the occupation
      {"ind00006", {"ind00006"}},                                  // the ID
      {"1901", {"ind00001"}},                                      // the birth date
      {"<lind>", {"ind00004"}},
      {"berg |", {"ind00001", "ind00002"}},  // the fields are joined by " | "
      {".*", {}},
      {"[a-z]", {}},
      {"", {"ind00001", "ind00002", "ind00004", "ind00005", "ind00006", "ind00003"}},
  };
  App& a = open();
  for (const Case& c : cases) {
    a.onInput("search", c.search);
    EXPECT_EQ(a.display().searchText, c.search);
    EXPECT_EQ(rows(), c.rows) << "'" << c.search << "'";
    EXPECT_EQ(host.text["peopleCount"], "6") << "the count stays the document's";
  }
}

// Clears the host's write log, so only the regions written by this keystroke are recorded.
TEST_F(NavigatorTest, AKeystrokeRebuildsTheListAlone) {
  App& a = open();
  host.writes.clear();
  a.onInput("search", "berg");
  std::set<std::string> written;
  for (const auto& [id, count] : host.writes) written.insert(id);
  EXPECT_EQ(written, (std::set<std::string>{"people", "peopleCount"})) << "no other region is drawn again";
  EXPECT_EQ(rows().size(), 2u);
  // Input to any field other than "search" leaves the search text unchanged.
  a.onInput("docName", "ignored");
  EXPECT_EQ(a.display().searchText, "berg") << "only the search field is read at a keystroke";
}

// The platform's collation, counting how often it is asked to order a list.
class CountingCollation : public platform::Collation {
 public:
  explicit CountingCollation(std::shared_ptr<platform::Collation> real) : real_(std::move(real)) {}
  std::vector<int> ranks(const std::vector<std::string>& texts, platform::CollationOptions options) override {
    ++lists;
    return real_->ranks(texts, options);
  }
  int compare(std::string_view a, std::string_view b, platform::CollationOptions options) override {
    ++pairs;
    return real_->compare(a, b, options);
  }
  int lists = 0, pairs = 0;

 private:
  std::shared_ptr<platform::Collation> real_;
};

// The list is ordered by one call of the collation for the whole list, and only when a name
// appears that it has not ordered yet; an order of names holds for any of them.
TEST_F(NavigatorTest, TheCollationOrdersTheListOnceAndPlacesANewNameByAFewComparisons) {
  // The counting collation must be installed before open, so the first ordering of the list is
  // counted.
  auto counting = std::make_shared<CountingCollation>(platform::services().collation);
  platform::Services services = platform::services();
  services.collation = counting;
  platform::installServices(services);
  App& a = open();
  EXPECT_EQ(counting->lists, 1);
  EXPECT_EQ(counting->pairs, 0) << "the whole list at once";
  // The new person is unnamed, and unnamed rows go last without being collated, so the searches
  // that follow need no new ordering.
  a.runCommand("female");  // an unnamed person
  a.onInput("search", "a");
  a.onInput("search", "an");
  EXPECT_EQ(counting->lists, 1) << "the names were all known";
  EXPECT_EQ(counting->pairs, 0);
  a.onInput("search", "");
  a.selection().replace({"ind00006"});
  // Renames Frida (ind00006) to Bodil, a name not yet ordered. It should be placed by binary
  // comparisons against the five known names, and not by ordering the whole list again.
  a.change([&] { setPathText(*a.selection().single(a.editableDocument()), "Name/Display", "Bodil"); });
  EXPECT_EQ(counting->lists, 1) << "a new name is placed among the known ones";
  EXPECT_GT(counting->pairs, 0);
  EXPECT_LE(counting->pairs, 4) << "one comparison per halving of the five known names, and one for equality";
  // ind00008 is the female added above; it follows the unnamed son in document order.
  EXPECT_EQ(rows(), (std::vector<std::string>{"ind00001", "ind00006", "ind00002", "ind00004", "ind00005", "ind00003",
                                               "ind00008"}))
      << "Bodil between Anna and carl; the two unnamed last, in document order";
  const int pairs = counting->pairs;
  // The new male person has no name, so Bodil's known place is reused without further comparisons.
  a.runCommand("male");
  EXPECT_EQ(counting->pairs, pairs) << "Bodil is known now";
  EXPECT_EQ(rows(), (std::vector<std::string>{"ind00001", "ind00006", "ind00002", "ind00004", "ind00005", "ind00003",
                                               "ind00008", "ind00009"}))
      << "the known order, with the new unnamed person last";
  // The two undos remove the male person and Bodil's name, so Frida returns to her place after
  // carl.
  a.undo();
  a.undo();
  EXPECT_EQ(counting->lists, 1) << "Frida's place is still known";
  EXPECT_EQ(rows()[1], "ind00002");
  // Reopening the same names costs no new ordering of the list.
  a.openDocument(GenogramDocument::parse(sheetsXml()), "again.gno");
  EXPECT_EQ(counting->lists, 1) << "another document with names all known";
}

TEST_F(NavigatorTest, AtMostFiveHundredRows) {
  // Builds 620 named people on one GenoMap, enough to pass the 500-row cap.
  std::string xml = "<GenoPro><GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps><Individuals>";
  for (int i = 1; i <= 620; ++i)
    xml += "<Individual ID=\"ind" + std::to_string(i) + "\"><Name><Display>Person " + std::to_string(i) +
           "</Display></Name><Position>0,0</Position></Individual>";
  App& a = open(xml + "</Individuals></GenoPro>");
  EXPECT_EQ(rows().size(), 500u);
  EXPECT_EQ(host.text["peopleCount"], "620");
  EXPECT_EQ(rows().front(), "ind1");
  EXPECT_EQ(rows()[1], "ind10") << "names compare as text: Person 1, Person 10, Person 100, ...";
  // "person 61" matches Person 61 and Person 610 to 619: eleven rows, all under the cap.
  a.onInput("search", "person 61");
  EXPECT_EQ(rows(), (std::vector<std::string>{"ind61", "ind610", "ind611", "ind612", "ind613", "ind614", "ind615",
                                               "ind616", "ind617", "ind618", "ind619"}));
}

TEST_F(NavigatorTest, RowsAreMarkedWhenSelectedAndARowClickShowsThePerson) {
  App& a = open();
  a.selection().replace({"ind00002"});
  a.redraw();
  // A selected person's row button carries the extra "on" class.
  EXPECT_NE(host.html["people"].find("<li data-id=\"ind00002\"><button type=\"button\" class=\"person on\""), std::string::npos);
  EXPECT_NE(host.html["people"].find("<li data-id=\"ind00001\"><button type=\"button\" class=\"person\""), std::string::npos);

  // A person on another GenoMap: that GenoMap is shown, the person selected and centred.
  EXPECT_TRUE(a.runCommand("showPerson:ind00005"));
  EXPECT_EQ(a.document().activeMap(), "Work");
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00005"}));
  EXPECT_NEAR(a.viewCentre().x, 100, 1e-9);
  EXPECT_NEAR(a.viewCentre().y, 0, 1e-9);
  EXPECT_EQ(undoDepth(), 0u) << "switching GenoMaps is no undo step";
  // A switch through showPerson leaves no recovery write pending, unlike a switch through a tab.
  EXPECT_FALSE(recoveryScheduled()) << "only a switch by tab writes the recovery copy at once";
  EXPECT_NE(host.html["mapTabs"].find("class=\"maptab on\" role=\"tab\" aria-selected=\"true\" data-id=\"Work\""),
            std::string::npos);
  // showPerson refuses ids that are not people and ids that do not exist.
  EXPECT_FALSE(a.runCommand("showPerson:fam00001")) << "a family is no row";
  EXPECT_FALSE(a.runCommand("showPerson:ind99999"));
}

TEST_F(NavigatorTest, ARowClickInTouchModeGivesTheWindowToTheDetails) {
  // A coarse pointer starts the window without the navigator; panelLeft then brings it back, so
  // the row click can be seen hiding it again.
  StartFacts touch = facts();
  touch.coarsePointer = true;
  boot(touch).openDocument(GenogramDocument::parse(sheetsXml()), "sheets.gno");
  ASSERT_TRUE(host.hasClass("", "no-left"));
  app->runCommand("panelLeft");
  EXPECT_TRUE(app->runCommand("showPerson:ind00001"));
  EXPECT_TRUE(host.hasClass("", "no-left")) << "the navigator hides";
  EXPECT_FALSE(host.hasClass("", "no-right")) << "the details show";
}

TEST_F(NavigatorTest, EnterSelectsTheMatchesOnTheActiveGenoMapAndCentresThem) {
  App& a = open();
  // "oslo" matches four people, but Enter selects only those on the active GenoMap, Home.
  a.onInput("search", "oslo");
  EXPECT_TRUE(a.runCommand("searchSelect"));
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00001", "ind00003"}))
      << "Dora and Erik are listed but lie on Work";
  EXPECT_NEAR(a.viewCentre().x, 25, 1e-9) << "halfway between 0,0 and 50,-120";
  EXPECT_NEAR(a.viewCentre().y, -60, 1e-9);
  EXPECT_NE(host.html["people"].find("data-id=\"ind00003\"><button type=\"button\" class=\"person on\""), std::string::npos);

  // "paris" matches only Frida, who lies on Attic, so Enter reports no match and leaves the
  // selection as it was.
  a.onInput("search", "paris");
  EXPECT_TRUE(a.runCommand("searchSelect"));
  EXPECT_EQ(toast(), "No match on this GenoMap");
  EXPECT_EQ(a.selection().keys(), (std::vector<std::string>{"ind00001", "ind00003"})) << "the selection stays";

  a.onInput("search", "");
  EXPECT_FALSE(a.runCommand("searchSelect")) << "Enter in an empty field does nothing";
  EXPECT_EQ(undoDepth(), 0u);
}

TEST_F(NavigatorTest, FindShowsTheNavigatorAndSelectsTheSearchText) {
  App& a = open();
  a.runCommand("panelLeft");
  ASSERT_TRUE(host.hasClass("", "no-left"));
  // Ctrl+F shows the hidden navigator and focuses the search field with its text selected.
  EXPECT_TRUE(a.onKey("f", true, false, false, false, false));
  EXPECT_FALSE(host.hasClass("", "no-left"));
  EXPECT_EQ(host.focused, "search (text selected)");
  const std::string before = xml();
  EXPECT_FALSE(a.onKey("M", false, true, false, false, true)) << "M typed in the search field is a letter";
  EXPECT_EQ(xml(), before);
}

TEST_F(NavigatorTest, TabsShowEveryGenoMapWithItsPeople) {
  std::string xml = sheetsXml();
  // 12 is the length of Name="Attic", and 15 below is the length of GenoMap="Attic". The GenoMap
  // and its person are renamed together, so Frida stays on it.
  xml.replace(xml.find("Name=\"Attic\""), 12, "Name=\"Attic &lt;b&gt;&quot;\"");
  xml.replace(xml.find("GenoMap=\"Attic\""), 15, "GenoMap=\"Attic &lt;b&gt;&quot;\"");
  open(xml);
  // The keys come back escaped, as they are written in the markup.
  EXPECT_EQ(tabs(), (std::vector<std::string>{"Home", "Work", "Attic &lt;b&gt;&quot;"}));
  const std::string& markup = host.html["mapTabs"];
  EXPECT_NE(markup.find("data-id=\"Home\" data-cmd=\"showMap:Home\" data-dblcmd=\"renameMap:Home\" "
                        "data-context-cmd=\"mapMenu:Home\" title=\"Double-click to rename \xC2\xB7 right-click for more\">"
                        "<span class=\"maptab-name\">Home</span><small class=\"count\">3</small>"),
            std::string::npos)
      << markup;
  EXPECT_NE(markup.find("<span class=\"maptab-name\">Attic &lt;b&gt;&quot;</span><small class=\"count\">1</small>"),
            std::string::npos);
  EXPECT_NE(markup.find("<small class=\"count\">2</small>"), std::string::npos) << "Work";
  EXPECT_NE(markup.find("class=\"maptab on\" role=\"tab\" aria-selected=\"true\" data-id=\"Home\""), std::string::npos);
  EXPECT_NE(markup.find("data-cmd=\"newMap\" title=\"Insert GenoMap\""), std::string::npos);
  EXPECT_EQ(markup.find("<b>"), std::string::npos);
  // Every command the tabs and rows carry is one the registry has, for the name as written.
  const std::regex command("data-(?:cmd|dblcmd|context-cmd)=\"([^\"]*)\"");
  const std::string regions = markup + host.html["people"];
  int commands = 0;
  for (auto it = std::sregex_iterator(regions.begin(), regions.end(), command); it != std::sregex_iterator(); ++it) {
    ++commands;
    std::string id = (*it)[1].str();
    // Undoes the markup escapes; &amp; is replaced last, so an escaped ampersand cannot produce a
    // second entity.
    for (auto [escaped, plain] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
      for (std::size_t at; (at = id.find(escaped)) != std::string::npos;) id.replace(at, std::strlen(escaped), plain);
    const CommandCall call = findCommand(id);
    ASSERT_TRUE(call) << id;
    EXPECT_FALSE(call.command->refusal && call.command->refusal(*app, call.argument) && id != "showMap:Home")
        << id << " can run (the active tab's showMap alone refuses)";
  }
  // Three commands on each of three tabs, one on the insert button, and one showPerson on each of
  // six rows.
  EXPECT_EQ(commands, 3 * 3 + 1 + 6);
}

TEST_F(NavigatorTest, AClickOnAnotherTabShowsItWholeAndKeepsIt) {
  App& a = open();
  a.selection().replace({"ind00001"});
  // A copy of the viewport fitted to Work's extent, so the transform after the switch can be
  // compared with it.
  Viewport fitted = a.viewport();
  ASSERT_TRUE(fitted.fitTo(mapExtent(a.document(), "Work")));
  EXPECT_TRUE(a.runCommand("showMap:Work"));
  EXPECT_EQ(a.document().activeMap(), "Work");
  EXPECT_TRUE(a.selection().empty());
  EXPECT_TRUE(recoveryScheduled()) << "the switch is kept for the next start";
  EXPECT_EQ(undoDepth(), 0u);
  EXPECT_EQ(a.viewport().worldTransform(), fitted.worldTransform()) << "the view fits Work's drawing";
  EXPECT_NE(a.drawnWorld().find("data-id=\"ind00004\""), std::string::npos) << "Work is drawn";
  EXPECT_FALSE(a.runCommand("showMap:Work")) << "the active tab does nothing";
  EXPECT_FALSE(a.runCommand("showMap:Nowhere"));

  // A context-menu request makes the tab active first, without writing the recovery copy.
  a.onTimer(Timer::recovery);
  EXPECT_TRUE(a.runCommand("mapMenu:Attic"));
  EXPECT_EQ(a.document().activeMap(), "Attic");
  EXPECT_FALSE(recoveryScheduled());
}

TEST_F(NavigatorTest, InsertingAGenoMapTakesTheNextFreeNameAndUndoReturns) {
  // The maps are GenoMap1 and GenoMap3. The new name is GenoMap4, after the highest number, not
  // the gap at 2.
  App& a = open("<GenoPro><Global><ActiveGenoMap>GenoMap1</ActiveGenoMap></Global><GenoMaps><GenoMap Name=\"GenoMap1\"/>"
                "<GenoMap Name=\"GenoMap3\"/></GenoMaps></GenoPro>");
  // An earlier undo step, so the undo below can be seen to remove only the insertion.
  a.runCommand("male");
  EXPECT_TRUE(a.runCommand("newMap"));
  EXPECT_EQ(names(), "GenoMap1 GenoMap3 GenoMap4");
  EXPECT_EQ(a.document().activeMap(), "GenoMap4");
  EXPECT_TRUE(a.selection().empty());
  const XmlElement* added = a.document().genoMaps().back();
  EXPECT_EQ(added->attr("Zoom"), "100");
  EXPECT_EQ(added->attr("Position"), "0,0");
  EXPECT_EQ(tabs().back(), "GenoMap4");
  a.undo();
  EXPECT_EQ(names(), "GenoMap1 GenoMap3");
  EXPECT_EQ(a.document().activeMap(), "GenoMap1") << "undo returns to the GenoMap that was active";
}

TEST_F(NavigatorTest, RenamingAsksAndIgnoresUnacceptableNames) {
  struct Case {
    const char* command;
    const char* proposed;  // the dialog's default
    const char* typed;
    const char* names;     // afterwards
    // The number of undo steps expected: 1 for an accepted name and 0 for a refused one.
    std::size_t steps;
  } cases[] = {
      {"renameMap", "Home", "  Garden  ", "Garden Work Attic", 1},
      {"renameMap:Work", "Work", "Office", "Home Office Attic", 1},
      {"renameMap:Work", "Work", "Home", "Home Work Attic", 0},  // another GenoMap's name
      {"renameMap:Work", "Work", "Work", "Home Work Attic", 0},
      {"renameMap:Work", "Work", "   ", "Home Work Attic", 0},
      {"renameMap:Work", "Work", "", "Home Work Attic", 0},
  };
  // Each case opens a fresh document, so earlier renames do not carry over.
  for (const Case& c : cases) {
    App& a = open();
    EXPECT_TRUE(a.runCommand(c.command)) << c.command;
    ASSERT_TRUE(a.dialogOpen()) << c.command;
    EXPECT_NE(host.html["modalRoot"].find("value=\"" + std::string(c.proposed) + "\""), std::string::npos);
    a.onDialog(answer("ok", {{"text", c.typed}}));
    EXPECT_FALSE(a.dialogOpen());
    EXPECT_EQ(names(), c.names) << "'" << c.typed << "'";
    EXPECT_EQ(undoDepth(), c.steps) << "'" << c.typed << "'";
    EXPECT_EQ(toast(), "") << "refused without a message";
  }
  // Cancelling the dialog keeps the names, and a rename of a map that does not exist opens no
  // dialog at all.
  App& a = open();
  a.runCommand("renameMap");
  a.onDialog(answer("cancel"));
  EXPECT_EQ(names(), "Home Work Attic");
  EXPECT_FALSE(a.runCommand("renameMap:Nowhere"));
  EXPECT_FALSE(a.dialogOpen());
}

TEST_F(NavigatorTest, DeletingAGenoMapAsksFirstAndUndoBringsItBack) {
  App& a = open();
  const std::string before = xml();
  a.runCommand("showMap:Work");
  EXPECT_TRUE(a.runCommand("deleteMap"));
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_NE(host.html["modalRoot"].find("Delete GenoMap \xE2\x80\x9CWork\xE2\x80\x9D and everything on it?"),
            std::string::npos);
  a.onDialog(answer("cancel"));
  EXPECT_EQ(names(), "Home Work Attic");
  EXPECT_EQ(undoDepth(), 0u);

  // Dora is selected, so the check below can show that the selection is cleared once her GenoMap
  // is gone.
  a.selection().replace({"ind00004"});
  a.runCommand("deleteMap");
  a.onDialog(answer("yes"));
  EXPECT_EQ(names(), "Home Attic");
  EXPECT_EQ(a.document().activeMap(), "Home");
  EXPECT_TRUE(a.selection().empty());
  EXPECT_EQ(findObject(a.document(), "ind00004").object, nullptr);
  EXPECT_NE(findObject(a.document(), "ind00006").object, nullptr);
  // Four rows are left, six minus Dora and Erik, who were on Work.
  EXPECT_EQ(rows().size(), 4u) << "the list follows";
  EXPECT_EQ(undoDepth(), 1u);
  a.undo();
  EXPECT_EQ(names(), "Home Work Attic");
  EXPECT_EQ(a.document().activeMap(), "Work") << "undo returns to the deleted GenoMap";
  a.runCommand("showMap:Home");
  EXPECT_EQ(xml(), before) << "and to everything on it";

  // A document with a single GenoMap refuses deleteMap before any dialog opens.
  App& single = open("<GenoPro><GenoMaps><GenoMap Name=\"Only\"/></GenoMaps></GenoPro>");
  EXPECT_FALSE(single.runCommand("deleteMap")) << "the only GenoMap cannot be deleted";
  EXPECT_FALSE(single.dialogOpen());
}

TEST_F(NavigatorTest, ReorderingIsOneUndoStepThatRestoresTheActiveGenoMap) {
  App& a = open();
  a.runCommand("showMap:Work");
  EXPECT_TRUE(a.runCommand("mapOrder:left"));
  EXPECT_EQ(names(), "Work Home Attic");
  EXPECT_EQ(tabs(), (std::vector<std::string>{"Work", "Home", "Attic"}));
  EXPECT_EQ(a.document().mapOf(findObject(a.document(), "ind00001").object), "Home") << "Anna stays on Home";
  EXPECT_FALSE(a.runCommand("mapOrder:left")) << "the first tab moves no further";
  // Sorting by size orders the maps by their number of people: 3, 2 and 1.
  EXPECT_TRUE(a.runCommand("mapOrder:size"));
  EXPECT_EQ(names(), "Home Work Attic") << "three people on Home, two on Work, one on Attic";
  EXPECT_EQ(undoDepth(), 2u);
  // Attic is made active before the undo, to show that undo restores the map active when the sort
  // ran, which is Work.
  a.runCommand("showMap:Attic");
  a.undo();
  EXPECT_EQ(names(), "Work Home Attic");
  EXPECT_EQ(a.document().activeMap(), "Work");
  // An unknown direction is refused.
  EXPECT_FALSE(a.runCommand("mapOrder:sideways"));
}

TEST_F(NavigatorTest, GenoMapEditsAreRefusedWhileReadOnly) {
  App& a = open();
  a.runCommand("readOnly");
  const std::string before = xml();
  // Each command is accepted but only shows the read-only message, with no dialog and no change to
  // the document.
  for (const char* command : {"newMap", "renameMap", "deleteMap", "mapOrder:right"}) {
    host.text["toast"].clear();
    EXPECT_TRUE(a.runCommand(command)) << command;
    EXPECT_EQ(toast(), App::readOnlyMessage) << command;
    EXPECT_FALSE(a.dialogOpen()) << command << " asks nothing it could not carry out";
  }
  EXPECT_EQ(xml(), before);
  EXPECT_TRUE(a.runCommand("showMap:Work")) << "switching GenoMaps only reads the document";
}

TEST_F(NavigatorTest, TheTabMenuOffersWhatCanRunOnTheActiveTab) {
  struct Case {
    const char* active;
    // One flag per item in the menu's order, separators skipped: the first tab cannot move left
    // and the last cannot move right.
    std::vector<bool> enabled;  // insert, rename, delete, move left, move right, sort by name, sort by size
  } cases[] = {
      {"Home", {true, true, true, false, true, true, true}},
      {"Work", {true, true, true, true, true, true, true}},
      {"Attic", {true, true, true, true, false, true, true}},
  };
  for (const Case& c : cases) {
    App& a = open();
    a.runCommand(std::string("mapMenu:") + c.active);
    std::vector<bool> enabled;
    for (const MenuItem& item : mapTabMenu(a)) {
      if (item.separator) continue;
      EXPECT_TRUE(findCommand(item.command)) << item.command;
      enabled.push_back(!item.disabled);
    }
    EXPECT_EQ(enabled, c.enabled) << c.active;
  }
  // With a single GenoMap, delete, both moves and both sorts are disabled; insert and rename
  // remain.
  App& single = open("<GenoPro><GenoMaps><GenoMap Name=\"Only\"/></GenoMaps></GenoPro>");
  std::vector<std::string> labels, disabled;
  for (const MenuItem& item : mapTabMenu(single)) {
    labels.push_back(item.separator ? "|" : item.label);
    if (!item.separator && item.disabled) disabled.push_back(item.command);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Insert GenoMap", "Rename GenoMap\xE2\x80\xA6", "Delete GenoMap", "|",
                                              "Move GenoMap Left", "Move GenoMap Right", "Sort GenoMaps by Name",
                                              "Sort GenoMaps by Size"}));
  EXPECT_EQ(disabled, (std::vector<std::string>{"deleteMap", "mapOrder:left", "mapOrder:right", "mapOrder:name",
                                                "mapOrder:size"}));
}

// A secondary click on a tab makes it active and opens its menu at the pointer; an item runs its
// command on that GenoMap.
TEST_F(NavigatorTest, ASecondaryClickOnATabOpensItsMenuThere) {
  App& a = open();
  // A larger root box, so the menu requested at 300, 700 is placed inside this window.
  host.boxes[""] = {0, 0, 1280, 820};
  a.runContextCommand("mapMenu:Work", 300, 700);
  EXPECT_EQ(a.document().activeMap(), "Work");
  EXPECT_FALSE(recoveryScheduled()) << "unlike a click, the context request writes no recovery copy";
  ASSERT_TRUE(a.popups().isOpen());
  const std::vector<MenuItem>& items = a.popups().items(0);
  ASSERT_EQ(items.size(), 8u);
  // Index 4 is Move GenoMap Left; the separator is at index 3.
  EXPECT_EQ(items[4].label, "Move GenoMap Left");
  EXPECT_FALSE(a.menuPoint()) << "the point is the request's only";
  // Runs Move GenoMap Left on Work, which was made active by the request.
  a.onWidget({WidgetPhase::click, "item:0:4"});
  EXPECT_FALSE(a.popups().isOpen());
  EXPECT_EQ(names(), "Work Home Attic");
  EXPECT_EQ(undoDepth(), 1u);

  // Without a point (the keyboard, the batch tool) the command only makes the tab active.
  a.runCommand("mapMenu:Attic");
  EXPECT_EQ(a.document().activeMap(), "Attic");
  EXPECT_FALSE(a.popups().isOpen());
}

// Bookmarks are found by ID or by a 1-based index. The view is reset before each case, and a
// failed lookup leaves it as set, shows a toast and keeps the selection.
TEST_F(NavigatorTest, BookmarksJumpToTheirPlaceAndZoom) {
  struct Case {
    const char* command;
    const char* map;  // active afterwards
    double scale, x, y;
    const char* toast;
  } cases[] = {
      {"bookmark:bookmark00001", "Work", 1.5, 100, -50, ""},
      {"bookmark:1", "Work", 1.5, 100, -50, ""},
      // Its GenoMap is gone: its place and zoom (0 counts as 100) on the GenoMap shown.
      {"bookmark:2", "Home", 1, 10, 20, ""},
      {"bookmark:3", "Home", 2, 0, 0, "No bookmark #3"},
      {"bookmark:0", "Home", 2, 0, 0, "No bookmark #0"},
      {"bookmark:", "Home", 2, 0, 0, "No bookmark #"},
  };
  for (const Case& c : cases) {
    App& a = open();
    a.selection().replace({"ind00001"});
    a.viewport().view = View{};
    a.viewport().centreOn(0, 0);
    host.text["toast"].clear();
    EXPECT_TRUE(a.runCommand(c.command)) << c.command;
    EXPECT_EQ(a.document().activeMap(), c.map) << c.command;
    EXPECT_EQ(a.viewport().view.s, c.scale) << c.command;
    EXPECT_NEAR(a.viewCentre().x, c.x, 1e-9) << c.command;
    EXPECT_NEAR(a.viewCentre().y, c.y, 1e-9) << c.command;
    EXPECT_EQ(toast(), c.toast) << c.command;
    EXPECT_EQ(a.selection().empty(), *c.toast == 0) << "a jump clears the selection: " << c.command;
    EXPECT_EQ(undoDepth(), 0u);
  }
}

TEST_F(NavigatorTest, CtrlAndADigitOpensThatBookmark) {
  App& a = open("<GenoPro><GenoMaps><GenoMap Name=\"GenoMap1\"/></GenoMaps><Bookmarks>"
                "<Bookmark ID=\"bookmark00001\" Name=\"Only\" GenoMap=\"GenoMap1\" Position=\"40,40\" Zoom=\"50\"/>"
                "</Bookmarks></GenoPro>");
  // Ctrl+2 asks for a second bookmark where there is only one, so it only shows a toast.
  EXPECT_TRUE(a.onKey("2", true, false, false, false, false));
  EXPECT_EQ(toast(), "No bookmark #2");
  // The other modifier flag opens the bookmark too; its zoom of 50 gives scale 0.5.
  EXPECT_TRUE(a.onKey("1", false, false, false, true, false)) << "Command+1";
  EXPECT_EQ(a.viewport().view.s, 0.5);
  EXPECT_NEAR(a.viewCentre().x, 40, 1e-9);
}

TEST_F(NavigatorTest, AZoomOutsideTheViewsRangeIsHeldToIt) {
  // A zoom of -300 is held to the minimum and 1e9 to the maximum. A zoom of "abc" gives scale 1.
  App& a = open("<GenoPro><Bookmarks><Bookmark ID=\"b1\" Zoom=\"-300\"/><Bookmark ID=\"b2\" Zoom=\"1e9\"/>"
                "<Bookmark ID=\"b3\" Zoom=\"abc\"/></Bookmarks></GenoPro>");
  a.runCommand("bookmark:b1");
  EXPECT_EQ(a.viewport().view.s, Viewport::minimumScale);
  a.runCommand("bookmark:b2");
  EXPECT_EQ(a.viewport().view.s, Viewport::maximumScale);
  a.runCommand("bookmark:b3");
  EXPECT_EQ(a.viewport().view.s, 1);
  EXPECT_NEAR(a.viewCentre().x, 0, 1e-9) << "a bookmark without a position shows 0,0";
}

TEST_F(NavigatorTest, TheBookmarkListForTheMenus) {
  std::string xml = sheetsXml();
  // 12 is the length of </Bookmarks>. A third bookmark without an ID is added before it.
  xml.replace(xml.find("</Bookmarks>"), 12, "<Bookmark Name=\"No id\" GenoMap=\"Home\"/></Bookmarks>");
  App& a = open(xml);
  std::vector<std::string> lines;
  for (const BookmarkEntry& entry : bookmarkEntries(a.document()))
    lines.push_back(entry.label + " | " + entry.command + " | " + entry.shortcut);
  // A label is the name, or "#n" when there is none, then two spaces and the map in parentheses. A
  // bookmark without an ID is run by its index, and shortcuts follow list position.
  EXPECT_EQ(lines, (std::vector<std::string>{"Porch  (Work) | bookmark:bookmark00001 | Ctrl+1",
                                             "#2  (Nowhere) | bookmark:bookmark00002 | Ctrl+2",
                                             "No id  (Home) | bookmark:3 | Ctrl+3"}));
  // Every listed command must find its bookmark, including the one run by index.
  for (const BookmarkEntry& entry : bookmarkEntries(a.document())) {
    host.text["toast"].clear();
    EXPECT_TRUE(a.runCommand(entry.command));
    EXPECT_EQ(toast(), "") << entry.command << " finds its bookmark";
  }
}

}  // namespace
}  // namespace rw::ui
