/*
 * Tests the shell bridge, which takes JSON command messages from the page and answers each one
 * with a CommandResult, and checks that file access reaches only what the host's dialogs granted.
 * FakeHost stands in for the dialogs, browser and printer: it answers at once with prepared
 * choices and records what it was asked. BridgeTest builds one Bridge over a Pending list and that
 * host, and sends each message through call, which requires exactly one reply. Every read or write
 * is preceded by open_dialog or save_dialog to create the grant, and long replies are joined by
 * asking reply_part until the stream number is zero.
 */
#include "shell/bridge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <set>
#include <stdexcept>

#include "platform/base64.h"
#include "temp_dir.h"

namespace rw::shell {
namespace {

using testing::readText;
using testing::TempDir;

// Dialogs answer at once with the prepared choice; the browser records what it was asked.
class FakeHost : public Host {
 public:
  // Paths handed to the open dialog's callback as the user's choice; an empty list is how a test
  // cancels the dialog.
  std::vector<std::string> openChoice;
  // An empty optional plays a cancelled save dialog, which the bridge reports as "null".
  std::optional<std::string> saveChoice;
  // With browserWorks false the open fails with the error "no browser"; with browserThrows the
  // call throws instead, so a test can check that an exception becomes an error reply.
  bool browserWorks = true;
  bool browserThrows = false;

  // Counters and the last options seen let tests prove that refused or malformed commands never
  // reached a dialog.
  int openDialogs = 0;
  int saveDialogs = 0;
  OpenDialogOptions lastOpen;
  SaveDialogOptions lastSave;
  std::vector<std::string> browsed;

  // The callback runs before openDialog returns, so the bridge's reply is already in when
  // BridgeTest::call checks for it.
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
  // Each address that is opened is recorded in browsed, so a test can check that only granted
  // addresses ever reach the browser.
  bool openWebAddress(const std::string& address, std::string& error) override {
    if (browserThrows) throw std::runtime_error("the browser could not be started");
    if (!browserWorks) {
      error = "no browser";
      return false;
    }
    browsed.push_back(address);
    return true;
  }
  // The print dialog answers with the prepared outcome.
  bool printAnswer = true;
  // A non-empty printError turns the outcome into a failed reply, while printAnswer false with no
  // error is a cancel that still succeeds.
  std::string printError;
  std::vector<PrintOptions> printed;
  void print(const PrintOptions& options, std::function<void(bool, std::string)> done) override {
    printed.push_back(options);
    done(printAnswer, printError);
  }
};

// Gives text as a quoted JSON string, so paths with quotes or odd bytes can be spliced into
// message text.
std::string jsonText(std::string_view text) {
  std::string out;
  json::appendQuoted(out, text);
  return out;
}

// The JSON text of a file's bytes as read_file gives it.
std::string base64Json(std::string_view bytes) {
  // The base64 text wrapped in quotes, e.g. the one-byte file "a" gives "YQ==" in quotes, which is
  // the form expected in replies.
  return "\"" + platform::base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) + "\"";
}

// A file of `size` bytes that takes no room on disk, with a few bytes written into it.
std::string sparseFile(const TempDir& dir, const std::string& name, off_t size) {
  // ftruncate sets the length without writing data; the two pwrite calls mark the first five and
  // last three bytes so a test can check both ends of what it reads back.
  const std::string path = dir / name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // EXPECT rather than ASSERT because the fatal assertions of gtest can only be used in functions
  // that return void.
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, size), 0);
  EXPECT_EQ(::pwrite(fd, "start", 5, 0), 5);
  EXPECT_EQ(::pwrite(fd, "end", 3, size - 3), 3);
  ::close(fd);
  return path;
}

class BridgeTest : public ::testing::Test {
 protected:
  // Counts the replies: handle must call the reply callback exactly once for each message, and
  // FakeHost answers synchronously, so the count is final when handle returns.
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
  // The args are spliced in as raw JSON text, which lets tests pass arguments of the wrong type or
  // shape.
  CommandResult command(const std::string& name, const std::string& args) {
    return call("{\"command\":\"" + name + "\",\"args\":" + args + "}");
  }
  // A result with the parts that follow it taken and joined, as the page's bridge script does.
  CommandResult whole(CommandResult result) {
    // Starts at one for the result already in hand; each reply_part answer is appended and carries
    // the next stream number, zero at the end. A failed part is returned as it stands, and
    // lastParts then keeps the count from the previous call.
    int parts = 1;
    while (result.ok && result.stream) {
      const CommandResult next = command("reply_part", "{\"stream\":" + std::to_string(result.stream) + "}");
      if (!next.ok) return next;
      result.text += next.text;
      result.stream = next.stream;
      ++parts;
    }
    lastParts = parts;
    return result;
  }
  CommandResult readFile(const std::string& path) {
    return whole(command("read_file", "{\"path\":" + jsonText(path) + "}"));
  }
  CommandResult readDir(const std::string& path) { return command("read_dir", "{\"path\":" + jsonText(path) + "}"); }
  CommandResult writeFile(const std::string& path, std::string_view bytes) {
    return command("write_file", "{\"path\":" + jsonText(path) + ",\"bytes\":" + base64Json(bytes) + "}");
  }
  // Runs open_dialog with the prepared choice so the bridge grants those paths; an ASSERT failure
  // here ends only this helper, not the test.
  void pickFiles(std::vector<std::string> paths) {
    host.openChoice = std::move(paths);
    const CommandResult r = command("open_dialog", "{}");
    ASSERT_TRUE(r.ok) << r.text;
  }
  // The default "null" sends no filter, which covers every visible file of the folder.
  void pickFolder(const std::string& folder, const std::string& filters = "null") {
    host.openChoice = {folder};
    const CommandResult r = command("open_dialog", R"({"directory":true,"filters":)" + filters + "}");
    ASSERT_TRUE(r.ok) << r.text;
  }
  // Each call grants one write to the chosen path.
  void chooseSavePath(const std::string& path) {
    host.saveChoice = path;
    const CommandResult r = command("save_dialog", "{}");
    ASSERT_TRUE(r.ok) << r.text;
  }

  // The bridge is declared after pending and host because members are built in declaration order
  // and the bridge is constructed from both.
  TempDir dir;
  Pending pending;
  FakeHost host;
  Bridge bridge{pending, host};
  int lastParts = 0;
};

// Each message must fail with exactly this text and have no side effect on the host or the disk.
TEST_F(BridgeTest, RefusesEverythingNotGranted) {
  const std::string secret = dir.write("secret.gno", "s");
  struct Case {
    std::string message;
    std::string error;
  };
  // Cases: unknown or empty command names, messages that are not a command object, paths never
  // granted, addresses other than the download address (even with a query or an upper-case
  // scheme), test_report outside test mode, and reply_part for streams never issued.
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
      {R"({"command":"write_file","args":{"path":)" + jsonText(dir / "new.gno") + R"(,"bytes":"AQ=="}})",
       "path not allowed: " + (dir / "new.gno")},
      {R"({"command":"open_url","args":{"url":"https://example.com/"}})",
       "address not allowed: https://example.com/"},
      {R"({"command":"open_url","args":{"url":"https://rootweaver.app/download?x=1"}})",
       "address not allowed: https://rootweaver.app/download?x=1"},
      {R"({"command":"open_url","args":{"url":"HTTPS://rootweaver.app/download"}})",
       "address not allowed: HTTPS://rootweaver.app/download"},
      {R"({"command":"test_report","args":{"event":"x","names":[]}})",
       "test_report is only available in test mode"},
      {R"({"command":"reply_part","args":{"stream":1}})", "no such reply"},
      {R"({"command":"reply_part","args":{"stream":-1e300}})", "no such reply"},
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

// Arguments of the wrong type or shape fail with "invalid arguments for <command>" before the host
// is touched.
TEST_F(BridgeTest, RefusesMalformedArguments) {
  // Bytes must be base64 text of a length that is a multiple of four, made only of base64
  // characters; print needs numeric widths and heights, and zero or 1e9 millimetres are refused.
  const char* cases[][2] = {
      {"read_file", R"({"path":5})"},
      {"read_file", "{}"},
      {"read_file", "[1]"},
      {"write_file", R"({"path":"/tmp/x","bytes":[80,75]})"},  // bytes travel as base64 text only
      {"write_file", R"({"path":"/tmp/x","bytes":"AAA"})"},
      {"write_file", R"({"path":"/tmp/x","bytes":"A*=="})"},
      {"write_file", R"({"path":"/tmp/x"})"},
      {"open_dialog", R"({"multiple":"yes"})"},
      {"open_dialog", R"({"filters":[{"name":"X"}]})"},
      {"open_dialog", R"({"filters":[{"name":"X","extensions":[1]}]})"},
      {"save_dialog", R"({"defaultPath":7})"},
      {"open_url", R"({"url":null})"},
      {"reply_part", R"({"stream":"1"})"},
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
  // The paper size reaches the host unchanged and an accepted print answers "true".
  EXPECT_EQ(command("print", letterLandscape).text, "true");
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].widthMm, 279);
  EXPECT_EQ(host.printed[0].heightMm, 216);
  // A refused print with no error is a cancel: the reply succeeds with "false".
  host.printAnswer = false;
  const CommandResult cancelled = command("print", letterLandscape);
  EXPECT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.text, "false");
  // printAnswer is still false here; the non-empty error is what makes the reply fail.
  host.printError = "the printer is out of paper";
  const CommandResult failed = command("print", letterLandscape);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.text, "could not print: the printer is out of paper");
}

// The grant is for the picked path after normalizing: "." and repeated or trailing slashes match,
// while ".." is refused even where it would land on the same file.
TEST_F(BridgeTest, PickedFileMayBeReadUnderItsOwnPathOnly) {
  const std::string picked = dir.write("Trees/Family.gno", "ABC");
  const std::string sibling = dir.write("Trees/Other.gno", "x");
  pickFiles({picked});
  EXPECT_EQ(host.openDialogs, 1);

  struct Case {
    std::string path;
    bool allowed;
  };
  // The sibling, the containing folder and a relative path name the same tree but are not the
  // picked path, so each is refused.
  const Case cases[] = {
      {picked, true},
      {dir.path() + "/Trees/./Family.gno", true},
      {dir.path() + "//Trees//Family.gno", true},
      {picked + "/", true},
      {sibling, false},
      {dir.path() + "/Trees/../Trees/Family.gno", false},  // ".." is never followed
      {dir / "Trees", false},
      {"Trees/Family.gno", false},                          // relative
  };
  for (const Case& c : cases) {
    const CommandResult r = readFile(c.path);
    if (!c.allowed) {
      EXPECT_EQ(r.text, "path not allowed: " + c.path);
    } else {
      EXPECT_TRUE(r.ok) << c.path << ": " << r.text;
      EXPECT_EQ(r.text, base64Json("ABC"));
    }
  }
  // Reading is not writing.
  EXPECT_EQ(writeFile(picked, "x").text, "path not allowed: " + picked);
  EXPECT_EQ(readText(picked), "ABC");
}

// Each read checks the picked file again instead of trusting the grant alone.
TEST_F(BridgeTest, PickedFileIsReadOnlyWhileItIsTheFilePicked) {
  const std::string outside = dir.write("outside/secret.txt", "secret");
  const std::string edited = dir.write("edited.gno", "old");
  const std::string swappedForLink = dir.write("link.gno", "mine");
  const std::string swappedForFile = dir.write("other.gno", "mine");
  const std::string pipe = dir / "pipe.gno";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // 600 MiB (600 << 20) is past the 512 MB limit in the error, yet the sparse file costs no disk
  // space.
  const std::string huge = sparseFile(dir, "huge.gno", off_t{600} << 20);
  // All five are picked before any of them is changed, so each grant names the file as it was at
  // dialog time.
  pickFiles({edited, swappedForLink, swappedForFile, pipe, huge});

  // After the dialog: one file changed in place, one replaced by a link to a file outside, one
  // replaced by another file under its name.
  dir.write("edited.gno", "new");
  std::filesystem::remove(swappedForLink);
  std::filesystem::create_symlink(outside, swappedForLink);
  const std::string replacement = dir.write("replacement.gno", "theirs");
  std::filesystem::rename(replacement, swappedForFile);

  struct Case {
    std::string path;
    std::string result;
  };
  // An edit in place is read; a link or another file put under the name is refused, so identity is
  // checked, not just the name; a fifo is refused without blocking on its open.
  const Case cases[] = {
      {edited, base64Json("new")},
      {swappedForLink, "could not read " + swappedForLink + ": it is a symbolic link"},
      {swappedForFile, "could not read " + swappedForFile + ": it is no longer the file that was picked"},
      {pipe, "could not read " + pipe + ": not a regular file"},  // and opening it did not wait
      {huge, "could not read " + huge + ": The file is too large to open (more than 512 MB)"},
  };
  for (const Case& c : cases) EXPECT_EQ(readFile(c.path).text, c.result) << c.path;
}

// The grant follows what the link named at dialog time, not the link itself.
TEST_F(BridgeTest, PickedLinkIsReadAsTheFileItNamedWhenPicked) {
  const std::string target = dir.write("real/Family.gno", "family");
  const std::string link = dir / "Family-link.gno";
  std::filesystem::create_symlink(target, link);
  pickFiles({link});
  EXPECT_EQ(readFile(link).text, base64Json("family"));
  // Pointed elsewhere after the dialog: the picked file is what it named then.
  const std::string other = dir.write("real/Other.gno", "other");
  std::filesystem::remove(link);
  std::filesystem::create_symlink(other, link);
  // Still the old target's bytes after the link is repointed.
  EXPECT_EQ(readFile(link).text, base64Json("family"));
}

// A folder grant covers visible regular files whose extension matches the filter, compared without
// regard to case (Photo.JPG matches "jpg"); dot files, subfolders, links and fifos are excluded.
TEST_F(BridgeTest, FolderGrantCoversVisibleRegularFilesOfTheFilterOnly) {
  const std::string outside = dir.write("outside.png", "o");
  const std::string folder = dir / "Photos";
  dir.write("Photos/Photo.JPG", "J");
  dir.write("Photos/b.webp", "W");
  dir.write("Photos/notes.txt", "n");
  dir.write("Photos/.hidden.png", "h");
  dir.write("Photos/sub/deep.png", "d");
  std::filesystem::create_directory(folder + "/album.png");  // a folder with an image's name
  std::filesystem::create_symlink(outside, folder + "/link.png");
  std::filesystem::create_symlink(folder + "/Photo.JPG", folder + "/inner-link.png");
  ASSERT_EQ(::mkfifo((folder + "/pipe.png").c_str(), 0600), 0);
  // The trailing slash on the picked folder still grants the folder under its name without one.
  pickFolder(folder + "/", R"([{"name":"Images","extensions":["jpg","PNG","webp"]}])");
  EXPECT_TRUE(host.lastOpen.directory);

  const CommandResult listing = readDir(folder);
  ASSERT_TRUE(listing.ok) << listing.text;
  std::set<std::string> listed;
  const json::Value entries = json::parse(listing.text);
  for (const json::Value& entry : entries.items()) {
    EXPECT_TRUE(entry["isFile"].asBool());
    listed.insert(entry["name"].asString());
  }
  // Only the two regular, visible, matching files are listed, and each entry says isFile.
  EXPECT_EQ(listed, (std::set<std::string>{"Photo.JPG", "b.webp"}));

  struct Case {
    std::string name;
    std::string result;
  };
  // Names outside the filter or inside subfolders fail the grant check; links, fifos and a folder
  // named like an image pass it but fail when opened.
  const Case cases[] = {
      {"Photo.JPG", base64Json("J")},
      {"b.webp", base64Json("W")},
      {"notes.txt", "path not allowed: " + folder + "/notes.txt"},
      {".hidden.png", "path not allowed: " + folder + "/.hidden.png"},
      {"sub/deep.png", "path not allowed: " + folder + "/sub/deep.png"},
      {"sub/../../outside.png", "path not allowed: " + folder + "/sub/../../outside.png"},
      {"link.png", "could not read " + folder + "/link.png: it is a symbolic link"},
      {"inner-link.png", "could not read " + folder + "/inner-link.png: it is a symbolic link"},
      {"pipe.png", "could not read " + folder + "/pipe.png: not a regular file"},
      {"album.png", "could not read " + folder + "/album.png: not a regular file"},
  };
  for (const Case& c : cases) EXPECT_EQ(readFile(folder + "/" + c.name).text, c.result) << c.name;
  EXPECT_EQ(readFile(outside).text, "path not allowed: " + outside);
  EXPECT_EQ(readDir(folder + "/sub").text, "path not allowed: " + folder + "/sub");
  EXPECT_EQ(readDir(dir.path()).text, "path not allowed: " + dir.path());
  // A folder grant does not allow creating new files in it.
  EXPECT_EQ(writeFile(folder + "/new.png", "x").text, "path not allowed: " + folder + "/new.png");

  // The folder swapped after the dialog, for a link to another one or for another folder, gives
  // nothing.
  dir.write("elsewhere/Photo.JPG", "E");
  // The picked folder is moved away and a link to another folder takes its name.
  std::filesystem::rename(folder, dir / "Photos-moved");
  std::filesystem::create_symlink(dir / "elsewhere", folder);
  EXPECT_EQ(readDir(folder).text, "could not list " + folder + ": it is a symbolic link");
  EXPECT_EQ(readFile(folder + "/Photo.JPG").text, "could not read " + folder + "/Photo.JPG: it is a symbolic link");
  // Next, a brand new folder under the same name: it is refused because it is not the one picked.
  std::filesystem::remove(folder);
  dir.write("Photos/Photo.JPG", "N");
  EXPECT_EQ(readDir(folder).text, "could not list " + folder + ": the folder is no longer the one that was picked");
  EXPECT_EQ(readFile(folder + "/Photo.JPG").text,
            "could not read " + folder + "/Photo.JPG: the folder is no longer the one that was picked");
}

// With no filter, files without an extension are covered too, but dot files stay hidden.
TEST_F(BridgeTest, FolderWithoutFilterCoversEveryVisibleFile) {
  dir.write("Docs/a.gno", "a");
  dir.write("Docs/README", "r");
  dir.write("Docs/.profile", "p");
  pickFolder(dir / "Docs");
  EXPECT_EQ(readFile(dir / "Docs/README").text, base64Json("r"));
  EXPECT_EQ(readFile(dir / "Docs/.profile").text, "path not allowed: " + (dir / "Docs/.profile"));
}

// The dialog options reach the host as sent and the chosen paths come back as a JSON array.
TEST_F(BridgeTest, OpenDialogPassesOptionsAndReportsChoice) {
  host.openChoice = {"/a/b.gno", "/a/\"c\".xml", "/a/\xFF.gno"};
  const CommandResult r = command(
      "open_dialog",
      R"({"multiple":true,"filters":[{"name":"GenoPro document","extensions":["gno","xml"]}]})");
  ASSERT_TRUE(r.ok);
  // Quotes in a path are escaped, and the byte 0xFF, which is not valid UTF-8, is replaced rather
  // than copied raw.
  EXPECT_EQ(r.text, "[\"/a/b.gno\",\"/a/\\\"c\\\".xml\",\"/a/\xEF\xBF\xBD.gno\"]");
  EXPECT_TRUE(host.lastOpen.multiple);
  EXPECT_FALSE(host.lastOpen.directory);
  ASSERT_EQ(host.lastOpen.filters.size(), 1u);
  EXPECT_EQ(host.lastOpen.filters[0].name, "GenoPro document");
  EXPECT_EQ(host.lastOpen.filters[0].extensions, (std::vector<std::string>{"gno", "xml"}));

  host.openChoice.clear();  // cancelled
  // A message with no args is taken as empty options, and a cancelled dialog gives an empty array.
  EXPECT_EQ(call(R"({"command":"open_dialog"})").text, "[]");
}

// Only the file name of defaultPath reaches the host, so the folder part of the path is not passed
// on.
TEST_F(BridgeTest, SaveDialogSuggestsANameOnlyAndGrantsOneWrite) {
  const std::string target = dir / "Family.gno";
  host.saveChoice = target;
  const CommandResult chosen = command(
      "save_dialog", R"({"defaultPath":"/home/u/.config/Family.gno","filters":[{"name":"GenoPro document","extensions":["gno"]}]})");
  ASSERT_TRUE(chosen.ok);
  EXPECT_EQ(chosen.text, jsonText(target));
  EXPECT_EQ(host.lastSave.suggestedName, "Family.gno");

  // The chosen path may be written once; the reply is "true" and the file holds exactly the bytes
  // sent.
  EXPECT_EQ(writeFile(target, "PK\x03\x04").text, "true");
  EXPECT_EQ(readText(target), "PK\x03\x04");
  // Once: a second write needs the dialog again.
  EXPECT_EQ(writeFile(target, "").text, "path not allowed: " + target);
  chooseSavePath(target);
  EXPECT_EQ(writeFile(target, "").text, "true");  // replaces the whole file
  EXPECT_EQ(readText(target), "");
  // Only that path, and writing is not reading.
  chooseSavePath(target);
  // The save grant names one path and allows writing only, so neither another path nor a read is
  // allowed.
  EXPECT_EQ(writeFile(dir / "other.gno", "x").text, "path not allowed: " + (dir / "other.gno"));
  EXPECT_EQ(readFile(target).text, "path not allowed: " + target);

  host.saveChoice.reset();  // cancelled
  // A cancelled save dialog answers "null".
  EXPECT_EQ(command("save_dialog", "{}").text, "null");
}

// Keeps the part after the last "/" or "\", drops leading dots and control characters, and
// replaces invalid bytes; e.g. "../../etc/..hidden.gno" gives "hidden.gno", and "..." leaves
// nothing.
TEST(SuggestedFileName, IsANameWithoutFolderOrLeadingDots) {
  struct Case {
    std::string proposed;
    std::string name;
  };
  const Case cases[] = {
      {"Family.gno", "Family.gno"},
      {"Smith - GenoMap1.svg", "Smith - GenoMap1.svg"},
      {"/home/u/.bashrc", "bashrc"},
      {"../../etc/..hidden.gno", "hidden.gno"},
      {"C:\\Users\\u\\Family.gno", "Family.gno"},
      {"a\nb\x7F.gno", "ab.gno"},
      {"\xFF.gno", "\xEF\xBF\xBD.gno"},
      {"folder/", ""},
      {"...", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(suggestedFileName(c.proposed), c.name) << c.proposed;
}

// A link planted at the chosen path after the dialog is replaced by a regular file instead of
// being followed, and the file outside keeps its contents.
TEST_F(BridgeTest, WriteGoesToThePlaceChosenNeverThroughALinkPutThereLater) {
  const std::string outside = dir.write("outside/victim.txt", "keep");
  const std::string target = dir / "Family.gno";
  chooseSavePath(target);
  std::filesystem::create_symlink(outside, target);  // planted after the dialog
  EXPECT_EQ(writeFile(target, "new").text, "true");
  EXPECT_EQ(readText(outside), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(readText(target), "new");
}

// A path that was a link at dialog time is written through to its target; the link stays, the
// target keeps mode 0640, and only the two original names remain in the folder.
TEST_F(BridgeTest, ChosenLinkIsWrittenThroughKeepingModeAndLeavingNoTemporaryFiles) {
  const std::string target = dir.write("real.gno", "old");
  ::chmod(target.c_str(), 0640);
  const std::string link = dir / "link.gno";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  chooseSavePath(link);
  EXPECT_EQ(writeFile(link, "new").text, "true");
  EXPECT_EQ(readText(target), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"real.gno", "link.gno"}));
}

TEST_F(BridgeTest, NewFileGetsWhatTheUmaskLeaves) {
  // The umask is process-wide, so it is restored right after the write, before any check could
  // stop the test.
  const mode_t before = ::umask(027);
  chooseSavePath(dir / "new.gno");
  const CommandResult r = writeFile(dir / "new.gno", "x");
  ::umask(before);
  EXPECT_EQ(r.text, "true");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "new.gno").c_str(), &st), 0);
  // The new file's mode is what umask 027 leaves: bits for group write and for all others are
  // cleared.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(BridgeTest, WriteFailuresAreReportedAndKeepTheOldFile) {
  const std::string missing = dir / "missing-folder/Family.gno";
  chooseSavePath(missing);
  const CommandResult r = writeFile(missing, "x");
  // The error reply carries the system's text for the failure, here a missing folder.
  EXPECT_EQ(r.text, "could not write " + missing + ": " + std::strerror(ENOENT));

  // Root ignores permission bits, so the locked-folder case would not fail.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  // A folder that only lets existing files be written: no temporary file can be made, and the
  // file is not truncated and written in place instead.
  const std::string target = dir.write("locked/Family.gno", "old");
  ::chmod(target.c_str(), 0644);
  ::chmod((dir / "locked").c_str(), 0555);
  // The folder is left 0555 so no new file can be made in it, while the existing file stays
  // writable at 0644.
  chooseSavePath(target);
  const CommandResult refused = writeFile(target, "n");
  ::chmod((dir / "locked").c_str(), 0755);
  // The folder is made writable again before the checks, so a failing check does not leave it
  // locked; the write must fail with EACCES and leave the old bytes, not truncate and rewrite in
  // place.
  EXPECT_EQ(refused.text, "could not write " + target + ": " + std::strerror(EACCES));
  EXPECT_EQ(readText(target), "old");
}

// A file of 9 MiB gives 12 MiB of base64 (four characters for each three bytes), too much for one
// reply.
TEST_F(BridgeTest, LongResultsComeInPartsThatJoinIntoTheFile) {
  const off_t size = off_t{9} << 20;  // 12 MiB of base64
  const std::string big = sparseFile(dir, "big.gno", size);
  pickFiles({big});
  const CommandResult first = command("read_file", "{\"path\":" + jsonText(big) + "}");
  ASSERT_TRUE(first.ok);
  EXPECT_NE(first.stream, 0u);
  // The first reply carries a nonzero stream and no more than kReplyPartBytes of text.
  EXPECT_LE(first.text.size(), kReplyPartBytes);
  const CommandResult all = whole(first);
  ASSERT_TRUE(all.ok) << all.text;
  EXPECT_GE(lastParts, 3);
  const json::Value text = json::parse(all.text);
  // The joined parts decode to the whole file, checked by size and by the markers sparseFile wrote
  // at each end.
  const std::optional<std::vector<std::uint8_t>> bytes = platform::base64Decode(text.asString());
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), static_cast<std::size_t>(size));
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 5), "start");
  EXPECT_EQ(std::string(bytes->end() - 3, bytes->end()), "end");
  // A finished stream is gone.
  EXPECT_EQ(command("reply_part", "{\"stream\":" + std::to_string(first.stream) + "}").text, "no such reply");
}

// Reads kMaxStreams + 1 times, each leaving an unfinished stream; the oldest is dropped and the
// newest still answers.
TEST_F(BridgeTest, OnlyTheNewestStreamsWait) {
  const std::string big = sparseFile(dir, "big.gno", off_t{5} << 20);
  pickFiles({big});
  std::vector<std::uint64_t> streams;
  for (std::size_t i = 0; i <= Bridge::kMaxStreams; ++i) {
    const CommandResult r = command("read_file", "{\"path\":" + jsonText(big) + "}");
    ASSERT_NE(r.stream, 0u);
    streams.push_back(r.stream);
  }
  EXPECT_EQ(command("reply_part", "{\"stream\":" + std::to_string(streams.front()) + "}").text, "no such reply");
  EXPECT_TRUE(command("reply_part", "{\"stream\":" + std::to_string(streams.back()) + "}").ok);
  // dropStreams discards every waiting stream, including the newest.
  bridge.dropStreams();
  EXPECT_EQ(command("reply_part", "{\"stream\":" + std::to_string(streams.back()) + "}").text, "no such reply");
}

// An exception thrown inside a command becomes a failed reply with the exception's message.
TEST_F(BridgeTest, AFailureInsideACommandIsAnErrorReply) {
  host.browserThrows = true;
  const CommandResult r = command("open_url", "{\"url\":" + jsonText(kDownloadAddress) + "}");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text, "the browser could not be started");
}

// open_url is granted for kDownloadAddress alone; a browser that fails yields "could not open
// <address>: <error>".
TEST_F(BridgeTest, OpensOnlyTheDownloadAddress) {
  const std::string args = "{\"url\":" + jsonText(kDownloadAddress) + "}";
  EXPECT_EQ(command("open_url", args).text, "true");
  EXPECT_EQ(host.browsed, (std::vector<std::string>{std::string(kDownloadAddress)}));
  host.browserWorks = false;
  const CommandResult failed = command("open_url", args);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.text, "could not open " + std::string(kDownloadAddress) + ": no browser");
}

// initial_files answers with an entry per pending file, bytes as base64 or an error for one over
// the size limit (513 MiB here), and empties Pending, so a second call gives "[]".
TEST_F(BridgeTest, InitialFilesEmptiesPending) {
  pending.append(dir.write("a.gno", "a"));
  pending.append(sparseFile(dir, "huge.gno", off_t{513} << 20));
  EXPECT_EQ(whole(call(R"({"command":"initial_files"})")).text,
            R"json([{"name":"a.gno","bytes":"YQ=="},{"name":"huge.gno","error":"The file is too large to open (more than 512 MB)"}])json");
  EXPECT_EQ(call(R"({"command":"initial_files","args":null})").text, "[]");
}

// Passing a report path to the constructor turns on test mode.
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
  // Each report appends one line: the event, then the names separated by spaces; a newline inside
  // a name becomes a space, and an empty list leaves just the event.
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"initial_files","names":["arpad.gno","b c.xml"]}})").text,
            "true");
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"open-file","names":["two\nlines.gno"]}})").text,
            "true");
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"initial_files","names":[]}})").text, "true");
  // A missing event or a name that is not a string is refused and writes nothing.
  EXPECT_EQ(call(R"({"command":"test_report","args":{"names":[]}})").text,
            "invalid arguments for test_report");
  EXPECT_EQ(call(R"({"command":"test_report","args":{"event":"x","names":[1]}})").text,
            "invalid arguments for test_report");
  EXPECT_EQ(readText(report), "initial_files arpad.gno b c.xml\nopen-file two lines.gno\ninitial_files\n");
}

// Only absolute paths are accepted; "." parts, repeated slashes and a trailing slash are dropped,
// "//" becomes "/", and a ".." part refuses the path while a name merely starting with ".." is
// kept.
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

}  // namespace
}  // namespace rw::shell
