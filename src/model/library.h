// The case library: encrypted documents kept on this device in the platform's object database
// ("rootweaver-library", store "cases", records keyed by `id`). Every record is sealed with the
// one library password (model/crypto.h); the check record "__check__" proves that password.
//
// Records are JSON texts: {"id": ..., "meta": <base64 container>, "data": <base64 container>}
// (platform/base64.h), where `meta` seals the CaseInfo JSON (or {"ok":true} for the check record)
// and `data` the case's .gno bytes. All operations are asynchronous; failures carry a user-facing
// message.
//
// Every container is sealed as encryptBytes seals it: its own fresh salt and IV, so each
// decryption derives its own key (600000 iterations) and a listing derives one key for every
// record. The listing asks for those derivations together (decryptEach) and reports its progress.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace rw {

inline constexpr std::string_view kLibraryCheckId = "__check__";
inline constexpr std::string_view kCaseNotFoundMessage = "Case not found";
inline constexpr std::string_view kInvalidCaseIdMessage = "Invalid case identifier";

// What the caller knows about a case it saves.
struct CaseDescription {
  std::string id;    // the document root's LibraryID
  std::string name;  // the document's base name
  int people = 0;    // the number of people
};

// A listed case.
struct CaseInfo {
  std::string id;
  std::string name;
  int people = 0;
  std::string savedAt;  // ISO 8601 UTC with milliseconds, "2025-03-14T09:26:53.589Z"

  bool operator==(const CaseInfo&) const = default;
};

// The JSON text of a CaseInfo, members in the order id, name, people, savedAt.
std::string caseInfoJson(const CaseInfo& info);
// Reads the JSON text of a CaseInfo; nothing when it is not one.
std::optional<CaseInfo> parseCaseInfo(std::string_view json);

// A time in ISO 8601 form, UTC, with milliseconds and "Z".
std::string isoTimestamp(std::chrono::system_clock::time_point when);

// A record that could not be read as a case: its id ("?" when even that is unreadable) and why.
struct DamagedCase {
  std::string id;
  std::string message;

  bool operator==(const DamagedCase&) const = default;
};

// What a listing found: the readable cases, the latest save first, and the damaged records.
struct CaseListing {
  std::vector<CaseInfo> cases;
  std::vector<DamagedCase> damaged;
};

// How far a listing is: the records read so far and how many there are. Giving false stops the
// listing: no more records are decrypted and its completion is not called.
using ListingProgress = std::function<bool(std::size_t read, std::size_t total)>;

// True when the check record exists and holds a sealed check.
void libraryExists(platform::Completion<bool> done);

// For a library without a check record the password becomes the library password (the check
// record is stored, true); otherwise true when the password opens the check record.
void checkLibraryPassword(std::string password, platform::Completion<bool> done);

// Every case, the latest save first, each record decrypted once with a key derived for it. A
// password that does not open the check record fails the listing with "Wrong password or damaged
// file" before any case is decrypted; a record that cannot be decrypted or read is listed among
// the damaged ones and the others are still listed. `progress`, when given, hears (0, total) once
// the records are read and the password opened the check record, then once more after each
// record, before `done`, and can stop the listing there. Nothing is changed.
void listCases(std::string password, platform::Completion<CaseListing> done, ListingProgress progress = nullptr);

// Stores the case, replacing an earlier save with the same id; gives what it listed it as.
// Refuses an empty id and the check record's id with "Invalid case identifier", and a password
// that does not open the check record with "Wrong password or damaged file".
void saveCase(std::string password, CaseDescription description, platform::Bytes gno,
              platform::Completion<CaseInfo> done);
// saveCase stamped with the given time instead of now.
void saveCaseAt(std::string password, CaseDescription description, platform::Bytes gno,
                std::chrono::system_clock::time_point when, platform::Completion<CaseInfo> done);

// The case's .gno bytes; "Case not found" when there is no such case.
void loadCase(std::string password, std::string id, platform::Completion<platform::Bytes> done);

// Removes the case; nothing happens when it does not exist. The check record cannot be removed
// this way ("Invalid case identifier").
void deleteCase(std::string id, platform::Completion<bool> done);

}  // namespace rw
