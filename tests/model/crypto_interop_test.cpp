// Containers cross between the program and an independent implementation (Python's cryptography
// package, tools/interop/rootweaver_crypto.py) in both directions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "crypto_support.h"
#include "model/crypto.h"

namespace rw {
namespace {

using namespace rw::testing;
using platform::Bytes;
namespace fs = std::filesystem;

// The interop script is found three folders above the test data folder.
const fs::path kScript = fs::path(RW_TEST_DATA) / ".." / ".." / ".." / "tools" / "interop" / "rootweaver_crypto.py";

// Single quotes keep spaces in paths from splitting; a quote inside a path is not escaped.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the Python tool; its exit status.
int python(const std::string& mode, const fs::path& passwordFile, const fs::path& in, const fs::path& out) {
  // The script's stderr is discarded; only its exit status is used, and a run ended by a signal
  // gives -1.
  std::string command = "python3 " + quoted(kScript) + " " + mode + " --password-file " + quoted(passwordFile) + " " +
                        quoted(in) + " " + quoted(out) + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CryptoInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // A machine without python3 and the cryptography package fails this fixture rather than
    // skipping it.
    if (std::system("python3 -c 'import cryptography' 2>/dev/null") != 0)
      GTEST_FAIL() << "python3 with the cryptography package is needed (Debian python3-cryptography)";
    // The right password and another one, each written with a trailing newline that the script
    // must strip.
    writeFile(dir_.path() / "password", bytesOf(std::string(kPassword) + "\n"));
    writeFile(dir_.path() / "other", bytesOf("another password\n"));
  }
  static constexpr std::string_view kPassword = "Pa\xC3\x9F-w\xC3\xB6rd \xE2\x9C\x93 2025";
  TempDir dir_;
};

TEST_F(CryptoInterop, OursOpensInPython) {
  const Bytes gno = readFile(fs::path(RW_TEST_DATA) / "crypto-known.gno");
  Bytes sealed = platform::await<Bytes>([&](auto done) { encryptBytes(gno, std::string(kPassword), done); });
  writeFile(dir_.path() / "ours.rootweaver", sealed);
  // Our container must open in Python to bytes identical to the original .gno.
  ASSERT_EQ(python("decrypt", dir_.path() / "password", dir_.path() / "ours.rootweaver", dir_.path() / "out.gno"), 0);
  EXPECT_EQ(readFile(dir_.path() / "out.gno"), gno);
  // With the other password the script must exit with status 1.
  EXPECT_EQ(python("decrypt", dir_.path() / "other", dir_.path() / "ours.rootweaver", dir_.path() / "no.gno"), 1);
}

TEST_F(CryptoInterop, PythonsOpensInOurs) {
  // 70000 random bytes from the installed crypto service, so the plaintext is not text and differs
  // on every run.
  Bytes plain = platform::services().crypto->randomBytes(70000);
  writeFile(dir_.path() / "plain.bin", plain);
  ASSERT_EQ(python("encrypt", dir_.path() / "password", dir_.path() / "plain.bin", dir_.path() / "py.rootweaver"), 0);
  Bytes sealed = readFile(dir_.path() / "py.rootweaver");
  ASSERT_TRUE(isEncrypted(sealed));
  Bytes opened = platform::await<Bytes>([&](auto done) { decryptBytes(sealed, std::string(kPassword), done); });
  EXPECT_EQ(opened, plain);
  auto wrong = outcomeOf<Bytes>([&](auto done) { decryptBytes(sealed, "another password", done); });
  // A container made by Python and opened with the wrong password fails with the same message as
  // one made by this program.
  EXPECT_EQ(wrong.error, kWrongPasswordMessage);
}

}  // namespace
}  // namespace rw
