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

namespace {

// Bytes from the secure random source; false when it fails or gives too few.
bool drawRandom(std::size_t count, Bytes& out, std::string& error) {
  try {
    out = platform::services().crypto->randomBytes(count);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  if (out.size() != count) {
    error = "The secure random source failed";
    return false;
  }
  return true;
}

// Encrypts under a key already derived for the salt: signature, salt, IV and ciphertext.
void sealWithKey(Bytes key, const Bytes& salt, Bytes iv, Bytes plain, Completion<Bytes> done) {
  Bytes header(kEncryptionSignature.begin(), kEncryptionSignature.end());
  header.insert(header.end(), salt.begin(), salt.end());
  header.insert(header.end(), iv.begin(), iv.end());
  platform::services().crypto->aesGcmEncrypt(
      std::move(key), std::move(iv), std::move(plain),
      [header = std::move(header), done = std::move(done)](Outcome<Bytes> sealed) mutable {
        if (!sealed.ok) {
          done(Outcome<Bytes>::failure(sealed.error));
          return;
        }
        // Moves the ciphertext up inside its buffer when the service left room, else makes one
        // new buffer.
        sealed.value.insert(sealed.value.begin(), header.begin(), header.end());
        done(std::move(sealed));
      });
}

// A container cut into the salt, the IV and the sealed rest; the message when it cannot be one.
struct ContainerParts {
  Bytes salt, iv, sealed;
};
std::string_view splitContainer(Bytes container, ContainerParts& parts) {
  if (!isEncrypted(container)) return kNotEncryptedMessage;
  // Too short to hold the tag: it cannot decrypt under any password.
  if (container.size() < kSmallestContainerBytes) return kWrongPasswordMessage;
  const auto saltAt = container.begin() + static_cast<std::ptrdiff_t>(kEncryptionSignature.size());
  const auto ivAt = saltAt + static_cast<std::ptrdiff_t>(kSaltBytes);
  const auto sealedAt = container.begin() + static_cast<std::ptrdiff_t>(kEncryptedHeaderBytes);
  parts.salt.assign(saltAt, ivAt);
  parts.iv.assign(ivAt, sealedAt);
  container.erase(container.begin(), sealedAt);
  parts.sealed = std::move(container);
  return {};
}

// Decrypts the sealed part with the key of its salt; every failure gives the one message.
void openWithKey(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) {
  platform::services().crypto->aesGcmDecrypt(std::move(key), std::move(iv), std::move(sealed),
                                             [done = std::move(done)](Outcome<Bytes> plain) mutable {
                                               if (!plain.ok) {
                                                 done(failure(kWrongPasswordMessage));
                                                 return;
                                               }
                                               done(std::move(plain));
                                             });
}

}  // namespace

void encryptBytes(Bytes plain, std::string password, Completion<Bytes> done) {
  Bytes salt, iv;
  std::string error;
  if (!drawRandom(kSaltBytes, salt, error) || !drawRandom(kIvBytes, iv, error)) {
    wipeSecret(password);
    done(Outcome<Bytes>::failure(error));
    return;
  }
  // The plaintext waits in a shared slot while the key is derived; the slot is released as soon
  // as the cipher has it.
  auto pending = std::make_shared<Bytes>(std::move(plain));
  Bytes saltCopy = salt;
  deriveKey(std::move(password), std::move(saltCopy),
            [salt = std::move(salt), iv = std::move(iv), pending, done = std::move(done)](Outcome<Bytes> key) mutable {
              if (!key.ok) {
                done(Outcome<Bytes>::failure(key.error));
                return;
              }
              sealWithKey(std::move(key.value), salt, std::move(iv), std::move(*pending), std::move(done));
            });
}

void decryptBytes(Bytes container, std::string password, Completion<Bytes> done) {
  auto parts = std::make_shared<ContainerParts>();
  if (std::string_view problem = splitContainer(std::move(container), *parts); !problem.empty()) {
    wipeSecret(password);
    done(failure(problem));
    return;
  }
  Bytes salt = parts->salt;
  deriveKey(std::move(password), std::move(salt), [parts, done = std::move(done)](Outcome<Bytes> key) mutable {
    if (!key.ok) {
      done(failure(kWrongPasswordMessage));
      return;
    }
    openWithKey(std::move(key.value), std::move(parts->iv), std::move(parts->sealed), std::move(done));
  });
}

Bytes containerSalt(const Bytes& container) {
  if (container.size() < kEncryptedHeaderBytes || !isEncrypted(container)) return {};
  const auto saltAt = container.begin() + static_cast<std::ptrdiff_t>(kEncryptionSignature.size());
  return Bytes(saltAt, saltAt + static_cast<std::ptrdiff_t>(kSaltBytes));
}

// ---------------------------------------------------------------------------------------------
// KeyRing

std::shared_ptr<KeyRing> KeyRing::make(std::string password) {
  return std::shared_ptr<KeyRing>(new KeyRing(std::move(password)));
}

KeyRing::~KeyRing() {
  wipeSecret(password_);
  for (auto& [salt, slot] : keys_) wipeSecret(slot.key);
}

void KeyRing::withKey(const Bytes& salt, Completion<Bytes> done) {
  auto [at, fresh] = keys_.try_emplace(salt);
  Slot& slot = at->second;
  if (!slot.key.empty()) {
    done(Outcome<Bytes>::success(slot.key));
    return;
  }
  slot.waiting.push_back(std::move(done));
  if (!fresh) return;  // its derivation is under way
  // The completion may run before deriveKey returns; the slot is in place by then.
  deriveKey(password_, salt, [self = shared_from_this(), salt](Outcome<Bytes> key) {
    auto found = self->keys_.find(salt);
    std::vector<Completion<Bytes>> waiting = std::move(found->second.waiting);
    if (key.ok) {
      found->second.key = std::move(key.value);
      ++self->derived_;
    } else {
      self->keys_.erase(found);  // a later call tries again
    }
    for (auto& waiter : waiting) {
      if (!key.ok) waiter(Outcome<Bytes>::failure(key.error));
      else waiter(Outcome<Bytes>::success(self->keys_.at(salt).key));
    }
  });
}

void KeyRing::open(Bytes container, Completion<Bytes> done) {
  auto parts = std::make_shared<ContainerParts>();
  if (std::string_view problem = splitContainer(std::move(container), *parts); !problem.empty()) {
    done(failure(problem));
    return;
  }
  withKey(parts->salt, [parts, done = std::move(done)](Outcome<Bytes> key) mutable {
    if (!key.ok) {
      done(failure(kWrongPasswordMessage));
      return;
    }
    openWithKey(std::move(key.value), std::move(parts->iv), std::move(parts->sealed), std::move(done));
  });
}

void KeyRing::seal(Bytes plain, Bytes salt, Completion<Bytes> done) {
  Bytes iv;
  std::string error;
  if (salt.size() != kSaltBytes) error = "A key needs a 16-byte salt";
  if (!error.empty() || !drawRandom(kIvBytes, iv, error)) {
    done(Outcome<Bytes>::failure(error));
    return;
  }
  auto pending = std::make_shared<Bytes>(std::move(plain));
  withKey(salt, [salt, iv = std::move(iv), pending, done = std::move(done)](Outcome<Bytes> key) mutable {
    if (!key.ok) {
      done(Outcome<Bytes>::failure(key.error));
      return;
    }
    sealWithKey(std::move(key.value), salt, std::move(iv), std::move(*pending), std::move(done));
  });
}

}  // namespace rw
