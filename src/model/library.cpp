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

// Whether the password opens the sealed check and it reads as JSON.
void opensCheck(Bytes sealed, std::string password, Completion<bool> done) {
  decryptBytes(std::move(sealed), std::move(password), [done](Outcome<Bytes> plain) {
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

// Stores the check record sealed with the password: it becomes the library password.
void storeCheckRecord(std::string password, Completion<bool> done) {
  encryptBytes(toBytes(kCheckJson), std::move(password), [done](Outcome<Bytes> meta) {
    if (!meta.ok) {
      done(Outcome<bool>::failure(meta.error));
      return;
    }
    database().put(std::string(kLibraryCheckId), recordJson(kLibraryCheckId, meta.value, nullptr),
                   [done](Outcome<bool> stored) { done(stored.ok ? Outcome<bool>::success(true) : stored); });
  });
}

// Gives `go` once the password is known to open the library: at once for a library without a
// check record, after opening the check record otherwise; a password that does not open it
// fails with "Wrong password or damaged file" and `go` never runs.
template <class T>
void whenPasswordOpens(std::optional<Bytes> sealed, const std::shared_ptr<std::string>& secret, Completion<T> done,
                       std::function<void()> go) {
  if (!sealed) {
    go();
    return;
  }
  opensCheck(std::move(*sealed), *secret, [secret, done, go](Outcome<bool> opened) {
    if (!opened.ok) {
      wipeSecret(*secret);
      done(Outcome<T>::failure(opened.error));
    } else if (!opened.value) {
      wipeSecret(*secret);
      done(Outcome<T>::failure(std::string(kWrongPasswordMessage)));
    } else {
      go();
    }
  });
}

// Decrypts every case description, each with a key derived for its record, all asked for
// together; gives the listing when the last is done.
void listRecords(const std::vector<std::optional<Record>>& records, std::string password,
                 Completion<CaseListing> done, ListingProgress progress) {
  struct Listing {
    std::vector<std::string> ids;
    std::vector<std::optional<CaseInfo>> infos;
    std::vector<std::string> errors;
    std::size_t read = 0;
    Completion<CaseListing> done;
    ListingProgress progress;
    bool stopped = false;  // the progress said stop

    void finish() {
      CaseListing result;
      for (std::size_t i = 0; i < infos.size(); ++i) {
        if (infos[i]) result.cases.push_back(std::move(*infos[i]));
        else result.damaged.push_back({ids[i], errors[i]});
      }
      // ISO 8601 texts of one form order as their times; the stable sort keeps key order on ties.
      std::stable_sort(result.cases.begin(), result.cases.end(),
                       [](const CaseInfo& a, const CaseInfo& b) { return a.savedAt > b.savedAt; });
      done(Outcome<CaseListing>::success(std::move(result)));
    }
    // Tells the progress how far the listing is; false once it said stop.
    bool tell() {
      if (!stopped && progress && !progress(read, ids.size())) stopped = true;
      return !stopped;
    }
    // One more record read, well or not; false once the listing is stopped.
    bool counted() {
      ++read;
      if (!tell()) return false;
      if (read == ids.size()) finish();
      return true;
    }
  };
  auto listing = std::make_shared<Listing>();
  listing->done = std::move(done);
  listing->progress = std::move(progress);
  std::vector<std::size_t> sealedRows;  // the listing's row of each sealed description
  std::vector<Bytes> sealed;
  for (const std::optional<Record>& record : records) {
    if (record && record->id == kLibraryCheckId) continue;
    std::optional<Bytes> meta = record && !record->meta.empty() ? base64Decode(record->meta) : std::nullopt;
    const std::size_t row = listing->ids.size();
    listing->ids.push_back(record ? record->id : std::string("?"));
    listing->infos.emplace_back();
    listing->errors.emplace_back();
    if (!meta) {
      listing->errors[row] = damagedRecordMessage(listing->ids[row]);
      continue;
    }
    sealedRows.push_back(row);
    sealed.push_back(std::move(*meta));
  }
  // Records that are not even sealed count as read at once.
  const std::size_t unsealed = listing->ids.size() - sealed.size();
  bool going = listing->tell();
  for (std::size_t i = 0; i < unsealed && going; ++i) going = listing->counted();
  if (listing->ids.empty() && going) listing->finish();
  if (sealed.empty() || !going) {
    wipeSecret(password);
    return;
  }
  decryptEach(std::move(sealed), std::move(password),
              [listing, sealedRows = std::move(sealedRows)](std::size_t k, Outcome<Bytes> plain) {
                Listing& l = *listing;
                const std::size_t row = sealedRows[k];
                if (!plain.ok) {
                  l.errors[row] = "Case \"" + l.ids[row] + "\" in the library cannot be decrypted: " + plain.error;
                } else if (auto info = parseCaseInfo(toText(plain.value))) {
                  l.infos[row] = std::move(*info);
                } else {
                  l.errors[row] = damagedRecordMessage(l.ids[row]);
                }
                return l.counted();
              });
}

}  // namespace

void checkLibraryPassword(std::string password, Completion<bool> done) {
  auto secret = std::make_shared<std::string>(std::move(password));
  database().get(std::string(kLibraryCheckId), [secret, done](Outcome<std::optional<std::string>> got) {
    if (!got.ok) {
      wipeSecret(*secret);
      done(Outcome<bool>::failure(got.error));
      return;
    }
    if (std::optional<Bytes> sealed = sealedCheck(got.value)) {
      opensCheck(std::move(*sealed), std::move(*secret), done);
      return;
    }
    // A new library (or a check record that never got its seal): this password becomes the
    // library password.
    storeCheckRecord(std::move(*secret), done);
  });
}

void listCases(std::string password, Completion<CaseListing> done, ListingProgress progress) {
  auto secret = std::make_shared<std::string>(std::move(password));
  // A listing reads the descriptions only, never the cases' documents.
  database().getAllWithout("data", [secret, done, progress](Outcome<std::vector<std::string>> all) {
    if (!all.ok) {
      wipeSecret(*secret);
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
    whenPasswordOpens<CaseListing>(std::move(sealed), secret, done, [secret, records, done, progress] {
      listRecords(*records, std::move(*secret), done, progress);
    });
  });
}

void saveCase(std::string password, CaseDescription description, Bytes gno, Completion<CaseInfo> done) {
  saveCaseAt(std::move(password), std::move(description), std::move(gno), std::chrono::system_clock::now(),
             std::move(done));
}

void saveCaseAt(std::string password, CaseDescription description, Bytes gno, std::chrono::system_clock::time_point when,
                Completion<CaseInfo> done) {
  if (!validCaseId(description.id)) {
    wipeSecret(password);
    done(Outcome<CaseInfo>::failure(std::string(kInvalidCaseIdMessage)));
    return;
  }
  CaseInfo info{description.id, description.name, description.people, isoTimestamp(when)};
  auto secret = std::make_shared<std::string>(std::move(password));
  auto data = std::make_shared<Bytes>(std::move(gno));
  // A password that does not open the library would store a case no listing could read.
  database().get(std::string(kLibraryCheckId), [secret, data, info, done](Outcome<std::optional<std::string>> got) {
    if (!got.ok) {
      wipeSecret(*secret);
      done(Outcome<CaseInfo>::failure(got.error));
      return;
    }
    whenPasswordOpens<CaseInfo>(sealedCheck(got.value), secret, done, [secret, data, info, done] {
      // The description and the document are each sealed under their own fresh salt, their
      // keys derived side by side.
      struct Sealing {
        Bytes containers[2];
        std::string error;
        int left = 2;
      };
      auto sealing = std::make_shared<Sealing>();
      std::vector<Bytes> plains;
      plains.push_back(toBytes(caseInfoJson(info)));
      plains.push_back(std::move(*data));
      encryptEach(std::move(plains), std::move(*secret), [sealing, info, done](std::size_t index, Outcome<Bytes> sealed) {
        if (sealed.ok) sealing->containers[index] = std::move(sealed.value);
        else if (sealing->error.empty()) sealing->error = sealed.error;
        if (--sealing->left > 0) return;
        if (!sealing->error.empty()) {
          done(Outcome<CaseInfo>::failure(sealing->error));
          return;
        }
        database().put(info.id, recordJson(info.id, sealing->containers[0], &sealing->containers[1]),
                       [info, done](Outcome<bool> put) {
                         done(put.ok ? Outcome<CaseInfo>::success(info) : Outcome<CaseInfo>::failure(put.error));
                       });
      });
    });
  });
}

void loadCase(std::string password, std::string id, Completion<Bytes> done) {
  auto secret = std::make_shared<std::string>(std::move(password));
  database().get(id, [secret, id, done](Outcome<std::optional<std::string>> got) {
    if (!got.ok) {
      wipeSecret(*secret);
      done(Outcome<Bytes>::failure(got.error));
      return;
    }
    std::optional<Record> record = got.value ? parseRecord(*got.value) : std::nullopt;
    std::string problem;
    if (got.value && !record) problem = damagedRecordMessage(id);
    else if (!validCaseId(id) || !record || !record->data) problem = kCaseNotFoundMessage;
    if (!problem.empty()) {
      wipeSecret(*secret);
      done(Outcome<Bytes>::failure(problem));
      return;
    }
    std::optional<Bytes> sealed = base64Decode(*record->data);
    if (!sealed) {
      wipeSecret(*secret);
      done(Outcome<Bytes>::failure(std::string(kWrongPasswordMessage)));
      return;
    }
    decryptBytes(std::move(*sealed), std::move(*secret), done);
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
