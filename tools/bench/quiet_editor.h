// The editor without a window for the benchmarks: native services without a store or a case
// library (nothing is written to this machine), an app booted on a canvas (1000 by 700 unless
// given) on a host that shows nothing, with a document open.
#pragma once

#include <memory>
#include <string>

#include "platform/native/native_services.h"
#include "platform/services.h"
#include "ui/app.h"
#include "ui/quiet_host.h"

namespace rw::bench {

struct QuietEditor {
  rw::ui::QuietHost host;
  std::unique_ptr<rw::ui::App> app;

  QuietEditor(rw::GenogramDocument doc, std::string name, double canvasWidth = 1000, double canvasHeight = 700) {
    rw::platform::installNativeServices();
    rw::platform::Services services = rw::platform::services();
    services.store = nullptr;
    services.library = nullptr;
    rw::platform::installServices(services);
    app = std::make_unique<rw::ui::App>(host);
    rw::ui::StartFacts facts;
    facts.canvas.width = canvasWidth;
    facts.canvas.height = canvasHeight;
    app->boot(facts);
    app->openDocument(std::move(doc), std::move(name));
  }
};

}  // namespace rw::bench
