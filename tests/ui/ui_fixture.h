// Shared set-up of the app tests: native services with an in-memory store, a recording host and
// an app booted on a 1000 by 600 canvas.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base64.h"
#include "platform/native/native_services.h"
#include "recording_host.h"
#include "ui/app.h"

namespace rw::ui::testing {

// The text of a file of tests/ui/data.
inline std::string testData(std::string_view name) {
  std::ifstream in(std::string(RW_TEST_DATA) + "/" + std::string(name));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shell's answer to read_file for a file holding these bytes: base64 in a JSON string.
template <class Bytes>
std::string shellFileReply(const Bytes& bytes) {
  return "\"" + platform::base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) + "\"";
}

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

// What a freshly started app draws for the same document, selection and view: the reference for
// the drawing the page holds after it was updated in place.
inline std::string freshDrawing(const App& a, const StartFacts& facts) {
  RecordingHost other;
  App b(other);
  b.boot(facts);
  b.change([&] { b.editableDocument() = a.document().clone(); });
  b.selection().replace(a.selection().keys());
  b.viewport().view = a.viewport().view;
  b.redraw();
  return other.html["world"];
}

}  // namespace rw::ui::testing
