#include "platform/services.h"

namespace rw::platform {

namespace {
Services& installed() {
  static Services s;
  return s;
}
}  // namespace

void Crypto::pbkdf2Sha256Each(std::string password, std::vector<Bytes> salts, std::uint32_t iterations,
                              std::size_t keyBytes, KeyHandler derived) {
  auto stopped = std::make_shared<bool>(false);
  for (std::size_t index = 0; index < salts.size() && !*stopped; ++index) {
    pbkdf2Sha256(password, std::move(salts[index]), iterations, keyBytes, [index, derived, stopped](Outcome<Bytes> key) {
      if (!*stopped && !derived(index, std::move(key))) *stopped = true;
    });
  }
  // The copy handed to each call is the service's to wipe; this one is wiped here.
  volatile char* secret = password.data();
  for (std::size_t i = 0; i < password.size(); ++i) secret[i] = 0;
}

Services& services() { return installed(); }
void installServices(Services s) { installed() = std::move(s); }

}  // namespace rw::platform
