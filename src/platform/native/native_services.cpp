#include "platform/native/native_services.h"

#include <memory>

#include "platform/native/icu_collation.h"
#include "platform/native/zlib_deflate.h"
#include "platform/services.h"

namespace rw::platform {

void installNativeServices() {
  Services s;
  s.deflate = std::make_shared<ZlibDeflate>();
  s.collation = std::make_shared<IcuCollation>();
  installServices(std::move(s));
}

}  // namespace rw::platform
