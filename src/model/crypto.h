// The encrypted container (".rootweaver"): a document's bytes sealed with AES-256-GCM under a key
// derived from a password with PBKDF2-HMAC-SHA-256.
//
//   offset 0   15 bytes  "ROOTWEAVER-ENC1"
//   offset 15  16 bytes  salt of the key derivation, random for every encryption
//   offset 31  12 bytes  AES-GCM initialisation vector, random for every encryption
//   offset 43  rest      ciphertext followed by the 16-byte authentication tag (no extra data)
//
// The work goes through the platform's Crypto service, so every operation is asynchronous. No key,
// salt or password is kept: encryptBytes and decryptBytes derive their key afresh (600000
// iterations) and wipe it after use; a KeyRing keeps the keys of one task until the task ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace rw {

inline constexpr std::string_view kEncryptionSignature = "ROOTWEAVER-ENC1";
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kIvBytes = 12;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kKeyBytes = 32;
// Signature, salt and IV.
inline constexpr std::size_t kEncryptedHeaderBytes = 15 + kSaltBytes + kIvBytes;
// The shortest container that can decrypt: header and tag around empty plaintext.
inline constexpr std::size_t kSmallestContainerBytes = kEncryptedHeaderBytes + kTagBytes;
inline constexpr std::uint32_t kPbkdf2Iterations = 600000;

// The file extension and the file dialogs' filter name.
inline constexpr std::string_view kEncryptedExtension = ".rootweaver";
inline constexpr std::string_view kEncryptedFilterName = "Rootweaver encrypted file";

inline constexpr std::string_view kNotEncryptedMessage = "Not a Rootweaver encrypted file";
// Every failure to decrypt (wrong password, altered or truncated data) gives this one message.
inline constexpr std::string_view kWrongPasswordMessage = "Wrong password or damaged file";

// True when the bytes are longer than the header and start with the signature.
bool isEncrypted(const platform::Bytes& bytes);

// The 256-bit AES-GCM key for the password's UTF-8 bytes and the salt (PBKDF2-HMAC-SHA-256,
// 600000 iterations). The caller wipes the key when done with it.
void deriveKey(std::string password, platform::Bytes salt, platform::Completion<platform::Bytes> done);

// Seals the plaintext under a fresh salt and IV: the container's bytes.
void encryptBytes(platform::Bytes plain, std::string password, platform::Completion<platform::Bytes> done);

// Opens a container: the plaintext, or "Not a Rootweaver encrypted file" when the bytes are not a
// container, or "Wrong password or damaged file" for any failure to decrypt.
void decryptBytes(platform::Bytes container, std::string password, platform::Completion<platform::Bytes> done);

// The keys one password gives for the salts of the containers a task meets (listing a library,
// saving a case): each salt's key is derived once, however many containers carry that salt, and
// the password and every key are wiped when the ring is destroyed. A ring lives for one task and
// is held through a shared pointer by the calls that use it.
class KeyRing : public std::enable_shared_from_this<KeyRing> {
 public:
  static std::shared_ptr<KeyRing> make(std::string password);
  ~KeyRing();
  KeyRing(const KeyRing&) = delete;
  KeyRing& operator=(const KeyRing&) = delete;

  // Opens a container as decryptBytes does, with the key of its salt.
  void open(platform::Bytes container, platform::Completion<platform::Bytes> done);
  // Seals the plaintext under the given salt's key and a fresh IV: the container's bytes.
  void seal(platform::Bytes plain, platform::Bytes salt, platform::Completion<platform::Bytes> done);
  // How many keys the ring has derived (a task that meets one salt derives one).
  std::size_t derivedKeys() const { return derived_; }

 private:
  explicit KeyRing(std::string password) : password_(std::move(password)) {}
  // The key of the salt; a derivation already under way is joined, not repeated.
  void withKey(const platform::Bytes& salt, platform::Completion<platform::Bytes> done);

  struct Slot {
    platform::Bytes key;  // empty until derived
    std::vector<platform::Completion<platform::Bytes>> waiting;
  };
  std::string password_;
  std::map<platform::Bytes, Slot> keys_;
  std::size_t derived_ = 0;
};

// The salt a container's key was derived with; empty when the bytes are not a container.
platform::Bytes containerSalt(const platform::Bytes& container);

// Overwrites secret bytes (keys, passwords) before their memory is released.
void wipeSecret(platform::Bytes& bytes);
void wipeSecret(std::string& text);

}  // namespace rw
