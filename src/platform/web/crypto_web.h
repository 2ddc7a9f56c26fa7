// The page's Crypto service over Web Crypto (crypto.subtle PBKDF2 and AES-GCM,
// crypto.getRandomValues, crypto.randomUUID).
#pragma once

#include <memory>

#include "platform/services.h"

namespace rw::platform {

std::shared_ptr<Crypto> makeWebCrypto();

}  // namespace rw::platform
