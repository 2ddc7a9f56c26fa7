// The native services the harnesses need, installed before the first input.
#pragma once

#include <memory>

#include "platform/native/icu_collation.h"
#include "platform/native/zlib_deflate.h"
#include "platform/services.h"

namespace rw::fuzz {

// Raw DEFLATE and collation; gives true so that it can initialise a static.
inline bool installNativeServices() {
  platform::Services s;
  s.deflate = std::make_shared<platform::ZlibDeflate>();
  s.collation = std::make_shared<platform::IcuCollation>();
  platform::installServices(std::move(s));
  return true;
}

}  // namespace rw::fuzz
