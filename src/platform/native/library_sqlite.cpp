/*
 * Keeps the case records as JSON text in one SQLite table of id and record. Every call opens its
 * own connection, runs one transaction on it and closes it, so no connection state is kept between
 * calls. The schema is checked through user_version on each open, made on the first use and
 * refused when newer. complete turns the result or any exception into one Outcome handed to the
 * completion.
 */
#include "platform/native/library_sqlite.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/native/store_files.h"

namespace rw::platform {

namespace fs = std::filesystem;

namespace {

// The user_version written when the table is made; a file with a higher number is refused.
constexpr int kSchemaVersion = 1;

// A failure of the store, reported with the database's own words.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// db is null only when SQLite could not even allocate a handle, hence the out-of-memory text.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw StoreError("The case library " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void exec(sqlite3* db, const char* sql, const char* what) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, what);
}

Stmt prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) fail(db, "cannot be read");
  return Stmt(s);
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the statement.
void bindText(sqlite3* db, sqlite3_stmt* s, int index, const std::string& text) {
  if (sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    fail(db, "cannot be written");
}

// A NULL column gives an empty string; the byte count is read after the text so it matches that
// text.
std::string columnText(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  int size = sqlite3_column_bytes(s, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

// Opens the database, making the file, its folder and the table on the first use.
Db open(const fs::path& file) {
  if (file.has_parent_path()) ensurePrivateFolder(file.parent_path());
  sqlite3* raw = nullptr;
  // The file is created when missing; FULLMUTEX serializes use of this connection across threads.
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  // The handle is owned before rc is checked, because SQLite can return one even when opening
  // fails and it must still be closed.
  Db db(raw);
  if (rc != SQLITE_OK) fail(db.get(), "cannot be opened");
  // Waits up to five seconds for another connection's lock instead of failing at once as busy.
  sqlite3_busy_timeout(db.get(), 5000);
  auto version = [&] {
    Stmt s = prepare(db.get(), "PRAGMA user_version");
    if (sqlite3_step(s.get()) != SQLITE_ROW) fail(db.get(), "cannot be opened");
    return sqlite3_column_int(s.get(), 0);
  };
  int current = version();
  if (current < kSchemaVersion) {
    // First use: make the table under a write lock, unless another process just did.
    exec(db.get(), "BEGIN IMMEDIATE", "cannot be created");
    try {
      // Read again under the write lock, so of two processes starting together only the first
      // creates the table.
      current = version();
      if (current < kSchemaVersion) {
        exec(db.get(), "CREATE TABLE IF NOT EXISTS cases (id TEXT PRIMARY KEY NOT NULL, record TEXT NOT NULL)",
             "cannot be created");
        exec(db.get(), "PRAGMA user_version = 1", "cannot be created");
        current = kSchemaVersion;
      }
      exec(db.get(), "COMMIT", "cannot be created");
    } catch (...) {
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
  if (current > kSchemaVersion) throw StoreError("The case library was made by a newer version of Rootweaver");
  return db;
}

// Runs one transaction: BEGIN (IMMEDIATE for writes), body, COMMIT; rolls back on failure.
template <class Body>
void transaction(const fs::path& file, bool write, Body&& body) {
  // A new connection for each transaction; it is closed when db goes out of scope, after COMMIT or
  // ROLLBACK.
  Db db = open(file);
  exec(db.get(), write ? "BEGIN IMMEDIATE" : "BEGIN", "cannot be read");
  try {
    body(db.get());
    exec(db.get(), "COMMIT", write ? "cannot be written" : "cannot be read");
  } catch (...) {
    // The rollback's own result is ignored so the original exception is the one rethrown.
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

template <class T, class Run>
void complete(Completion<T>& done, Run&& run) {
  std::optional<Outcome<T>> outcome;
  try {
    outcome = Outcome<T>::success(run());
  } catch (const std::exception& e) {
    outcome = Outcome<T>::failure(e.what());
  }
  done(std::move(*outcome));
}

}  // namespace

fs::path SqliteObjectDatabase::defaultPath() { return userDataFolder() / "rootweaver-library.sqlite"; }

SqliteObjectDatabase::SqliteObjectDatabase(fs::path file) : file_(std::move(file)) {}

void SqliteObjectDatabase::getAll(Completion<std::vector<std::string>> done) {
  complete(done, [&] {
    std::vector<std::string> records;
    transaction(file_, false, [&](sqlite3* db) {
      // Records come back ordered by id; an error partway through fails the whole call and drops
      // the rows read.
      Stmt s = prepare(db, "SELECT record FROM cases ORDER BY id");
      int rc;
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) records.push_back(columnText(s.get(), 0));
      if (rc != SQLITE_DONE) fail(db, "cannot be read");
    });
    return records;
  });
}

void SqliteObjectDatabase::get(std::string id, Completion<std::optional<std::string>> done) {
  complete(done, [&] {
    std::optional<std::string> record;
    transaction(file_, false, [&](sqlite3* db) {
      Stmt s = prepare(db, "SELECT record FROM cases WHERE id = ?1");
      bindText(db, s.get(), 1, id);
      int rc = sqlite3_step(s.get());
      // No row leaves record empty, which is a success, not a failure.
      if (rc == SQLITE_ROW) record = columnText(s.get(), 0);
      else if (rc != SQLITE_DONE) fail(db, "cannot be read");
    });
    return record;
  });
}

void SqliteObjectDatabase::put(std::string id, std::string json, Completion<bool> done) {
  complete(done, [&] {
    transaction(file_, true, [&](sqlite3* db) {
      // INSERT OR REPLACE overwrites the record of an existing id, since id is the primary key.
      Stmt s = prepare(db, "INSERT OR REPLACE INTO cases (id, record) VALUES (?1, ?2)");
      bindText(db, s.get(), 1, id);
      bindText(db, s.get(), 2, json);
      if (sqlite3_step(s.get()) != SQLITE_DONE) fail(db, "cannot be written");
    });
    return true;
  });
}

void SqliteObjectDatabase::remove(std::string id, Completion<bool> done) {
  complete(done, [&] {
    transaction(file_, true, [&](sqlite3* db) {
      Stmt s = prepare(db, "DELETE FROM cases WHERE id = ?1");
      bindText(db, s.get(), 1, id);
      // Succeeds with true even when no row had that id.
      if (sqlite3_step(s.get()) != SQLITE_DONE) fail(db, "cannot be written");
    });
    return true;
  });
}

}  // namespace rw::platform
