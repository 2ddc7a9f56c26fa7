// The Crypto service over OpenSSL's libcrypto: PBKDF2-HMAC-SHA-256, AES-256-GCM, the operating
// system's secure random source (RAND_bytes) and version 4 UUIDs drawn from it. Every call
// completes before it returns, on the caller's thread; pbkdf2Sha256Each derives its keys on one
// worker thread per core this process may run on and hands each key to the caller's thread as
// soon as it is ready.
#pragma once

#include "platform/services.h"

namespace rw::platform {

class OpensslCrypto final : public Crypto {
 public:
  void pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t iterations, std::size_t keyBytes,
                    Completion<Bytes> done) override;
  void pbkdf2Sha256Each(std::string password, std::vector<Bytes> salts, std::uint32_t iterations, std::size_t keyBytes,
                        KeyHandler derived) override;
  void aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, Completion<Bytes> done) override;
  void aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) override;
  // Throws std::runtime_error when the random source fails; never gives predictable bytes.
  Bytes randomBytes(std::size_t count) override;
  std::string randomUuid() override;
};

}  // namespace rw::platform
