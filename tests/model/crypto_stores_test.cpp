// The native local stores the encrypted cases and the recovery copy live in: the SQLite object
// database and the key-value store kept as one file per key.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "crypto_support.h"
#include "platform/native/library_sqlite.h"
#include "platform/native/store_files.h"

namespace rw {
namespace {

using namespace rw::testing;
namespace fs = std::filesystem;

TEST(SqliteObjectDatabase, KeepsRecordsByIdAcrossOpenings) {
  TempDir dir;
  const fs::path file = dir.path() / "deep" / "folder" / "lib.sqlite";
  platform::SqliteObjectDatabase db(file);
  // Construction touches nothing; the file and its folders appear at the first call.
  EXPECT_FALSE(fs::exists(file)) << "nothing is made before the first use";
  auto all = [&](platform::ObjectDatabase& d) {
    return platform::await<std::vector<std::string>>([&](auto done) { d.getAll(done); });
  };
  EXPECT_TRUE(all(db).empty());
  // The first use makes the missing folders, the last of them open to its owner only.
  EXPECT_EQ((fs::status(file.parent_path()).permissions() & fs::perms::all), fs::perms::owner_all);
  // The second put of "b" replaces the first; the id made of SQL text is stored as an ordinary
  // key, and the table survives it.
  for (const auto& [id, json] : std::vector<std::pair<std::string, std::string>>{
           {"b", R"({"id":"b","meta":"1"})"}, {"a", R"({"id":"a","meta":"2"})"}, {"b", R"({"id":"b","meta":"3"})"},
           {"\xC3\xA9'; DROP TABLE cases; --", R"({"id":"x"})"}}) {
    EXPECT_TRUE(platform::await<bool>([&](auto done) { db.put(id, json, done); }));
  }
  platform::SqliteObjectDatabase reopened(file);
  // A second handle on the same file sees all records in id order: "a", "b", then the UTF-8 id,
  // whose first byte is above ASCII.
  EXPECT_EQ(all(reopened), (std::vector<std::string>{R"({"id":"a","meta":"2"})", R"({"id":"b","meta":"3"})",
                                                     R"({"id":"x"})"}));
  auto get = [&](const std::string& id) {
    return platform::await<std::optional<std::string>>([&](auto done) { reopened.get(id, done); });
  };
  EXPECT_EQ(get("a"), R"({"id":"a","meta":"2"})");
  EXPECT_EQ(get("c"), std::nullopt);
  EXPECT_TRUE(platform::await<bool>([&](auto done) { reopened.remove("a", done); }));
  // Removing an absent id still reports success.
  EXPECT_TRUE(platform::await<bool>([&](auto done) { reopened.remove("a", done); }));
  EXPECT_EQ(get("a"), std::nullopt);
  // The first handle sees the removal made through the second.
  EXPECT_EQ(all(db).size(), 2u);

  // The schema version is recorded as the database's user_version.
  sqlite3* raw = nullptr;
  // Opened with the raw SQLite API to read what the store wrote.
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);
  sqlite3_finalize(s);
  sqlite3_close(raw);
}

TEST(SqliteObjectDatabase, RefusesALibraryFromANewerVersionOrNotADatabase) {
  TempDir dir;
  const fs::path newer = dir.path() / "newer.sqlite";
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(newer.c_str(), &raw), SQLITE_OK);
  // A database marked with a user_version above the store's 1.
  sqlite3_exec(raw, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  const fs::path garbage = dir.path() / "garbage.sqlite";
  writeFile(garbage, Bytes(4096, 0x41));
  const Bytes garbageBefore = readFile(garbage);
  for (const fs::path& file : {newer, garbage}) {
    platform::SqliteObjectDatabase db(file);
    auto put = outcomeOf<bool>([&](auto done) { db.put("a", "{}", done); });
    EXPECT_FALSE(put.ok) << file;
    // The error text names the case library.
    EXPECT_NE(put.error.find("case library"), std::string::npos) << put.error;
  }
  // A refused file is left byte for byte as it was.
  EXPECT_EQ(readFile(garbage), garbageBefore);
}

TEST(FileKeyValueStore, OneFilePerKeyUnderItsFolder) {
  TempDir dir;
  platform::FileKeyValueStore store(dir.path() / "rootweaver");
  EXPECT_EQ(store.get("rootweaver:prefs"), std::nullopt);
  struct Case {
    std::string key, value, fileName;
  };
  // Names escape ':' as %3A, '/' as %2F and a leading '.' as %2E, so "../escape" stays inside the
  // folder; the empty key becomes "%"; a value with NUL and 0xFF bytes must round-trip.
  const Case cases[] = {
      {"rootweaver:last", "<GenoPro>\n</GenoPro>", "rootweaver%3Alast"},
      {"rootweaver:prefs", R"({"notation":"nsgc"})", "rootweaver%3Aprefs"},
      {"../escape", "x", "%2E.%2Fescape"},
      {"", "empty key", "%"},
      {"binary", std::string("a\0b\xFF", 4), "binary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store.set(c.key, c.value));
    EXPECT_EQ(store.fileFor(c.key), dir.path() / "rootweaver" / c.fileName);
    EXPECT_EQ(store.get(c.key), c.value);
  }
  EXPECT_TRUE(store.set("rootweaver:prefs", "{}"));
  // A new store on the same folder reads the replaced value back from disk.
  EXPECT_EQ(platform::FileKeyValueStore(dir.path() / "rootweaver").get("rootweaver:prefs"), "{}");
  EXPECT_TRUE(store.remove("rootweaver:prefs"));
  // Removing an absent key still returns true.
  EXPECT_TRUE(store.remove("rootweaver:prefs"));
  EXPECT_EQ(store.get("rootweaver:prefs"), std::nullopt);
  // Nothing but the values' files: no temporary files left behind, nothing outside the folder.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "rootweaver")) {
    EXPECT_NE(entry.path().filename().string().rfind(".tmp", 0), 0u) << entry.path();
    ++files;
  }
  // Four files remain: every key but the removed prefs.
  EXPECT_EQ(files, 4u);
  // The "../escape" key wrote nothing in the parent folder.
  EXPECT_FALSE(fs::exists(dir.path() / "escape"));
}

TEST(FileKeyValueStore, FailuresAreReportedAsFalseOrNothing) {
  TempDir dir;
  writeFile(dir.path() / "file", bytesOf("x"));
  // The store's folder would have to be made inside a plain file.
  platform::FileKeyValueStore store(dir.path() / "file" / "rootweaver");
  EXPECT_FALSE(store.set("k", "v"));
  EXPECT_EQ(store.get("k"), std::nullopt);
}

TEST(UserDataFolder, FollowsXdgDataHomeElseTheHomeFolder) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned.
  std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(platform::userDataFolder(), fs::path("/data/xdg/rootweaver"));
  // A relative XDG_DATA_HOME is ignored, as if unset.
  setenv("XDG_DATA_HOME", "relative/path", 1);
  EXPECT_EQ(platform::userDataFolder(), fs::path("/home/someone/.local/share/rootweaver"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(platform::userDataFolder(), fs::path("/home/someone/.local/share/rootweaver"));
  // The store folder and the library file both live inside the user data folder.
  EXPECT_EQ(platform::defaultStoreFolder(), fs::path("/home/someone/.local/share/rootweaver/store"));
  EXPECT_EQ(platform::SqliteObjectDatabase::defaultPath(),
            fs::path("/home/someone/.local/share/rootweaver/rootweaver-library.sqlite"));
  // Restores the variables; any that were unset at the start stay unset.
  if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (savedHome) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
}  // namespace rw
