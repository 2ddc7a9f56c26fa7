// XML Diff and the Tag Editor through their commands: choosing the other file, what the dialogs
// show, and the custom fields saved in one change.
#include "../common/genopro_fixture.h"
#include "model/custom_fields.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Copies each character of the text into one byte, giving file contents in the form onFiles takes
// for a picked file.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Fixture for the tool dialogs: it opens the fixture genogram, stands in for the user picking a
// file or answering the dialog, and reads back what the host last put in the modal.
class ToolDialogsTest : public AppTest {
 protected:
  // Boots with the given start facts, then opens the fixture under the name arpad.gno, which is
  // the name the diff summary quotes as the open document.
  App& openArpad(StartFacts f) {
    App& a = boot(f);
    a.openDocument(test::genoProFixture("arpad.gno"), "arpad.gno");
    return a;
  }
  App& openArpad() { return openArpad(facts()); }
  // Hands one named file to the app as if chosen through the pickFile input; whichever command
  // asked for a file receives it.
  void pick(std::string name, std::vector<std::uint8_t> bytes) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    files.emplace_back(std::move(name), std::move(bytes));
    app->onFiles(FileSource::pickFile, std::move(files));
  }
  // Answers the open dialog the way the page would: the value names the action (such as "save",
  // "add" or "remove:0") and the fields carry what is typed in the form.
  void send(std::string value, std::map<std::string, std::string> fields = {}) {
    app->onDialog(DialogAnswer{std::move(value), std::move(fields)});
  }
  // Returns the markup last set into modalRoot by reference, so each call sees the newest
  // rendering; operator[] yields an empty string if nothing was set yet.
  const std::string& modal() { return host.html["modalRoot"]; }
};

// The picked file is the "from" side and the open document the "to" side, so an edit made only in
// the picked copy reads as old value to current value.
TEST_F(ToolDialogsTest, XmlDiffComparesAPickedFileWithTheOpenDocument) {
  App& a = openArpad();
  // Kept both as the base of the older copy and to prove at the end that the comparison leaves the
  // open document unchanged.
  const std::string current = xml();
  // The older file: Konstancia born a year later, Јелена not there yet.
  GenogramDocument older = GenogramDocument::parse(current);
  setPathText(*older.byId("ind00009"), "Birth/Date", "17 Feb 1181");
  // Removing an individual from the older copy makes it show up as added when going from older to
  // current.
  removeChild(older.coll("Individuals"), older.byId("ind00015"));

  // The command returns true but only clicks the hidden file input; the dialog opens once pick
  // delivers the bytes.
  EXPECT_TRUE(a.runCommand("xmlDiff"));
  EXPECT_EQ(host.clicked.back(), "pickFile");
  EXPECT_EQ(host.attrs["pickFile"]["accept"], ".gno,.xml");
  pick("older.xml", bytesOf(older.toXml()));
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_NE(modal().find("<h3 id=\"modalTitle\">XML Diff</h3>"), std::string::npos);
  // Two differences: the changed birth date and the added individual.
  EXPECT_NE(modal().find("2 differences from &quot;older.xml&quot; to &quot;arpad.gno&quot;."), std::string::npos);
  EXPECT_NE(modal().find("<tr class=\"diff-changed\"><td>changed</td><td>Individual</td><td title=\"ind00009\">ind00009</td>"
                         "<td>Konstancia \xC3\x81rp\xC3\xA1" "d</td><td><div>Birth/Date: \xE2\x80\x9C" "17 Feb 1181\xE2\x80\x9D "
                         "\xE2\x86\x92 \xE2\x80\x9C" "17 Feb 1180\xE2\x80\x9D</div></td></tr>"),
            std::string::npos)
      << modal();
  EXPECT_NE(modal().find("<tr class=\"diff-added\"><td>added</td><td>Individual</td>"), std::string::npos);
  EXPECT_EQ(xml(), current) << "the open document is never changed";
  // The comparison adds no undo step beyond at most the one left by opening the document.
  EXPECT_TRUE(a.session().undoStack().size() <= 1);

  // The same content; a damaged file; a long matching key cut to 40 characters.
  send("");
  a.runCommand("xmlDiff");
  pick("same.gno", bytesOf(current));
  EXPECT_NE(modal().find("<p>The documents have the same content.</p>"), std::string::npos);
  send("");
  a.runCommand("xmlDiff");
  // Bytes that cannot be read as a document leave no dialog open and report the failure in the
  // toast instead.
  pick("broken.gno", bytesOf("PK\x03\x04 not really"));
  EXPECT_FALSE(a.dialogOpen());
  // rfind with position 0 only matches at the start, so this checks that the toast begins with the
  // prefix.
  EXPECT_EQ(host.text["toast"].rfind("Could not compare: ", 0), 0u) << host.text["toast"];
  a.runCommand("xmlDiff");
  // XML whose elements are never closed fails the same way.
  pick("broken.xml", bytesOf("<GenoPro><Individuals>"));
  EXPECT_EQ(host.text["toast"].rfind("Could not compare: ", 0), 0u) << host.text["toast"];
  a.runCommand("xmlDiff");
  // A label carries no ID, so its markup serves as the matching key; being longer than 40
  // characters, the key cell is cut and ends in the cut mark, while the text cell keeps the whole
  // text.
  pick("labels.xml", bytesOf("<GenoPro><Labels><Label><Text>A label with a rather long text in it</Text></Label></Labels></GenoPro>"));
  EXPECT_NE(modal().find("\xE2\x80\xA6</td>"), std::string::npos) << "the key (the label's markup) is cut";
  EXPECT_NE(modal().find("<td>A label with a rather long text in it</td>"), std::string::npos);
}

// With a shell present there is no file input: the app makes one open_dialog call whose arguments
// carry a filter for gno and xml files.
TEST_F(ToolDialogsTest, XmlDiffAsksTheShellForTheFile) {
  StartFacts f = facts();
  f.shellPresent = true;
  App& a = openArpad(f);
  // Cleared so that only the calls made by xmlDiff are counted.
  host.calls.clear();
  a.runCommand("xmlDiff");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "open_dialog");
  EXPECT_NE(host.calls[0].args.find("{\"name\":\"GenoPro document\",\"extensions\":[\"gno\",\"xml\"]}"), std::string::npos);
  // The callback is copied out first because clearing the calls destroys the entry that holds it.
  auto chosen = host.calls[0].done;
  host.calls.clear();
  // Answering with a JSON array of one path makes the app issue a single read_file call for it.
  chosen(true, "[\"/home/me/old/arpad-2019.gno\"]");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "read_file");
  // The shell returns the open document's own XML, so the comparison finds the same content.
  host.calls[0].done(true, testing::shellFileReply(xml()));
  EXPECT_NE(modal().find("The documents have the same content."), std::string::npos);
  (void)a;
}

TEST_F(ToolDialogsTest, TagEditorAddsRemovesChecksAndSavesInOneChange) {
  App& a = openArpad();
  // A custom field is seeded through change, so it is part of the undo depth measured next.
  a.change([&] { setCustomFields(a.editableDocument(), {{"Clan", "Clan name", "The family's clan"}}); });
  // Undo depth after seeding; a refused or unchanged save must leave it as is and a real save must
  // add exactly one.
  const std::size_t depth = a.session().undoStack().size();
  EXPECT_TRUE(a.runCommand("tagEditor"));
  EXPECT_NE(modal().find("<h3 id=\"modalTitle\">Tag Editor</h3>"), std::string::npos);
  EXPECT_NE(modal().find("name=\"name-0\" id=\"tagName-0\" placeholder=\"Name (letters, digits, _)\" spellcheck=\"false\" "
                         "data-dialog-input=\"trim:0\" value=\"Clan\""),
            std::string::npos);
  EXPECT_NE(modal().find("value=\"The family's clan\""), std::string::npos);

  // Adding keeps what was typed in the rows already there.
  send("add", {{"name-0", "Clan"}, {"display-0", "Clan name!"}, {"description-0", ""}});
  EXPECT_NE(host.html["tagRows"].find("value=\"Clan name!\""), std::string::npos);
  EXPECT_NE(host.html["tagRows"].find("name=\"name-1\""), std::string::npos);
  // The name loses its blanks as it is typed.
  send("trim:1", {{"value", " Blood "}});
  EXPECT_EQ(host.values["tagName-1"], "Blood");

  const std::map<std::string, std::string> typed{{"name-0", "Clan"},     {"display-0", "Clan name!"}, {"description-0", ""},
                                                  {"name-1", "2nd ok"},   {"display-1", ""},           {"description-1", ""}};
  // The name "2nd ok" holds a blank, so the save is refused with the error shown in the dialog and
  // nothing is recorded.
  send("save", typed);
  EXPECT_TRUE(a.dialogOpen()) << "an invalid name keeps the dialog open";
  EXPECT_EQ(host.text["modalError"], "Field names may only contain letters, digits and _ : 2nd ok");
  EXPECT_EQ(a.session().undoStack().size(), depth);

  std::map<std::string, std::string> fixed = typed;
  fixed["name-1"] = "Blood_Type";
  // Adding with fixed fields creates a third row; it is sent back empty and then "remove:0" drops
  // the first row, so the Clan value is gone.
  send("add", fixed);
  fixed["name-2"] = "";  // an empty row is left out
  send("remove:0", fixed);
  EXPECT_EQ(host.html["tagRows"].find("value=\"Clan\""), std::string::npos);
  // The trailing row with an empty name is skipped, so only Blood_Type is saved, in one change.
  send("save", {{"name-0", "Blood_Type"}, {"display-0", ""}, {"description-0", "ABO"}, {"name-1", ""}});
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(a.session().undoStack().size(), depth + 1);
  // The empty display name is saved as the field's name.
  EXPECT_EQ(customFields(a.document()), (std::vector<CustomField>{{"Blood_Type", "Blood_Type", "ABO"}}));

  // Cancel and an unchanged Save change nothing.
  a.runCommand("tagEditor");
  // Cancel ignores whatever was typed.
  send("cancel", {{"name-0", "Other"}});
  a.runCommand("tagEditor");
  // Saving exactly the stored values adds no undo step.
  send("save", {{"name-0", "Blood_Type"}, {"display-0", "Blood_Type"}, {"description-0", "ABO"}});
  EXPECT_EQ(a.session().undoStack().size(), depth + 1);
}

}  // namespace
}  // namespace rw::ui
