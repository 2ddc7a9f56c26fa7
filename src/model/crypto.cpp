#include "model/crypto.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace rw {

using platform::Bytes;
using platform::Completion;
using platform::Outcome;

namespace {

// Zeroes through a volatile pointer so the compiler cannot drop the stores as dead.
void wipe(void* data, std::size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

Outcome<Bytes> failure(std::string_view message) { return Outcome<Bytes>::failure(std::string(message)); }

}  // namespace

void wipeSecret(Bytes& bytes) { wipe(bytes.data(), bytes.size()); }
void wipeSecret(std::string& text) { wipe(text.data(), text.size()); }

bool isEncrypted(const Bytes& bytes) {
  return bytes.size() > kEncryptedHeaderBytes &&
         std::equal(kEncryptionSignature.begin(), kEncryptionSignature.end(), bytes.begin());
}

void deriveKey(std::string password, Bytes salt, Completion<Bytes> done) {
  auto crypto = platform::services().crypto;
  crypto->pbkdf2Sha256(std::move(password), std::move(salt), kPbkdf2Iterations, kKeyBytes, std::move(done));
}

void encryptBytes(Bytes plain, std::string password, Completion<Bytes> done) {
  auto crypto = platform::services().crypto;
  Bytes salt, iv;
  try {
    salt = crypto->randomBytes(kSaltBytes);
    iv = crypto->randomBytes(kIvBytes);
  } catch (const std::exception& e) {
    wipeSecret(password);
    done(Outcome<Bytes>::failure(e.what()));
    return;
  }
  if (salt.size() != kSaltBytes || iv.size() != kIvBytes) {
    wipeSecret(password);
    done(failure("The secure random source failed"));
    return;
  }
  Bytes header(kEncryptionSignature.begin(), kEncryptionSignature.end());
  header.insert(header.end(), salt.begin(), salt.end());
  header.insert(header.end(), iv.begin(), iv.end());
  // The plaintext waits in a shared slot while the key is derived; the slot is released as soon
  // as the cipher has it.
  auto pending = std::make_shared<Bytes>(std::move(plain));
  deriveKey(std::move(password), std::move(salt),
            [crypto, header = std::move(header), iv = std::move(iv), pending,
             done = std::move(done)](Outcome<Bytes> key) mutable {
              if (!key.ok) {
                done(Outcome<Bytes>::failure(key.error));
                return;
              }
              crypto->aesGcmEncrypt(std::move(key.value), iv, std::move(*pending),
                                    [header = std::move(header), done = std::move(done)](Outcome<Bytes> sealed) mutable {
                                      if (!sealed.ok) {
                                        done(Outcome<Bytes>::failure(sealed.error));
                                        return;
                                      }
                                      // Moves the ciphertext up inside its buffer when the service
                                      // left room, else makes one new buffer.
                                      sealed.value.insert(sealed.value.begin(), header.begin(), header.end());
                                      done(std::move(sealed));
                                    });
            });
}

void decryptBytes(Bytes container, std::string password, Completion<Bytes> done) {
  if (!isEncrypted(container)) {
    wipeSecret(password);
    done(failure(kNotEncryptedMessage));
    return;
  }
  // Too short to hold the tag: it cannot decrypt under any password.
  if (container.size() < kSmallestContainerBytes) {
    wipeSecret(password);
    done(failure(kWrongPasswordMessage));
    return;
  }
  const std::size_t ivAt = kEncryptionSignature.size() + kSaltBytes;
  Bytes salt(container.begin() + static_cast<std::ptrdiff_t>(kEncryptionSignature.size()),
             container.begin() + static_cast<std::ptrdiff_t>(ivAt));
  Bytes iv(container.begin() + static_cast<std::ptrdiff_t>(ivAt),
           container.begin() + static_cast<std::ptrdiff_t>(kEncryptedHeaderBytes));
  container.erase(container.begin(), container.begin() + static_cast<std::ptrdiff_t>(kEncryptedHeaderBytes));
  auto sealed = std::make_shared<Bytes>(std::move(container));
  auto crypto = platform::services().crypto;
  deriveKey(std::move(password), std::move(salt),
            [crypto, iv = std::move(iv), sealed, done = std::move(done)](Outcome<Bytes> key) mutable {
              if (!key.ok) {
                done(failure(kWrongPasswordMessage));
                return;
              }
              crypto->aesGcmDecrypt(std::move(key.value), iv, std::move(*sealed),
                                    [done = std::move(done)](Outcome<Bytes> plain) mutable {
                                      if (!plain.ok) {
                                        done(failure(kWrongPasswordMessage));
                                        return;
                                      }
                                      done(std::move(plain));
                                    });
            });
}

}  // namespace rw
