// Every operation opens the database (making the store on the first opening), runs one
// transaction and reports when the transaction has completed, through the exported
// rw_library_done with the request's number. Records are kept as the objects their JSON texts
// describe.
#include "platform/web/library_idb.h"

#include <emscripten.h>

#include <functional>
#include <map>
#include <string>

#include "platform/json.h"

namespace rw::platform {

namespace {

// ok, whether there is a value, and the text (a record, a JSON list of records, or a message).
using Reply = std::function<void(bool, bool, std::string)>;

// Replies waiting for their transaction, by request number; rw_library_done takes each one out
// when its report arrives.
std::map<int, Reply>& pending() {
  static std::map<int, Reply> p;
  return p;
}
// Each request takes the next number, starting at 1, so a report can find its reply in pending().
int nextRequest = 1;

// These values are the numbers rwl_request compares op with, so any change must be made on both
// sides.
enum Op { kGetAll = 0, kGet = 1, kPut = 2, kDelete = 3, kGetAllWithout = 4 };

// Reports at most once: a failed transaction can fire both its error and its abort handler. The
// text is copied into memory allocated with malloc and freed as soon as rw_library_done returns,
// so the receiver must copy it during the call.
EM_JS(void, rwl_request, (int request, int op, const char* id, const char* json), {
  const key = id ? UTF8ToString(id) : "";
  const text = json ? UTF8ToString(json) : "";
  let reported = false;
  const report = (ok, hasValue, message) => {
    if (reported) return;
    reported = true;
    // A listing is megabytes of text: the browser's encoder copies it into the app's memory.
    const bytes = new TextEncoder().encode(message || "");
    const ptr = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAPU8[ptr + bytes.length] = 0;
    _rw_library_done(request, ok ? 1 : 0, hasValue ? 1 : 0, ptr);
    _free(ptr);
  };
  const failed = (what, error) => report(false, false, "The case library " + what + ": " +
                                                        String(error && (error.message || error.name) || "unknown error"));
  if (!globalThis.indexedDB) { report(false, false, "The case library is not available in this window"); return; }
  let opening;
  try {
    // Version 1: the "cases" store, keyed by each record's id member, is made in onupgradeneeded
    // only when the database is first created.
    opening = indexedDB.open("rootweaver-library", 1);
  } catch (error) { failed("cannot be opened", error); return; }
  opening.onupgradeneeded = () => {
    const db = opening.result;
    if (!db.objectStoreNames.contains("cases")) db.createObjectStore("cases", {keyPath: "id"});
  };
  opening.onerror = () => failed("cannot be opened", opening.error);
  opening.onblocked = () => failed("cannot be opened", "it is in use by an older page");
  opening.onsuccess = () => {
    const db = opening.result;
    const write = op === 2 || op === 3;
    let result;
    try {
      // Only put and delete need a readwrite transaction; the listings and get run read-only.
      const tx = db.transaction("cases", write ? "readwrite" : "readonly");
      const store = tx.objectStore("cases");
      let req;
      // kGetAllWithout fetches the same full records as kGetAll; the named member is dropped only
      // while the text is written.
      if (op === 0 || op === 4) req = store.getAll();
      else if (op === 1) req = store.get(key);
      else if (op === 2) { const record = JSON.parse(text); record.id = key; req = store.put(record); }
      else req = store.delete(key);
      // The result is kept here but reported from oncomplete, so a put or delete counts as done
      // only once the transaction has committed.
      req.onsuccess = () => { result = req.result; };
      // Listings arrive as a JSON array of strings, each one record's own JSON text; list() parses
      // this array back into the texts.
      tx.oncomplete = () => {
        db.close();
        if (op === 0) report(true, true, JSON.stringify(result.map((r) => JSON.stringify(r))));
        else if (op === 4) {
          // The member left out (the key names it) is not copied into the text at all.
          report(true, true, JSON.stringify(result.map((r) => JSON.stringify(r, (name, value) => (name === key ? undefined : value)))));
        }
        else if (op === 1) report(true, result !== undefined, result === undefined ? "" : JSON.stringify(result));
        else report(true, true, "");
      };
      // The reported guard keeps this and onabort from giving the reply two answers.
      tx.onerror = () => { db.close(); failed(write ? "cannot be written" : "cannot be read", tx.error); };
      tx.onabort = () => { db.close(); failed(write ? "cannot be written" : "cannot be read", tx.error || "aborted"); };
    } catch (error) {
      // This catches failures thrown before any handler is attached, such as malformed JSON in a
      // put's text or a failure to create the transaction.
      db.close();
      failed(write ? "cannot be written" : "cannot be read", error);
    }
  };
});

// The reply is stored before calling JavaScript because some failures, such as IndexedDB being
// missing, are reported synchronously inside rwl_request.
void request(Op op, const std::string* id, const std::string* json, Reply reply) {
  int number = nextRequest++;
  pending()[number] = std::move(reply);
  rwl_request(number, op, id ? id->c_str() : nullptr, json ? json->c_str() : nullptr);
}

class IndexedDbLibrary final : public ObjectDatabase {
 public:
  void getAll(Completion<std::vector<std::string>> done) override { list(kGetAll, nullptr, std::move(done)); }
  void getAllWithout(std::string member, Completion<std::vector<std::string>> done) override {
    list(kGetAllWithout, &member, std::move(done));
  }
  void get(std::string id, Completion<std::optional<std::string>> done) override {
    // When nothing is stored under the id, has is false and the text is empty, which gives
    // std::nullopt rather than a failure.
    request(kGet, &id, nullptr, [done](bool ok, bool has, std::string text) {
      using Result = Outcome<std::optional<std::string>>;
      if (!ok) return done(Result::failure(text));
      done(Result::success(has ? std::optional<std::string>(std::move(text)) : std::nullopt));
    });
  }
  void put(std::string id, std::string json, Completion<bool> done) override {
    // The stored record's id member is set from id, replacing any id inside json.
    request(kPut, &id, &json, [done](bool ok, bool, std::string text) {
      done(ok ? Outcome<bool>::success(true) : Outcome<bool>::failure(text));
    });
  }
  void remove(std::string id, Completion<bool> done) override {
    request(kDelete, &id, nullptr, [done](bool ok, bool, std::string text) {
      done(ok ? Outcome<bool>::success(true) : Outcome<bool>::failure(text));
    });
  }

 private:
  // The records' texts, whole or without one member (named as the request's key).
  static void list(Op op, const std::string* member, Completion<std::vector<std::string>> done) {
    // Any exception while parsing the array, or while reading an item as a string, becomes one
    // generic failure instead of a partial list.
    request(op, member, nullptr, [done](bool ok, bool, std::string text) {
      using Result = Outcome<std::vector<std::string>>;
      if (!ok) return done(Result::failure(text));
      std::vector<std::string> records;
      try {
        const json::Value list = json::parse(text);
        for (const json::Value& r : list.items()) records.push_back(r.asString());
      } catch (const std::exception&) {
        return done(Result::failure("The case library cannot be read"));
      }
      done(Result::success(std::move(records)));
    });
  }
};

}  // namespace

std::shared_ptr<ObjectDatabase> makeIndexedDbLibrary() { return std::make_shared<IndexedDbLibrary>(); }

}  // namespace rw::platform

// A report with an unknown number is ignored. The reply is moved out and erased before it is
// called, so it may safely start new requests.
extern "C" EMSCRIPTEN_KEEPALIVE void rw_library_done(int request, int ok, int hasValue, const char* text) {
  auto& pending = rw::platform::pending();
  auto it = pending.find(request);
  if (it == pending.end()) return;
  auto reply = std::move(it->second);
  pending.erase(it);
  reply(ok != 0, hasValue != 0, text ? text : "");
}
