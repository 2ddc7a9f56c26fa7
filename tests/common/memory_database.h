// The case library's object database in memory, for tests, benchmarks and fuzzing: records by
// id, each kept as its JSON text; every operation completes before it returns.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace rw::testing {

class MemoryDatabase final : public platform::ObjectDatabase {
 public:
  std::map<std::string, std::string> records;

  void getAll(platform::Completion<std::vector<std::string>> done) override {
    std::vector<std::string> all;
    for (const auto& [id, json] : records) all.push_back(json);
    done(platform::Outcome<std::vector<std::string>>::success(std::move(all)));
  }
  void get(std::string id, platform::Completion<std::optional<std::string>> done) override {
    auto it = records.find(id);
    done(platform::Outcome<std::optional<std::string>>::success(
        it == records.end() ? std::nullopt : std::optional<std::string>(it->second)));
  }
  void put(std::string id, std::string json, platform::Completion<bool> done) override {
    records[std::move(id)] = std::move(json);
    done(platform::Outcome<bool>::success(true));
  }
  void remove(std::string id, platform::Completion<bool> done) override {
    records.erase(id);
    done(platform::Outcome<bool>::success(true));
  }
};

}  // namespace rw::testing
