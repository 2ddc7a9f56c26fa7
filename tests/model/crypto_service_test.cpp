// The native Crypto service (OpenSSL) against published vectors. The page's service runs the same
// vectors in tests/e2e/crypto.test.mjs, from the same file.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "crypto_support.h"
#include "platform/json.h"
#include "platform/native/crypto_openssl.h"

namespace rw {
namespace {

using namespace rw::testing;
using platform::Bytes;
using platform::OpensslCrypto;

// Loads the shared vectors from the folder named by RW_TEST_DATA; each test parses it anew.
json::Value vectors() {
  Bytes text = readFile(std::filesystem::path(RW_TEST_DATA) / "crypto_vectors.json");
  return json::parse(std::string(text.begin(), text.end()));
}

TEST(CryptoService, Pbkdf2MatchesPublishedVectors) {
  OpensslCrypto crypto;
  const json::Value all = vectors();
  for (const json::Value& v : all["pbkdf2"].items()) {
    // The trace names the vector's source and iteration count, so a failure points at its entry.
    SCOPED_TRACE(v["source"].asString() + ", " + std::to_string(static_cast<long>(v["iterations"].asNumber())));
    // The expected key's length sets the requested key length; keys are compared as hex so a
    // mismatch prints readably.
    Bytes expected = fromHex(v["key"].asString());
    auto key = outcomeOf<Bytes>([&](auto done) {
      crypto.pbkdf2Sha256(v["password"].asString(), fromHex(v["salt"].asString()),
                          static_cast<std::uint32_t>(v["iterations"].asNumber()), expected.size(), done);
    });
    ASSERT_TRUE(key.ok) << key.error;
    EXPECT_EQ(toHex(key.value), toHex(expected));
  }
}

// Many keys at once: each the key pbkdf2Sha256 gives for its salt, handed once with its index on
// the calling thread before the call returns, however many salts there are for the workers.
TEST(CryptoService, Pbkdf2EachGivesEverySaltsOwnKeyOnTheCallingThread) {
  OpensslCrypto crypto;
  const std::string password = "p\xC3\xA4sswort";
  const json::Value all = vectors();
  const json::Value& published = all["pbkdf2"].items().front();
  // With 0 salts the handler must never be called; 41 is a larger, uneven batch.
  for (std::size_t count : {0, 1, 2, 41}) {
    SCOPED_TRACE(std::to_string(count) + " salts");
    std::vector<Bytes> salts;
    for (std::size_t i = 0; i < count; ++i) salts.push_back(crypto.randomBytes(16));
    // Two equal salts must still be handed at two separate indexes, with equal keys.
    if (count == 2) salts[1] = salts[0];  // the same salt twice gives the same key twice
    std::vector<std::optional<Bytes>> keys(count);
    const std::thread::id caller = std::this_thread::get_id();
    // The handler returns true to ask for the next key; an index out of range fails and returns
    // false to stop.
    crypto.pbkdf2Sha256Each(password, salts, 1000, 32, [&](std::size_t index, platform::Outcome<Bytes> key) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      if (index >= count) {
        ADD_FAILURE() << "index " << index << " out of range";
        return false;
      }
      EXPECT_FALSE(keys[index].has_value()) << "index " << index << " handed twice";
      EXPECT_TRUE(key.ok) << key.error;
      keys[index] = key.value;
      return true;
    });
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(keys[i].has_value()) << "no key for salt " << i;
      // Each batch key must equal the key pbkdf2Sha256 derives for that salt alone.
      auto alone = outcomeOf<Bytes>([&](auto done) { crypto.pbkdf2Sha256(password, salts[i], 1000, 32, done); });
      EXPECT_EQ(toHex(*keys[i]), toHex(alone.value)) << i;
    }
  }
  // A published vector through the same call.
  const Bytes expected = fromHex(published["key"].asString());
  // The same salt twice, so the published key must come out at both indexes.
  std::vector<Bytes> both(2, fromHex(published["salt"].asString()));
  int handed = 0;
  crypto.pbkdf2Sha256Each(published["password"].asString(), both,
                          static_cast<std::uint32_t>(published["iterations"].asNumber()), expected.size(),
                          [&](std::size_t, platform::Outcome<Bytes> key) {
                            ++handed;
                            EXPECT_EQ(toHex(key.value), toHex(expected));
                            return true;
                          });
  EXPECT_EQ(handed, 2);
}

// A handler that says stop, or throws, gets no more keys; a failed derivation is handed as one.
TEST(CryptoService, Pbkdf2EachStopsWhenTheHandlerSaysSoOrThrows) {
  OpensslCrypto crypto;
  // 64 identical salts, enough that an early stop leaves keys unhanded.
  const std::vector<Bytes> salts(64, Bytes(16, 1));
  for (const char* how : {"says stop", "throws"}) {
    SCOPED_TRACE(how);
    int handed = 0;
    auto handler = [&](std::size_t, platform::Outcome<Bytes>) -> bool {
      ++handed;
      if (std::string_view(how) == "throws") throw std::runtime_error("handler failed");
      // Returns false on the third key, so exactly 3 are handed.
      return handed < 3;
    };
    // A throwing handler's exception comes out of pbkdf2Sha256Each itself after the first key, and
    // no more keys follow.
    if (std::string_view(how) == "throws") EXPECT_THROW(crypto.pbkdf2Sha256Each("pw", salts, 1000, 32, handler), std::runtime_error);
    else crypto.pbkdf2Sha256Each("pw", salts, 1000, 32, handler);
    EXPECT_EQ(handed, std::string_view(how) == "throws" ? 1 : 3);
  }
  std::vector<std::string> errors;
  // Zero iterations makes every derivation fail; each failure is still handed, and the handler's
  // true keeps the rest coming.
  crypto.pbkdf2Sha256Each("pw", std::vector<Bytes>(3, Bytes(16, 1)), 0, 32, [&](std::size_t, platform::Outcome<Bytes> key) {
    errors.push_back(key.ok ? "" : key.error);
    return true;
  });
  EXPECT_EQ(errors, std::vector<std::string>(3, "The key could not be derived"));
}

// Each vector is encrypted and compared with its sealed bytes, then those bytes are decrypted back
// to the plain text.
TEST(CryptoService, AesGcmMatchesPublishedVectorsBothWays) {
  OpensslCrypto crypto;
  const json::Value all = vectors();
  for (const json::Value& v : all["aesGcm"].items()) {
    SCOPED_TRACE(v["source"].asString());
    Bytes key = fromHex(v["key"].asString()), iv = fromHex(v["iv"].asString());
    Bytes plain = fromHex(v["plain"].asString()), sealed = fromHex(v["sealed"].asString());
    auto enc = outcomeOf<Bytes>([&](auto done) { crypto.aesGcmEncrypt(key, iv, plain, done); });
    ASSERT_TRUE(enc.ok) << enc.error;
    EXPECT_EQ(toHex(enc.value), toHex(sealed));
    auto dec = outcomeOf<Bytes>([&](auto done) { crypto.aesGcmDecrypt(key, iv, sealed, done); });
    ASSERT_TRUE(dec.ok) << dec.error;
    EXPECT_EQ(toHex(dec.value), toHex(plain));
  }
}

TEST(CryptoService, AesGcmRefusesWhatDoesNotAuthenticate) {
  OpensslCrypto crypto;
  const json::Value all = vectors();
  // The key is at least 32 bytes, since the "changed key" case flips byte 31.
  const json::Value v = all["aesGcm"].items().back();
  const Bytes key = fromHex(v["key"].asString()), iv = fromHex(v["iv"].asString());
  const Bytes sealed = fromHex(v["sealed"].asString());
  // Takes its bytes by value, so each case gets its own changed copy.
  auto flip = [](Bytes b, std::size_t at) {
    b[at] ^= 0x01;
    return b;
  };
  struct Case {
    const char* what;
    Bytes key, iv, sealed;
  };
  // The tag is the last 16 bytes of sealed: flipping the last byte breaks it, dropping 16 bytes
  // removes it, and 15 bytes are too short to hold one; the 16-byte key prefix is refused, as is
  // an empty IV.
  const Case cases[] = {
      {"changed ciphertext", key, iv, flip(sealed, 0)},
      {"changed tag", key, iv, flip(sealed, sealed.size() - 1)},
      {"changed key", flip(key, 31), iv, sealed},
      {"changed IV", key, flip(iv, 0), sealed},
      {"shorter than a tag", key, iv, Bytes(sealed.begin(), sealed.begin() + 15)},
      {"tag cut off", key, iv, Bytes(sealed.begin(), sealed.end() - 16)},
      {"128-bit key", Bytes(key.begin(), key.begin() + 16), iv, sealed},
      {"empty IV", key, Bytes{}, sealed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dec = outcomeOf<Bytes>([&](auto done) { crypto.aesGcmDecrypt(c.key, c.iv, c.sealed, done); });
    EXPECT_FALSE(dec.ok);
    // A refused decryption hands back no bytes, never partial plain text.
    EXPECT_TRUE(dec.value.empty());
  }
}

TEST(CryptoService, RandomBytesAndUuidsAreFreshEveryTime) {
  OpensslCrypto crypto;
  std::set<Bytes> salts;
  std::set<std::string> uuids;
  // Lowercase hex with version digit 4 and variant digit 8, 9, a or b.
  const std::regex uuidForm("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (int i = 0; i < 200; ++i) {
    Bytes salt = crypto.randomBytes(16);
    ASSERT_EQ(salt.size(), 16u);
    salts.insert(salt);
    std::string uuid = crypto.randomUuid();
    EXPECT_TRUE(std::regex_match(uuid, uuidForm)) << uuid;
    uuids.insert(uuid);
  }
  // Every one of the 200 draws must be distinct.
  EXPECT_EQ(salts.size(), 200u);
  EXPECT_EQ(uuids.size(), 200u);
  EXPECT_EQ(crypto.randomBytes(0).size(), 0u);
  // 3 << 20 bytes is 3 MiB; a request that large comes back whole.
  EXPECT_EQ(crypto.randomBytes(3 << 20).size(), 3u << 20);
}

}  // namespace
}  // namespace rw
