#include "model/library.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "model/crypto.h"
#include "platform/base64.h"
#include "platform/json.h"

namespace rw {

using platform::base64Decode;
using platform::base64Encode;
using platform::Bytes;
using platform::Completion;
using platform::Outcome;

namespace {

constexpr std::string_view kCheckJson = R"({"ok":true})";

Bytes toBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string toText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// One stored record, read from its JSON text.
struct Record {
  std::string id;
  std::string meta;  // base64 of a container; empty when absent
  std::optional<std::string> data;
};

std::optional<Record> parseRecord(const std::string& text) {
  try {
    json::Value v = json::parse(text);
    if (!v.isObject() || !v["id"].isString()) return std::nullopt;
    Record r;
    r.id = v["id"].asString();
    if (v["meta"].isString()) r.meta = v["meta"].asString();
    if (v["data"].isString()) r.data = v["data"].asString();
    return r;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string recordJson(std::string_view id, const Bytes& meta, const Bytes* data) {
  json::Value v = json::Value::object();
  v.set("id", json::Value::string(std::string(id)));
  v.set("meta", json::Value::string(base64Encode(meta)));
  if (data) v.set("data", json::Value::string(base64Encode(*data)));
  return json::write(v);
}

std::string damagedRecordMessage(std::string_view id) {
  return "Case \"" + std::string(id) + "\" in the library is damaged";
}

platform::ObjectDatabase& database() { return *platform::services().library; }

bool validCaseId(std::string_view id) { return !id.empty() && id != kLibraryCheckId; }

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

void appendPadded(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

}  // namespace

std::string isoTimestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const std::int64_t ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  std::int64_t days = ms / 86400000;
  std::int64_t rest = ms % 86400000;
  if (rest < 0) {
    rest += 86400000;
    --days;
  }
  std::int64_t year;
  unsigned month, day;
  civilFromDays(days, year, month, day);
  std::string out;
  out.reserve(24);
  appendPadded(out, year, 4);
  out += '-';
  appendPadded(out, month, 2);
  out += '-';
  appendPadded(out, day, 2);
  out += 'T';
  appendPadded(out, rest / 3600000, 2);
  out += ':';
  appendPadded(out, rest / 60000 % 60, 2);
  out += ':';
  appendPadded(out, rest / 1000 % 60, 2);
  out += '.';
  appendPadded(out, rest % 1000, 3);
  out += 'Z';
  return out;
}

std::string caseInfoJson(const CaseInfo& info) {
  json::Value v = json::Value::object();
  v.set("id", json::Value::string(info.id));
  v.set("name", json::Value::string(info.name));
  v.set("people", json::Value::number(info.people));
  v.set("savedAt", json::Value::string(info.savedAt));
  return json::write(v);
}

std::optional<CaseInfo> parseCaseInfo(std::string_view text) {
  try {
    json::Value v = json::parse(text);
    if (!v.isObject() || !v["id"].isString() || !v["savedAt"].isString()) return std::nullopt;
    CaseInfo info;
    info.id = v["id"].asString();
    info.name = v["name"].isString() ? v["name"].asString() : std::string();
    info.people = v["people"].isNumber() ? static_cast<int>(v["people"].asNumber()) : 0;
    info.savedAt = v["savedAt"].asString();
    return info;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void libraryExists(Completion<bool> done) {
  database().get(std::string(kLibraryCheckId), [done](Outcome<std::optional<std::string>> got) {
    if (!got.ok) {
      done(Outcome<bool>::failure(got.error));
      return;
    }
    std::optional<Record> check = got.value ? parseRecord(*got.value) : std::nullopt;
    done(Outcome<bool>::success(check && !check->meta.empty()));
  });
}

namespace {

// The check record's sealed check, decoded; nothing when the library has none (or an unsealed one).
std::optional<Bytes> sealedCheck(const std::optional<Record>& check) {
  if (!check || check->meta.empty()) return std::nullopt;
  // A seal that is not base64 cannot open under any password.
  return base64Decode(check->meta).value_or(Bytes{});
}
std::optional<Bytes> sealedCheck(const std::optional<std::string>& stored) {
  return sealedCheck(stored ? parseRecord(*stored) : std::nullopt);
}

// Whether the keys open the sealed check and it reads as JSON.
void opensCheck(const KeyRingPtr& keys, Bytes sealed, Completion<bool> done) {
  keys->open(std::move(sealed), [done](Outcome<Bytes> plain) {
    if (!plain.ok) {
      done(Outcome<bool>::success(false));
      return;
    }
    try {
      json::parse(toText(plain.value));
      done(Outcome<bool>::success(true));
    } catch (const std::exception&) {
      done(Outcome<bool>::success(false));
    }
  });
}

// A new library's salt, from the secure random source.
Outcome<Bytes> freshSalt() {
  try {
    Bytes salt = platform::services().crypto->randomBytes(kSaltBytes);
    if (salt.size() != kSaltBytes) throw std::runtime_error("The secure random source failed");
    return Outcome<Bytes>::success(std::move(salt));
  } catch (const std::exception& e) {
    return Outcome<Bytes>::failure(e.what());
  }
}

// The salt a case is sealed under: the check record's, once the keys have opened it; a fresh one
// for a library without a check record. Fails for keys that do not open the check record.
void sealingSalt(const KeyRingPtr& keys, Completion<Bytes> done) {
  database().get(std::string(kLibraryCheckId), [keys, done](Outcome<std::optional<std::string>> got) {
    if (!got.ok) {
      done(Outcome<Bytes>::failure(got.error));
      return;
    }
    std::optional<Bytes> sealed = sealedCheck(got.value);
    if (!sealed) {
      done(freshSalt());
      return;
    }
    Bytes salt = containerSalt(*sealed);
    opensCheck(keys, std::move(*sealed), [salt, done](Outcome<bool> opened) {
      if (!opened.ok) done(Outcome<Bytes>::failure(opened.error));
      else if (!opened.value) done(Outcome<Bytes>::failure(std::string(kWrongPasswordMessage)));
      else done(Outcome<Bytes>::success(salt));
    });
  });
}

// Decrypts every case description with the keys, all at once (the page's crypto runs them side
// by side), and gives the listing when the last is done.
void listRecords(const KeyRingPtr& keys, const std::vector<std::optional<Record>>& records, Completion<CaseListing> done) {
  struct Listing {
    std::vector<std::string> ids;
    std::vector<std::optional<CaseInfo>> infos;
    std::vector<std::string> errors;
    std::size_t remaining = 0;
    Completion<CaseListing> done;
  };
  auto listing = std::make_shared<Listing>();
  listing->done = done;
  std::vector<std::pair<std::size_t, Bytes>> work;
  for (const std::optional<Record>& record : records) {
    if (record && record->id == kLibraryCheckId) continue;
    std::optional<Bytes> sealed = record && !record->meta.empty() ? base64Decode(record->meta) : std::nullopt;
    const std::size_t index = listing->ids.size();
    listing->ids.push_back(record ? record->id : std::string("?"));
    listing->infos.emplace_back();
    listing->errors.emplace_back();
    if (!sealed) listing->errors[index] = damagedRecordMessage(listing->ids[index]);
    else work.emplace_back(index, std::move(*sealed));
  }
  auto finish = [](Listing& l) {
    CaseListing result;
    for (std::size_t i = 0; i < l.infos.size(); ++i) {
      if (l.infos[i]) result.cases.push_back(std::move(*l.infos[i]));
      else result.damaged.push_back({l.ids[i], l.errors[i]});
    }
    // ISO 8601 texts of one form order as their times; the stable sort keeps key order on ties.
    std::stable_sort(result.cases.begin(), result.cases.end(),
                     [](const CaseInfo& a, const CaseInfo& b) { return a.savedAt > b.savedAt; });
    l.done(Outcome<CaseListing>::success(std::move(result)));
  };
  listing->remaining = work.size();
  if (work.empty()) {
    finish(*listing);
    return;
  }
  for (auto& [index, sealed] : work) {
    keys->open(std::move(sealed), [listing, index = index, finish](Outcome<Bytes> plain) {
      Listing& l = *listing;
      if (!plain.ok) {
        l.errors[index] = "Case \"" + l.ids[index] + "\" in the library cannot be decrypted: " + plain.error;
      } else if (auto info = parseCaseInfo(toText(plain.value))) {
        l.infos[index] = std::move(*info);
      } else {
        l.errors[index] = damagedRecordMessage(l.ids[index]);
      }
      if (--l.remaining == 0) finish(l);
    });
  }
}

}  // namespace

void checkLibraryPassword(std::string password, Completion<bool> done) {
  checkLibraryPassword(KeyRing::make(std::move(password)), std::move(done));
}

void checkLibraryPassword(KeyRingPtr keys, Completion<bool> done) {
  database().get(std::string(kLibraryCheckId), [keys, done](Outcome<std::optional<std::string>> got) {
    if (!got.ok) {
      done(Outcome<bool>::failure(got.error));
      return;
    }
    if (std::optional<Bytes> sealed = sealedCheck(got.value)) {
      opensCheck(keys, std::move(*sealed), done);
      return;
    }
    // A new library (or a check record that never got its seal): this password becomes the
    // library password, and the check record's fresh salt the one every case is sealed under.
    Outcome<Bytes> salt = freshSalt();
    if (!salt.ok) {
      done(Outcome<bool>::failure(salt.error));
      return;
    }
    keys->seal(toBytes(kCheckJson), std::move(salt.value), [done](Outcome<Bytes> meta) {
      if (!meta.ok) {
        done(Outcome<bool>::failure(meta.error));
        return;
      }
      database().put(std::string(kLibraryCheckId), recordJson(kLibraryCheckId, meta.value, nullptr),
                     [done](Outcome<bool> stored) { done(stored.ok ? Outcome<bool>::success(true) : stored); });
    });
  });
}

void listCases(std::string password, Completion<CaseListing> done) {
  listCases(KeyRing::make(std::move(password)), std::move(done));
}

void listCases(KeyRingPtr keys, Completion<CaseListing> done) {
  // A listing reads the descriptions only, never the cases' documents.
  database().getAllWithout("data", [keys, done](Outcome<std::vector<std::string>> all) {
    if (!all.ok) {
      done(Outcome<CaseListing>::failure(all.error));
      return;
    }
    // Every record read once; the check record first: a password that does not open it decrypts
    // nothing else.
    auto records = std::make_shared<std::vector<std::optional<Record>>>();
    records->reserve(all.value.size());
    std::optional<Bytes> sealed;
    for (std::string& text : all.value) {
      std::optional<Record>& record = records->emplace_back(parseRecord(text));
      std::string().swap(text);
      if (!record) continue;
      record->data.reset();  // from a store that gave the whole record
      if (record->id == kLibraryCheckId) sealed = sealedCheck(record);
    }
    if (!sealed) {
      listRecords(keys, *records, done);
      return;
    }
    opensCheck(keys, std::move(*sealed), [keys, records, done](Outcome<bool> opened) {
      if (!opened.ok) done(Outcome<CaseListing>::failure(opened.error));
      else if (!opened.value) done(Outcome<CaseListing>::failure(std::string(kWrongPasswordMessage)));
      else listRecords(keys, *records, done);
    });
  });
}

void saveCase(std::string password, CaseDescription description, Bytes gno, Completion<CaseInfo> done) {
  saveCaseAt(KeyRing::make(std::move(password)), std::move(description), std::move(gno),
             std::chrono::system_clock::now(), std::move(done));
}

void saveCase(KeyRingPtr keys, CaseDescription description, Bytes gno, Completion<CaseInfo> done) {
  saveCaseAt(std::move(keys), std::move(description), std::move(gno), std::chrono::system_clock::now(),
             std::move(done));
}

void saveCaseAt(std::string password, CaseDescription description, Bytes gno,
                std::chrono::system_clock::time_point when, Completion<CaseInfo> done) {
  saveCaseAt(KeyRing::make(std::move(password)), std::move(description), std::move(gno), when, std::move(done));
}

void saveCaseAt(KeyRingPtr keys, CaseDescription description, Bytes gno, std::chrono::system_clock::time_point when,
                Completion<CaseInfo> done) {
  if (!validCaseId(description.id)) {
    done(Outcome<CaseInfo>::failure(std::string(kInvalidCaseIdMessage)));
    return;
  }
  CaseInfo info{description.id, description.name, description.people, isoTimestamp(when)};
  auto data = std::make_shared<Bytes>(std::move(gno));
  sealingSalt(keys, [keys, data, info, done](Outcome<Bytes> salt) {
    if (!salt.ok) {
      done(Outcome<CaseInfo>::failure(salt.error));
      return;
    }
    keys->seal(toBytes(caseInfoJson(info)), salt.value, [keys, salt = salt.value, data, info, done](Outcome<Bytes> meta) {
      if (!meta.ok) {
        done(Outcome<CaseInfo>::failure(meta.error));
        return;
      }
      auto sealedMeta = std::make_shared<Bytes>(std::move(meta.value));
      keys->seal(std::move(*data), salt, [sealedMeta, info, done](Outcome<Bytes> sealed) {
        if (!sealed.ok) {
          done(Outcome<CaseInfo>::failure(sealed.error));
          return;
        }
        database().put(info.id, recordJson(info.id, *sealedMeta, &sealed.value), [info, done](Outcome<bool> put) {
          done(put.ok ? Outcome<CaseInfo>::success(info) : Outcome<CaseInfo>::failure(put.error));
        });
      });
    });
  });
}

void loadCase(std::string password, std::string id, Completion<Bytes> done) {
  loadCase(KeyRing::make(std::move(password)), std::move(id), std::move(done));
}

void loadCase(KeyRingPtr keys, std::string id, Completion<Bytes> done) {
  database().get(id, [keys, id, done](Outcome<std::optional<std::string>> got) {
    if (!got.ok) {
      done(Outcome<Bytes>::failure(got.error));
      return;
    }
    std::optional<Record> record = got.value ? parseRecord(*got.value) : std::nullopt;
    std::string problem;
    if (got.value && !record) problem = damagedRecordMessage(id);
    else if (!validCaseId(id) || !record || !record->data) problem = kCaseNotFoundMessage;
    if (!problem.empty()) {
      done(Outcome<Bytes>::failure(problem));
      return;
    }
    std::optional<Bytes> sealed = base64Decode(*record->data);
    if (!sealed) {
      done(Outcome<Bytes>::failure(std::string(kWrongPasswordMessage)));
      return;
    }
    keys->open(std::move(*sealed), done);
  });
}

void deleteCase(std::string id, Completion<bool> done) {
  if (!validCaseId(id)) {
    done(Outcome<bool>::failure(std::string(kInvalidCaseIdMessage)));
    return;
  }
  database().remove(std::move(id), std::move(done));
}

}  // namespace rw
