// Encrypting and decrypting a 1 MB document with the native services, against the bare cost of
// the key derivation: one PKCS5_PBKDF2_HMAC call of 600000 iterations, the floor every encryption
// and decryption pays. The ratio of the medians shows what the container adds around it.
//
//   bench_crypto --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "model/crypto.h"
#include "platform/native/native_services.h"
#include "platform/services.h"

namespace {

using rw::platform::Bytes;

const std::string kPassword = "correct horse battery staple";

Bytes documentBytes() {
  rw::platform::installNativeServices();
  return rw::platform::services().crypto->randomBytes(1 << 20);
}

void BM_Pbkdf2Bare(benchmark::State& state) {
  unsigned char salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  unsigned char key[32];
  for (auto _ : state) {
    salt[0]++;
    if (PKCS5_PBKDF2_HMAC(kPassword.data(), static_cast<int>(kPassword.size()), salt, sizeof salt,
                          static_cast<int>(rw::kPbkdf2Iterations), EVP_sha256(), sizeof key, key) != 1)
      state.SkipWithError("PKCS5_PBKDF2_HMAC failed");
    benchmark::DoNotOptimize(key);
  }
}

void BM_EncryptDocument1MB(benchmark::State& state) {
  const Bytes plain = documentBytes();
  for (auto _ : state) {
    // The caller hands its document over, as the save flows do; the copy is not timed.
    state.PauseTiming();
    Bytes document = plain;
    state.ResumeTiming();
    Bytes sealed =
        rw::platform::await<Bytes>([&](auto done) { rw::encryptBytes(std::move(document), kPassword, done); });
    benchmark::DoNotOptimize(sealed.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(plain.size()));
}

void BM_DecryptDocument1MB(benchmark::State& state) {
  const Bytes plain = documentBytes();
  const Bytes sealed = rw::platform::await<Bytes>([&](auto done) { rw::encryptBytes(plain, kPassword, done); });
  for (auto _ : state) {
    state.PauseTiming();
    Bytes container = sealed;
    state.ResumeTiming();
    Bytes opened =
        rw::platform::await<Bytes>([&](auto done) { rw::decryptBytes(std::move(container), kPassword, done); });
    benchmark::DoNotOptimize(opened.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(plain.size()));
}

// The part of an encryption besides the key derivation: AES-256-GCM of 1 MB through the service.
void BM_AesGcmService1MB(benchmark::State& state) {
  const Bytes plain = documentBytes();
  auto crypto = rw::platform::services().crypto;
  const Bytes key = crypto->randomBytes(32), iv = crypto->randomBytes(12);
  for (auto _ : state) {
    state.PauseTiming();
    Bytes document = plain;
    state.ResumeTiming();
    Bytes sealed =
        rw::platform::await<Bytes>([&](auto done) { crypto->aesGcmEncrypt(key, iv, std::move(document), done); });
    benchmark::DoNotOptimize(sealed.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(plain.size()));
}

BENCHMARK(BM_Pbkdf2Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptDocument1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecryptDocument1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AesGcmService1MB)->Unit(benchmark::kMillisecond);

}  // namespace
