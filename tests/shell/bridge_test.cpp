#include "shell/bridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "temp_dir.h"

namespace rw::shell {
namespace {

using testing::readText;
using testing::TempDir;

// Dialogs answer at once with the prepared choice; the browser records what it was asked.
class FakeHost : public Host {
 public:
  std::vector<std::string> openChoice;
  std::optional<std::string> saveChoice;
  bool browserWorks = true;

  int openDialogs = 0;
  int saveDialogs = 0;
  OpenDialogOptions lastOpen;
  SaveDialogOptions lastSave;
  std::vector<std::string> browsed;

  void openDialog(const OpenDialogOptions& options,
                  std::function<void(std::vector<std::string>)> done) override {
    ++openDialogs;
    lastOpen = options;
    done(openChoice);
  }
  void saveDialog(const SaveDialogOptions& options,
                  std::function<void(std::optional<std::string>)> done) override {
    ++saveDialogs;
    lastSave = options;
    done(saveChoice);
  }
  bool openWebAddress(const std::string& address, std::string& error) override {
    if (!browserWorks) {
      error = "no browser";
      return false;
    }
    browsed.push_back(address);
    return true;
  }
  // The print dialog answers with the prepared outcome.
  bool printAnswer = true;
  std::string printError;
  std::vector<PrintOptions> printed;
  void print(const PrintOptions& options, std::function<void(bool, std::string)> done) override {
    printed.push_back(options);
    done(printAnswer, printError);
  }
};

std::string jsonText(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

class BridgeTest : public ::testing::Test {
 protected:
  CommandResult call(const std::string& message) {
    int replies = 0;
    CommandResult result;
    bridge.handle(message, [&](CommandResult r) {
      ++replies;
      result = std::move(r);
    });
    EXPECT_EQ(replies, 1) << message;
    return result;
  }
  CommandResult command(const std::string& name, const std::string& args) {
    return call("{\"command\":\"" + name + "\",\"args\":" + args + "}");
  }
  CommandResult readFile(const std::string& path) {
    return command("read_file", "{\"path\":" + jsonText(path) + "}");
  }
  CommandResult readDir(const std::string& path) {
    return command("read_dir", "{\"path\":" + jsonText(path) + "}");
  }
  CommandResult writeFile(const std::string& path, const std::string& bytes) {
    return command("write_file", "{\"path\":" + jsonText(path) + ",\"bytes\":" + bytes + "}");
  }
  void pickFiles(std::vector<std::string> paths, bool directory = false) {
    host.openChoice = std::move(paths);
    const CommandResult r = command("open_dialog", directory ? R"({"directory":true})" : "{}");
    ASSERT_TRUE(r.ok) << r.text;
  }

  TempDir dir;
  Pending pending;
  FakeHost host;
  Bridge bridge{pending, host};
};

TEST_F(BridgeTest, RefusesEverythingNotGranted) {
  const std::string secret = dir.write("secret.gno", "s");
  struct Case {
    std::string message;
    std::string error;
  };
  const Case cases[] = {
      {R"({"command":"delete_file","args":{"path":"/tmp"}})", "unknown command: delete_file"},
      {R"({"command":"plugin:fs|read_file","args":{}})", "unknown command: plugin:fs|read_file"},
      {R"({"command":"","args":null})", "unknown command: "},
      {R"({"args":{}})", "malformed message"},
      {R"({"command":5})", "malformed message"},
      {"not json", "malformed message"},
      {R"({"command":"read_file","args":{"path":)" + jsonText(secret) + "}}",
       "path not allowed: " + secret},
      {R"({"command":"read_dir","args":{"path":)" + jsonText(dir.path()) + "}}",
       "path not allowed: " + dir.path()},
      {R"({"command":"write_file","args":{"path":)" + jsonText(dir / "new.gno") + R"(,"bytes":[1]}})",
       "path not allowed: " + (dir / "new.gno")},
      {R"({"command":"open_url","args":{"url":"https://example.com/"}})",
       "address not allowed: https://example.com/"},
      {R"({"command":"open_url","args":{"url":"https://rootweaver.app/download?x=1"}})",
       "address not allowed: https://rootweaver.app/download?x=1"},
      {R"({"command":"open_url","args":{"url":"HTTPS://rootweaver.app/download"}})",
       "address not allowed: HTTPS://rootweaver.app/download"},
      {R"({"command":"test_report","args":{"event":"x","names":[]}})",
       "test_report is only available in test mode"},
  };
  for (const Case& c : cases) {
    const CommandResult r = call(c.message);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_EQ(r.text, c.error);
  }
  // Nothing else happened.
  EXPECT_EQ(host.openDialogs + host.saveDialogs, 0);
  EXPECT_TRUE(host.browsed.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "new.gno"));
}

TEST_F(BridgeTest, RefusesMalformedArguments) {
  const char* cases[][2] = {
      {"read_file", R"({"path":5})"},
      {"read_file", "{}"},
      {"read_file", "[1]"},
      {"write_file", R"({"path":"/tmp/x","bytes":[256]})"},
      {"write_file", R"({"path":"/tmp/x","bytes":"AAA"})"},
      {"write_file", R"({"path":"/tmp/x"})"},
      {"open_dialog", R"({"multiple":"yes"})"},
      {"open_dialog", R"({"filters":[{"name":"X"}]})"},
      {"open_dialog", R"({"filters":[{"name":"X","extensions":[1]}]})"},
      {"save_dialog", R"({"defaultPath":7})"},
      {"open_url", R"({"url":null})"},
      {"print", "{}"},
      {"print", R"({"widthMm":"279","heightMm":216})"},
      {"print", R"({"widthMm":279,"heightMm":0})"},
      {"print", R"({"widthMm":1e9,"heightMm":216})"},
  };
  for (const auto& c : cases) {
    const CommandResult r = command(c[0], c[1]);
    EXPECT_FALSE(r.ok) << c[0] << " " << c[1];
    EXPECT_EQ(r.text, std::string("invalid arguments for ") + c[0]);
  }
  EXPECT_EQ(host.openDialogs + host.saveDialogs, 0);
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(BridgeTest, PrintPassesThePaperAndReportsTheOutcome) {
  const std::string letterLandscape = R"({"widthMm":279,"heightMm":216})";
  EXPECT_EQ(command("print", letterLandscape).text, "true");
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].widthMm, 279);
  EXPECT_EQ(host.printed[0].heightMm, 216);
  host.printAnswer = false;
  const CommandResult cancelled = command("print", letterLandscape);
  EXPECT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.text, "false");
  host.printError = "the printer is out of paper";
  const CommandResult failed = command("print", letterLandscape);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.text, "could not print: the printer is out of paper");
}

TEST_F(BridgeTest, PickedFileMayBeReadUnderItsOwnPathOnly) {
  const std::string picked = dir.write("Trees/Family.gno", "ABC");
  const std::string sibling = dir.write("Trees/Other.gno", "x");
  pickFiles({picked});
  EXPECT_EQ(host.openDialogs, 1);

  struct Case {
    std::string path;
    bool allowed;
  };
  const Case cases[] = {
      {picked, true},
      {dir.path() + "/Trees/./Family.gno", true},
      {dir.path() + "//Trees//Family.gno", true},
      {sibling, false},
      {dir.path() + "/Trees/../Trees/Family.gno", false},  // ".." is never followed
      {dir / "Trees", false},
      {"Trees/Family.gno", false},                          // relative
      {picked + "/", true},  // allowed, but a file named with a trailing separator is not read
  };
  for (const Case& c : cases) {
    const CommandResult r = readFile(c.path);
    if (!c.allowed) {
      EXPECT_EQ(r.text, "path not allowed: " + c.path);
    } else if (c.path.back() == '/') {
      EXPECT_EQ(r.text, "could not read " + c.path);
    } else {
      EXPECT_TRUE(r.ok) << c.path;
      EXPECT_EQ(r.text, "[65,66,67]");
    }
  }
  // Reading is not writing.
  EXPECT_EQ(writeFile(picked, "[1]").text, "path not allowed: " + picked);
  EXPECT_EQ(readText(picked), "ABC");
}

TEST_F(BridgeTest, PickedFolderGrantsListingAndFilesDirectlyInside) {
  dir.write("Photos/Photo.JPG", "J");
  dir.write("Photos/notes.txt", "n");
  dir.write("Photos/sub/deep.png", "d");
  const std::string outside = dir.write("outside.png", "o");
  const std::string folder = dir / "Photos";
  pickFiles({folder}, true);
  EXPECT_TRUE(host.lastOpen.directory);

  const CommandResult listing = readDir(folder + "/");  // trailing separator
  ASSERT_TRUE(listing.ok) << listing.text;
  for (const char* entry : {R"({"name":"Photo.JPG","isFile":true})",
                            R"({"name":"notes.txt","isFile":true})",
                            R"({"name":"sub","isFile":false})"}) {
    EXPECT_NE(listing.text.find(entry), std::string::npos) << listing.text;
  }

  EXPECT_EQ(readFile(folder + "/Photo.JPG").text, "[74]");
  EXPECT_EQ(readFile(folder + "/sub/deep.png").text, "path not allowed: " + folder + "/sub/deep.png");
  EXPECT_EQ(readFile(folder + "/sub/../../outside.png").text,
            "path not allowed: " + folder + "/sub/../../outside.png");
  EXPECT_EQ(readFile(outside).text, "path not allowed: " + outside);
  EXPECT_EQ(readDir(folder + "/sub").text, "path not allowed: " + folder + "/sub");
  EXPECT_EQ(readDir(dir.path()).text, "path not allowed: " + dir.path());
  EXPECT_EQ(writeFile(folder + "/new.png", "[1]").text, "path not allowed: " + folder + "/new.png");
}

TEST_F(BridgeTest, OpenDialogPassesOptionsAndReportsChoice) {
  host.openChoice = {"/a/b.gno", "/a/\"c\".xml"};
  const CommandResult r = command(
      "open_dialog",
      R"({"multiple":true,"filters":[{"name":"GenoPro document","extensions":["gno","xml"]}]})");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, R"(["/a/b.gno","/a/\"c\".xml"])");
  EXPECT_TRUE(host.lastOpen.multiple);
  EXPECT_FALSE(host.lastOpen.directory);
  ASSERT_EQ(host.lastOpen.filters.size(), 1u);
  EXPECT_EQ(host.lastOpen.filters[0].name, "GenoPro document");
  EXPECT_EQ(host.lastOpen.filters[0].extensions, (std::vector<std::string>{"gno", "xml"}));

  host.openChoice.clear();  // cancelled
  EXPECT_EQ(call(R"({"command":"open_dialog"})").text, "[]");
}

TEST_F(BridgeTest, SaveDialogGrantsWritingTheChosenPath) {
  const std::string target = dir / "Family.gno";
  host.saveChoice = target;
  const CommandResult chosen = command(
      "save_dialog", R"({"defaultPath":"Family.gno","filters":[{"name":"GenoPro document","extensions":["gno"]}]})");
  ASSERT_TRUE(chosen.ok);
  EXPECT_EQ(chosen.text, jsonText(target));
  EXPECT_EQ(host.lastSave.defaultPath, "Family.gno");

  EXPECT_EQ(writeFile(target, "[80,75,3,4]").text, "true");
  EXPECT_EQ(readText(target), "PK\x03\x04");
  EXPECT_EQ(writeFile(target, "[]").text, "true");  // replaces the whole file
  EXPECT_EQ(readText(target), "");
  // Only that path, and writing is not reading.
  EXPECT_EQ(writeFile(dir / "other.gno", "[1]").text, "path not allowed: " + (dir / "other.gno"));
  EXPECT_EQ(readFile(target).text, "path not allowed: " + target);

  host.saveChoice.reset();  // cancelled
  EXPECT_EQ(command("save_dialog", "{}").text, "null");
}

TEST_F(BridgeTest, WriteFailureIsReportedAsError) {
  const std::string target = dir / "missing-folder/Family.gno";
  host.saveChoice = target;
  ASSERT_TRUE(command("save_dialog", "{}").ok);
  const CommandResult r = writeFile(target, "[1]");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text.rfind("could not write " + target + ": ", 0), 0u) << r.text;
}

TEST_F(BridgeTest, OpensOnlyTheDownloadAddress) {
  const std::string args = "{\"url\":" + jsonText(kDownloadAddress) + "}";
  EXPECT_EQ(command("open_url", args).text, "true");
  EXPECT_EQ(host.browsed, (std::vector<std::string>{std::string(kDownloadAddress)}));
  host.browserWorks = false;
  const CommandResult failed = command("open_url", args);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.text, "could not open " + std::string(kDownloadAddress) + ": no browser");
}

TEST_F(BridgeTest, InitialFilesEmptiesPending) {
  pending.append(dir.write("a.gno", "a"));
  EXPECT_EQ(call(R"({"command":"initial_files"})").text, R"([{"name":"a.gno","bytes":[97]}])");
  EXPECT_EQ(call(R"({"command":"initial_files","args":null})").text, "[]");
}

TEST(BridgeTestMode, AppendsOneLinePerReport) {
  TempDir dir;
  Pending pending;
  FakeHost host;
  const std::string report = dir / "report.txt";
  Bridge bridge(pending, host, report);
  EXPECT_TRUE(bridge.testMode());
  auto call = [&](const std::string& message) {
    CommandResult result;
    bridge.handle(message, [&](CommandResult r) { result = std::move(r); });
    return result;
  };
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"initial_files","names":["arpad.gno","b c.xml"]}})").text,
            "true");
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"open-file","names":["two\nlines.gno"]}})").text,
            "true");
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"initial_files","names":[]}})").text, "true");
  EXPECT_EQ(call(R"({"command":"test_report","args":{"names":[]}})").text,
            "invalid arguments for test_report");
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"x","names":[1]}})").text,
            "invalid arguments for test_report");
  EXPECT_EQ(readText(report), "initial_files arpad.gno b c.xml\nopen-file two lines.gno\ninitial_files\n");
}

TEST(NormalizedPath, RemovesDotsAndRepeatedSeparatorsButRefusesParents) {
  struct Case {
    const char* path;
    std::optional<std::string> normalized;
  };
  const Case cases[] = {
      {"/a/b", "/a/b"},         {"/a//b/", "/a/b"},     {"/a/./b/.", "/a/b"},
      {"/", "/"},               {"//", "/"},            {"/a/../b", std::nullopt},
      {"/..", std::nullopt},    {"a/b", std::nullopt},  {"", std::nullopt},
      {"/a/..b", "/a/..b"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalizedPath(c.path), c.normalized) << c.path;
}

TEST(WriteWholeFile, KeepsModeAndLinksAndLeavesNoTemporaryFiles) {
  TempDir dir;
  const std::string target = dir.write("real.gno", "old");
  ::chmod(target.c_str(), 0640);
  const std::string link = dir / "link.gno";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

  EXPECT_EQ(writeWholeFile(link, {'n', 'e', 'w'}), std::nullopt);
  EXPECT_EQ(readText(target), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.insert(e.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"real.gno", "link.gno"}));
  EXPECT_TRUE(writeWholeFile(dir.path(), {'x'}).has_value());  // a folder is not replaced
}

TEST(WriteWholeFile, RefusedWriteKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  TempDir dir;
  const std::string target = dir.write("Family.gno", "old");
  ::chmod(target.c_str(), 0444);
  ::chmod(dir.path().c_str(), 0555);
  EXPECT_TRUE(writeWholeFile(target, {'n'}).has_value());
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(readText(target), "old");
}

}  // namespace
}  // namespace rw::shell
