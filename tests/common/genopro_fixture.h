// The GenoPro documents of tests/fixtures/genopro, read as the program reads them.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "model/container.h"
#include "model/document.h"
#include "platform/services.h"

namespace rw::test {

inline constexpr const char* kGenoProFixtures[] = {"arpad.gno", "premysl.gno"};

// The Data.xml text of a fixture (name with its extension).
inline std::string genoProFixtureXml(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name, std::ios::binary);
  platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw std::runtime_error("fixture missing: " + name);
  return platform::await<ContainerText>([&](auto done) { readContainer(bytes, done); }).xml;
}

inline GenogramDocument genoProFixture(const std::string& name) { return GenogramDocument::parse(genoProFixtureXml(name)); }

}  // namespace rw::test
