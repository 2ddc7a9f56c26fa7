// Exports of the page's encryption and case-library code, for automation and the browser tests
// that check the page against the native build and the published vectors. Every call takes a
// request number; its result comes back through Module.results[request](ok, value), where value
// is a Uint8Array or a text on success and the failure's message otherwise.
#include <emscripten.h>

#include <string>

#include "model/crypto.h"
#include "model/library.h"
#include "platform/json.h"
#include "platform/services.h"

namespace {

using rw::platform::Bytes;
using rw::platform::Outcome;

// Deletes the callback registered under the request before calling it, so a request is answered at
// most once. When no callback is registered, the result is dropped.
EM_JS(void, rwx_text_result, (int request, int ok, const char* text), {
  const done = Module.results && Module.results[request];
  if (done) { delete Module.results[request]; done(!!ok, UTF8ToString(text)); }
});

// Always reports success. HEAPU8.slice copies the bytes out of the module's memory, so the
// Uint8Array outlives the C++ buffer.
EM_JS(void, rwx_bytes_result, (int request, const unsigned char* data, int length), {
  const done = Module.results && Module.results[request];
  if (done) { delete Module.results[request]; done(true, HEAPU8.slice(data, data + length)); }
});

// A successful outcome goes out as bytes; a failed one goes out as its message with ok false.
// Every export here that gives bytes uses this shape.
void bytesResult(int request, const Outcome<Bytes>& r) {
  if (r.ok) rwx_bytes_result(request, r.value.data(), static_cast<int>(r.value.size()));
  else rwx_text_result(request, 0, r.error.c_str());
}

// Copies length bytes from the page's memory into an owned Bytes value; a length of 0 gives an
// empty one.
Bytes bytesOf(const unsigned char* data, int length) { return Bytes(data, data + length); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int rw_is_encrypted(const unsigned char* data, int length) {
  return rw::isEncrypted(bytesOf(data, length)) ? 1 : 0;
}

// The callback captures the request number so that its result, whenever the callback runs, reaches
// the right entry of Module.results.
EMSCRIPTEN_KEEPALIVE void rw_encrypt_bytes(int request, const unsigned char* data, int length, const char* password) {
  rw::encryptBytes(bytesOf(data, length), password, [request](Outcome<Bytes> r) { bytesResult(request, r); });
}

EMSCRIPTEN_KEEPALIVE void rw_decrypt_bytes(int request, const unsigned char* data, int length, const char* password) {
  rw::decryptBytes(bytesOf(data, length), password, [request](Outcome<Bytes> r) { bytesResult(request, r); });
}

// The Crypto service itself, for the shared vectors.
EMSCRIPTEN_KEEPALIVE void rw_crypto_pbkdf2(int request, const char* password, const unsigned char* salt, int saltLength,
                                           int iterations, int keyBytes) {
  // Passes the page's int iteration count and key length on as the unsigned types the service
  // takes.
  rw::platform::services().crypto->pbkdf2Sha256(password, bytesOf(salt, saltLength),
                                                static_cast<std::uint32_t>(iterations),
                                                static_cast<std::size_t>(keyBytes),
                                                [request](Outcome<Bytes> r) { bytesResult(request, r); });
}

EMSCRIPTEN_KEEPALIVE void rw_crypto_aes_gcm(int request, int encrypt, const unsigned char* key, int keyLength,
                                            const unsigned char* iv, int ivLength, const unsigned char* data,
                                            int length) {
  auto& crypto = *rw::platform::services().crypto;
  auto done = [request](Outcome<Bytes> r) { bytesResult(request, r); };
  // A nonzero encrypt means encryption and zero means decryption. Both share one callback, so
  // either one answers with bytes or a message.
  if (encrypt)
    crypto.aesGcmEncrypt(bytesOf(key, keyLength), bytesOf(iv, ivLength), bytesOf(data, length), done);
  else
    crypto.aesGcmDecrypt(bytesOf(key, keyLength), bytesOf(iv, ivLength), bytesOf(data, length), done);
}

EMSCRIPTEN_KEEPALIVE void rw_crypto_random_uuid(int request) {
  // Answered at once with ok 1, because randomUuid gives a text rather than an outcome.
  rwx_text_result(request, 1, rw::platform::services().crypto->randomUuid().c_str());
}

// The case library. Results: "true"/"false", a JSON list of case descriptions, a case description, bytes.
EMSCRIPTEN_KEEPALIVE void rw_library_exists(int request) {
  rw::libraryExists([request](Outcome<bool> r) {
    // The boolean travels as the text "true" or "false", so the page receives a string on success
    // as well as on failure.
    rwx_text_result(request, r.ok ? 1 : 0, r.ok ? (r.value ? "true" : "false") : r.error.c_str());
  });
}

EMSCRIPTEN_KEEPALIVE void rw_library_check(int request, const char* password) {
  rw::checkLibraryPassword(password, [request](Outcome<bool> r) {
    rwx_text_result(request, r.ok ? 1 : 0, r.ok ? (r.value ? "true" : "false") : r.error.c_str());
  });
}

// The listing as {"cases": [CaseInfo...], "damaged": [{"id", "message"}...]}.
EMSCRIPTEN_KEEPALIVE void rw_library_list(int request, const char* password) {
  // On failure the early return sends only the message; on success the listing is written as JSON
  // by hand.
  rw::listCases(password, [request](Outcome<rw::CaseListing> r) {
    if (!r.ok) return rwx_text_result(request, 0, r.error.c_str());
    std::string out = "{\"cases\":[";
    // A comma goes before every element but the first.
    for (std::size_t i = 0; i < r.value.cases.size(); ++i) out += (i ? "," : "") + rw::caseInfoJson(r.value.cases[i]);
    out += "],\"damaged\":[";
    for (std::size_t i = 0; i < r.value.damaged.size(); ++i) {
      // appendQuoted escapes the id and the message. For example, one entry with id a and message
      // bad gives {"id":"a","message":"bad"}.
      out += i ? ",{\"id\":" : "{\"id\":";
      rw::json::appendQuoted(out, r.value.damaged[i].id);
      out += ",\"message\":";
      rw::json::appendQuoted(out, r.value.damaged[i].message);
      out += "}";
    }
    out += "]}";
    rwx_text_result(request, 1, out.c_str());
  });
}

// descriptionJson: {"id":..., "name":..., "people":...}.
EMSCRIPTEN_KEEPALIVE void rw_library_save(int request, const char* password, const char* descriptionJson,
                                          const unsigned char* data, int length) {
  rw::CaseDescription d;
  try {
    // Anything that parse or the field reads throw ends the request as a failure carrying the
    // exception's text, before saveCase runs.
    rw::json::Value v = rw::json::parse(descriptionJson);
    d.id = v["id"].asString();
    d.name = v["name"].asString();
    // The JSON number is truncated to an int, so 3.7 becomes 3.
    d.people = static_cast<int>(v["people"].asNumber());
  } catch (const std::exception& e) {
    return rwx_text_result(request, 0, e.what());
  }
  rw::saveCase(password, d, bytesOf(data, length), [request](Outcome<rw::CaseInfo> r) {
    rwx_text_result(request, r.ok ? 1 : 0, r.ok ? rw::caseInfoJson(r.value).c_str() : r.error.c_str());
  });
}

EMSCRIPTEN_KEEPALIVE void rw_library_load(int request, const char* password, const char* id) {
  rw::loadCase(password, id, [request](Outcome<Bytes> r) { bytesResult(request, r); });
}

EMSCRIPTEN_KEEPALIVE void rw_library_delete(int request, const char* id) {
  // Success is always the text "true"; the outcome's boolean value is not passed on.
  rw::deleteCase(id, [request](Outcome<bool> r) { rwx_text_result(request, r.ok ? 1 : 0, r.ok ? "true" : r.error.c_str()); });
}

// The key-value store, synchronous: set gives 1 or 0; get gives "1" + value, or "0" when absent.
EMSCRIPTEN_KEEPALIVE int rw_store_set(const char* key, const char* value) {
  return rw::platform::services().store->set(key, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void rw_store_get(int request, const char* key) {
  auto value = rw::platform::services().store->get(key);
  // The leading "1" marks a stored value, so an empty stored value ("1") differs from an absent
  // key ("0"). The temporary string lives until the call ends, so its c_str stays valid.
  rwx_text_result(request, 1, value ? ("1" + *value).c_str() : "0");
}

}  // extern "C"
