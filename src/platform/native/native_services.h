// Installs the native implementations of the platform services (CLI, tests, benchmarks).
#pragma once

namespace rw::platform {

void installNativeServices();

}  // namespace rw::platform
