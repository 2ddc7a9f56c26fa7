// The browser's implementations of the platform services, for the compiled app in the page.
#pragma once

namespace rw::platform {

// Installs every browser service into the registry of services().
void installWebServices();

}  // namespace rw::platform
