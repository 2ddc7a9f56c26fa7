#include "platform/native/crypto_openssl.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace rw::platform {

namespace {

constexpr std::size_t kTagBytes = 16;
constexpr std::size_t kSpareBytes = 64;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Overwrites secret material before its memory is given back.
void wipe(void* data, std::size_t size) {
  if (size) OPENSSL_cleanse(data, size);
}
void wipe(Bytes& b) { wipe(b.data(), b.size()); }
void wipe(std::string& s) { wipe(s.data(), s.size()); }

// Sets up an AES-256-GCM context for the key and IV; null when OpenSSL refuses.
CipherContext gcmContext(const Bytes& key, const Bytes& iv, bool encrypt) {
  if (key.size() != 32 || iv.empty() || iv.size() > INT_MAX) return nullptr;
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return nullptr;
  auto init = encrypt ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
  if (init(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1) return nullptr;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr) != 1)
    return nullptr;
  if (init(ctx.get(), nullptr, nullptr, key.data(), iv.data()) != 1) return nullptr;
  return ctx;
}

// Runs the cipher over data in pieces that fit OpenSSL's int lengths; false on failure.
bool cipherUpdate(EVP_CIPHER_CTX* ctx, bool encrypt, const std::uint8_t* in, std::size_t size, std::uint8_t* out,
                  std::size_t& written) {
  auto update = encrypt ? EVP_EncryptUpdate : EVP_DecryptUpdate;
  constexpr std::size_t kPiece = 1u << 30;
  written = 0;
  for (std::size_t at = 0; at < size; at += kPiece) {
    int piece = static_cast<int>(std::min(kPiece, size - at));
    int n = 0;
    if (update(ctx, out + written, &n, in + at, piece) != 1) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// One PBKDF2-HMAC-SHA-256 key; safe to run on several threads at once.
Outcome<Bytes> deriveOne(const std::string& password, const Bytes& salt, std::uint32_t iterations,
                         std::size_t keyBytes) {
  Bytes key(keyBytes);
  bool ok = iterations > 0 && iterations <= INT_MAX && keyBytes > 0 && keyBytes <= INT_MAX &&
            password.size() <= INT_MAX && salt.size() <= INT_MAX &&
            PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                              static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                              static_cast<int>(keyBytes), key.data()) == 1;
  if (!ok) {
    wipe(key);
    return Outcome<Bytes>::failure("The key could not be derived");
  }
  return Outcome<Bytes>::success(std::move(key));
}

// The cores this process may run on (its CPU affinity), at least one.
std::size_t usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<std::size_t>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void OpensslCrypto::pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t iterations, std::size_t keyBytes,
                                 Completion<Bytes> done) {
  Outcome<Bytes> key = deriveOne(password, salt, iterations, keyBytes);
  wipe(password);
  done(std::move(key));
}

void OpensslCrypto::pbkdf2Sha256Each(std::string password, std::vector<Bytes> salts, std::uint32_t iterations,
                                     std::size_t keyBytes, KeyHandler derived) {
  // Workers take the next salt until none is left and queue each key; this thread hands the keys
  // on in the order they are queued. A handler that says stop, or throws, stops the workers from
  // taking more.
  struct Shared {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::pair<std::size_t, Outcome<Bytes>>> keys;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    ~Shared() {
      for (auto& [index, key] : keys) wipe(key.value);
    }
  } shared;
  const std::size_t count = salts.size();
  if (count <= 1) {
    // One key is derived here, without a thread.
    if (count == 1) (void)derived(0, deriveOne(password, salts[0], iterations, keyBytes));
    wipe(password);
    return;
  }
  {
    std::vector<std::jthread> workers;
    // The workers are joined (jthread) before `shared` and the password go.
    struct StopOnExit {
      Shared& shared;
      ~StopOnExit() { shared.stop = true; }
    };
    const std::size_t threads = std::min(count, usableCores());
    for (std::size_t t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        for (std::size_t i; !shared.stop && (i = shared.next++) < count;) {
          Outcome<Bytes> key = deriveOne(password, salts[i], iterations, keyBytes);
          {
            std::lock_guard<std::mutex> hold(shared.lock);
            shared.keys.emplace_back(i, std::move(key));
          }
          shared.ready.notify_one();
        }
      });
    }
    StopOnExit stopOnExit{shared};
    for (std::size_t handed = 0; handed < count; ++handed) {
      std::unique_lock<std::mutex> hold(shared.lock);
      shared.ready.wait(hold, [&] { return !shared.keys.empty(); });
      auto [index, key] = std::move(shared.keys.front());
      shared.keys.pop_front();
      hold.unlock();
      if (!derived(index, std::move(key))) break;
    }
  }
  wipe(password);
}

void OpensslCrypto::aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, Completion<Bytes> done) {
  CipherContext ctx = gcmContext(key, iv, true);
  wipe(key);
  // A little spare room lets the caller put a short header in front without copying the whole
  // output into a new buffer.
  Bytes sealed;
  sealed.reserve(plain.size() + kTagBytes + kSpareBytes);
  sealed.resize(plain.size() + kTagBytes);
  std::size_t written = 0;
  int last = 0;
  bool ok = ctx && cipherUpdate(ctx.get(), true, plain.data(), plain.size(), sealed.data(), written) &&
            EVP_EncryptFinal_ex(ctx.get(), sealed.data() + written, &last) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                sealed.data() + written + last) == 1;
  if (!ok) {
    done(Outcome<Bytes>::failure("The data could not be encrypted"));
    return;
  }
  sealed.resize(written + static_cast<std::size_t>(last) + kTagBytes);
  done(Outcome<Bytes>::success(std::move(sealed)));
}

void OpensslCrypto::aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) {
  static const char* const kFailed = "The data could not be decrypted";
  if (sealed.size() < kTagBytes) {
    wipe(key);
    done(Outcome<Bytes>::failure(kFailed));
    return;
  }
  CipherContext ctx = gcmContext(key, iv, false);
  wipe(key);
  // GCM decrypts in place: the plaintext replaces the ciphertext in the same buffer.
  std::size_t body = sealed.size() - kTagBytes;
  std::uint8_t tag[kTagBytes];
  std::copy(sealed.begin() + static_cast<std::ptrdiff_t>(body), sealed.end(), tag);
  std::size_t written = 0;
  int last = 0;
  bool ok = ctx && cipherUpdate(ctx.get(), false, sealed.data(), body, sealed.data(), written) &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), sealed.data() + written, &last) == 1;
  if (!ok) {
    // The unauthenticated output is never handed out.
    wipe(sealed);
    done(Outcome<Bytes>::failure(kFailed));
    return;
  }
  sealed.resize(written + static_cast<std::size_t>(last));
  done(Outcome<Bytes>::success(std::move(sealed)));
}

Bytes OpensslCrypto::randomBytes(std::size_t count) {
  Bytes out(count);
  constexpr std::size_t kPiece = 1u << 20;
  for (std::size_t at = 0; at < count; at += kPiece) {
    int piece = static_cast<int>(std::min(kPiece, count - at));
    if (RAND_bytes(out.data() + at, piece) != 1) throw std::runtime_error("The secure random source failed");
  }
  return out;
}

std::string OpensslCrypto::randomUuid() {
  Bytes b = randomBytes(16);
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 15];
  }
  return out;
}

}  // namespace rw::platform
