// The editor with IvarKingOfDublin.ged (1,288 people) imported and arranged, in a window that
// shows nothing, for the benchmarks of the app's own work on a large tree. Made once per program.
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
  std::string firstPerson;  // the ID of the document's first individual

  IvarEditor() {
    rw::platform::installNativeServices();
    rw::platform::Services services = rw::platform::services();
    services.store = nullptr;  // no recovery copy written to this machine
    services.library = nullptr;
    rw::platform::installServices(services);
    app = std::make_unique<rw::ui::App>(host);
    rw::ui::StartFacts facts;
    facts.canvas.width = 1000;
    facts.canvas.height = 700;
    app->boot(facts);
    app->openDocument(rw::readGedcom(readIvar()), "IvarKingOfDublin.gno");
    firstPerson = std::string(app->document().individuals().front()->attr("ID"));
    app->redraw();
  }
};

inline IvarEditor& ivarEditor() {
  static IvarEditor instance;
  return instance;
}

}  // namespace rw::bench
