// New, open, save, the name field and the documents handed over at start-up.
#include "ui_fixture.h"
#include "ui/regions.h"

#include <fstream>
#include <iterator>

#include "model/container.h"
#include "model/crypto.h"
#include "platform/base64.h"
#include "platform/json.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// Copies the characters of text into a byte vector, the form openFile and onFiles take for file
// contents.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Encodes text as base64, the form in which the shell's JSON answers carry file bytes; the cast
// only views the chars as unsigned bytes.
std::string base64Of(std::string_view text) {
  return platform::base64Encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Reads a sample container from the RW_FIXTURES directory; if the file cannot be opened, the
// failed stream yields an empty vector rather than throwing.
std::vector<std::uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The one-person document that most tests open; several tests compare xml() against it byte for
// byte, so editing it changes all those expectations.
const std::string kOnePerson =
    "<?xml version='1.0' encoding='UTF-8'?>\n<GenoPro><GenoMaps><GenoMap Name=\"Kin\"/></GenoMaps><Individuals>"
    "<Individual ID=\"ind00001\"><Gender>F</Gender><Position>0,0</Position></Individual></Individuals></GenoPro>";

// Opening replaces the blank document as a single undoable step, and the extension is swapped for
// .gno whatever its case; undo restores the content but keeps the new name.
TEST_F(AppTest, OpenBareXmlNamesItGnoAndUndoKeepsTheName) {
  App& a = boot();
  // The blank document's XML is captured before opening, so the undo below can be compared against
  // it.
  const std::string blank = xml();
  a.openFile("Family.XML", bytesOf(kOnePerson));
  EXPECT_EQ(a.session().name(), "Family.gno");
  EXPECT_EQ(xml(), kOnePerson);
  // The status line comes from the opened document, and once there is a person the "empty" element
  // carries the hidden attribute.
  EXPECT_EQ(host.text["status"], peopleStatus(1, "Kin", 1, 0));
  EXPECT_TRUE(host.hasAttr("empty", "hidden"));
  // The open is the only entry on the undo stack, so one undo brings back the blank XML.
  EXPECT_EQ(a.session().undoStack().size(), 1u);
  a.undo();
  EXPECT_EQ(xml(), blank);
  EXPECT_EQ(a.session().name(), "Family.gno");
}

// Each container is opened in a freshly booted app, so nothing carries over from one fixture to
// the next.
TEST_F(AppTest, OpenRealContainersAndReportPictures) {
  for (const char* name : {"arpad.gno", "premysl.gno"}) {
    App& a = boot();
    a.openFile(name, fixture(name));
    EXPECT_EQ(a.session().name(), name);
    EXPECT_GT(a.document().people().size(), 0u) << name;
    // The name field shows the name without its last four characters, e.g. "arpad.gno" becomes
    // "arpad".
    EXPECT_EQ(host.values["docName"], std::string(name).substr(0, std::string(name).size() - 4));
    std::size_t pictures = a.document().list("Pictures", "Picture").size();
    // The toast is checked only when the container lists pictures; with none, nothing is asserted
    // about it.
    if (pictures > 0)
      EXPECT_EQ(host.text["toast"], std::to_string(pictures) + " photos referenced. Use File \xE2\x80\xBA Link photo folder\xE2\x80\xA6 to show them.");
  }
}

// Each case first opens a good document and records its XML, name and undo depth, then opens a bad
// file and expects all three to be unchanged.
TEST_F(AppTest, FailedOpensLeaveEverythingAsItWas) {
  // Most cases fix only the message prefix, because the reason comes from the reader that failed;
  // the last case gives the whole expected message.
  struct Case { const char* name; std::vector<std::uint8_t> bytes; const char* want; } cases[] = {
      {"empty.gno", {}, "Could not open empty.gno: "},
      {"photo.gno", {0x89, 'P', 'N', 'G', 0, 1, 2, 3}, "Could not open photo.gno: "},
      {"broken.xml", bytesOf("<GenoPro/></Individuals><GenoPro/>"), "Could not open broken.xml: "},
      {"utf16.xml", {0xFF, 0xFE, '<', 0, 'G', 0, '/', 0, '>', 0}, "Could not open utf16.xml: "},
      {"zip.gno", {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "Could not open zip.gno: No Data.xml inside .gno"},
  };
  for (auto& c : cases) {
    App& a = boot();
    a.openFile("Family.xml", bytesOf(kOnePerson));
    const std::string before = xml();
    const auto undoDepth = a.session().undoStack().size();
    a.openFile(c.name, c.bytes);
    // rfind with position 0 can only match at the start, so a result of 0 means the toast begins
    // with the expected text.
    EXPECT_EQ(host.text["toast"].rfind(c.want, 0), 0u) << c.name << ": " << host.text["toast"];
    // "Greater than size minus one" means at least as long as want, so the last case passes when
    // the toast equals its full message; for the others it requires a non-empty reason after the
    // prefix.
    EXPECT_GT(host.text["toast"].size(), std::string_view(c.want).size() - 1) << "a reason follows";
    EXPECT_EQ(xml(), before) << c.name;
    // The name stays the one from the good open, Family.xml turned into Family.gno.
    EXPECT_EQ(a.session().name(), "Family.gno") << c.name;
    EXPECT_EQ(a.session().undoStack().size(), undoDepth) << c.name;
  }
}

// Damaged files open, but never as if whole: the message says so and asks for a check.
TEST_F(AppTest, DamagedDocumentsOpenWithAWarning) {
  App& a = boot();
  // The declaration lacks its question mark and the second Individual has no opening tag, yet two
  // people are expected, ind1 and ind3, and the name still becomes Report.gno.
  a.openFile("Report.xml", bytesOf("<xml version=\"1.0\"?>\n<GenoPro><Individuals>"
                                   "<Individual ID=\"ind1\"><Name>A</Name></Individual><Name>B</Name></Individual>"
                                   "<Individual ID=\"ind3\"/></Individuals></GenoPro>"));
  EXPECT_EQ(a.session().name(), "Report.gno");
  EXPECT_EQ(a.document().people().size(), 2u);
  EXPECT_EQ(host.text["toast"], "Report.xml was damaged and has been repaired. Check it before saving.");

  // A real container with one bit changed: it still opens under its own name, and the toast
  // reports the checksum mismatch.
  std::vector<std::uint8_t> flipped = fixture("arpad.gno");
  flipped[138] ^= 0x02;  // the DEFLATE stream stays valid and says something else
  a.openFile("Flipped.gno", flipped);
  EXPECT_EQ(a.session().name(), "Flipped.gno");
  EXPECT_EQ(host.text["toast"], "Flipped.gno is damaged: its contents do not match their checksum. Check it before saving.");

  // A sound file says nothing of the kind.
  host.text["toast"].clear();
  // The toast is cleared first, so an empty toast afterwards shows that a sound open reports no
  // damage.
  a.openFile("Family.xml", bytesOf(kOnePerson));
  EXPECT_EQ(host.text["toast"], "");
}

// The toast counts what the import dropped: the TITL line, the DATE under MARR, and the BURI event
// with its place.
TEST_F(AppTest, GedcomImportSaysWhatItLeftOut) {
  App& a = boot();
  a.openFile("Tree.ged", bytesOf("0 HEAD\n0 @I1@ INDI\n1 NAME Henry /Tudor/\n1 TITL King\n1 BURI\n2 PLAC Westminster\n"
                                 "0 @I2@ INDI\n1 NAME Ann /Tudor/\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                                 "1 MARR\n2 DATE 1486\n0 TRLR\n"));
  // Imported files get a .gno name as well.
  EXPECT_EQ(a.session().name(), "Tree.gno");
  EXPECT_EQ(host.text["toast"],
            "Imported 2 people and 1 families. Not imported: 1 title, 1 marriage date, 1 other event.");
}

// A GEDCOM file of `people` unrelated people (a few dozen bytes each).
std::string gedcomOf(int people) {
  std::string text = "0 HEAD\n";
  // Every person gets its own @I<n>@ id and a name, and there are no FAM records, so the family
  // count is always zero.
  for (int i = 1; i <= people; ++i) text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Person" + std::to_string(i) + " /Long/\n";
  return text + "0 TRLR\n";
}

// Progress counts as shown exactly when the "progress" element lacks the hidden attribute.
bool progressShown(const testing::RecordingHost& host) { return !host.hasAttr("progress", "hidden"); }

// Long work says what it does in a frame of its own and runs after it; quick work runs at once.
TEST_F(AppTest, LongWorkShowsItselfFirst) {
  App& a = boot();
  const std::string big = gedcomOf(3000);
  // The text must reach kLongImportBytes to take the deferred path; if the threshold grows past
  // it, the ASSERT stops the test instead of silently testing quick work.
  ASSERT_GE(big.size(), kLongImportBytes);
  a.openFile("royal.ged", bytesOf(big));
  EXPECT_EQ(host.text["progress"], "Importing royal.ged\xE2\x80\xA6");
  EXPECT_TRUE(progressShown(host));
  // Only the frame is requested at this point; the import itself waits for the longWork timer.
  EXPECT_TRUE(a.document().individuals().empty()) << "nothing runs before the frame";
  ASSERT_FALSE(host.frames.empty());
  EXPECT_EQ(host.frames.back(), "long");
  // A second one waits for the first, whatever its size.
  a.openFile("small.xml", bytesOf(kOnePerson));
  EXPECT_EQ(a.session().name(), "Untitled.gno");
  host.frames.clear();
  // One timer turn finishes the import, then puts up the queued open's progress text and asks for
  // exactly one more frame.
  a.onTimer(Timer::longWork);
  EXPECT_EQ(a.document().individuals().size(), 3000u);
  EXPECT_EQ(host.text["toast"], "Imported 3000 people and 0 families");
  EXPECT_EQ(host.text["progress"], "Opening small.xml\xE2\x80\xA6") << "the next one shows itself";
  EXPECT_EQ(host.frames, std::vector<std::string>{"long"});
  a.onTimer(Timer::longWork);
  EXPECT_EQ(a.session().name(), "small.gno");
  EXPECT_FALSE(progressShown(host));
  // After two turns the queue is empty, so a third turn changes nothing.
  a.onTimer(Timer::longWork);  // a late or repeated turn does nothing
  EXPECT_EQ(a.session().name(), "small.gno");

  // Quick work shows nothing.
  a.openFile("Tree.ged", bytesOf(gedcomOf(3)));
  // Three people stay under the threshold and run at once, but the document already has people, so
  // the confirmation is answered first.
  a.onDialog({"yes", {}});  // importing over a document with people asks first
  EXPECT_EQ(a.session().name(), "Tree.gno");
  EXPECT_FALSE(progressShown(host));

  // Saving a large document shows itself too, and offers the file once it is made.
  a.openFile("royal.ged", bytesOf(big));
  a.onDialog({"yes", {}});
  a.onTimer(Timer::longWork);
  const std::size_t downloads = host.downloads.size();
  // Saving this large document is deferred too: no download exists until the timer turn builds the
  // file.
  a.runCommand("save");
  EXPECT_EQ(host.text["progress"], "Saving royal.gno\xE2\x80\xA6");
  EXPECT_EQ(host.downloads.size(), downloads);
  a.onTimer(Timer::longWork);
  EXPECT_EQ(host.downloads.size(), downloads + 1);
  EXPECT_FALSE(progressShown(host));
}

TEST_F(AppTest, EncryptedOpenAsksThePassword) {
  App& a = boot();
  // platform::await waits for encryptBytes to hand its result to the callback and returns it.
  platform::Bytes sealed = platform::await<platform::Bytes>(
      [](auto done) { encryptBytes(platform::Bytes(kOnePerson.begin(), kOnePerson.end()), "correct horse", done); });
  a.openFile("Case.rootweaver", sealed);
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_NE(host.html["modalRoot"].find("Open Case.rootweaver"), std::string::npos);
  EXPECT_NE(host.html["modalRoot"].find("This file is encrypted. Enter the password it was saved with."), std::string::npos);
  // Opening asks for the password once; the dialog has no repeat field.
  EXPECT_EQ(host.html["modalRoot"].find("Repeat password"), std::string::npos);
  a.onDialog({"ok", {{"password", "wrong horse"}}});
  // Deriving the key takes long in the page: a frame says so first, then the work runs.
  EXPECT_EQ(host.text["progress"], "Opening Case.rootweaver\xE2\x80\xA6");
  EXPECT_FALSE(host.hasAttr("progress", "hidden"));
  // The key derivation runs only on this turn, which hides the progress element and reports the
  // wrong password.
  a.onTimer(Timer::longWork);
  EXPECT_TRUE(host.hasAttr("progress", "hidden"));
  EXPECT_EQ(host.text["toast"], "Could not open Case.rootweaver: Wrong password or damaged file");
  EXPECT_EQ(a.session().name(), "Untitled.gno");

  a.openFile("Case.rootweaver", sealed);
  // Cancel leaves the name unchanged and, as the message says, stops without an error.
  a.onDialog({"cancel", {{"password", ""}}});
  EXPECT_EQ(a.session().name(), "Untitled.gno") << "cancel stops quietly";

  a.openFile("Case.rootweaver", sealed);
  a.onDialog({"ok", {{"password", "correct horse"}}});
  // The right password also goes through a timer turn before the document appears.
  a.onTimer(Timer::longWork);
  EXPECT_EQ(a.session().name(), "Case.gno");
  EXPECT_EQ(xml(), kOnePerson);
}

// With no shell, save becomes a download of a .gno container, and readContainer on those bytes
// gives back the same XML.
TEST_F(AppTest, SaveWithoutShellDownloadsAContainerThatReadsBack) {
  App& a = boot();
  a.openFile("Family.xml", bytesOf(kOnePerson));
  a.runCommand("save");
  ASSERT_EQ(host.downloads.size(), 1u);
  EXPECT_EQ(host.downloads[0].name, "Family.gno");
  std::string back = platform::await<ContainerText>([&](auto done) { readContainer(host.downloads[0].bytes, done); }).xml;
  EXPECT_EQ(back, kOnePerson);
  EXPECT_EQ(host.text["toast"], "Saved");
  // A typed extension is kept as part of the name, so "Notes.xml" gives Notes.xml.gno and an XML
  // export named Notes.xml.xml.
  a.onField("docName", "Notes.xml");
  a.runCommand("saveXml");
  ASSERT_EQ(host.downloads.size(), 2u);
  EXPECT_EQ(host.downloads[1].name, "Notes.xml.xml");
  EXPECT_EQ(std::string(host.downloads[1].bytes.begin(), host.downloads[1].bytes.end()), kOnePerson);
  EXPECT_EQ(a.session().name(), "Notes.xml.gno") << "saving does not rename";
}

TEST_F(AppTest, SaveThroughTheShell) {
  StartFacts f = facts();
  f.shellPresent = true;
  // dialogOk and path are the save dialog's success flag and JSON answer, writeOk is the
  // write_file result, and wantDownload expects the fallback download.
  struct Case { const char* name; bool dialogOk; const char* path; bool writeOk; bool wantDownload; const char* wantToast; } cases[] = {
      {"written", true, "\"/home/u/Family.gno\"", true, false, "Saved"},
      {"cancelled", true, "null", true, false, ""},
      {"write refused", true, "\"/root/Family.gno\"", false, true, "Saved"},
      {"dialog failed", false, "\"boom\"", true, true, "Saved"},
  };
  for (const auto& c : cases) {
    // Resetting the host per case makes the download, warning and call counts start from zero.
    host = {};
    App& a = boot(f);
    // Calls made during boot are cleared, so only the one from save is counted.
    host.calls.clear();
    a.runCommand("save");
    ASSERT_EQ(host.calls.size(), 1u) << c.name;
    EXPECT_EQ(host.calls[0].command, "save_dialog");
    EXPECT_EQ(host.calls[0].args,
              R"({"defaultPath":"Untitled.gno","filters":[{"name":"GenoPro document","extensions":["gno"]}]})");
    auto dialogDone = std::move(host.calls[0].done);
    host.calls.clear();
    // A "null" path means the user cancelled: no write, no download and an empty toast.
    dialogDone(c.dialogOk, c.path);
    if (c.dialogOk && std::string(c.path) != "null") {
      ASSERT_EQ(host.calls.size(), 1u) << c.name;
      EXPECT_EQ(host.calls[0].command, "write_file");
      const json::Value written = json::parse(host.calls[0].args);
      EXPECT_EQ(written["path"].asString(), json::parse(c.path).asString());
      // The bytes travel as base64 text: a .gno that reads back to the document.
      std::optional<std::vector<std::uint8_t>> bytes = platform::base64Decode(written["bytes"].asString());
      ASSERT_TRUE(bytes);
      EXPECT_EQ(platform::await<ContainerText>([&](auto done) { readContainer(*bytes, done); }).xml, xml());
      // A refused write, like a failed dialog, falls back to a download with one warning and still
      // toasts Saved.
      host.calls[0].done(c.writeOk, c.writeOk ? "true" : "Permission denied");
    }
    EXPECT_EQ(host.downloads.size(), c.wantDownload ? 1u : 0u) << c.name;
    if (c.wantDownload) {
      ASSERT_EQ(host.warnings.size(), 1u);
      EXPECT_EQ(host.warnings[0].rfind("native save failed, falling back to download", 0), 0u);
    }
    EXPECT_EQ(host.text["toast"], c.wantToast) << c.name;
  }
}

// Committing the name trims spaces, turns empty or blank input into Untitled, keeps markup
// characters as text, and adds nothing to the undo stack.
TEST_F(AppTest, NameFieldCommit) {
  struct Case { const char* typed; const char* want; } cases[] = {
      {"", "Untitled.gno"}, {"   ", "Untitled.gno"}, {" Smith ", "Smith.gno"}, {"<b>&", "<b>&.gno"}};
  for (const auto& c : cases) {
    App& a = boot();
    a.onField("docName", c.typed);
    EXPECT_EQ(a.session().name(), c.want);
    EXPECT_EQ(a.session().undoStack().size(), 0u) << "not a transaction";
  }
}

TEST_F(AppTest, NewDocumentConfirmsWhenPeopleExist) {
  App& a = boot();
  // With no people there is nothing to lose, so new runs without asking, yet it still pushes an
  // undo entry.
  a.runCommand("new");
  EXPECT_FALSE(a.dialogOpen()) << "nothing to lose";
  EXPECT_EQ(a.session().undoStack().size(), 1u) << "a new document is undoable";
  a.openFile("Family.xml", bytesOf(kOnePerson));
  a.runCommand("new");
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_NE(host.html["modalRoot"].find("Start a new document? Unsaved changes are lost."), std::string::npos);
  a.onDialog({"cancel", {}});
  EXPECT_EQ(xml(), kOnePerson);
  a.runCommand("new");
  a.onDialog({"yes", {}});
  EXPECT_EQ(xml(), GenogramDocument::blank().toXml());
  EXPECT_EQ(a.session().name(), "Untitled.gno");
  // In read-only mode, new is refused with readOnlyMessage, while opening is still allowed.
  a.runCommand("readOnly");
  a.runCommand("new");
  EXPECT_EQ(host.text["toast"], std::string(App::readOnlyMessage));
}

TEST_F(AppTest, OpeningWorksWhileReadOnly) {
  App& a = boot();
  a.runCommand("readOnly");
  a.openFile("Family.xml", bytesOf(kOnePerson));
  EXPECT_EQ(xml(), kOnePerson);
}

TEST_F(AppTest, ShellDocumentsAtStartThenSubscribe) {
  StartFacts f = facts();
  f.shellPresent = true;
  f.shellTestMode = true;
  // In shell test mode, boot first reports what the window shows and then asks for initial_files;
  // it subscribes only after that answer.
  App& a = boot(f);
  // At start the window reports what it shows (the document the recovery copy holds, here none).
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].command, "test_report");
  EXPECT_EQ(host.calls[0].args,
            "{\"event\":\"drawn\",\"names\":[\"Untitled.gno\",\"0 people on \xE2\x80\x9CGenoMap1\xE2\x80\x9D \xC2\xB7 0 in document \xC2\xB7 0 "
            "families\"]}");
  // Dropping the first call makes index 0 the initial_files request.
  host.calls.pop_front();
  EXPECT_EQ(host.calls[0].command, "initial_files");
  EXPECT_TRUE(host.listening.empty()) << "subscribing waits for the pending documents";
  // The second record has empty bytes and cannot open, so the first record's document remains.
  const std::string records =
      "[{\"name\":\"First.xml\",\"bytes\":\"" + base64Of(kOnePerson) + "\"},{\"name\":\"Empty.gno\",\"bytes\":\"\"}]";
  auto done = std::move(host.calls[0].done);
  host.calls.clear();
  done(true, records);
  EXPECT_EQ(a.session().name(), "First.gno") << "the empty file could not be opened";
  // The opened document reports what the window shows, then the delivery reports its names.
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].command, "test_report");
  // The drawn report must carry the same status text the window shows.
  EXPECT_EQ(host.calls[0].args, R"({"event":"drawn","names":["First.gno",")" + host.text["status"] + R"("]})");
  EXPECT_NE(host.text["status"].find("1 people on"), std::string::npos) << host.text["status"];
  EXPECT_EQ(host.calls[1].command, "test_report");
  EXPECT_EQ(host.calls[1].args, R"({"event":"initial_files","names":["First.xml","Empty.gno"]})");
  EXPECT_EQ(host.listening, std::vector<std::string>{"open-file"});

  host.calls.clear();
  // substr(1, find("\"}") + 1) drops the leading '[' and ends at the first record's closing brace,
  // giving one JSON object, the payload form an open-file event carries.
  std::string later = records.substr(1, records.find("\"}") + 1);
  // 9 is the length of "First.xml".
  later.replace(later.find("First.xml"), 9, "Later.xml");
  a.onShellEvent("open-file", later);
  EXPECT_EQ(a.session().name(), "Later.gno");
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[1].args, R"({"event":"open-file","names":["Later.xml"]})");
}

TEST_F(AppTest, MalformedShellAnswersDeliverNothing) {
  StartFacts f = facts();
  f.shellPresent = true;
  // The answers are not JSON, an object where an array belongs, truncated JSON, invalid base64,
  // and bytes given as numbers; none opens anything.
  for (const char* answer : {"not json", "{\"name\":1}", "[{\"name\":\"x.gno\",\"bytes\":\"PEd",
                             "[{\"name\":\"x.xml\",\"bytes\":\"PEdlbm9Qcm8v*==\"}]", "[{\"name\":\"x.xml\",\"bytes\":[60]}]"}) {
    host = {};
    App& a = boot(f);
    // Without test mode there is no test_report, so the first call is initial_files.
    host.calls[0].done(true, answer);
    EXPECT_EQ(a.session().name(), "Untitled.gno") << answer;
    EXPECT_EQ(host.listening.size(), 1u) << "still subscribes";
  }
  host = {};
  App& a = boot(f);
  // A refused initial_files answer, a garbage payload, and a well-formed record under a different
  // event name all leave the blank document.
  host.calls[0].done(false, "refused");
  a.onShellEvent("open-file", "garbage");
  a.onShellEvent("other-event", R"({"name":"x.xml","bytes":"PEdlbm9Qcm8vPg=="})");
  EXPECT_EQ(a.session().name(), "Untitled.gno");
}

TEST_F(AppTest, ShellRefusalsNameTheFileAndTheReason) {
  StartFacts f = facts();
  f.shellPresent = true;
  App& a = boot(f);
  // A record may carry "error" instead of "bytes": the toast names that file and its reason, and
  // the next record still opens.
  host.calls[0].done(true, R"json([{"name":"Huge.gno","error":"The file is too large to open (more than 512 MB)"},)json"
                           R"json({"name":"Family.xml","bytes":")json" + base64Of(kOnePerson) + "\"}]");
  EXPECT_EQ(a.session().name(), "Family.gno") << "the other documents still open";
  EXPECT_NE(host.text["toast"].find("Could not open Huge.gno: The file is too large to open (more than 512 MB)"),
            std::string::npos) << host.text["toast"];
}

TEST_F(AppTest, FilesPickedThroughTheShellAreReadAsBase64) {
  StartFacts f = facts();
  f.shellPresent = true;
  struct Case {
    const char* name;
    const char* command;
    bool read;
    std::string result;
    std::string docName;
    std::string toast;
  } cases[] = {
      {"document", "open", true, "\"" + base64Of(kOnePerson) + "\"", "Family.gno", ""},
      {"GEDCOM", "import", true, "\"" + base64Of("0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n0 TRLR\n") + "\"", "Family.gno", "Imported 1 people and 0 families"},
      {"refused", "open", false, "could not read /home/u/Family.xml: The file is too large to open (more than 512 MB)",
       "Untitled.gno", "Could not open Family.xml: The file is too large to open (more than 512 MB)"},
      {"not base64", "open", true, "\"PEdlbm9Qcm8v*==\"", "Untitled.gno", ""},
      {"bytes as numbers", "open", true, "[60,71]", "Untitled.gno", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = {};
    App& a = boot(f);
    host.calls.clear();
    a.runCommand(c.command);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].command, "open_dialog");
    auto picked = std::move(host.calls[0].done);
    host.calls.clear();
    // The picker answers with a JSON array of paths; import asks for a .ged file.
    picked(true, std::string(R"(["/home/u/Family.)") + (std::string(c.command) == "import" ? "ged" : "xml") + "\"]");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].command, "read_file");
    auto read = std::move(host.calls[0].done);
    host.calls.clear();
    // A successful read returns a JSON string of base64. On failure, the toast uses the file's
    // name and keeps the reason, but drops the path prefix.
    read(c.read, c.result);
    // Guarded by dialogOpen so the confirmation is answered only when one appears.
    if (std::string(c.command) == "import" && a.dialogOpen()) a.onDialog({"yes", {}});
    EXPECT_EQ(a.session().name(), c.docName);
    EXPECT_EQ(host.text["toast"], c.toast);
  }
}

// A known theme sets data-theme; an unknown value such as "purple" sets none.
TEST_F(AppTest, ThemeAddressParameter) {
  StartFacts f = facts();
  f.params["theme"] = "dark";
  boot(f);
  EXPECT_EQ(host.attrs[""]["data-theme"], "dark");
  host = {};
  f.params["theme"] = "purple";
  boot(f);
  EXPECT_FALSE(host.hasAttr("", "data-theme"));
}

TEST_F(AppTest, DroppedDocumentsAndPickerFiles) {
  App& a = boot();
  // The name ends as Family.gno, so neither the picture before it nor the empty .gno after it
  // replaces the document.
  a.onFiles(FileSource::drop, {{"photo.jpg", {1, 2}}, {"Family.xml", bytesOf(kOnePerson)}, {"Other.gno", {}}});
  EXPECT_EQ(a.session().name(), "Family.gno") << "the first document among the dropped files";
  a.runCommand("new");
  a.onDialog({"yes", {}});
  a.onFiles(FileSource::file, {{"Picked.xml", bytesOf(kOnePerson)}});
  EXPECT_EQ(a.session().name(), "Picked.gno");
  // The picker's "file" value is written, so choosing the same file again still fires.
  EXPECT_TRUE(host.values.count("file")) << "the picker is reset so the same file can be chosen again";
}

}  // namespace
}  // namespace rw::ui

namespace rw::ui {
namespace {

// A scheme, or a leading //, makes an address non-relative, and a scheme cannot start with a
// digit; names come from the last path segment with escapes decoded and query and fragment
// dropped, fall back to linked.gno when empty, and keep bad escapes as typed.
TEST(LinkedFile, RelativeAddressesAndNames) {
  struct Case { const char* address; bool relative; const char* name; } cases[] = {
      {"samples/Family%20Tree.gno", true, "Family Tree.gno"},
      {"Family.gno?v=2#top", true, "Family.gno"},
      {"folder/", true, "linked.gno"},
      {"", true, "linked.gno"},
      {"https://example.org/a.gno", false, "a.gno"},
      {"//example.org/a.gno", false, "a.gno"},
      {"data:text/xml,<GenoPro/>", false, "<GenoPro"},
      {"c+x.y-z:rest", false, "c+x.y-z:rest"},
      {"1abc:rest", true, "1abc:rest"},
      {"bad%zz.gno", true, "bad%zz.gno"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isRelativeAddress(c.address), c.relative) << c.address;
    // Names are checked only for relative addresses; the names given for the others are not
    // tested.
    if (c.relative) EXPECT_EQ(linkedFileName(c.address), c.name) << c.address;
  }
}

using testing::AppTest;

// A relative open parameter is fetched with its decoded name. onFiles with an empty list stands
// for a failed fetch and gives the toast, while an absolute address gets the same toast without
// any fetch.
TEST_F(AppTest, OpenParameterFetchesFromTheOwnAssets) {
  StartFacts f = facts();
  f.params["open"] = "samples/Family%20Tree.gno";
  App& a = boot(f);
  ASSERT_EQ(host.fetches.size(), 1u);
  EXPECT_EQ(host.fetches[0].url, "samples/Family%20Tree.gno");
  EXPECT_EQ(host.fetches[0].name, "Family Tree.gno");
  a.onFiles(FileSource::open, {});
  EXPECT_EQ(host.text["toast"], "Could not load the linked file");
  host = {};
  f.params["open"] = "https://elsewhere.example/x.gno";
  boot(f);
  EXPECT_TRUE(host.fetches.empty()) << "nothing outside the page's own assets is fetched";
  EXPECT_EQ(host.text["toast"], "Could not load the linked file");
}

}  // namespace
}  // namespace rw::ui
