// The object database of the case library over SQLite: one database file (by default
// rootweaver-library.sqlite in the user's data folder) with one table "cases" of records keyed by
// their id, each kept as its JSON text. The schema version is the database's user_version, 1.
// Every operation opens the database, runs one transaction and closes it again, so several
// processes can share the file; the file and its folder are made on the first open.
#pragma once

#include <filesystem>

#include "platform/services.h"

namespace rw::platform {

class SqliteObjectDatabase final : public ObjectDatabase {
 public:
  // The default place of the library file.
  static std::filesystem::path defaultPath();

  explicit SqliteObjectDatabase(std::filesystem::path file = defaultPath());

  // Every record's JSON text, in key order.
  void getAll(Completion<std::vector<std::string>> done) override;
  void get(std::string id, Completion<std::optional<std::string>> done) override;
  // Stores the JSON text under id, replacing a record with the same id.
  void put(std::string id, std::string json, Completion<bool> done) override;
  // Deletes the record; nothing happens when there is none.
  void remove(std::string id, Completion<bool> done) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace rw::platform
