// rootweaver-cli with encrypted copies: the password comes from a file or the environment, never
// from the command line, and never shows up in what the tool prints or writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "crypto_support.h"
#include "model/container.h"
#include "model/crypto.h"

namespace rw {
namespace {

using namespace rw::testing;
using platform::Bytes;
namespace fs = std::filesystem;

// The tool is built into the same folder as this test.
fs::path cliPath() {
  // Reads the link /proc/self/exe to find this test's own binary and returns the sibling
  // rootweaver-cli; readlink does not terminate the buffer, so the length n builds the string, and
  // a failed read gives an empty path, which SetUp then reports as not built.
  char self[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  return n > 0 ? fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path() / "rootweaver-cli" : fs::path();
}

// What one tool run left behind: status stays -1 unless the process exited normally, and out and
// err hold the whole captured stdout and stderr.
struct CliRun {
  int status = -1;
  std::string out, err;
};

// Each test gets a fresh temporary folder holding a password file and a copy of the known .gno as
// family.gno.
class CryptoCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(cliPath())) GTEST_FAIL() << "rootweaver-cli is not built next to the test: " << cliPath();
    // The password file has a CRLF line ending and a second line, so runs that succeed with
    // kPassword show the tool takes only the first line, without the carriage return.
    writeFile(dir_.path() / "password.txt", bytesOf(std::string(kPassword) + "\r\nsecond line is not part of it\n"));
    fs::copy_file(fs::path(RW_TEST_DATA) / "crypto-known.gno", dir_.path() / "family.gno");
  }

  // Runs the tool in the temporary folder with the given environment assignments.
  CliRun cli(const std::string& args, const std::string& env = "") {
    const fs::path out = dir_.path() / "stdout", err = dir_.path() / "stderr";
    // `env -u ROOTWEAVER_PASSWORD` drops any password inherited from the test's own environment,
    // so only the `env` assignments passed in can supply one; paths are single-quoted but `args`
    // is not, so the shell splits it into words.
    std::string command = "cd '" + dir_.path().string() + "' && env -u ROOTWEAVER_PASSWORD " + env + " '" +
                          cliPath().string() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    // A status from std::system is decoded with WIFEXITED; a run ended by a signal yields -1.
    int status = std::system(command.c_str());
    CliRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    Bytes o = readFile(out), e = readFile(err);
    r.out.assign(o.begin(), o.end());
    r.err.assign(e.begin(), e.end());
    // Every run, passing or failing, is checked for the password leaking into either stream.
    EXPECT_EQ(r.out.find(kPassword), std::string::npos);
    EXPECT_EQ(r.err.find(kPassword), std::string::npos);
    return r;
  }

  std::string xmlOf(const std::string& name) {
    Bytes b = readFile(dir_.path() / name);
    return std::string(b.begin(), b.end());
  }

  static constexpr std::string_view kPassword = "Kennwort \xE2\x9C\x93 2025";
  TempDir dir_;
};

// Converts family.gno to plain XML first, and every later encrypted round trip must reproduce
// exactly that XML.
TEST_F(CryptoCli, WritesAndReadsEncryptedCopiesWithThePasswordFromAFileOrTheEnvironment) {
  ASSERT_EQ(cli("convert family.gno plain.xml").status, 0);
  const std::string expected = xmlOf("plain.xml");

  CliRun made = cli("convert family.gno family.rootweaver --password-file password.txt");
  ASSERT_EQ(made.status, 0) << made.err;
  const Bytes sealed = readFile(dir_.path() / "family.rootweaver");
  ASSERT_TRUE(isEncrypted(sealed));
  // The sealed file must not contain the password bytes anywhere.
  EXPECT_EQ(std::search(sealed.begin(), sealed.end(), kPassword.begin(), kPassword.end()), sealed.end());
  // The library reads what the tool wrote: a .gno holding the same XML.
  Bytes gno = platform::await<Bytes>([&](auto done) { decryptBytes(sealed, std::string(kPassword), done); });
  EXPECT_EQ(platform::await<ContainerText>([&](auto done) { readContainer(gno, done); }).xml, expected);

  struct Case {
    const char* what;
    std::string args, env;
  };
  // An encrypted file named .gno must still be recognised by its content and decrypted.
  fs::copy_file(dir_.path() / "family.rootweaver", dir_.path() / "renamed.gno");
  const Case cases[] = {
      {"password file", "convert family.rootweaver a.xml --password-file password.txt", ""},
      {"environment", "convert family.rootweaver b.xml", "ROOTWEAVER_PASSWORD='" + std::string(kPassword) + "'"},
      {"encrypted file under another extension", "convert renamed.gno c.xml --password-file password.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliRun r = cli(c.args, c.env);
    ASSERT_EQ(r.status, 0) << r.err;
    // A successful run prints nothing on stderr.
    EXPECT_EQ(r.err, "");
  }
  for (const char* name : {"a.xml", "b.xml", "c.xml"}) EXPECT_EQ(xmlOf(name), expected) << name;
}

// Each refusal must exit with status 1, print exactly the one expected line on stderr and leave no
// output file behind.
TEST_F(CryptoCli, RefusesMissingWrongAndCommandLinePasswordsWithOneLine) {
  ASSERT_EQ(cli("convert family.gno family.rootweaver --password-file password.txt").status, 0);
  // "Kennwort" is only the start of the real password; the file holding just a newline gives an
  // empty password once the line ending is removed.
  writeFile(dir_.path() / "wrong.txt", bytesOf("Kennwort\n"));
  writeFile(dir_.path() / "empty.txt", bytesOf("\n"));
  struct Case {
    const char* what;
    std::string args, env, message;
  };
  const Case cases[] = {
      {"wrong password", "convert family.rootweaver out.xml --password-file wrong.txt", "",
       "Could not open family.rootweaver: Wrong password or damaged file\n"},
      {"no password", "convert family.rootweaver out.xml", "",
       "Could not open family.rootweaver: No password: give --password-file FILE or set ROOTWEAVER_PASSWORD\n"},
      {"empty password", "convert family.rootweaver out.xml --password-file empty.txt", "",
       "Could not open family.rootweaver: The password is empty\n"},
      {"missing password file", "convert family.rootweaver out.xml --password-file nowhere.txt", "",
       "Could not open family.rootweaver: Could not read the password file: No such file or directory\n"},
      {"password on the command line", "convert family.rootweaver out.xml --password '" + std::string(kPassword) + "'",
       "", "Passwords are not accepted on the command line: use --password-file FILE or ROOTWEAVER_PASSWORD\n"},
      {"writing without a password", "convert family.gno out.rootweaver", "",
       "Could not save out.rootweaver: No password: give --password-file FILE or set ROOTWEAVER_PASSWORD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliRun r = cli(c.args, c.env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(fs::exists(dir_.path() / "out.xml"));
    EXPECT_FALSE(fs::exists(dir_.path() / "out.rootweaver"));
  }
}

}  // namespace
}  // namespace rw
