// The page's object database for the case library: IndexedDB database "rootweaver-library",
// version 1, object store "cases" keyed by each record's `id`.
#pragma once

#include <memory>

#include "platform/services.h"

namespace rw::platform {

std::shared_ptr<ObjectDatabase> makeIndexedDbLibrary();

}  // namespace rw::platform
