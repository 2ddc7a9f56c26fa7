// The editor with IvarKingOfDublin.ged (1,288 people, imported and arranged) open on a canvas of
// the given size, its window a host that shows nothing, so that what a benchmark times is the
// app's own work. No recovery copy or case library is written to the machine.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "edit/gedcom_import.h"
#include "platform/native/native_services.h"
#include "platform/services.h"
#include "ui/app.h"
#include "ui/quiet_host.h"

namespace rw::bench {

inline std::string readIvar() {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/IvarKingOfDublin.ged", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) throw std::runtime_error("fixture missing: IvarKingOfDublin.ged");
  return text;
}

struct IvarEditor {
  rw::ui::QuietHost host;
  std::unique_ptr<rw::ui::App> app;

  IvarEditor(double canvasWidth, double canvasHeight) {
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
    app->openDocument(rw::readGedcom(readIvar()), "IvarKingOfDublin.gno");
  }
};

}  // namespace rw::bench
