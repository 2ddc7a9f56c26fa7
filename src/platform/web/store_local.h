// The page's key-value store (recovery copy, preferences) over localStorage. Values are texts:
// UTF-8 in the app, UTF-16 in localStorage; a full or unavailable storage gives false / nothing.
#pragma once

#include <memory>

#include "platform/services.h"

namespace rw::platform {

std::shared_ptr<KeyValueStore> makeLocalStorageStore();

}  // namespace rw::platform
