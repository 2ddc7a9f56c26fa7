// Installs the native platform services (collation is used when arranging) before any test runs.
#include <gtest/gtest.h>

#include "platform/native/native_services.h"

namespace {

class NativeServices : public ::testing::Environment {
 public:
  void SetUp() override { rw::platform::installNativeServices(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new NativeServices);

}  // namespace
