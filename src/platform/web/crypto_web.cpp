// Web Crypto runs PBKDF2 and AES-GCM off the page's thread and resolves a promise; the result
// comes back to the app through the shared byte-result reporter (pending_bytes.h). Secret
// inputs (password, key) are copied out of the app's memory only for the call and the copies are
// zeroed as soon as Web Crypto has imported them; keys are imported as not extractable.
#include "platform/web/crypto_web.h"
#include "platform/web/pending_bytes.h"

#include <emscripten.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace rw::platform {

namespace {

EM_JS(void, rwc_pbkdf2, (int request, const unsigned char* password, int passwordLength, const unsigned char* salt,
                         int saltLength, int iterations, int bits), {
  const secret = HEAPU8.slice(password, password + passwordLength);
  const saltBytes = HEAPU8.slice(salt, salt + saltLength);
  const report = (ok, bytes, message) => Module.rwReportBytes(request, ok, bytes, message, true);

  const subtle = globalThis.crypto && globalThis.crypto.subtle;
  if (!subtle) {
    secret.fill(0);
    report(false, null, "Encryption is not available in this window");
    return;
  }
  subtle.importKey("raw", secret, "PBKDF2", false, ["deriveBits"])
    .then((key) => {
      secret.fill(0);
      return subtle.deriveBits({name: "PBKDF2", hash: "SHA-256", salt: saltBytes, iterations: iterations >>> 0}, key, bits);
    })
    .then((derived) => report(true, new Uint8Array(derived), ""))
    .catch((error) => { secret.fill(0); report(false, null, String(error && error.message || error)); });
});

EM_JS(void, rwc_aes_gcm, (int request, int encrypt, const unsigned char* key, int keyLength, const unsigned char* iv,
                          int ivLength, const unsigned char* data, int dataLength), {
  const keyBytes = HEAPU8.slice(key, key + keyLength);
  const ivBytes = HEAPU8.slice(iv, iv + ivLength);
  const report = (ok, bytes, message) => Module.rwReportBytes(request, ok, bytes, message, false);

  const subtle = globalThis.crypto && globalThis.crypto.subtle;
  if (!subtle || keyLength !== 32 || ivLength === 0) {
    keyBytes.fill(0);
    report(false, null, subtle ? "AES-256-GCM needs a 256-bit key and an IV" : "Encryption is not available in this window");
    return;
  }
  subtle.importKey("raw", keyBytes, {name: "AES-GCM"}, false, [encrypt ? "encrypt" : "decrypt"])
    .then((cryptoKey) => {
      keyBytes.fill(0);
      const params = {name: "AES-GCM", iv: ivBytes, tagLength: 128};
      // Web Crypto copies the data when called; the view is taken now, after any growth of the
      // app's memory, from the input the app keeps until this call completes.
      const input = HEAPU8.subarray(data, data + dataLength);
      return encrypt ? subtle.encrypt(params, cryptoKey, input) : subtle.decrypt(params, cryptoKey, input);
    })
    .then((out) => report(true, new Uint8Array(out), ""))
    .catch((error) => {
      keyBytes.fill(0);
      report(false, null, String(error && error.message || error) || "The data could not be decrypted");
    });
});

// Fills the buffer from the secure random source; 0 when there is none.
EM_JS(int, rwc_random, (unsigned char* out, int length), {
  const c = globalThis.crypto;
  if (!c || !c.getRandomValues) return 0;
  for (let at = 0; at < length; at += 65536) {
    c.getRandomValues(HEAPU8.subarray(out + at, out + Math.min(length, at + 65536)));
  }
  return 1;
});

// A random UUID into the 37-byte buffer; 0 when crypto.randomUUID is missing (insecure page).
EM_JS(int, rwc_uuid, (char* out), {
  const c = globalThis.crypto;
  if (!c || !c.randomUUID) return 0;
  stringToUTF8(c.randomUUID(), out, 37);
  return 1;
});

// How many key derivations the page keeps in flight at once: the device's cores, from 2 to 8.
EM_JS(int, rwc_parallel_derivations, (), {
  const cores = (globalThis.navigator && navigator.hardwareConcurrency) || 2;
  return Math.max(2, Math.min(8, cores | 0));
});

void wipe(Bytes& b) {
  volatile unsigned char* p = b.data();
  for (std::size_t i = 0; i < b.size(); ++i) p[i] = 0;
}
void wipe(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
}

// The derivations of one pbkdf2Sha256Each call. A browser may run Web Crypto's work on a single
// thread (Chromium does): requests issued all at once would then queue every decryption that
// follows a key behind all the remaining derivations, and nothing would finish until the last
// key. A few requests are kept in flight instead (enough to keep a pool of threads busy where
// the browser has one, and its one thread never idle where it has not); each finished key is
// handed on first, so its follow-up work is queued before the next derivation.
struct DerivationBatch {
  Crypto* crypto;
  std::string password;  // wiped once the last derivation has been asked for
  std::vector<Bytes> salts;
  std::uint32_t iterations;
  std::size_t keyBytes;
  Crypto::KeyHandler derived;
  std::size_t next = 0;
  bool stopped = false;

  static bool startNext(const std::shared_ptr<DerivationBatch>& batch) {
    if (batch->stopped || batch->next == batch->salts.size()) return false;
    const std::size_t index = batch->next++;
    std::string secret = batch->password;
    if (batch->next == batch->salts.size()) wipe(batch->password);
    batch->crypto->pbkdf2Sha256(std::move(secret), std::move(batch->salts[index]), batch->iterations, batch->keyBytes,
                                [batch, index](Outcome<Bytes> key) {
                                  if (batch->stopped) return wipe(key.value);
                                  if (!batch->derived(index, std::move(key))) {
                                    batch->stopped = true;
                                    return wipe(batch->password);
                                  }
                                  startNext(batch);
                                });
    return true;
  }
};

class WebCrypto final : public Crypto {
 public:
  void pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t iterations, std::size_t keyBytes,
                    Completion<Bytes> done) override {
    int id = rememberBytes(std::move(done));
    rwc_pbkdf2(id, reinterpret_cast<const unsigned char*>(password.data()), static_cast<int>(password.size()),
               salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations),
               static_cast<int>(keyBytes * 8));
    volatile char* p = password.data();
    for (std::size_t i = 0; i < password.size(); ++i) p[i] = 0;
  }
  void pbkdf2Sha256Each(std::string password, std::vector<Bytes> salts, std::uint32_t iterations, std::size_t keyBytes,
                        KeyHandler derived) override {
    auto batch = std::make_shared<DerivationBatch>(
        DerivationBatch{this, std::move(password), std::move(salts), iterations, keyBytes, std::move(derived)});
    if (batch->salts.empty()) wipe(batch->password);
    const int inFlight = rwc_parallel_derivations();
    for (int started = 0; started < inFlight && DerivationBatch::startNext(batch); ++started) {
    }
  }
  void aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, Completion<Bytes> done) override {
    run(true, std::move(key), std::move(iv), std::move(plain), std::move(done));
  }
  void aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) override {
    run(false, std::move(key), std::move(iv), std::move(sealed), std::move(done));
  }
  Bytes randomBytes(std::size_t count) override {
    Bytes out(count);
    if (count && !rwc_random(out.data(), static_cast<int>(count)))
      throw std::runtime_error("The secure random source failed");
    return out;
  }
  std::string randomUuid() override {
    char text[37] = {};
    if (rwc_uuid(text)) return text;
    // crypto.randomUUID needs a secure page; the same form from getRandomValues.
    Bytes b = randomBytes(16);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < 16; ++i) {
      if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
      out += kHex[b[i] >> 4];
      out += kHex[b[i] & 15];
    }
    return out;
  }

 private:
  static void run(bool encrypt, Bytes key, Bytes iv, Bytes data, Completion<Bytes> done) {
    const std::uint8_t* input = data.data();
    const int length = static_cast<int>(data.size());
    int id = rememberBytes(std::move(done), std::move(data));
    rwc_aes_gcm(id, encrypt ? 1 : 0, key.data(), static_cast<int>(key.size()), iv.data(), static_cast<int>(iv.size()),
                input, length);
    wipe(key);
  }
};

}  // namespace

std::shared_ptr<Crypto> makeWebCrypto() { return std::make_shared<WebCrypto>(); }

}  // namespace rw::platform
