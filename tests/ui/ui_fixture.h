// Shared set-up of the app tests: native services with an in-memory store, a recording host and
// an app booted on a 1000 by 600 canvas.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/native/native_services.h"
#include "recording_host.h"
#include "ui/app.h"

namespace rw::ui::testing {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installNativeServices();
    store = std::make_shared<MemoryStore>();
    auto s = platform::services();
    s.store = store;
    platform::installServices(s);
  }

  StartFacts facts() const {
    StartFacts f;
    f.canvas.width = 1000;
    f.canvas.height = 600;
    f.canvas.left = 260;
    f.canvas.top = 90;
    return f;
  }

  App& boot(StartFacts f) {
    app = std::make_unique<App>(host);
    app->boot(f);
    return *app;
  }
  App& boot() { return boot(facts()); }

  std::string xml() const { return app->document().toXml(); }

  RecordingHost host;
  std::shared_ptr<MemoryStore> store;
  std::unique_ptr<App> app;
};

}  // namespace rw::ui::testing
