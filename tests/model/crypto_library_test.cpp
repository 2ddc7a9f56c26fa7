// The case library over a temporary SQLite database: the library password, saving, listing,
// loading and deleting cases, and damaged records.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <utility>

#include "crypto_support.h"
#include "model/crypto.h"
#include "model/library.h"
#include "platform/base64.h"
#include "platform/json.h"
#include "platform/native/library_sqlite.h"

namespace rw {
namespace {

using namespace rw::testing;
using platform::base64Decode;
using platform::base64Encode;
using platform::Bytes;
using platform::Outcome;
using Clock = std::chrono::system_clock;

// Turns a millisecond count since the Unix epoch into a system_clock moment, so saves and
// timestamps get exact, repeatable times; negative counts give moments before the epoch.
Clock::time_point at(long long msSinceEpoch) { return Clock::time_point(std::chrono::milliseconds(msSinceEpoch)); }

// Gives each test a fresh SQLite library in its own temporary folder, installed as the library
// service, plus blocking wrappers around the callback-based library calls.
class CaseLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file sits inside a "library" folder that does not exist yet, so the first use must also
    // make that folder.
    db_ = std::make_shared<platform::SqliteObjectDatabase>(dir_.path() / "library" / "cases.sqlite");
    services_.current().library = db_;
  }

  // Each helper blocks in await or outcomeOf until the call hands its result, so the tests read as
  // straight-line code; the by-reference captures rely on the call finishing before the helper
  // returns.
  bool exists() { return platform::await<bool>([](auto done) { libraryExists(done); }); }
  bool check(const std::string& pw) {
    return platform::await<bool>([&](auto done) { checkLibraryPassword(pw, done); });
  }
  Outcome<CaseListing> list(const std::string& pw) {
    return outcomeOf<CaseListing>([&](auto done) { listCases(pw, done); });
  }
  // saveCaseAt takes the moment explicitly, so savedAt is predictable; the description and
  // document bytes are moved in.
  Outcome<CaseInfo> save(const std::string& pw, CaseDescription d, Bytes gno, Clock::time_point when) {
    return outcomeOf<CaseInfo>([&](auto done) { saveCaseAt(pw, std::move(d), std::move(gno), when, done); });
  }
  Outcome<Bytes> load(const std::string& pw, const std::string& id) {
    return outcomeOf<Bytes>([&](auto done) { loadCase(pw, id, done); });
  }
  // deleteCase takes no password: removal needs only the id.
  Outcome<bool> remove(const std::string& id) {
    return outcomeOf<bool>([&](auto done) { deleteCase(id, done); });
  }
  // Reads the raw stored JSON of every record, the check record included, without the library's
  // decryption; tests use it to inspect sealed containers and to prove storage was left unchanged.
  std::vector<std::string> records() {
    return platform::await<std::vector<std::string>>([&](auto done) { db_->getAll(done); });
  }
  // Writes raw record text under an id, used to plant damaged or hand-built records; its result is
  // ignored.
  void put(const std::string& id, const std::string& json) {
    platform::await<bool>([&](auto done) { db_->put(id, json, done); });
  }

  // Declared first, so destroyed last: db_ and services_, which hold the database handle, go
  // before the temporary folder is removed.
  TempDir dir_;
  ScopedServices services_;
  std::shared_ptr<platform::SqliteObjectDatabase> db_;
};

// Members come in the fixed order id, name, people, savedAt; the quote in the id is escaped, while
// the UTF-8 bytes in the name pass through unescaped.
TEST(CaseInfoJson, MembersInOrderAndTimesInIsoFormWithMilliseconds) {
  CaseInfo info{"6f1c-\"x\"", "Family \xC3\xA9", 12, isoTimestamp(at(1741944413589))};
  EXPECT_EQ(caseInfoJson(info),
            R"({"id":"6f1c-\"x\"","name":"Family )"
            "\xC3\xA9"
            R"(","people":12,"savedAt":"2025-03-14T09:26:53.589Z"})");
  // Parsing the written text must give back an equal CaseInfo.
  EXPECT_EQ(parseCaseInfo(caseInfoJson(info)), info);
  struct Case {
    long long ms;
    const char* text;
  };
  // Edge moments: the epoch, leap days, the last millisecond of a day, and -1, which must round
  // down to the previous second and show .999 rather than truncate toward zero.
  const Case times[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {951782400000, "2000-02-29T00:00:00.000Z"},
      {1709251199999, "2024-02-29T23:59:59.999Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
  };
  for (const Case& c : times) EXPECT_EQ(isoTimestamp(at(c.ms)), c.text);
  // The current time has no fixed text, so only its shape is checked, including exactly three
  // millisecond digits.
  EXPECT_TRUE(std::regex_match(isoTimestamp(Clock::now()),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

// No check record exists until the first password check, which creates it and reports true; from
// then on only that password passes.
TEST_F(CaseLibrary, TheFirstPasswordBecomesTheLibraryPassword) {
  EXPECT_FALSE(exists());
  EXPECT_TRUE(check("first password"));
  EXPECT_TRUE(exists());
  EXPECT_FALSE(check("second password"));
  EXPECT_TRUE(check("first password"));
  // The check record holds a sealed {"ok":true}, no data.
  auto stored = json::parse(records().at(0));
  EXPECT_EQ(stored["id"].asString(), "__check__");
  EXPECT_FALSE(stored.has("data"));
  Bytes meta = *base64Decode(stored["meta"].asString());
  // Decrypting the meta container directly with the first password shows what it holds without
  // going through the library.
  Bytes plain = platform::await<Bytes>([&](auto done) { decryptBytes(meta, "first password", done); });
  EXPECT_EQ(std::string(plain.begin(), plain.end()), R"({"ok":true})");
}

// A library holding only the check record lists no cases and no damaged ones.
TEST_F(CaseLibrary, ListingAnEmptyLibraryGivesNoCases) {
  ASSERT_TRUE(check("pw"));
  auto cases = list("pw");
  ASSERT_TRUE(cases.ok) << cases.error;
  EXPECT_TRUE(cases.value.cases.empty());
  EXPECT_TRUE(cases.value.damaged.empty());
}

TEST_F(CaseLibrary, SavesListsNewestFirstLoadsAndDeletes) {
  ASSERT_TRUE(check("pw"));
  const Bytes gnoA = bytesOf("PK first"), gnoB = bytesOf("PK second"), gnoA2 = bytesOf("PK first, edited");
  // The first two saves are 86411 ms apart; the second save of id-a comes later still, so
  // newest-first order puts id-a first although it was saved first.
  ASSERT_TRUE(save("pw", {"id-a", "Smith", 3}, gnoA, at(1741944413589)).ok);
  ASSERT_TRUE(save("pw", {"id-b", "Jones", 7}, gnoB, at(1741944500000)).ok);
  // Saving the first document again replaces its copy and lists it first.
  auto again = save("pw", {"id-a", "Smith family", 4}, gnoA2, at(1741944600123));
  ASSERT_TRUE(again.ok) << again.error;
  // 1741944600123 ms keeps its .123 milliseconds in savedAt.
  EXPECT_EQ(again.value.savedAt, "2025-03-14T09:30:00.123Z");

  auto cases = list("pw");
  ASSERT_TRUE(cases.ok) << cases.error;
  const std::vector<CaseInfo> expected = {{"id-a", "Smith family", 4, "2025-03-14T09:30:00.123Z"},
                                          {"id-b", "Jones", 7, "2025-03-14T09:28:20.000Z"}};
  EXPECT_EQ(cases.value.cases, expected);
  EXPECT_TRUE(cases.value.damaged.empty());
  // Three records: the check record and one per id, since saving id-a again replaced its record
  // instead of adding one.
  EXPECT_EQ(records().size(), 3u);

  EXPECT_EQ(load("pw", "id-a").value, gnoA2);
  EXPECT_EQ(load("pw", "id-b").value, gnoB);
  // A wrong password fails the load with the wrong-password message and returns no bytes.
  EXPECT_EQ(load("wrong", "id-b").error, kWrongPasswordMessage);

  EXPECT_TRUE(remove("id-a").ok);
  EXPECT_TRUE(remove("id-a").ok);  // already gone: nothing happens
  // After removal the id reads as not found.
  EXPECT_EQ(load("pw", "id-a").error, kCaseNotFoundMessage);
  cases = list("pw");
  ASSERT_EQ(cases.value.cases.size(), 1u);
  EXPECT_EQ(cases.value.cases[0].id, "id-b");
}

TEST_F(CaseLibrary, MissingCasesAndInvalidIdentifiers) {
  ASSERT_TRUE(check("pw"));
  EXPECT_EQ(load("pw", "nowhere").error, kCaseNotFoundMessage);
  // The check record is not a case: it has no data and cannot be replaced or removed as one.
  EXPECT_EQ(load("pw", "__check__").error, kCaseNotFoundMessage);
  // The reserved id and the empty id are refused with the same message.
  EXPECT_EQ(save("pw", {"__check__", "Trap", 1}, bytesOf("PK"), Clock::now()).error, kInvalidCaseIdMessage);
  EXPECT_EQ(save("pw", {"", "No id", 1}, bytesOf("PK"), Clock::now()).error, kInvalidCaseIdMessage);
  EXPECT_EQ(remove("__check__").error, kInvalidCaseIdMessage);
  // The refused save under "__check__" left the check record intact: "pw" still passes and another
  // password still fails.
  EXPECT_TRUE(check("pw"));
  EXPECT_FALSE(check("other"));
}

// Each damaged record is added alone beside one good case, listed, then removed, so every listing
// shows exactly one damaged entry.
TEST_F(CaseLibrary, ADamagedRecordIsNamedAndTheOthersStillListAndOpen) {
  ASSERT_TRUE(check("pw"));
  ASSERT_TRUE(save("pw", {"good", "Good", 1}, bytesOf("PK good"), at(1741944413589)).ok);
  // A case sealed with another password, and records damaged in other ways.
  Bytes foreignMeta = platform::await<Bytes>([](auto done) {
    encryptBytes(bytesOf(R"({"id":"foreign","name":"F","people":1,"savedAt":"2025-01-01T00:00:00.000Z"})"), "other",
                 done);
  });
  // Decrypts with "pw" but holds a JSON array instead of a case description.
  Bytes notCaseInfo = platform::await<Bytes>([](auto done) { encryptBytes(bytesOf("[1,2]"), "pw", done); });
  struct Case {
    const char* what;
    std::string id, json;
    DamagedCase named;
  };
  // The last record is not JSON at all, so no id can be read from it and its damaged entry is
  // named "?".
  const Case cases[] = {
      {"another password", "foreign", R"({"id":"foreign","meta":")" + base64Encode(foreignMeta) + R"("})",
       {"foreign", R"(Case "foreign" in the library cannot be decrypted: Wrong password or damaged file)"}},
      {"meta not base64", "bad64", R"({"id":"bad64","meta":"***"})", {"bad64", R"(Case "bad64" in the library is damaged)"}},
      {"meta missing", "nometa", R"({"id":"nometa"})", {"nometa", R"(Case "nometa" in the library is damaged)"}},
      {"meta not a case description", "odd", R"({"id":"odd","meta":")" + base64Encode(notCaseInfo) + R"("})",
       {"odd", R"(Case "odd" in the library is damaged)"}},
      {"not a record", "junk", "{not json", {"?", R"(Case "?" in the library is damaged)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.id, c.json);
    // Captured before listing, to prove the listing neither repairs nor deletes anything.
    const std::vector<std::string> before = records();
    auto listed = list("pw");
    ASSERT_TRUE(listed.ok) << listed.error;
    EXPECT_EQ(listed.value.damaged, std::vector<DamagedCase>{c.named});
    ASSERT_EQ(listed.value.cases.size(), 1u);
    EXPECT_EQ(listed.value.cases[0].id, "good");
    EXPECT_EQ(load("pw", "good").value, bytesOf("PK good")) << "the other cases still open";
    EXPECT_EQ(records(), before) << "listing changes nothing";
    // Removed through the database directly, so the next case starts from the good case and the
    // check record alone.
    platform::await<bool>([&](auto done) { db_->remove(c.id, done); });
  }
  auto listed = list("pw");
  ASSERT_TRUE(listed.ok) << listed.error;
  EXPECT_EQ(listed.value.cases.size(), 1u);
  EXPECT_TRUE(listed.value.damaged.empty());
}

TEST_F(CaseLibrary, AWrongPasswordDecryptsNothingAndStoresNothing) {
  ASSERT_TRUE(check("pw"));
  ASSERT_TRUE(save("pw", {"a", "A", 1}, bytesOf("PK"), Clock::now()).ok);
  const std::vector<std::string> before = records();
  // Installed after the setup, so only calls made from here on are counted.
  auto crypto = std::make_shared<RecordingCrypto>();
  services_.current().crypto = crypto;
  auto listed = list("not it");
  EXPECT_FALSE(listed.ok);
  EXPECT_EQ(listed.error, kWrongPasswordMessage);
  // The listing fails as a whole after one decryption, instead of reporting every case as damaged.
  EXPECT_EQ(crypto->decryptions, 1) << "only the check record is tried";
  // A case saved under another password would never list: it is refused.
  EXPECT_EQ(save("not it", {"b", "B", 1}, bytesOf("PK"), Clock::now()).error, kWrongPasswordMessage);
  // Unchanged records prove the refused save sealed and stored nothing.
  EXPECT_EQ(records(), before);
}

// Every container of the library carries its own salt, so every decryption derives its own key:
// a listing derives one for the check record and one for each case, and again the next time.
TEST_F(CaseLibrary, EveryContainerHasItsOwnSaltAndEveryDecryptionDerivesItsKey) {
  // Installed before the first check, so sealing the new check record is counted too.
  auto crypto = std::make_shared<RecordingCrypto>();
  services_.current().crypto = crypto;
  ASSERT_TRUE(check("pw"));
  for (int i = 0; i < 3; ++i) {
    auto saved = save("pw", {"case-" + std::to_string(i), "Case", i}, bytesOf("PK"), at(1741944413589 + i));
    ASSERT_TRUE(saved.ok) << saved.error;
  }
  // 10 = one key to seal the check record, then 3 per save: one to open the check record and one
  // each for the meta and data containers.
  EXPECT_EQ(crypto->derivations.size(), 1u + 3 * 3) << "each save opens the check record and seals two containers";

  // The same document saved again at the same moment is stored as different bytes.
  const std::string before = records().at(1);
  ASSERT_TRUE(save("pw", {"case-0", "Case", 0}, bytesOf("PK"), at(1741944413589)).ok);
  // A fresh salt and IV make the stored text differ even with identical content and moment.
  EXPECT_NE(records().at(1), before);

  std::set<Bytes> salts;
  std::vector<Bytes> metaSalts;
  std::size_t containers = 0;
  for (const std::string& text : records()) {
    const json::Value record = json::parse(text);
    for (const char* member : {"meta", "data"}) {
      if (!record.has(member)) continue;
      const Bytes sealed = *base64Decode(record[member].asString());
      ASSERT_TRUE(isEncrypted(sealed));
      // The salt is the 16 bytes at offsets 15 to 30, right after the signature, as in the layout
      // sealUnderShared builds below.
      const Bytes salt(sealed.begin() + 15, sealed.begin() + 31);
      salts.insert(salt);
      ++containers;
      // Only meta salts are kept for comparison, because a listing decrypts meta containers and
      // never data.
      if (std::string_view(member) == "meta") metaSalts.push_back(salt);
    }
  }
  // 7 = the check record's meta plus meta and data for each of the 3 cases; saving case-0 again
  // replaced its record.
  EXPECT_EQ(containers, 7u) << "the check record's seal and two for each case";
  // A set drops duplicates, so equal sizes prove all 7 salts differ.
  EXPECT_EQ(salts.size(), containers) << "no two containers share a salt";

  // Two passes show no key survives between listings: the second derives all four keys again.
  for (int listing = 0; listing < 2; ++listing) {
    SCOPED_TRACE(listing == 0 ? "first listing" : "second listing");
    crypto->derivations.clear();
    crypto->decryptions = 0;
    auto listed = list("pw");
    ASSERT_TRUE(listed.ok) << listed.error;
    ASSERT_EQ(listed.value.cases.size(), 3u);
    // case-2 has the latest moment, 1741944413589 + 2, so it lists first.
    EXPECT_EQ(listed.value.cases.front().id, "case-2");
    EXPECT_EQ(crypto->decryptions, 4) << "the check record and each case decrypted once";
    std::multiset<Bytes> derived;
    for (const auto& d : crypto->derivations) {
      EXPECT_EQ(d.iterations, kPbkdf2Iterations);
      derived.insert(d.salt);
    }
    // A multiset ignores order but counts repeats: each meta salt, the check record's included,
    // served exactly one derivation.
    EXPECT_EQ(derived, std::multiset<Bytes>(metaSalts.begin(), metaSalts.end()))
        << "one key for each record, derived with that record's salt";
  }
}

// Records sealed by an earlier version under one salt shared by the whole library are ordinary
// containers: they list and open, each decryption still deriving its own key.
TEST_F(CaseLibrary, RecordsThatShareOneSaltStillListAndOpen) {
  ASSERT_TRUE(check("pw"));
  const Bytes checkSeal = *base64Decode(json::parse(records().at(0))["meta"].asString());
  // Reuses the check record's salt, so all three records share one salt.
  const Bytes shared(checkSeal.begin() + 15, checkSeal.begin() + 31);
  // Seals bytes by hand in the container layout: signature, salt, a fresh IV, then the AES-GCM
  // output, base64 encoded.
  auto sealUnderShared = [&](const Bytes& plain) {
    Bytes key = platform::await<Bytes>([&](auto done) { deriveKey("pw", shared, done); });
    Bytes iv = platform::services().crypto->randomBytes(kIvBytes);
    Bytes sealed = platform::await<Bytes>(
        [&](auto done) { platform::services().crypto->aesGcmEncrypt(key, iv, plain, done); });
    Bytes out(kEncryptionSignature.begin(), kEncryptionSignature.end());
    out.insert(out.end(), shared.begin(), shared.end());
    out.insert(out.end(), iv.begin(), iv.end());
    out.insert(out.end(), sealed.begin(), sealed.end());
    return base64Encode(out);
  };
  for (const char* id : {"older-1", "older-2"}) {
    const std::string info = caseInfoJson({id, id, 1, "2024-01-01T00:00:00.000Z"});
    put(id, R"({"id":")" + std::string(id) + R"(","meta":")" + sealUnderShared(bytesOf(info)) + R"(","data":")" +
                sealUnderShared(bytesOf(std::string("PK ") + id)) + R"("})");
  }
  // Installed only after the records are built, so the counts cover the listing alone.
  auto crypto = std::make_shared<RecordingCrypto>();
  services_.current().crypto = crypto;
  auto listed = list("pw");
  ASSERT_TRUE(listed.ok) << listed.error;
  EXPECT_EQ(listed.value.cases.size(), 2u);
  EXPECT_TRUE(listed.value.damaged.empty());
  // Three derivations under one salt: a matching salt does not let a key be reused between
  // records.
  ASSERT_EQ(crypto->derivations.size(), 3u) << "the check record and each case derive their own key";
  for (const auto& d : crypto->derivations) EXPECT_EQ(d.salt, shared);
  // A data container sealed the same way opens too.
  EXPECT_EQ(load("pw", "older-2").value, bytesOf("PK older-2"));
}

// The listing says how far it is: once when the records are read, then after every record, the
// damaged ones included; a password that does not open the library reads none; a listing told to
// stop derives no more keys and never completes.
TEST_F(CaseLibrary, ListingReportsItsProgressRecordByRecordAndStopsWhenTold) {
  ASSERT_TRUE(check("pw"));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(save("pw", {"case-" + std::to_string(i), "Case", 1}, bytesOf("PK"), at(1741944413589 + i)).ok);
  // A record whose meta is not base64, counted in the total and reported as read like any other.
  put("broken", R"({"id":"broken","meta":"***"})");
  using Steps = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Case {
    const char* what;
    const char* password;
    std::size_t stopAt;  // the read count at which the progress says stop (none when past the end)
    Steps progress;
    bool completes;
    std::size_t derivations;
  };
  // Totals are 4, three cases and the broken record, the check record not counted; 4 derivations
  // in the whole listing means the broken record derives none; stopAt 2 halts after two records
  // with the check record's key and one case's; stopAt 0 halts before reading any; a wrong
  // password fails at the check record, reporting no progress but completing with the error.
  const Case cases[] = {
      {"the whole listing", "pw", 99, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}, true, 4},
      {"a wrong password", "not it", 99, {}, true, 1},
      {"stopped after the first case", "pw", 2, {{0, 4}, {1, 4}, {2, 4}}, false, 2},
      {"stopped before any case", "pw", 0, {{0, 4}}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto crypto = std::make_shared<RecordingCrypto>();
    services_.current().crypto = crypto;
    Steps heard;
    std::optional<Outcome<CaseListing>> listed;
    // Called directly, with done only storing the result, so a listing that never completes leaves
    // listed empty instead of being waited on.
    listCases(
        c.password, [&](Outcome<CaseListing> r) { listed = std::move(r); },
        [&](std::size_t read, std::size_t total) {
          // Progress must never arrive after done.
          EXPECT_FALSE(listed.has_value()) << "progress after the listing ended";
          heard.emplace_back(read, total);
          // Returning false asks the listing to stop; 99 is past every read count, so those cases
          // run to the end.
          return read != c.stopAt;
        });
    EXPECT_EQ(listed.has_value(), c.completes);
    if (listed) {
      if (std::string_view(c.password) == "pw") EXPECT_EQ(listed->value.cases.size(), 3u);
      else EXPECT_EQ(listed->error, kWrongPasswordMessage);
    }
    EXPECT_EQ(heard, c.progress);
    EXPECT_EQ(crypto->derivations.size(), c.derivations);
  }
  // Only the check record: nothing to read.
  platform::await<bool>([&](auto done) { db_->remove("broken", done); });
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(remove("case-" + std::to_string(i)).ok);
  Steps heard;
  auto empty = outcomeOf<CaseListing>([&](auto done) {
    listCases("pw", done, [&](std::size_t read, std::size_t total) {
      heard.emplace_back(read, total);
      return true;
    });
  });
  ASSERT_TRUE(empty.ok);
  EXPECT_TRUE(empty.value.cases.empty());
  // With nothing to read, the listing still reports once, as (0, 0).
  EXPECT_EQ(heard, (Steps{{0, 0}}));
}

TEST_F(CaseLibrary, AnUnusableDatabaseIsReportedNotThrown) {
  // The database's folder would have to be made inside a plain file.
  writeFile(dir_.path() / "blocker", bytesOf("x"));
  // Constructing the database succeeds; each operation below reports its failure through an
  // Outcome instead of throwing.
  services_.current().library = std::make_shared<platform::SqliteObjectDatabase>(dir_.path() / "blocker" / "db.sqlite");
  auto exists = outcomeOf<bool>([](auto done) { libraryExists(done); });
  EXPECT_FALSE(exists.ok);
  EXPECT_FALSE(exists.error.empty());
  auto saved = save("pw", {"a", "A", 1}, bytesOf("PK"), Clock::now());
  EXPECT_FALSE(saved.ok);
  auto listed = list("pw");
  EXPECT_FALSE(listed.ok);
}

}  // namespace
}  // namespace rw
