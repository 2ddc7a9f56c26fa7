// The program's dialogs through their commands: the Family Wizard and the family it creates,
// About, Page Layout, Display Alphabets, Translate Menus, the Phrase Editor and the check for
// updates; and that a cancelled dialog changes nothing.
#include <algorithm>

#include "edit/family_wizard.h"
#include "render/html_report.h"
#include "rootweaver_version.h"
#include "ui/program_dialogs.h"
#include "ui/table_grid.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Fixture for driving dialogs by their answers. The helpers rely on `app`, `host` and `store` from
// AppTest, so a test calls boot() before it uses them.
class ProgramDialogsTest : public AppTest {
 protected:
  // Wraps the pressed button's value and the form's fields in a DialogAnswer and hands it to the
  // app. The fields default to none, so a dismissal can be sent with its value alone.
  void send(std::string value, std::map<std::string, std::string> fields = {}) {
    app->onDialog(DialogAnswer{std::move(value), std::move(fields)});
  }
  // std::map::operator[] inserts an empty string for an id never written, so modal() before any
  // dialog opens yields "" rather than throwing. The returned reference stays bound to the same
  // map node, so it shows later writes to that id.
  const std::string& modal() { return host.html["modalRoot"]; }
  // A plain substring search, so an expected fragment must match the rendered attribute order,
  // quoting and spacing exactly.
  bool shows(std::string_view markup) { return modal().find(markup) != std::string::npos; }
  // Uses .at, so it throws if the app has not yet written its preferences to the store; callers
  // use it only after an OK, save, reset or savePrefs.
  json::Value storedPrefs() { return json::parse(store->data.at("rootweaver:prefs")); }
};

// --- Family Wizard

TEST(FamilyWizard, ChildrenAreNamesOrANumber) {
  // The table pins the rule. A field that is one whole number, even padded with spaces or zeros,
  // gives that many unnamed ("") children, capped at 30, as "40" and an overflowing digit run
  // show. "0", empty or blank give none. Anything else is split on commas and trimmed, with empty
  // pieces dropped, so "-2", "2 boys" and "3, Bill" stay names.
  struct Case {
    const char* text;
    std::vector<std::string> children;
  } cases[] = {
      {"3", {"", "", ""}},
      {"  2 ", {"", ""}},
      {"007", std::vector<std::string>(7)},
      {"40", std::vector<std::string>(30)},
      {"99999999999999999999", std::vector<std::string>(30)},
      {"0", {}},
      {"", {}},
      {"   ", {}},
      {"Tom, Bill", {"Tom", "Bill"}},
      {"Tom,, Bill ,", {"Tom", "Bill"}},
      {" Ann ", {"Ann"}},
      {"2 boys", {"2 boys"}},
      {"-2", {"-2"}},
      {"3, Bill", {"3", "Bill"}},
  };
  // The streamed text names the failing input in quotes.
  for (const Case& c : cases) EXPECT_EQ(childrenFromText(c.text), c.children) << '"' << c.text << '"';
}

// Checks trimming, the mother's last-name fallback and the check of the relation against the list
// of allowed values.
TEST(FamilyWizard, TheAnswerAsAPlan) {
  DialogAnswer answer{"create",
                      {{"fatherFirst", " John "}, {"fatherLast", " Smith"}, {"motherFirst", "Mary"}, {"motherLast", "  "},
                       {"relation", "LegalCohabitation"}, {"sons", "Tom,, Bill"}, {"daughters", "2"}}};
  FamilyPlan plan = familyPlanFromAnswer(answer);
  EXPECT_EQ(plan.fatherFirst, "John");
  EXPECT_EQ(plan.fatherLast, "Smith");
  EXPECT_EQ(plan.motherFirst, "Mary");
  EXPECT_EQ(plan.motherLast, "Smith") << "an empty mother's last name takes the father's";
  EXPECT_EQ(plan.relation, "LegalCohabitation");
  EXPECT_EQ(plan.sons, (std::vector<std::string>{"Tom", "Bill"}));
  EXPECT_EQ(plan.daughters, (std::vector<std::string>{"", ""}));

  // Reuses the same answer. A mother's last name that is not blank is kept, and a relation holding
  // markup is not in the list, so it is replaced.
  answer.fields["motherLast"] = "Jones";
  answer.fields["relation"] = "\"><script>";
  plan = familyPlanFromAnswer(answer);
  EXPECT_EQ(plan.motherLast, "Jones");
  EXPECT_EQ(plan.relation, "Marriage") << "a relation the list does not hold";
}

// The wizard command opens a modal whose markup the first checks pin. A "create" answer must close
// it and add the whole family as a single undoable change.
TEST_F(ProgramDialogsTest, TheWizardCreatesANamedFamilyInOneChangeArrangedAndSelected) {
  App& a = boot();
  EXPECT_TRUE(a.runCommand("wizard"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Family Wizard</h3>"));
  EXPECT_TRUE(shows("<label class=\"form-label\" for=\"wizFatherFirst\">Father / partner</label>"));
  EXPECT_TRUE(shows("placeholder=\"e.g. Tom, Bill  (or a number)\""));
  EXPECT_TRUE(shows("placeholder=\"e.g. Ann  (or a number)\""));
  EXPECT_TRUE(shows("<option value=\"Marriage\" selected>Marriage</option>"));
  EXPECT_TRUE(shows("<option value=\"LegalCohabitationAndSeparation\">Legal Cohabitation And Separation</option>"));
  EXPECT_TRUE(shows("<button class=\"btn primary\" data-dialog=\"create\">Create family</button>"));
  EXPECT_TRUE(shows("Leave names empty for unnamed people. The new family is placed and arranged automatically."));

  // Taken before the answer so that exactly one new undo entry can be checked afterwards.
  const std::size_t depth = a.session().undoStack().size();
  send("create", {{"fatherFirst", "John"}, {"fatherLast", "Smith"}, {"motherFirst", "Mary"}, {"motherLast", ""},
                  {"relation", "Engagement"}, {"sons", "Tom,, Bill"}, {"daughters", "Ann"}});
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(a.session().undoStack().size(), depth + 1) << "one change";
  const GenogramDocument& doc = a.document();
  // Five people: John, Mary, Tom and Bill (the empty piece between the commas dropped), and Ann.
  ASSERT_EQ(doc.individuals().size(), 5u);
  ASSERT_EQ(doc.families().size(), 1u);
  const XmlElement* family = doc.families()[0];
  EXPECT_EQ(pathText(family, "Relation"), "Engagement");

  struct Person {
    const char* name;
    const char* gender;
  };
  // Creation order is father, mother, sons as listed, then daughters. Mary takes "Smith" because
  // her last-name field was empty, and every child takes the father's last name.
  const Person expected[] = {{"John Smith", "M"}, {"Mary Smith", "F"}, {"Tom Smith", "M"}, {"Bill Smith", "M"},
                             {"Ann Smith", "F"}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(doc.displayName(doc.individuals()[i]), expected[i].name) << i;
    EXPECT_EQ(doc.gender(doc.individuals()[i]), expected[i].gender) << i;
  }
  // The family's ID attribute links both partners and all three children to it.
  EXPECT_EQ(doc.parentsOf(std::string(family->attr("ID"))).size(), 2u);
  EXPECT_EQ(doc.childrenOf(std::string(family->attr("ID"))).size(), 3u);

  // Arranged: the partners side by side, the children on one row below them, apart.
  const Point father = doc.pos(doc.individuals()[0]), mother = doc.pos(doc.individuals()[1]);
  EXPECT_EQ(father.y, mother.y);
  // The father is placed to the left of the mother.
  EXPECT_LT(father.x, mother.x);
  std::vector<double> childXs;
  for (std::size_t i = 2; i < 5; ++i) {
    const Point child = doc.pos(doc.individuals()[i]);
    EXPECT_LT(child.y, father.y) << "below the parents (y up)";
    EXPECT_EQ(child.y, doc.pos(doc.individuals()[2]).y);
    childXs.push_back(child.x);
  }
  // Sorting puts equal x values next to each other, so adjacent_find finding none proves no two
  // children share a column.
  std::sort(childXs.begin(), childXs.end());
  EXPECT_TRUE(std::adjacent_find(childXs.begin(), childXs.end()) == childXs.end()) << "no two children on one place";

  // The expected selection is every person in document order followed by the family, and the
  // comparison requires that exact order.
  std::vector<std::string> ids;
  for (const XmlElement* person : doc.individuals()) ids.emplace_back(person->attr("ID"));
  ids.emplace_back(family->attr("ID"));
  EXPECT_EQ(a.selection().keys(), ids);

  // The single undo entry recorded above must remove all five people at once.
  a.undo();
  EXPECT_TRUE(a.document().individuals().empty()) << "undone in one step";
}

// Number fields and blank parent names: 7 people are father, mother, two sons and three daughters,
// which gives the gender string "MFMMFFF".
TEST_F(ProgramDialogsTest, TheWizardWithNumbersMakesUnnamedChildrenAndWithoutNamesUnnamedParents) {
  App& a = boot();
  a.runCommand("wizard");
  send("create", {{"sons", " 2 "}, {"daughters", "3"}, {"relation", "Marriage"}});
  const GenogramDocument& doc = a.document();
  ASSERT_EQ(doc.individuals().size(), 7u);
  // Unnamed people get no Name element at all, not an empty one.
  for (const XmlElement* person : doc.individuals()) EXPECT_EQ(firstChild(person, "Name"), nullptr);
  std::string genders;
  for (const XmlElement* person : doc.individuals()) genders += doc.gender(person);
  EXPECT_EQ(genders, "MFMMFFF");

  // A son named while the father has no last name has only his first name.
  a.runCommand("wizard");
  // A second wizard run appends to the same document, so back() is Pyotr, the last person created.
  // His father has no last name to pass on, so no Last text results.
  send("create", {{"fatherFirst", "Ivan"}, {"sons", "Pyotr"}});
  EXPECT_EQ(doc.displayName(doc.individuals().back()), "Pyotr");
  EXPECT_EQ(pathText(doc.individuals().back(), "Name/Last"), "");
}

// --- About and Display Alphabets

TEST_F(ProgramDialogsTest, AboutShowsTheVersionAndTheKeys) {
  App& a = boot();
  EXPECT_TRUE(a.runCommand("about"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">About Rootweaver</h3>"));
  // Pins the header constant so the version written in the next expectation cannot drift from it
  // unnoticed.
  EXPECT_EQ(std::string(kVersion), "0.1.1");
  EXPECT_TRUE(shows("<p><b>Rootweaver</b> 0.1.1 \xE2\x80\x94 a genogram editor that reads and writes GenoPro "
                    "<code>.gno</code> files.</p>"));
  EXPECT_TRUE(shows("Rootweaver makes no network requests, sends no telemetry and keeps no logs."));
  EXPECT_TRUE(shows("<h4>Keyboard</h4>"));
  EXPECT_TRUE(shows("<tr><td><kbd>A / Shift+A</kbd></td><td>AutoArrange GenoMap / selection</td></tr>"));
  EXPECT_TRUE(shows("<tr><td><kbd>Shift+drag</kbd></td><td>Box select</td></tr>"));
  // An empty value is the dismissal, which closes About.
  send("");
  EXPECT_FALSE(a.dialogOpen());
}

// Each sample cell is one script's row; the loop counts them by searching again from one past the
// previous hit.
TEST_F(ProgramDialogsTest, DisplayAlphabetsShowsASampleOfEachScript) {
  App& a = boot();
  EXPECT_TRUE(a.runCommand("alphabets"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Display Alphabets</h3>"));
  EXPECT_TRUE(shows("Empty boxes mean a font for that script is missing."));
  EXPECT_TRUE(shows("<tr><td>Hebrew</td><td class=\"sample\" dir=\"auto\">\xD7\x90 \xD7\x91 \xD7\x92 \xD7\x93 \xD7\x94 "
                    "\xD7\x95</td></tr>"));
  EXPECT_TRUE(shows("<tr><td>Korean</td><td class=\"sample\" dir=\"auto\">\xEA\xB0\x80 \xEB\x82\x98 \xEB\x8B\xA4 "
                    "\xEA\xB0\x80\xEA\xB3\x84\xEB\x8F\x84</td></tr>"));
  std::size_t rows = 0;
  for (std::size_t at = modal().find("class=\"sample\""); at != std::string::npos; at = modal().find("class=\"sample\"", at + 1))
    ++rows;
  EXPECT_EQ(rows, 14u);
}

// --- Page Layout

TEST_F(ProgramDialogsTest, PageLayoutShowsTheLayoutAndOkReplacesIt) {
  // Seeded before boot so the app starts from this stored layout and the dialog must show it.
  store->data["rootweaver:prefs"] = R"({"layout":{"paper":"A3","landscape":false,"pagesWide":4,"title":false}})";
  App& a = boot();
  EXPECT_TRUE(a.runCommand("pageLayout"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Page Layout</h3>"));
  EXPECT_TRUE(shows("<option value=\"A3\" selected>A3</option>"));
  EXPECT_TRUE(shows("<option value=\"portrait\" selected>Portrait</option>"));
  // The pages-wide input is bounded 1 to 10 in whole steps.
  EXPECT_TRUE(shows("type=\"number\" id=\"layoutPages\" name=\"pagesWide\" min=\"1\" max=\"10\" step=\"1\" value=\"4\""));
  // The stored title is false, so the checkbox carries no checked attribute.
  EXPECT_TRUE(shows("<input type=\"checkbox\" id=\"layoutTitle\" name=\"title\" value=\"Y\" />"));
  EXPECT_TRUE(shows("View \xE2\x80\xBA Display Page Layout shows the page edges on the GenoMap."));

  // OK on what the dialog shows keeps the layout.
  send("ok", {{"paper", "A3"}, {"orientation", "portrait"}, {"pagesWide", "4"}, {"title", ""}});
  // Writing the parsed layout back reproduces the seeded key order paper, landscape, pagesWide,
  // title.
  EXPECT_EQ(json::write(storedPrefs()["layout"]), R"({"paper":"A3","landscape":false,"pagesWide":4,"title":false})");

  // pagesWide is rounded (2.6 gives 3) and clamped to 1..10 (15 gives 10, -3 gives 1); a
  // non-number or empty field gives 1. Cases run in order, so the unknown paper "Napkin" keeps the
  // A4 the case before it stored.
  struct Case {
    std::map<std::string, std::string> fields;
    const char* layout;
  } cases[] = {
      {{{"paper", "Legal"}, {"orientation", "landscape"}, {"pagesWide", "2"}, {"title", "Y"}},
       R"({"paper":"Legal","landscape":true,"pagesWide":2,"title":true})"},
      {{{"paper", "A4"}, {"orientation", "portrait"}, {"pagesWide", "2.6"}, {"title", "Y"}},
       R"({"paper":"A4","landscape":false,"pagesWide":3,"title":true})"},
      {{{"paper", "A4"}, {"orientation", "portrait"}, {"pagesWide", "15"}, {"title", ""}},
       R"({"paper":"A4","landscape":false,"pagesWide":10,"title":false})"},
      {{{"paper", "A4"}, {"orientation", "portrait"}, {"pagesWide", "-3"}, {"title", ""}},
       R"({"paper":"A4","landscape":false,"pagesWide":1,"title":false})"},
      {{{"paper", "A4"}, {"orientation", "portrait"}, {"pagesWide", "many"}, {"title", ""}},
       R"({"paper":"A4","landscape":false,"pagesWide":1,"title":false})"},
      {{{"paper", "A4"}, {"orientation", "portrait"}, {"pagesWide", ""}, {"title", ""}},
       R"({"paper":"A4","landscape":false,"pagesWide":1,"title":false})"},
      // A paper the list does not hold keeps the current one.
      {{{"paper", "Napkin"}, {"orientation", "landscape"}, {"pagesWide", "1"}, {"title", "Y"}},
       R"({"paper":"A4","landscape":true,"pagesWide":1,"title":true})"},
  };
  // OK closes the dialog, so each case reopens it first.
  for (const Case& c : cases) {
    a.runCommand("pageLayout");
    send("ok", c.fields);
    EXPECT_EQ(json::write(storedPrefs()["layout"]), c.layout);
  }
  // The in-memory preferences agree with what was stored.
  EXPECT_EQ(a.preferences().layout.paper, "A4");
  EXPECT_TRUE(a.preferences().layout.landscape);

  // Cancel keeps it.
  a.runCommand("pageLayout");
  // The last case stored title true, so the reopened dialog checks the box.
  EXPECT_TRUE(shows("<input type=\"checkbox\" id=\"layoutTitle\" name=\"title\" value=\"Y\" checked />"));
  send("cancel", {{"paper", "Letter"}, {"orientation", "portrait"}, {"pagesWide", "5"}, {"title", ""}});
  EXPECT_EQ(json::write(storedPrefs()["layout"]), R"({"paper":"A4","landscape":true,"pagesWide":1,"title":true})");
}

// --- Translate Menus

TEST_F(ProgramDialogsTest, TheLabelsOfferedAreSeenAndMenuLabelsOnceEachSorted) {
  // translateLabel on text that is in no menu still marks it as seen, so it joins the labels
  // offered.
  App& a = boot();
  (void)a.translateLabel("zebra label seen");
  (void)a.translateLabel("Family Wizard\xE2\x80\xA6");  // also a command's label
  const std::vector<std::string> labels = labelsToTranslate(a);
  auto count = [&](const std::string& label) { return std::count(labels.begin(), labels.end(), label); };
  EXPECT_EQ(count("zebra label seen"), 1);
  EXPECT_EQ(count("Family Wizard\xE2\x80\xA6"), 1);
  EXPECT_EQ(count("Back to English"), 1);
  // Commands that share one label contribute it only once.
  EXPECT_EQ(count("Table Layout\xE2\x80\xA6"), 1) << "a family of commands gives its label once";
  EXPECT_EQ(count(""), 0);
  // Locale-aware order: case does not separate "about" words from "Zoom" ones.
  for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_LE(compareText(labels[i - 1], labels[i]), 0) << labels[i];
  EXPECT_GT(std::find(labels.begin(), labels.end(), "zebra label seen") - labels.begin(),
            std::find(labels.begin(), labels.end(), "Back to English") - labels.begin());
}

// The dialog's answers are "filter", "typed:INDEX", "save", "cancel" and "reset". INDEX is a
// position in labelsToTranslate(a), so the test takes its indexes from that same list.
TEST_F(ProgramDialogsTest, TranslateMenusFiltersTypesSavesAndResets) {
  App& a = boot();
  EXPECT_TRUE(a.runCommand("translate"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Translate Menus</h3>"));
  EXPECT_TRUE(shows("class=\"modal wide\""));
  EXPECT_TRUE(shows("placeholder=\"Filter\xE2\x80\xA6\""));
  EXPECT_TRUE(shows("<th>English</th><th>Your translation</th>"));
  const std::vector<std::string> labels = labelsToTranslate(a);
  const std::size_t wizard = std::find(labels.begin(), labels.end(), "Family Wizard\xE2\x80\xA6") - labels.begin();
  const std::size_t english = std::find(labels.begin(), labels.end(), "Back to English") - labels.begin();
  // Guards the "typed:" answers below against naming a row that does not exist.
  ASSERT_LT(wizard, labels.size());

  // The filter keeps the labels that contain its text, whatever the case.
  send("filter", {{"value", "WIZARD"}});
  const std::string& rows = host.html["translateRows"];
  EXPECT_NE(rows.find("<td>Family Wizard\xE2\x80\xA6</td>"), std::string::npos);
  EXPECT_EQ(rows.find("Back to English"), std::string::npos);

  // Typing stores the text as typed (markup in it stays text); a blank one removes the entry.
  send("typed:" + std::to_string(wizard), {{"value", "<b>Assistant & Co</b>"}});
  send("typed:" + std::to_string(english), {{"value", "Retour"}});
  send("typed:" + std::to_string(english), {{"value", "   "}});
  send("filter", {{"value", "wizard"}});
  // The stored markup is shown escaped inside the value attribute.
  EXPECT_NE(host.html["translateRows"].find("value=\"&lt;b&gt;Assistant &amp; Co&lt;/b&gt;\""), std::string::npos);
  send("filter", {{"value", "english"}});
  EXPECT_NE(host.html["translateRows"].find("<td>Back to English</td><td><input class=\"cell\" type=\"text\" id=\"translate-" +
                                            std::to_string(english) + "\" placeholder=\"Back to English\" aria-label=\"Back to "
                                            "English\" value=\"\""),
            std::string::npos)
      << "the blanked translation is gone";
  EXPECT_TRUE(a.preferences().translations.empty()) << "the dialog works on a copy";

  send("save");
  EXPECT_FALSE(a.dialogOpen());
  const std::map<std::string, std::string> expected{{"Family Wizard\xE2\x80\xA6", "<b>Assistant & Co</b>"}};
  EXPECT_EQ(a.preferences().translations, expected);
  // The store holds the raw text, unescaped apart from JSON's own rules.
  EXPECT_EQ(json::write(storedPrefs()["translations"]), R"({"Family Wizard…":"<b>Assistant & Co</b>"})");
  EXPECT_EQ(a.translateLabel("Family Wizard\xE2\x80\xA6"), "<b>Assistant & Co</b>");
  // A label with no translation comes back unchanged.
  EXPECT_EQ(a.translateLabel("Back to English"), "Back to English");

  // The dialog opens again on the stored translations; Cancel keeps them, Reset empties them.
  a.runCommand("translate");
  send("filter", {{"value", "wizard"}});
  EXPECT_NE(host.html["translateRows"].find("value=\"&lt;b&gt;Assistant &amp; Co&lt;/b&gt;\""), std::string::npos);
  // Edits followed by cancel must leave the saved translations as they were.
  send("typed:" + std::to_string(wizard), {{"value", "Other"}});
  send("cancel");
  EXPECT_EQ(a.preferences().translations, expected);
  a.runCommand("translate");
  // Reset both clears the translations in memory and writes an empty object to the store.
  send("reset");
  EXPECT_TRUE(a.preferences().translations.empty());
  EXPECT_EQ(json::write(storedPrefs()["translations"]), "{}");
  EXPECT_EQ(a.translateLabel("Family Wizard\xE2\x80\xA6"), "Family Wizard\xE2\x80\xA6");

  // Back to English does the same without a dialog.
  a.preferences().translations = expected;
  EXPECT_TRUE(a.runCommand("translateReset"));
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_TRUE(a.preferences().translations.empty());
  EXPECT_EQ(json::write(storedPrefs()["translations"]), "{}");
}

// The 300 extra labels push the list well past the rows rendered at first, so windowing shows.
TEST_F(ProgramDialogsTest, TranslateMenusHoldsOnlyAWindowOfRowsThatFollowsScrolling) {
  App& a = boot();
  for (int i = 0; i < 300; ++i) (void)a.translateLabel("Label " + std::to_string(1000 + i));
  const std::vector<std::string> labels = labelsToTranslate(a);
  ASSERT_GT(labels.size(), 300u);
  a.runCommand("translate");
  // Counts the rendered label rows by their opening markup.
  auto rowsInPage = [&] {
    const std::string& rows = host.html["translateRows"];
    std::size_t count = 0;
    for (std::size_t at = rows.find("<tr><td>"); at != std::string::npos; at = rows.find("<tr><td>", at + 1)) ++count;
    return count;
  };
  // Reads the integer after each "height:" (7 characters), one per spacer row, top then bottom.
  auto spacers = [&] {
    const std::string& rows = host.html["translateRows"];
    std::vector<long> heights;
    for (std::size_t at = rows.find("height:"); at != std::string::npos; at = rows.find("height:", at + 1))
      heights.push_back(std::strtol(rows.c_str() + at + 7, nullptr, 10));
    return heights;
  };
  EXPECT_EQ(rowsInPage(), kGridFirstRows);
  // At first the top spacer is 0 and the bottom one covers every row not rendered, for example
  // (labels - kGridFirstRows) * kGridRowHeight.
  EXPECT_EQ(spacers(), (std::vector<long>{0, static_cast<long>((labels.size() - kGridFirstRows) * kGridRowHeight)}));
  // Scrolled to the 200th row: the rows around it, the spacers standing for the others.
  send("scroll", {{"top", std::to_string(200 * kGridRowHeight)}, {"height", "600"}});
  const std::string& rows = host.html["translateRows"];
  EXPECT_NE(rows.find("<td>" + labels[200] + "</td>"), std::string::npos);
  EXPECT_NE(rows.find("<td>" + labels[219] + "</td>"), std::string::npos);
  EXPECT_EQ(rows.find("<td>" + labels[0] + "</td>"), std::string::npos);
  const std::vector<long> heights = spacers();
  ASSERT_EQ(heights.size(), 2u);
  // Spacer heights in rows plus the rendered rows add up to the total, so no label is lost or
  // counted twice.
  EXPECT_EQ((heights[0] + heights[1]) / kGridRowHeight + static_cast<long>(rowsInPage()), static_cast<long>(labels.size()));
  // What was typed in a row that left the window is kept.
  send("typed:200", {{"value", "Zweihundert"}});
  send("scroll", {{"top", "0"}, {"height", "600"}});
  send("save");
  EXPECT_EQ(a.preferences().translations.at(labels[200]), "Zweihundert");
}

// --- Phrase Editor

TEST_F(ProgramDialogsTest, ThePhraseEditorStoresTheReportsWording) {
  // Individuals has a stored phrase and Notes has an empty one.
  store->data["rootweaver:prefs"] = R"({"phrases":{"Individuals":"Personen","Notes":""}})";
  App& a = boot();
  EXPECT_TRUE(a.runCommand("phrases"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Phrase Editor</h3>"));
  EXPECT_TRUE(shows("Wording used by Tools \xE2\x80\xBA Generate Report."));
  EXPECT_TRUE(shows("<label class=\"form-label\" for=\"phrase-Individuals\">Individuals</label>"));
  EXPECT_TRUE(shows("id=\"phrase-Individuals\" name=\"phrase-Individuals\" value=\"Personen\""));
  EXPECT_TRUE(shows("name=\"phrase-Notes\" value=\"Notes\"")) << "an empty stored phrase shows the wording used";
  // A phrase with no stored text shows its default wording.
  EXPECT_TRUE(shows("value=\"Confidential: contains personal health information.\""));

  std::map<std::string, std::string> fields;
  // Starts every field at its default wording, then changes two of them.
  for (const ReportPhrase& phrase : reportPhrases()) fields["phrase-" + std::string(phrase.key)] = std::string(phrase.wording);
  fields["phrase-Individuals"] = "Menschen <&>";
  fields["phrase-Families"] = "";
  send("save", fields);
  EXPECT_FALSE(a.dialogOpen());
  // Every key is stored, including those left at their default and the empty Families one.
  EXPECT_EQ(a.preferences().phrases.size(), reportPhrases().size()) << "every key with its field's text";
  EXPECT_EQ(a.preferences().phrases.at("Individuals"), "Menschen <&>");
  EXPECT_EQ(storedPrefs()["phrases"]["Individuals"].asString(), "Menschen <&>");
  const std::string report = htmlReport(a.document(), "t", a.renderOptions(), a.preferences().phrases, "now");
  // The report escapes the stored text, while the preferences and the store keep it raw.
  EXPECT_NE(report.find("<h2>Menschen &lt;&amp;&gt;</h2>"), std::string::npos) << "used by the report, escaped";
  EXPECT_NE(report.find("<h2>Families</h2>"), std::string::npos) << "an empty phrase keeps the default";

  a.runCommand("phrases");
  EXPECT_TRUE(shows("value=\"Menschen &lt;&amp;&gt;\""));
  // Cancel with changed fields applies none of them.
  send("cancel", fields);
  EXPECT_EQ(a.preferences().phrases.at("Individuals"), "Menschen <&>");
  a.runCommand("phrases");
  // "defaults" clears every phrase and writes an empty object to the store.
  send("defaults", fields);
  EXPECT_TRUE(a.preferences().phrases.empty());
  EXPECT_EQ(json::write(storedPrefs()["phrases"]), "{}");
}

// --- Check for updates

TEST_F(ProgramDialogsTest, CheckForUpdatesOpensOnlyTheDownloadPage) {
  const std::string opening =
      "You have Rootweaver 0.1.1. Opening the download page in your browser\xE2\x80\xA6";
  const std::string fallback = "Download page: https://rootweaver.app/download";
  {
    App& a = boot();
    EXPECT_TRUE(a.runCommand("updates"));
    EXPECT_EQ(host.windows, std::vector<std::string>{"https://rootweaver.app/download"});
    EXPECT_EQ(host.text["toast"], opening);
    // Makes openWindow report a refusal, so the toast switches to the fallback text.
    host.windowsOpen = false;
    a.runCommand("updates");
    EXPECT_EQ(host.text["toast"], fallback) << "a window the browser refused names the address";
  }
  // A second app booted with the shell present must use the shell's open_url command instead of a
  // web-view window.
  StartFacts f = facts();
  f.shellPresent = true;
  App& a = boot(f);
  // Clears what boot recorded so only this command's call is counted.
  host.calls.clear();
  host.windows.clear();
  a.runCommand("updates");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "open_url");
  EXPECT_EQ(host.calls[0].args, R"({"url":"https://rootweaver.app/download"})");
  EXPECT_TRUE(host.windows.empty()) << "the shell opens it, not the web view";
  // The test calls the recorded callback itself, first with success and then with failure, to
  // check both toasts.
  host.calls[0].done(true, "true");
  EXPECT_EQ(host.text["toast"], opening);
  host.calls[0].done(false, "could not open https://rootweaver.app/download: no browser");
  EXPECT_EQ(host.text["toast"], fallback);
}

// --- Cancelled dialogs

TEST_F(ProgramDialogsTest, ACancelledOrDismissedDialogChangesNothing) {
  // Adds one person so the document is not empty, then snapshots the document, the undo depth and
  // the stored preferences. savePrefs makes the prefs key exist for .at.
  App& a = boot();
  a.runCommand("male");
  const std::string before = xml();
  const std::size_t depth = a.session().undoStack().size();
  a.savePrefs();
  const std::string prefs = store->data.at("rootweaver:prefs");
  struct Case {
    const char* command;
    const char* button;  // the value of the dismissing button; "" is the close button, Escape or the backdrop
    std::map<std::string, std::string> fields;
  } cases[] = {
      {"wizard", "cancel", {{"fatherFirst", "X"}, {"sons", "3"}}},
      {"wizard", "", {{"fatherFirst", "X"}, {"sons", "3"}}},
      {"pageLayout", "", {{"paper", "A3"}, {"pagesWide", "3"}}},
      {"translate", "cancel", {}},
      {"translate", "", {}},
      {"phrases", "", {{"phrase-Individuals", "X"}}},
      {"tagEditor", "", {{"name-0", "X"}}},
      {"about", "", {}},
      {"alphabets", "", {}},
  };
  for (const Case& c : cases) {
    // Labels any failure with the command and button of the case.
    SCOPED_TRACE(std::string(c.command) + " / \"" + c.button + "\"");
    // Each case must open a dialog, close it on its dismissal, and leave the document, the undo
    // stack and the stored preferences exactly as snapshotted.
    ASSERT_TRUE(a.runCommand(c.command));
    ASSERT_TRUE(a.dialogOpen());
    send(c.button, c.fields);
    EXPECT_FALSE(a.dialogOpen());
    EXPECT_EQ(xml(), before);
    EXPECT_EQ(a.session().undoStack().size(), depth);
    EXPECT_EQ(store->data.at("rootweaver:prefs"), prefs);
  }
}

}  // namespace
}  // namespace rw::ui
