// libFuzzer harness for the encrypted container and the case library's records. The first byte
// chooses what the rest is:
//   0: an encrypted file, opened with a password;
//   1: plaintext, sealed and opened again (it must come back unchanged) and read as a .gno;
//   2: the JSON text of a stored case record, listed and loaded from the library.
// The key derivation is replaced by a quick one (the real one takes a tenth of a second by
// design); AES-GCM and the random source are OpenSSL's.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "../../tests/common/memory_database.h"
#include "model/container.h"
#include "model/crypto.h"
#include "model/library.h"
#include "model/xml.h"
#include "platform/native/crypto_openssl.h"
#include "platform/native/zlib_deflate.h"

namespace {

using rw::platform::Bytes;
using rw::platform::Completion;
using rw::platform::Outcome;

class QuickKeyCrypto final : public rw::platform::Crypto {
 public:
  void pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t, std::size_t keyBytes,
                    Completion<Bytes> done) override {
    Bytes key(keyBytes);
    for (std::size_t i = 0; i < keyBytes; ++i) {
      key[i] = static_cast<std::uint8_t>((password.empty() ? 0 : password[i % password.size()]) ^
                                         (salt.empty() ? 0 : salt[i % salt.size()]) ^ i);
    }
    done(Outcome<Bytes>::success(std::move(key)));
  }
  void aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, Completion<Bytes> done) override {
    real_.aesGcmEncrypt(std::move(key), std::move(iv), std::move(plain), std::move(done));
  }
  void aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) override {
    real_.aesGcmDecrypt(std::move(key), std::move(iv), std::move(sealed), std::move(done));
  }
  Bytes randomBytes(std::size_t count) override { return real_.randomBytes(count); }
  std::string randomUuid() override { return real_.randomUuid(); }

 private:
  rw::platform::OpensslCrypto real_;
};

// The library's object store in memory.
using rw::testing::MemoryDatabase;

std::shared_ptr<MemoryDatabase> database = std::make_shared<MemoryDatabase>();

bool installed = [] {
  rw::platform::Services s;
  s.deflate = std::make_shared<rw::platform::ZlibDeflate>();
  s.crypto = std::make_shared<QuickKeyCrypto>();
  s.library = database;
  rw::platform::installServices(std::move(s));
  return true;
}();

const std::string kPassword = "correct horse";

// Runs an asynchronous call that completes at once; aborts when it did not complete or failed
// without a message.
template <class T, class Call>
std::optional<T> run(Call&& call) {
  std::optional<Outcome<T>> outcome;
  call([&outcome](Outcome<T> o) { outcome = std::move(o); });
  if (!outcome || (!outcome->ok && outcome->error.empty())) std::abort();
  if (!outcome->ok) return std::nullopt;
  return std::move(outcome->value);
}

void readAsDocument(Bytes bytes) {
  if (std::optional<rw::ContainerText> text = run<rw::ContainerText>([&](auto done) { rw::readContainer(std::move(bytes), done); })) {
    (void)rw::tryParseXml(text->xml);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)installed;
  if (size == 0) return 0;
  const Bytes rest(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: {
      if (std::optional<Bytes> plain = run<Bytes>([&](auto done) { rw::decryptBytes(rest, kPassword, done); })) {
        readAsDocument(std::move(*plain));
      }
      break;
    }
    case 1: {
      std::optional<Bytes> sealed = run<Bytes>([&](auto done) { rw::encryptBytes(rest, kPassword, done); });
      if (!sealed || !rw::isEncrypted(*sealed)) std::abort();
      std::optional<Bytes> plain = run<Bytes>([&](auto done) { rw::decryptBytes(*sealed, kPassword, done); });
      if (!plain || *plain != rest) std::abort();  // sealing must round-trip
      if (run<Bytes>([&](auto done) { rw::decryptBytes(*sealed, "other", done); })) std::abort();
      readAsDocument(std::move(*plain));
      break;
    }
    default: {
      database->records.clear();
      // A library whose password is known, plus the fuzzed record under its own id.
      if (!run<bool>([](auto done) { rw::checkLibraryPassword(kPassword, done); })) std::abort();
      database->records["fuzzed"] = std::string(rest.begin(), rest.end());
      (void)run<rw::CaseListing>([](auto done) { rw::listCases(kPassword, done); });
      (void)run<Bytes>([](auto done) { rw::loadCase(kPassword, "fuzzed", done); });
      break;
    }
  }
  return 0;
}
