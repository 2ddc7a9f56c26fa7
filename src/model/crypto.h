// The encrypted container (".rootweaver"): a document's bytes sealed with AES-256-GCM under a key
// derived from a password with PBKDF2-HMAC-SHA-256.
//
//   offset 0   15 bytes  "ROOTWEAVER-ENC1"
//   offset 15  16 bytes  salt of the key derivation, random for every encryption
//   offset 31  12 bytes  AES-GCM initialisation vector, random for every encryption
//   offset 43  rest      ciphertext followed by the 16-byte authentication tag (no extra data)
//
// The work goes through the platform's Crypto service, so every operation is asynchronous. No key,
// salt or password is kept: every encryption draws its own salt and IV, and every encryption and
// decryption derives its key afresh (600000 iterations) and wipes it after use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Seals each plaintext as encryptBytes does: each under its own fresh salt and IV with its own
// key, the derivations side by side where the platform can (Crypto::pbkdf2Sha256Each). `sealed`
// receives every plaintext's index and container once, in the order they finish; natively all of
// them before the call returns.
void encryptEach(std::vector<platform::Bytes> plains, std::string password,
                 std::function<void(std::size_t index, platform::Outcome<platform::Bytes> container)> sealed);

// Opens each container with the password as decryptBytes does: each derives its own key from its
// own salt, and the derivations run side by side where the platform can
// (Crypto::pbkdf2Sha256Each). `opened` receives every container's index and result once, in the
// order they finish (natively all of them before the call returns), and gives whether to go on:
// after false no more keys are derived and `opened` is not called again.
void decryptEach(std::vector<platform::Bytes> containers, std::string password,
                 std::function<bool(std::size_t index, platform::Outcome<platform::Bytes> plain)> opened);

// Overwrites secret bytes (keys, passwords) before their memory is released.
void wipeSecret(platform::Bytes& bytes);
void wipeSecret(std::string& text);

}  // namespace rw
