#include "platform/services.h"

namespace rw::platform {

namespace {
Services& installed() {
  static Services s;
  return s;
}
}  // namespace

Services& services() { return installed(); }
void installServices(Services s) { installed() = std::move(s); }

}  // namespace rw::platform
