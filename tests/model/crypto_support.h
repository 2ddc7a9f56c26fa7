// Shared helpers of the encryption and case-library tests: hex and file helpers, a crypto
// service that records what it was asked (and can remember derived keys to keep exhaustive tests
// quick), services swapped in for one test, and a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/native/crypto_openssl.h"
#include "platform/services.h"

namespace rw::testing {

using platform::Bytes;

inline Bytes fromHex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string toHex(const Bytes& bytes) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

inline Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The native crypto service with a log of its calls. With `memoKeys`, a key derived once for a
// password and salt is given again without deriving it, so tests that decrypt one container many
// times stay quick; with `quickKeys`, every key is derived with one iteration, so tests that seal
// and list many containers stay quick (what they seal opens only under this service). The log
// still shows every derivation asked for, with the iterations asked for.
class RecordingCrypto final : public platform::Crypto {
 public:
  struct Derivation {
    std::string password;
    Bytes salt;
    std::uint32_t iterations;
    std::size_t keyBytes;
  };
  std::vector<Derivation> derivations;
  std::vector<std::size_t> randomRequests;
  int encryptions = 0;
  int decryptions = 0;
  bool memoKeys = false;
  bool quickKeys = false;

  void pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t iterations, std::size_t keyBytes,
                    platform::Completion<Bytes> done) override {
    derivations.push_back({password, salt, iterations, keyBytes});
    auto key = std::make_tuple(password, salt, iterations, keyBytes);
    if (memoKeys) {
      if (auto it = memo_.find(key); it != memo_.end()) {
        done(platform::Outcome<Bytes>::success(it->second));
        return;
      }
    }
    real_.pbkdf2Sha256(password, salt, quickKeys ? 1 : iterations, keyBytes, [&](platform::Outcome<Bytes> r) {
      if (memoKeys && r.ok) memo_[key] = r.value;
      done(std::move(r));
    });
  }
  void aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, platform::Completion<Bytes> done) override {
    ++encryptions;
    real_.aesGcmEncrypt(std::move(key), std::move(iv), std::move(plain), std::move(done));
  }
  void aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, platform::Completion<Bytes> done) override {
    ++decryptions;
    real_.aesGcmDecrypt(std::move(key), std::move(iv), std::move(sealed), std::move(done));
  }
  Bytes randomBytes(std::size_t count) override {
    randomRequests.push_back(count);
    return real_.randomBytes(count);
  }
  std::string randomUuid() override { return real_.randomUuid(); }

 private:
  platform::OpensslCrypto real_;
  std::map<std::tuple<std::string, Bytes, std::uint32_t, std::size_t>, Bytes> memo_;
};

// Installs replacements for some services during one test and puts the previous ones back.
class ScopedServices {
 public:
  ScopedServices() : saved_(platform::services()) {}
  ~ScopedServices() { platform::installServices(saved_); }
  platform::Services& current() { return platform::services(); }

 private:
  platform::Services saved_;
};

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-crypto-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The result of a call whose completion runs before it returns.
template <class T, class Call>
platform::Outcome<T> outcomeOf(Call&& call) {
  std::optional<platform::Outcome<T>> result;
  call([&](platform::Outcome<T> o) { result = std::move(o); });
  EXPECT_TRUE(result.has_value()) << "the completion did not run";
  return result ? std::move(*result) : platform::Outcome<T>::failure("did not complete");
}

}  // namespace rw::testing
