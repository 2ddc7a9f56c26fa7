// The encrypted container: format, key derivation, fresh randomness, and every way a container
// can fail to open giving the one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "crypto_support.h"
#include "model/crypto.h"
#include "platform/json.h"

namespace rw {
namespace {

using namespace rw::testing;
using platform::Bytes;
using platform::Outcome;

// Wraps the callback-based encryptBytes into an Outcome, so both success and failure can be
// checked.
Outcome<Bytes> encrypt(Bytes plain, const std::string& password) {
  return outcomeOf<Bytes>([&](auto done) { encryptBytes(std::move(plain), password, done); });
}
Outcome<Bytes> decrypt(Bytes container, const std::string& password) {
  return outcomeOf<Bytes>([&](auto done) { decryptBytes(std::move(container), password, done); });
}

// Fills `length` bytes with 0x5A after as much of the signature as fits; lengths shorter than the
// signature give only its first bytes.
Bytes withSignature(std::size_t length) {
  Bytes b(length, 0x5A);
  std::copy_n(kEncryptionSignature.begin(), std::min(length, kEncryptionSignature.size()), b.begin());
  return b;
}

// Installs a RecordingCrypto as the crypto service before each test, so the random requests and
// key derivations the code makes can be inspected afterwards.
class EncryptedContainer : public ::testing::Test {
 protected:
  void SetUp() override { services_.current().crypto = crypto_; }
  std::shared_ptr<RecordingCrypto> crypto_ = std::make_shared<RecordingCrypto>();
  ScopedServices services_;
};

TEST_F(EncryptedContainer, RecognisedByLengthAndSignatureOnly) {
  // Byte 14 is the signature's last byte, since withSignature(15) holds the signature alone.
  Bytes otherSignature = withSignature(60);
  otherSignature[14] = '2';  // ROOTWEAVER-ENC2
  Bytes lowerCase = withSignature(60);
  lowerCase[0] = 'r';
  struct Case {
    const char* what;
    Bytes bytes;
    bool encrypted;
  };
  // The cases pin the rule: exactly 44 bytes or more starting with the exact, case-sensitive
  // signature counts as encrypted; 43 bytes with the full signature does not, and content beyond
  // the signature is never examined.
  const Case cases[] = {
      {"empty", {}, false},
      {"signature alone", withSignature(15), false},
      {"43 bytes", withSignature(43), false},
      {"44 bytes", withSignature(44), true},
      {"a long container", withSignature(100000), true},
      {"another version's signature", otherSignature, false},
      {"signature in lower case", lowerCase, false},
      {"a .gno archive", readFile(std::filesystem::path(RW_TEST_DATA) / "crypto-known.gno"), false},
      {"the sealed .gno", readFile(std::filesystem::path(RW_TEST_DATA) / "crypto-known.rootweaver"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(isEncrypted(c.bytes), c.encrypted) << c.what;
}

TEST_F(EncryptedContainer, RoundTripsAnyPlaintextAndPassword) {
  Bytes big = crypto_->randomBytes(1 << 20);
  struct Case {
    const char* what;
    Bytes plain;
    std::string password;
  };
  const Case cases[] = {
      {"empty plaintext", {}, "password"},
      {"one byte", {0x00}, "x"},
      {"text, non-ASCII password", bytesOf("<GenoPro/>"), "p\xC3\xA4sswort \xE2\x9C\x93"},
      {"1 MB of random bytes, long password", big, std::string(300, 'k')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sealed = encrypt(c.plain, c.password);
    ASSERT_TRUE(sealed.ok) << sealed.error;
    // The container grows by exactly the header and the tag, even for an empty plaintext.
    ASSERT_EQ(sealed.value.size(), kEncryptedHeaderBytes + c.plain.size() + kTagBytes);
    EXPECT_TRUE(std::equal(kEncryptionSignature.begin(), kEncryptionSignature.end(), sealed.value.begin()));
    auto opened = decrypt(sealed.value, c.password);
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_TRUE(opened.value == c.plain);
  }
}

TEST_F(EncryptedContainer, EveryEncryptionDrawsItsOwnSaltAndIvAndDerivesWithThem) {
  const Bytes plain = bytesOf("the same document");
  auto first = encrypt(plain, "secret");
  auto second = encrypt(plain, "secret");
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_NE(first.value, second.value);
  auto region = [](const Bytes& b, std::size_t from, std::size_t to) { return Bytes(b.begin() + from, b.begin() + to); };
  // Bytes 15 to 31 hold the salt (16 bytes) and 31 to 43 the IV (12 bytes), which matches the
  // random request sizes checked below.
  EXPECT_NE(region(first.value, 15, 31), region(second.value, 15, 31)) << "salt";
  EXPECT_NE(region(first.value, 31, 43), region(second.value, 31, 43)) << "IV";
  // Each encryption asks for 16 salt bytes and then 12 IV bytes, in that order, and nothing else
  // from the random source.
  EXPECT_EQ(crypto_->randomRequests, (std::vector<std::size_t>{16, 12, 16, 12}));
  ASSERT_EQ(crypto_->derivations.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& d = crypto_->derivations[i];
    EXPECT_EQ(d.iterations, 600000u);
    EXPECT_EQ(d.keyBytes, 32u);
    EXPECT_EQ(d.password, "secret");
    // The salt written into each container is the one its key was derived with, so decryption can
    // repeat the derivation.
    EXPECT_EQ(d.salt, region(i == 0 ? first.value : second.value, 15, 31));
  }
}

// Many at once: each plaintext sealed under its own salt and IV, each container opened with a key
// derived for it alone, results given by index; a container that cannot open fails alone.
TEST_F(EncryptedContainer, ManyAtOnceEachDerivesItsOwnKey) {
  // "first" appears twice, so identical plaintexts must still give three distinct salts, IVs and
  // containers.
  const std::vector<Bytes> plains = {bytesOf("first"), bytesOf("second"), bytesOf("first")};
  std::vector<Bytes> sealed(plains.size());
  encryptEach(plains, "secret", [&](std::size_t index, Outcome<Bytes> container) {
    ASSERT_TRUE(container.ok) << container.error;
    sealed.at(index) = container.value;
  });
  std::set<Bytes> salts, ivs;
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    const Bytes& container = sealed[i];
    ASSERT_EQ(container.size(), kEncryptedHeaderBytes + plains[i].size() + kTagBytes);
    salts.emplace(container.begin() + 15, container.begin() + 31);
    ivs.emplace(container.begin() + 31, container.begin() + 43);
  }
  EXPECT_EQ(salts.size(), 3u);
  EXPECT_EQ(ivs.size(), 3u);
  EXPECT_NE(sealed[0], sealed[2]) << "the same plaintext twice gives different bytes";
  ASSERT_EQ(crypto_->derivations.size(), 3u);

  Bytes tampered = sealed[1];
  tampered.back() ^= 1;
  // The order differs from sealing order, and a 43-byte input and a tampered container sit between
  // good ones, so each result must reach its own index and a failure must not affect its
  // neighbours.
  const std::vector<Bytes> containers = {sealed[2], withSignature(43), tampered, sealed[0], sealed[1]};
  // Clearing the records here means the count below covers only the decryptions.
  crypto_->derivations.clear();
  std::vector<std::optional<Outcome<Bytes>>> opened(containers.size());
  decryptEach(containers, "secret", [&](std::size_t index, Outcome<Bytes> plain) {
    EXPECT_FALSE(opened.at(index).has_value()) << "index " << index << " answered twice";
    opened.at(index) = plain;
    return true;
  });
  const std::vector<Outcome<Bytes>> expected = {
      Outcome<Bytes>::success(plains[2]), Outcome<Bytes>::failure(std::string(kNotEncryptedMessage)),
      Outcome<Bytes>::failure(std::string(kWrongPasswordMessage)), Outcome<Bytes>::success(plains[0]),
      Outcome<Bytes>::success(plains[1])};
  for (std::size_t i = 0; i < containers.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(opened[i].has_value());
    EXPECT_EQ(opened[i]->ok, expected[i].ok);
    EXPECT_EQ(opened[i]->value, expected[i].value);
    EXPECT_EQ(opened[i]->error, expected[i].error);
  }
  // Five containers but four derivations: the 43-byte input is refused before any key is derived,
  // while the tampered one still derives a key and then fails authentication.
  EXPECT_EQ(crypto_->derivations.size(), 4u) << "one key for each container that can be one, none kept";
  for (const auto& d : crypto_->derivations) EXPECT_EQ(d.iterations, kPbkdf2Iterations);
}

TEST_F(EncryptedContainer, NoKeyIsKeptBetweenOperations) {
  auto sealed = encrypt(bytesOf("x"), "secret");
  ASSERT_TRUE(sealed.ok);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(decrypt(sealed.value, "secret").ok);
  // One encryption and two decryptions make three derivations, so no derived key is reused from an
  // earlier call.
  EXPECT_EQ(crypto_->derivations.size(), 3u);
}

TEST_F(EncryptedContainer, DeriveKeyIsPbkdf2Sha256With600000Iterations) {
  // The expected key was computed with Python's cryptography package (crypto_vectors.json).
  auto key = outcomeOf<Bytes>([&](auto done) { deriveKey("pw", bytesOf("0000000000000000"), done); });
  ASSERT_TRUE(key.ok);
  EXPECT_EQ(toHex(key.value), "46bfe47ec050c9811cb290d18f0c586f46efed2fe07ec1e86160bbcce1af4dfa");
}

TEST_F(EncryptedContainer, OpensTheIndependentImplementationsKnownAnswer) {
  const std::filesystem::path data(RW_TEST_DATA);
  auto opened = decrypt(readFile(data / "crypto-known.rootweaver"), "correct horse battery staple");
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.value, readFile(data / "crypto-known.gno"));
}

TEST_F(EncryptedContainer, AnythingThatIsNotAContainerIsRefusedAsSuch) {
  // Any input refused as not encrypted must be refused before key derivation, which the empty
  // derivation list at the end confirms.
  for (std::size_t length : {0, 15, 42, 43}) {
    auto r = decrypt(withSignature(length), "secret");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, kNotEncryptedMessage) << length;
  }
  auto gno = decrypt(readFile(std::filesystem::path(RW_TEST_DATA) / "crypto-known.gno"), "secret");
  EXPECT_EQ(gno.error, kNotEncryptedMessage);
  EXPECT_TRUE(crypto_->derivations.empty());
}

TEST_F(EncryptedContainer, WrongPasswordAndEveryChangedByteGiveTheSameMessage) {
  crypto_->memoKeys = true;
  auto sealed = encrypt(bytesOf("<GenoPro>changed bytes</GenoPro>"), "secret");
  ASSERT_TRUE(sealed.ok);
  const Bytes& good = sealed.value;

  std::vector<std::pair<std::string, Bytes>> bad;
  bad.emplace_back("wrong password", good);
  // Signature bytes are skipped, since changing them makes the input not encrypted, which gives a
  // different message; every later byte has its high bit flipped.
  for (std::size_t at = kEncryptionSignature.size(); at < good.size(); ++at) {
    Bytes changed = good;
    changed[at] ^= 0x80;
    bad.emplace_back("byte " + std::to_string(at) + " changed", changed);
  }
  // Every length from one past the header up to one short of the whole container.
  for (std::size_t length = kEncryptedHeaderBytes + 1; length < good.size(); ++length)
    bad.emplace_back("cut to " + std::to_string(length) + " bytes", Bytes(good.begin(), good.begin() + length));
  Bytes longer = good;
  longer.push_back(0);
  bad.emplace_back("one byte appended", longer);
  // 44 bytes pass the signature and length test but cannot decrypt, so they must fail as a wrong
  // password, not as a non-container.
  bad.emplace_back("44 bytes", withSignature(44));

  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(bad[i].first);
    // Only the first case uses "Secret", differing from the real password by one letter's case.
    auto r = decrypt(bad[i].second, i == 0 ? "Secret" : "secret");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, kWrongPasswordMessage);
    EXPECT_TRUE(r.value.empty());
  }
  // The unchanged container still opens, so each failure above comes from its change alone.
  EXPECT_TRUE(decrypt(good, "secret").ok);
}

}  // namespace
}  // namespace rw
