// The encrypted backup and send, opening them again, and the case library through their
// commands: passwords, file names, what is written, the LibraryID written once, the Case Library
// dialog's answers, wrong passwords and damaged records.
#include <deque>
#include <functional>

#include "../common/memory_database.h"
#include "../model/crypto_support.h"
#include "model/container.h"
#include "model/crypto.h"
#include "model/library.h"
#include "platform/base64.h"
#include "ui/program_dialogs.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using platform::Bytes;
using platform::Completion;
using platform::Outcome;
using testing::AppTest;

using rw::testing::MemoryDatabase;

// Local times written recognisably, so a test sees where the dialog used the service.
class MarkedLocalTime final : public platform::LocalTime {
 public:
  std::string now() override { return "now"; }
  std::string format(std::string_view iso) override { return "local " + std::string(iso); }
};

// The fixture's crypto service with its key derivations answered later, when the test delivers
// them, as the page's Web Crypto answers: the rest of the work runs at once.
class LaterKeys final : public platform::Crypto {
 public:
  explicit LaterKeys(std::shared_ptr<platform::Crypto> now) : now_(std::move(now)) {}
  void pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t iterations, std::size_t keyBytes,
                    Completion<Bytes> done) override {
    waiting_.push_back([=, this, password = std::move(password), salt = std::move(salt)]() mutable {
      now_->pbkdf2Sha256(std::move(password), std::move(salt), iterations, keyBytes, done);
    });
  }
  void aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, Completion<Bytes> done) override {
    now_->aesGcmEncrypt(std::move(key), std::move(iv), std::move(plain), std::move(done));
  }
  void aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) override {
    now_->aesGcmDecrypt(std::move(key), std::move(iv), std::move(sealed), std::move(done));
  }
  Bytes randomBytes(std::size_t count) override { return now_->randomBytes(count); }
  std::string randomUuid() override { return now_->randomUuid(); }

  std::size_t waiting() const { return waiting_.size(); }
  // Answers the oldest derivations asked for, one after another (an answer may ask for more).
  void deliver(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_FALSE(waiting_.empty()) << "only " << i << " of " << count << " derivations asked for";
      auto next = std::move(waiting_.front());
      waiting_.pop_front();
      next();
    }
  }
  // Answers every derivation, those that the answers lead to included.
  void deliverAll() {
    while (!waiting_.empty()) deliver(waiting_.size());
  }

 private:
  std::shared_ptr<platform::Crypto> now_;
  std::deque<std::function<void()>> waiting_;
};

class EncryptedFlowsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    crypto = std::make_shared<rw::testing::RecordingCrypto>();
    crypto->memoKeys = true;  // the same password and salt derive once per test
    database = std::make_shared<MemoryDatabase>();
    auto s = platform::services();
    s.crypto = crypto;
    s.library = database;
    s.localTime = std::make_shared<MarkedLocalTime>();
    platform::installServices(s);
  }
  void TearDown() override { platform::installNativeServices(); }

  void send(std::string value, std::map<std::string, std::string> fields = {}) {
    app->onDialog(DialogAnswer{std::move(value), std::move(fields)});
  }
  void password(const std::string& password, bool repeat) {
    std::map<std::string, std::string> fields{{"password", password}};
    if (repeat) fields["repeat"] = password;
    send("ok", fields);
  }
  void pick(std::string name, Bytes bytes) {
    std::vector<std::pair<std::string, Bytes>> files;
    files.emplace_back(std::move(name), std::move(bytes));
    app->onFiles(FileSource::pickFile, std::move(files));
  }
  const std::string& modal() { return host.html["modalRoot"]; }
  // The Case Library dialog's content as the page holds it: the progress, then the cases.
  const std::string& library() { return host.html["caseLibrary"]; }
  bool inLibrary(std::string_view markup) { return library().find(markup) != std::string::npos; }
  // A case saved straight to the library at a known time.
  void keep(const char* caseId, const char* name, int people, const std::string& docXml, long long ms) {
    Bytes gno = platform::await<Bytes>([&](auto done) { writeContainer(docXml, done); });
    platform::await<CaseInfo>([&](auto done) {
      saveCaseAt("library pw", {caseId, name, people}, std::move(gno),
                 std::chrono::system_clock::time_point(std::chrono::milliseconds(ms)), done);
    });
  }
  bool shows(std::string_view markup) { return modal().find(markup) != std::string::npos; }
  std::string toast() { return host.text["toast"]; }
  // The XML of a .gno container.
  std::string xmlOf(Bytes gno) {
    std::optional<Outcome<ContainerText>> read;
    readContainer(std::move(gno), [&](Outcome<ContainerText> r) { read = std::move(r); });
    EXPECT_TRUE(read && read->ok);
    return read && read->ok ? read->value.xml : std::string();
  }
  Bytes decrypt(Bytes sealed, const std::string& pw) {
    return platform::await<Bytes>([&](auto done) { decryptBytes(std::move(sealed), pw, done); });
  }
  App& bootNamed(std::string name, StartFacts f) {
    App& a = boot(f);
    GenogramDocument doc = GenogramDocument::blank();
    a.openDocument(std::move(doc), std::move(name));
    a.runCommand("male");
    return a;
  }
  App& bootNamed(std::string name) { return bootNamed(std::move(name), facts()); }

  std::shared_ptr<rw::testing::RecordingCrypto> crypto;
  std::shared_ptr<MemoryDatabase> database;
};

// --- Encrypted backup and send

TEST(EncryptedCopies, FileNames) {
  EXPECT_EQ(encryptedCopyName("Smith family", EncryptedCopy::backup, "2025-03-14"),
            "Smith family backup 2025-03-14.rootweaver");
  EXPECT_EQ(encryptedCopyName("Smith family", EncryptedCopy::send, "2025-03-14"), "Smith family.rootweaver");
  EXPECT_EQ(todayUtc(), isoTimestamp(std::chrono::system_clock::now()).substr(0, 10));
  EXPECT_EQ(todayUtc().size(), 10u);
}

TEST_F(EncryptedFlowsTest, ABackupIsTheGnoEncryptedAfterAnAcceptablePassword) {
  App& a = bootNamed("Smith.gno");
  EXPECT_TRUE(a.runCommand("backup"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Encrypted Backup</h3>"));
  EXPECT_TRUE(shows("Without it the backup cannot be opened, so keep it safe."));
  EXPECT_TRUE(shows("placeholder=\"Repeat password\"")) << "a new password is asked twice";
  // A password of 7 characters is refused, and nothing is written until one is accepted.
  password("1234567", true);
  EXPECT_TRUE(a.dialogOpen());
  EXPECT_EQ(host.text["modalError"], "Use at least 8 characters.");
  EXPECT_TRUE(host.downloads.empty());
  EXPECT_EQ(crypto->encryptions, 0);
  password("correct horse", true);
  EXPECT_FALSE(a.dialogOpen());
  ASSERT_EQ(host.downloads.size(), 1u);
  EXPECT_EQ(host.downloads[0].name, "Smith backup " + todayUtc() + ".rootweaver");
  EXPECT_EQ(host.downloads[0].mime, "application/octet-stream");
  EXPECT_TRUE(isEncrypted(host.downloads[0].bytes));
  EXPECT_EQ(xmlOf(decrypt(host.downloads[0].bytes, "correct horse")), xml()) << "the .gno of the document, encrypted";
  EXPECT_EQ(toast(), "Encrypted backup saved");
  for (const auto& d : crypto->derivations) EXPECT_EQ(d.iterations, kPbkdf2Iterations);

  // An empty answer stops.
  a.runCommand("backup");
  send("cancel");
  EXPECT_EQ(host.downloads.size(), 1u);
}

TEST_F(EncryptedFlowsTest, SendingGoesThroughTheShellsSaveDialog) {
  StartFacts f = facts();
  f.shellPresent = true;
  App& a = bootNamed("Smith.gno", f);
  host.calls.clear();
  EXPECT_TRUE(a.runCommand("send"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Send Securely</h3>"));
  EXPECT_TRUE(shows("give it to the recipient separately (for example by phone). The file is useless without it."));
  password("for the recipient", true);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "save_dialog");
  EXPECT_EQ(host.calls[0].args, R"({"defaultPath":"Smith.rootweaver","filters":[{"name":"Rootweaver encrypted file",)"
                                R"("extensions":["rootweaver"]}]})");
  // Cancelling the save dialog says nothing.
  auto chosen = host.calls[0].done;
  host.calls.clear();
  const std::string before = toast();
  chosen(true, "null");
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(toast(), before);
  // Chosen: the file is written and the user told how to send it.
  chosen(true, R"("/home/me/Smith.rootweaver")");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "write_file");
  const json::Value request = json::parse(host.calls[0].args);
  EXPECT_EQ(request["path"].asString(), "/home/me/Smith.rootweaver");
  const Bytes written = *platform::base64Decode(request["bytes"].asString());
  EXPECT_EQ(xmlOf(decrypt(written, "for the recipient")), xml());
  host.calls[0].done(true, "true");
  EXPECT_EQ(toast(), "Encrypted file saved. Send it with any app; it opens only with the password.");
}

TEST_F(EncryptedFlowsTest, TheInboxOpensAnEncryptedFileWithItsPassword) {
  App& a = bootNamed("Smith.gno");
  a.runCommand("backup");
  password("correct horse", true);
  const Bytes backup = host.downloads.at(0).bytes;
  const std::string saved = xml();
  a.newDocument();
  send("yes");
  ASSERT_TRUE(a.document().individuals().empty());

  EXPECT_TRUE(a.runCommand("inbox"));
  EXPECT_EQ(host.clicked.back(), "pickFile");
  EXPECT_EQ(host.attrs["pickFile"]["accept"], ".rootweaver");
  const std::string name = "Smith backup " + todayUtc() + ".rootweaver";
  // A wrong password: the document stays as it was.
  pick(name, backup);
  EXPECT_TRUE(shows("This file is encrypted. Enter the password it was saved with."));
  password("wrong horse", false);
  a.onTimer(Timer::longWork);  // decrypting runs after a frame that says so
  EXPECT_EQ(toast(), "Could not open " + name + ": Wrong password or damaged file");
  EXPECT_TRUE(a.document().individuals().empty());
  // The right one opens it under the backup's name.
  a.runCommand("inbox");
  pick(name, backup);
  password("correct horse", false);
  a.onTimer(Timer::longWork);
  EXPECT_EQ(xml(), saved);
  EXPECT_EQ(a.session().name(), "Smith backup " + todayUtc() + ".gno");

  // With the shell, its open dialog offers the encrypted files.
  StartFacts f = facts();
  f.shellPresent = true;
  App& shellApp = boot(f);
  host.calls.clear();
  shellApp.runCommand("inbox");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].command, "open_dialog");
  EXPECT_EQ(host.calls[0].args, R"({"multiple":false,"directory":false,"filters":[{"name":"Rootweaver encrypted file",)"
                                R"("extensions":["rootweaver"]}]})");
}

// --- Case library

TEST_F(EncryptedFlowsTest, TheFirstPasswordCreatesTheLibraryAndTheLibraryIdIsWrittenOnce) {
  App& a = bootNamed("Smith.gno");
  const std::size_t depth = a.session().undoStack().size();
  EXPECT_TRUE(a.runCommand("librarySave"));
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Case Library</h3>"));
  EXPECT_TRUE(shows("Create a password for the case library. Every case is stored encrypted with it on this device."));
  EXPECT_TRUE(shows("placeholder=\"Repeat password\""));
  send("ok", {{"password", "library pw"}, {"repeat", "library px"}});
  EXPECT_EQ(host.text["modalError"], "The passwords don't match.");
  EXPECT_TRUE(database->records.empty());
  password("library pw", true);
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(toast(), "\"Smith\" saved to the case library");
  EXPECT_EQ(database->records.size(), 2u) << "the check record and the case";

  const std::string id(a.document().root->attr("LibraryID"));
  EXPECT_EQ(id.size(), 36u) << "a random UUID";
  EXPECT_EQ(a.session().undoStack().size(), depth) << "written directly, not as an undo step";
  ASSERT_TRUE(database->records.count(id));
  EXPECT_EQ(database->records.at(id).find("Smith"), std::string::npos) << "stored encrypted";

  // The password is kept for the rest of the process: the next save asks nothing, and replaces
  // the earlier copy.
  a.runCommand("spouse");
  const std::string before = database->records.at(id);
  a.runCommand("librarySave");
  EXPECT_FALSE(a.dialogOpen()) << "no password asked again";
  EXPECT_EQ(toast(), "\"Smith\" saved to the case library");
  EXPECT_EQ(std::string(a.document().root->attr("LibraryID")), id);
  EXPECT_EQ(database->records.size(), 2u) << "one case, updated";
  EXPECT_NE(database->records.at(id), before);
  const auto listing = platform::await<CaseListing>([](auto done) { listCases("library pw", done); });
  ASSERT_EQ(listing.cases.size(), 1u);
  EXPECT_EQ(listing.cases[0].people, 2);
  const Bytes gno = platform::await<Bytes>([&](auto done) { loadCase("library pw", id, done); });
  EXPECT_EQ(xmlOf(gno), xml());

  // The kept password is never shown in the window nor written to a store.
  a.runCommand("libraryOpen");
  for (const auto& [element, markup] : host.html) EXPECT_EQ(markup.find("library pw"), std::string::npos) << element;
  for (const auto& [element, text] : host.text) EXPECT_EQ(text.find("library pw"), std::string::npos) << element;
  for (const auto& [key, value] : store->data) EXPECT_EQ(value.find("library pw"), std::string::npos) << key;
}

// A password that does not open the library is refused and not kept: the next command asks
// again; the one that opens it is kept from then on.
TEST_F(EncryptedFlowsTest, AWrongLibraryPasswordDecryptsNothingChangesNothingAndIsNotKept) {
  bootNamed("Smith.gno").runCommand("librarySave");
  password("library pw", true);
  // A new process: the library exists, its password is not known yet.
  App& a = bootNamed("Smith.gno");
  const auto records = database->records;
  const std::string doc = xml();
  crypto->decryptions = crypto->encryptions = 0;
  for (const char* command : {"libraryOpen", "librarySave"}) {
    SCOPED_TRACE(command);
    a.runCommand(command);
    EXPECT_TRUE(shows("Enter the case library password."));
    EXPECT_FALSE(shows("Repeat password")) << "an existing library asks once";
    password("not the password", false);
    EXPECT_FALSE(a.dialogOpen());
    EXPECT_EQ(toast(), "Wrong library password.");
    EXPECT_EQ(database->records, records);
    EXPECT_EQ(xml(), doc);
  }
  EXPECT_EQ(crypto->decryptions, 2) << "only the check record, once for each try";
  EXPECT_EQ(crypto->encryptions, 0);
  // Cancelling the password stops too, and keeps nothing.
  a.runCommand("libraryOpen");
  send("cancel");
  EXPECT_FALSE(a.dialogOpen());
  a.runCommand("libraryOpen");
  ASSERT_TRUE(shows("Enter the case library password.")) << "still asked";
  password("library pw", false);
  EXPECT_TRUE(library().find("<td title=\"Smith\">Smith</td>") != std::string::npos) << library();
  send("");
  a.runCommand("librarySave");
  EXPECT_EQ(toast(), "\"Smith\" saved to the case library") << "kept once it opened the library";
}

TEST_F(EncryptedFlowsTest, TheCaseLibraryListsNewestFirstAndOpensTheOlderCase) {
  App& a = bootNamed("Untitled.gno");
  a.runCommand("libraryOpen");
  password("library pw", true);
  EXPECT_TRUE(shows("class=\"modal wide\""));
  EXPECT_TRUE(inLibrary("Cases are kept encrypted inside Rootweaver on this device only. They are never uploaded."));
  EXPECT_TRUE(inLibrary("<p class=\"hint\">No cases saved yet.</p>"));
  EXPECT_TRUE(shows("<button class=\"btn primary\" data-dialog=\"save\">Save &quot;Untitled&quot; to the library</button>"));
  send("");

  // Two cases saved at known times, the older one holding two people.
  GenogramDocument older = GenogramDocument::parse(xml());
  older.individuals()[0]->setAttr("Older", "yes");
  keep("case-old", "Older <b>family</b>", 2, older.toXml(), 1741944413589);
  keep("case-new", "Newer", 5, xml(), 1741944500000);

  a.runCommand("libraryOpen");
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_TRUE(inLibrary("<th>Case</th><th>People</th><th>Saved</th>"));
  const std::size_t newer = library().find("<td title=\"Newer\">Newer</td><td>5</td><td>local 2025-03-14T09:28:20.000Z</td>");
  const std::size_t olderRow =
      library().find("<td title=\"Older &lt;b&gt;family&lt;/b&gt;\">Older &lt;b&gt;family&lt;/b&gt;</td><td>2</td><td>local "
                     "2025-03-14T09:26:53.589Z</td>");
  ASSERT_NE(newer, std::string::npos) << library();
  ASSERT_NE(olderRow, std::string::npos) << "names escaped";
  EXPECT_LT(newer, olderRow) << "newest first";
  EXPECT_TRUE(inLibrary("<button class=\"btn danger\" data-dialog=\"arm:1\" title=\"Deleting from the library cannot be "
                        "undone\">Delete</button>"));

  send("open:1");
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(a.session().name(), "Older <b>family</b>.gno");
  EXPECT_EQ(a.document().individuals()[0]->attr("Older"), "yes");
}

TEST_F(EncryptedFlowsTest, DeletingNeedsTwoPressesAndSavingFromTheDialogReplacesTheCase) {
  App& a = bootNamed("Smith.gno");
  a.runCommand("librarySave");
  password("library pw", true);
  const std::string id(a.document().root->attr("LibraryID"));

  a.runCommand("libraryOpen");
  EXPECT_TRUE(inLibrary("<td title=\"Smith\">Smith</td><td>1</td>"));
  send("arm:0");
  EXPECT_TRUE(a.dialogOpen()) << "the first press only arms the button";
  EXPECT_NE(host.html["caseActions-0"].find("data-dialog=\"delete:0\" title=\"Deleting from the library cannot be "
                                            "undone\">Tap again to delete</button>"),
            std::string::npos);
  EXPECT_TRUE(database->records.count(id));
  send("delete:0");
  EXPECT_EQ(toast(), "Deleted from the library");
  EXPECT_FALSE(database->records.count(id));
  ASSERT_TRUE(a.dialogOpen()) << "the library shows again, without asking the password";
  EXPECT_TRUE(inLibrary("No cases saved yet."));

  // The foot button saves the open document under its LibraryID, each container under a salt of
  // its own.
  const std::size_t derivationsBefore = crypto->derivations.size();
  send("save");
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(toast(), "\"Smith\" saved to the case library");
  EXPECT_TRUE(database->records.count(id));
  EXPECT_EQ(crypto->derivations.size(), derivationsBefore + 3) << "the check record opened, two containers sealed";
  // Row answers that name no row do nothing.
  a.runCommand("libraryOpen");
  send("open:7");
  EXPECT_EQ(database->records.size(), 2u);
}

TEST_F(EncryptedFlowsTest, ADamagedCaseIsNamedAndTheOthersStillOpen) {
  App& a = bootNamed("Smith.gno");
  a.runCommand("librarySave");
  password("library pw", true);
  database->records["<x>"] = R"({"id":"<x>","meta":"not base64!"})";
  a.runCommand("libraryOpen");
  EXPECT_TRUE(inLibrary("<tr class=\"damaged\"><td title=\"Case &quot;&lt;x&gt;&quot; in the library is damaged\">Case "
                        "&quot;&lt;x&gt;&quot; in the library is damaged</td>"))
      << library();
  EXPECT_TRUE(inLibrary("<td title=\"Smith\">Smith</td><td>1</td>"));
  const std::size_t damagedRow = library().find("class=\"damaged\"");
  const std::size_t goodRow = library().find("<td title=\"Smith\">Smith</td>");
  EXPECT_LT(goodRow, damagedRow) << "the readable cases first";
  // Opening the damaged one says why; the good one still opens.
  send("open:1");
  EXPECT_EQ(toast(), "Could not open case.gno: Case not found");
  a.runCommand("libraryOpen");
  send("open:0");
  EXPECT_EQ(a.session().name(), "Smith.gno");
  EXPECT_EQ(a.document().individuals().size(), 1u);
}

// The listing's keys arrive one by one, as the page's do: the dialog is there at once and says
// how many cases it has read; a dialog closed meanwhile stays closed and another dialog shown
// meanwhile is left alone.
TEST_F(EncryptedFlowsTest, TheDialogShowsHowManyCasesItHasReadUntilTheyAreAllThere) {
  App& a = bootNamed("Smith.gno");
  a.runCommand("librarySave");
  password("library pw", true);
  keep("case-a", "Alpha", 1, xml(), 1741944413589);
  keep("case-b", "Beta", 1, xml(), 1741944500000);
  auto later = std::make_shared<LaterKeys>(crypto);
  platform::services().crypto = later;

  a.runCommand("libraryOpen");
  ASSERT_TRUE(a.dialogOpen());
  EXPECT_TRUE(shows("<h3 id=\"modalTitle\">Case Library</h3>"));
  EXPECT_TRUE(inLibrary("<p class=\"hint\" id=\"caseProgress\" role=\"status\" aria-live=\"polite\">Opening the case "
                        "library\xE2\x80\xA6</p>"))
      << library();
  EXPECT_TRUE(shows("data-dialog=\"save\">Save &quot;Smith&quot; to the library</button>")) << "usable while it reads";
  ASSERT_EQ(later->waiting(), 1u) << "the check record first";
  later->deliver(1);
  EXPECT_EQ(later->waiting(), 3u) << "then every case's key asked for together";
  const std::pair<const char*, const char*> steps[] = {
      {"Reading 0 of 3 cases\xE2\x80\xA6", "0"},
      {"Reading 1 of 3 cases\xE2\x80\xA6", "1"},
      {"Reading 2 of 3 cases\xE2\x80\xA6", "2"},
  };
  for (const auto& [text, value] : steps) {
    EXPECT_EQ(host.text["caseProgress"], text);
    EXPECT_EQ(host.attrs["caseProgressBar"]["max"], "3");
    EXPECT_EQ(host.attrs["caseProgressBar"]["value"], value);
    EXPECT_EQ(library().find("<table"), std::string::npos) << "no rows before the listing is done";
    later->deliver(1);
  }
  EXPECT_EQ(host.text["caseProgress"], "Reading 3 of 3 cases\xE2\x80\xA6");
  EXPECT_EQ(library().find("caseProgress"), std::string::npos) << "the rows replace the progress";
  EXPECT_TRUE(inLibrary("<td title=\"Beta\">Beta</td>"));
  EXPECT_TRUE(inLibrary("<td title=\"Alpha\">Alpha</td>"));

  // Closed while reading, then another dialog opened: the late listing touches neither.
  send("");
  a.runCommand("libraryOpen");
  later->deliver(2);  // the check record and one case
  send("");
  EXPECT_FALSE(a.dialogOpen());
  a.runCommand("about");
  const std::string about = modal();
  const std::string libraryBefore = library();
  later->deliverAll();
  EXPECT_EQ(modal(), about);
  EXPECT_EQ(library(), libraryBefore);
  EXPECT_TRUE(a.dialogOpen());
  send("");
  // Saving from the dialog while it reads closes it and saves.
  a.runCommand("libraryOpen");
  send("save");
  later->deliverAll();
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(toast(), "\"Smith\" saved to the case library");
}

TEST_F(EncryptedFlowsTest, ALongLibraryHoldsOnlyAWindowOfRowsThatFollowsScrolling) {
  crypto->quickKeys = true;  // 60 cases sealed and listed
  App& a = bootNamed("Smith.gno");
  a.runCommand("librarySave");
  password("library pw", true);
  for (int i = 0; i < 60; ++i) {
    platform::await<CaseInfo>([&](auto done) {
      saveCaseAt("library pw", {"case-" + std::to_string(i), "Case " + std::to_string(i), 1}, Bytes{'P', 'K'},
                 std::chrono::system_clock::time_point(std::chrono::milliseconds(1741944413589 - i * 60000)), done);
    });
  }
  a.runCommand("libraryOpen");
  auto rowsInPage = [&] {
    std::size_t count = 0;
    for (std::size_t at = host.html["caseRows"].find("<tr><td"); at != std::string::npos;
         at = host.html["caseRows"].find("<tr><td", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(rowsInPage(), 40u);
  EXPECT_NE(host.html["caseRows"].find("style=\"height:630px\""), std::string::npos) << "21 rows not in the page";
  // Scrolled to the end: the last case is there and can be armed and deleted.
  send("scroll", {{"top", "1200"}, {"height", "400"}});
  EXPECT_NE(host.html["caseRows"].find(">Case 59</td>"), std::string::npos);
  send("arm:60");
  EXPECT_NE(host.html["caseActions-60"].find("Tap again to delete"), std::string::npos);
  send("arm:59");
  EXPECT_EQ(host.html["caseActions-60"].find("Tap again to delete"), std::string::npos) << "one armed button at a time";
  send("delete:60");
  EXPECT_FALSE(database->records.count("case-59"));
  EXPECT_EQ(database->records.size(), 61u);
}

}  // namespace
}  // namespace rw::ui
