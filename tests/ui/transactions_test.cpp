// Change transactions, undo and redo, the recovery copy and the preferences.
#include "ui_fixture.h"

#include "model/xml.h"
#include "platform/json.h"

namespace rw::ui {
namespace {

using testing::AppTest;
using testing::RecordingHost;

// An edit that leaves a visible trace: a numbered Individual.
void addPerson(App& app, int n) {
  // One change is one undo step; the ID is 10000 plus n, so n = 1 gives "ind10001", the key used
  // by the selection test.
  app.change([&app, n] {
    auto& doc = app.editableDocument();
    auto& person = doc.coll("Individuals").append(makeElement("Individual"));
    person.setAttr("ID", "ind" + std::to_string(10000 + n));
  });
}

TEST_F(AppTest, UndoStackKeepsTheNewest200) {
  App& a = boot();
  const std::string blank = xml();
  addPerson(a, 1);
  const std::string afterFirst = xml();
  // 201 edits in all against a limit of 200: the oldest snapshot, the blank document, is dropped,
  // so 200 undos end after the first edit.
  for (int i = 2; i <= 201; ++i) addPerson(a, i);
  EXPECT_EQ(a.session().undoStack().size(), DocumentSession::undoLimit);
  for (int i = 0; i < 200; ++i) a.undo();
  EXPECT_EQ(xml(), afterFirst) << "the snapshot of the blank document was dropped";
  EXPECT_NE(xml(), blank);
  // A further undo on an empty stack leaves the document as it is.
  a.undo();
  EXPECT_EQ(xml(), afterFirst) << "an empty undo stack does nothing";
  // Opening a document pushes its snapshot under the same limit.
  for (int i = 2; i <= 201; ++i) addPerson(a, i);
  const std::string beforeOpen = xml();
  const std::string bare = "<GenoPro><Individuals><Individual ID=\"x\"/></Individuals></GenoPro>";
  a.openFile("Other.xml", std::vector<std::uint8_t>(bare.begin(), bare.end()));
  EXPECT_EQ(a.session().undoStack().size(), DocumentSession::undoLimit);
  a.undo();
  EXPECT_EQ(xml(), beforeOpen);
}

TEST_F(AppTest, UndoRedoAreByteForByteAndAChangeEmptiesRedo) {
  App& a = boot();
  addPerson(a, 1);
  addPerson(a, 2);
  const std::string two = xml();
  a.undo();
  const std::string one = xml();
  a.redo();
  EXPECT_EQ(xml(), two);
  a.undo();
  EXPECT_EQ(xml(), one);
  // One undo leaves exactly one step to redo, and the redo button is enabled.
  EXPECT_EQ(a.session().redoStack().size(), 1u);
  EXPECT_FALSE(host.hasAttr("redoBtn", "disabled"));
  // A new change empties the redo stack and disables the redo button.
  addPerson(a, 3);
  EXPECT_TRUE(a.session().redoStack().empty());
  EXPECT_TRUE(host.hasAttr("redoBtn", "disabled"));
  EXPECT_FALSE(host.hasAttr("undoBtn", "disabled"));
}

TEST_F(AppTest, AnEditThatChangesNothingStillLeavesAnUndoStep) {
  App& a = boot();
  // Even a change that edits nothing pushes a snapshot.
  a.change([] {});
  EXPECT_EQ(a.session().undoStack().size(), 1u);
}

TEST_F(AppTest, ReadOnlyRefusesChangesButNotUndo) {
  App& a = boot();
  addPerson(a, 1);
  // The command toggles read-only, announces it and marks the page root, whose id is the empty
  // string.
  a.runCommand("readOnly");
  EXPECT_EQ(host.text["toast"], "Read-only: the document can't be changed");
  EXPECT_TRUE(host.hasClass("", "read-only"));
  const std::string before = xml();
  bool ran = false;
  // In read-only mode change never runs its function, shows the read-only message and records no
  // step.
  a.change([&ran] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(host.text["toast"], std::string(App::readOnlyMessage));
  EXPECT_EQ(xml(), before);
  EXPECT_EQ(a.session().undoStack().size(), 1u);
  // Undo still runs and takes back the person added before.
  a.undo();
  EXPECT_NE(xml(), before) << "undo is not blocked";
  a.runCommand("readOnly");
  EXPECT_EQ(host.text["toast"], "Editing enabled");
  EXPECT_FALSE(host.hasClass("", "read-only"));
}

TEST_F(AppTest, UndoDropsSelectedIdsThatNoLongerResolve) {
  App& a = boot();
  addPerson(a, 1);
  a.selection().replace({"ind10001"});
  // Undo removes ind10001, so it drops out of the selection, and redo does not put it back.
  a.undo();
  EXPECT_TRUE(a.selection().keys().empty());
  a.redo();
  EXPECT_TRUE(a.selection().keys().empty()) << "redo does not bring the selection back";
}

TEST_F(AppTest, RecoveryCopyIsWrittenAfterEachChangeAndRestoredAtStart) {
  App& a = boot();
  // Emptied so that any key found later was written during this test.
  store->data.clear();
  addPerson(a, 1);
  // The copy is written by its timer, once for a burst of edits.
  ASSERT_EQ(host.timers.count("recovery"), 1u);
  EXPECT_EQ(host.timers["recovery"], App::recoveryDelayMilliseconds);
  EXPECT_FALSE(store->data.count("rootweaver:last")) << "not yet written";
  const int starts = host.timerStarts;
  addPerson(a, 2);
  // A second edit while a copy is pending starts no new timer, so one write covers the burst.
  EXPECT_EQ(host.timerStarts, starts) << "a pending copy is not rescheduled";
  // Erasing the entry before onTimer plays the part of the host firing the timer.
  host.timers.erase("recovery");
  a.onTimer(Timer::recovery);
  json::Value rec = json::parse(store->data["rootweaver:last"]);
  EXPECT_EQ(rec["xml"].asString(), xml()) << "the copy holds both edits";
  EXPECT_EQ(rec["name"].asString(), "Untitled.gno");
  // The name field is trimmed and given the .gno extension.
  a.onField("docName", "  Smith family ");
  EXPECT_EQ(a.session().name(), "Smith family.gno");
  const std::string saved = xml();
  // Leaving the page writes what is pending without waiting for the timer.
  a.flushRecoveryCopy();
  EXPECT_EQ(host.timers.count("recovery"), 0u) << "the timer is cancelled";
  EXPECT_EQ(json::parse(store->data["rootweaver:last"])["name"].asString(), "Smith family.gno");

  // A second app on a new host but the same store restores the document and name, and shows the
  // name without its extension.
  RecordingHost host2;
  App next(host2);
  next.boot(facts());
  EXPECT_EQ(next.document().toXml(), saved);
  EXPECT_EQ(next.session().name(), "Smith family.gno");
  EXPECT_EQ(host2.values["docName"], "Smith family");
}

TEST_F(AppTest, RecoveryOffRemovesTheCopy) {
  App& a = boot();
  addPerson(a, 1);
  a.flushRecoveryCopy();
  ASSERT_TRUE(store->data.count("rootweaver:last"));
  addPerson(a, 2);  // a copy pending when the copy is switched off is never written
  // Switching the copy off deletes the stored copy and saves keepRecovery as false.
  a.runCommand("recovery");
  EXPECT_FALSE(store->data.count("rootweaver:last"));
  EXPECT_EQ(host.text["toast"], "Recovery copy deleted; nothing is stored between sessions");
  EXPECT_FALSE(json::parse(store->data["rootweaver:prefs"])["keepRecovery"].asBool());
  // Later edits, a fired timer and a flush write nothing while the copy is off.
  addPerson(a, 3);
  a.onTimer(Timer::recovery);
  a.flushRecoveryCopy();
  EXPECT_FALSE(store->data.count("rootweaver:last"));
  RecordingHost host2;
  App next(host2);
  next.boot(facts());
  EXPECT_FALSE(next.preferences().keepRecovery);
  EXPECT_EQ(next.document().toXml(), GenogramDocument::blank().toXml());
}

TEST_F(AppTest, UnreadableStoredRecordsStartClean) {
  const char* recoveries[] = {"not json", R"({"xml":"<GenoPro/></Individuals><GenoPro/>","name":"x.gno"})", R"({"xml":""})", "[1,2]"};
  // Each unreadable record (not JSON, bad XML, empty XML, an array), together with broken
  // preferences, starts a blank Untitled document with default preferences and no toast.
  for (const char* r : recoveries) {
    store->data = {{"rootweaver:last", r}, {"rootweaver:prefs", "{bad"}};
    // The host is reset so that state from the previous case cannot leak into this one.
    host = {};
    App& a = boot();
    EXPECT_EQ(xml(), GenogramDocument::blank().toXml()) << r;
    EXPECT_EQ(a.session().name(), "Untitled.gno") << r;
    EXPECT_TRUE(a.preferences().gridLines);
    EXPECT_EQ(host.text["toast"], "") << "no message";
  }
}

TEST_F(AppTest, PreferencesReadingRules) {
  // Mixes well-formed values with numbers and strings where booleans are expected, to show which
  // fields take them.
  store->data["rootweaver:prefs"] = R"({"theme":"dark","pictureMode":1,"keepRecovery":0,"gridLines":false,
    "bars":{"emotional":false},"layout":{"paper":"A4","pagesWide":2},"medical":{"diamond":true},
    "kinship":"yes","smoothLines":"no","phrases":{"intro":"Hello"},"translations":{"File":"Fichier"}})";
  App& a = boot();
  const Preferences& s = a.preferences();
  EXPECT_EQ(s.theme, "dark");
  // The theme is applied to the page root as data-theme.
  EXPECT_EQ(host.attrs[""]["data-theme"], "dark");
  EXPECT_TRUE(s.pictureMode);
  EXPECT_TRUE(s.keepRecovery) << "only the value false switches it off";
  EXPECT_FALSE(s.gridLines);
  EXPECT_EQ(host.attrs["grid"]["visibility"], "hidden");
  EXPECT_TRUE(s.bars.standard);
  EXPECT_FALSE(s.bars.emotional);
  EXPECT_EQ(s.layout.paper, "A4");
  EXPECT_TRUE(s.layout.landscape) << "merged over the defaults field by field";
  EXPECT_EQ(s.layout.pagesWide, 2);
  EXPECT_EQ(s.medical.diamond, std::optional<bool>(true));
  EXPECT_FALSE(s.medical.diagonal.has_value());
  EXPECT_TRUE(s.kinship);
  EXPECT_FALSE(s.smoothLines) << "taken only when it is a bool";
  EXPECT_EQ(s.phrases.at("intro"), "Hello");
  // Labels with a stored translation are replaced; others come back unchanged.
  EXPECT_EQ(a.translateLabel("File"), "Fichier");
  EXPECT_EQ(a.translateLabel("Edit"), "Edit");
}

TEST_F(AppTest, PreferencesRecordHasItsFieldsInOrder) {
  App& a = boot();
  a.runCommand("gridLines");
  json::Value p = json::parse(store->data["rootweaver:prefs"]);
  std::vector<std::string> names;
  for (const auto& m : p.members()) names.push_back(m.first);
  // The record keeps a fixed field order, and theme is written only once it has a value.
  EXPECT_EQ(names, (std::vector<std::string>{"pictureMode", "keepRecovery", "bars", "gridLines", "medical", "layout",
                                              "kinship", "smoothLines", "phrases", "translations"}))
      << "theme is absent while unset";
  EXPECT_FALSE(p["gridLines"].asBool());
  a.runCommand("theme");
  EXPECT_EQ(json::parse(store->data["rootweaver:prefs"])["theme"].asString(), "dark");
}

TEST_F(AppTest, StoreFailuresAreSilent) {
  // With every store write failing, edits and preference changes still go through and no toast is
  // shown.
  store->failWrites = true;
  App& a = boot();
  addPerson(a, 1);
  a.runCommand("gridLines");
  EXPECT_EQ(host.text["toast"], "");
  EXPECT_EQ(a.session().undoStack().size(), 1u);
}

TEST_F(AppTest, NotationInEffect) {
  // Only the exact lower-case values "nsgc" and "genopro" are taken; other casing, an empty value
  // or no value gives mcgoldrick.
  struct Case { const char* value; const char* want; } cases[] = {
      {nullptr, "mcgoldrick"}, {"nsgc", "nsgc"}, {"genopro", "genopro"}, {"NSGC", "mcgoldrick"}, {"", "mcgoldrick"}};
  for (const auto& c : cases) {
    App& a = boot();
    // The value is written through a change into Global/Display/SymbolNotation of a freshly booted
    // document.
    if (c.value) a.change([&] { setPathText(*a.editableDocument().root, "Global/Display/SymbolNotation", c.value); });
    EXPECT_EQ(a.notationInEffect(), c.want) << (c.value ? c.value : "absent");
  }
}

TEST(BaseName, DropsGnoOrFallsBack) {
  struct Case { const char* docName; const char* want; } cases[] = {
      {"Smith.gno", "Smith"}, {"Smith.GNO", "Smith"}, {".gno", "genogram"}, {"notes.xml", "notes.xml"}, {"", "genogram"}};
  for (const auto& c : cases) EXPECT_EQ(baseName(c.docName), c.want) << c.docName;
}

}  // namespace
}  // namespace rw::ui
