// Installs the native platform services (collation, used when arranging, among them) before any
// test runs. Linked into the test programs whose code reaches the services.
#include <gtest/gtest.h>

#include "platform/native/native_services.h"

namespace {

class NativeServices : public ::testing::Environment {
 public:
  void SetUp() override { rw::platform::installNativeServices(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new NativeServices);

}  // namespace
