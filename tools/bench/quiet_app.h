// The editor without a window, for the benchmarks of its own work: native services without the
// key-value store and the case library (nothing is written to this machine), a host that shows
// nothing, and a canvas of the given size.
#pragma once

#include <memory>

#include "platform/native/native_services.h"
#include "platform/services.h"
#include "ui/app.h"
#include "ui/quiet_host.h"

namespace rw::bench {

struct QuietApp {
  rw::ui::QuietHost host;
  std::unique_ptr<rw::ui::App> app;

  QuietApp(double width, double height) {
    rw::platform::installNativeServices();
    rw::platform::Services services = rw::platform::services();
    services.store = nullptr;
    services.library = nullptr;
    rw::platform::installServices(services);
    app = std::make_unique<rw::ui::App>(host);
    rw::ui::StartFacts facts;
    facts.canvas.width = width;
    facts.canvas.height = height;
    app->boot(facts);
  }
};

}  // namespace rw::bench
