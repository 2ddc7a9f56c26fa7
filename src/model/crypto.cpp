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

// One plaintext or container through the forms that take many: the same salts, IVs and keys.
void encryptBytes(Bytes plain, std::string password, Completion<Bytes> done) {
  std::vector<Bytes> plains;
  plains.push_back(std::move(plain));
  encryptEach(std::move(plains), std::move(password), [done = std::move(done)](std::size_t, Outcome<Bytes> sealed) {
    done(std::move(sealed));
  });
}

void decryptBytes(Bytes container, std::string password, Completion<Bytes> done) {
  std::vector<Bytes> containers;
  containers.push_back(std::move(container));
  decryptEach(std::move(containers), std::move(password), [done = std::move(done)](std::size_t, Outcome<Bytes> plain) {
    done(std::move(plain));
    return true;
  });
}

void encryptEach(std::vector<Bytes> plains, std::string password,
                 std::function<void(std::size_t, Outcome<Bytes>)> sealed) {
  // Every plaintext draws its salt and IV now; each waits in a shared list while its key is
  // derived and leaves it as soon as its cipher has it.
  struct Waiting {
    std::vector<Bytes> plains, salts, ivs;
  };
  auto waiting = std::make_shared<Waiting>();
  std::string error;
  for (std::size_t index = 0; index < plains.size(); ++index) {
    Bytes salt, iv;
    if (!drawRandom(kSaltBytes, salt, error) || !drawRandom(kIvBytes, iv, error)) {
      wipeSecret(password);
      for (std::size_t i = 0; i < plains.size(); ++i) sealed(i, Outcome<Bytes>::failure(error));
      return;
    }
    waiting->salts.push_back(std::move(salt));
    waiting->ivs.push_back(std::move(iv));
  }
  if (plains.empty()) {
    wipeSecret(password);
    return;
  }
  waiting->plains = std::move(plains);
  std::vector<Bytes> salts = waiting->salts;
  platform::services().crypto->pbkdf2Sha256Each(
      std::move(password), std::move(salts), kPbkdf2Iterations, kKeyBytes,
      [waiting, sealed = std::move(sealed)](std::size_t index, Outcome<Bytes> key) {
        if (!key.ok) {
          sealed(index, Outcome<Bytes>::failure(key.error));
          return true;
        }
        sealWithKey(std::move(key.value), waiting->salts[index], std::move(waiting->ivs[index]),
                    std::move(waiting->plains[index]),
                    [index, sealed](Outcome<Bytes> container) { sealed(index, std::move(container)); });
        return true;
      });
}

void decryptEach(std::vector<Bytes> containers, std::string password,
                 std::function<bool(std::size_t, Outcome<Bytes>)> opened) {
  // Containers that cannot be one are answered at once; the others wait in a shared list while
  // their keys are derived, and each leaves it as soon as its cipher has it. A container's
  // answer can come after its key has been handed on (the page's cipher is asynchronous): a stop
  // is then kept and given with the next key.
  struct Waiting {
    std::vector<std::size_t> indices;
    std::vector<ContainerParts> parts;
    std::function<bool(std::size_t, Outcome<Bytes>)> opened;
    bool stopped = false;

    void answer(std::size_t index, Outcome<Bytes> plain) {
      if (!stopped && !opened(index, std::move(plain))) stopped = true;
    }
  };
  auto waiting = std::make_shared<Waiting>();
  waiting->opened = std::move(opened);
  std::vector<Bytes> salts;
  for (std::size_t index = 0; index < containers.size() && !waiting->stopped; ++index) {
    ContainerParts parts;
    if (std::string_view problem = splitContainer(std::move(containers[index]), parts); !problem.empty()) {
      waiting->answer(index, failure(problem));
      continue;
    }
    salts.push_back(parts.salt);
    waiting->indices.push_back(index);
    waiting->parts.push_back(std::move(parts));
  }
  if (salts.empty() || waiting->stopped) {
    wipeSecret(password);
    return;
  }
  platform::services().crypto->pbkdf2Sha256Each(
      std::move(password), std::move(salts), kPbkdf2Iterations, kKeyBytes, [waiting](std::size_t k, Outcome<Bytes> key) {
        if (waiting->stopped) return false;
        const std::size_t index = waiting->indices[k];
        ContainerParts& parts = waiting->parts[k];
        if (!key.ok) {
          waiting->answer(index, failure(kWrongPasswordMessage));
          return !waiting->stopped;
        }
        openWithKey(std::move(key.value), std::move(parts.iv), std::move(parts.sealed),
                    [waiting, index](Outcome<Bytes> plain) { waiting->answer(index, std::move(plain)); });
        return !waiting->stopped;
      });
}

}  // namespace rw
