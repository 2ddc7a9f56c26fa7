/*
 * Tests the shell's intake of documents, from the arguments and file addresses it is given to the
 * JSON sent to the page. Command-line arguments are sorted into documents (a .gno or .xml ending
 * in any case) and the desktop's open request (everything after --open). Each path, or each local
 * file address turned into a path, is read into an OpenedFile holding the bare file name and every
 * byte. Pending keeps paths in arrival order until initialFiles or initialFilesJson takes them.
 * handleOpenRequest sends each readable file to a listener before it appends the path.
 */
#include "shell/intake.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "temp_dir.h"

namespace rw::shell {
namespace {

using testing::readText;
using testing::TempDir;

// Copies each char of the text as one byte, so expected contents compare directly with
// OpenedFile::bytes.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The table pins the rule: an argument is kept only when it ends in a dot and then gno or xml in
// any letter case. Whatever comes before does not matter, even invalid bytes. A trailing blank, a
// later suffix, or anything shorter than the four-byte extension fails.
TEST(DocumentArguments, KeepsGnoAndXmlInAnyLetterCase) {
  struct Case {
    const char* argument;
    bool kept;
  };
  const Case cases[] = {
      {"Family.gno", true},
      {"Family.GNO", true},
      {"tree.Xml", true},
      {"/home/u/Trees/Family.gno", true},
      {".gno", true},                     // exactly four bytes
      {".XML", true},
      {"\xC5\x81\xC3\x93" "D\xC5\xB9.GNO", true},  // non-ASCII capitals before the extension
      {"\xFF\xFE.gno", true},             // invalid bytes before the extension
      {"gno", false},
      {"xgno", false},
      {"family.ged", false},
      {"copy.rootweaver", false},
      {"--verbose", false},
      {"-x", false},
      {"Family.gno ", false},             // a blank after the extension
      {"Family.gno.bak", false},
      {"Family.xm", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The argument is streamed with the failure so the failing row can be told apart.
    EXPECT_EQ(isDocumentArgument(c.argument), c.kept) << "argument: " << c.argument;
  }
}

TEST(DocumentArguments, SkipsProgramPathAndKeepsOrderUnchanged) {
  // The program path ends in .gno but is absent from the result, so argv[0] is never tested;
  // "--verbose" and "c.ged" drop out, and the survivors keep their order.
  const char* argv[] = {"/opt/rootweaver.gno", "b.XML", "--verbose", "a.gno", "c.ged", "sub/D.Gno"};
  EXPECT_EQ(documentArguments(6, argv), (std::vector<std::string>{"b.XML", "a.gno", "sub/D.Gno"}));
  // With no --open present, the request list is empty.
  EXPECT_EQ(openRequestArguments(6, argv), std::vector<std::string>{});
}

// The desktop entry starts "rootweaver --open FILE...": the files after the option are the
// desktop's open request, whatever their type; only the arguments before it can be command-line
// documents.
TEST(DocumentArguments, FilesAfterOpenAreTheDesktopsRequest) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> documents;
    std::vector<std::string> requested;
  };
  // In the second case "notes.ged" before the option is dropped as no document, while "--verbose"
  // after it counts as requested. A bare --open gives two empty lists. "--opened.gno" is not the
  // option itself, so it is a document and nothing is requested.
  const Case cases[] = {
      {{"rootweaver", "--open", "/home/u/a.gno", "/home/u/Tree.GED", "/home/u/b.rootweaver"},
       {},
       {"/home/u/a.gno", "/home/u/Tree.GED", "/home/u/b.rootweaver"}},
      {{"rootweaver", "first.gno", "notes.ged", "--open", "second.gno", "--verbose"},
       {"first.gno"},
       {"second.gno", "--verbose"}},
      {{"rootweaver", "--open"}, {}, {}},
      {{"rootweaver", "--opened.gno", "x.ged"}, {"--opened.gno"}, {}},
  };
  for (const Case& c : cases) {
    const int argc = static_cast<int>(c.argv.size());
    // Every case has at least two entries, so argv[1] is always there to label a failure.
    EXPECT_EQ(documentArguments(argc, c.argv.data()), c.documents) << c.argv[1];
    EXPECT_EQ(openRequestArguments(argc, c.argv.data()), c.requested) << c.argv[1];
  }
}

// Full mapping means the lower-cased text may have more code points, and more bytes, than the
// input.
TEST(LowerCase, UsesFullUnicodeMapping) {
  // U+0130 (capital I with dot above) lower-cases to two code points, "i" and U+0307.
  EXPECT_EQ(lowerCase("\xC4\xB0"), "i\xCC\x87");
  // Both the non-ASCII capital and the ASCII letters after it are lowered in the same pass.
  EXPECT_EQ(lowerCase("\xC3\x84RGER.GNO"), "\xC3\xA4rger.gno");
}

// r is the three-byte replacement sequence. A truncated but well-begun sequence gives one r, while
// the overlong, surrogate and out-of-range forms give one r per byte: 2, 3 and 4 respectively.
TEST(ToValidUtf8, ReplacesEachInvalidSubpartOnce) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain", "plain"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // valid four-byte sequence
      {"a\xFF" "b", "a" + r + "b"},
      {"a\xE2\x82" "b", "a" + r + "b"},          // truncated sequence: one replacement
      {"\xC0\xAF", r + r},                       // overlong form
      {"\xED\xA0\x80", r + r + r},               // encoded surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},       // above U+10FFFF
      {"\xE2\x82", r},
  };
  for (const Case& c : cases) EXPECT_EQ(toValidUtf8(c.in), c.out);
}

// The name is the text after the last '/', made valid UTF-8 so \xFF becomes the replacement
// sequence. An empty path gives nothing, as does a path ending in a separator or a last component
// of "." or "..".
TEST(FileName, IsTheLastComponentOrNothing) {
  struct Case {
    const char* path;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"/home/u/Trees/Family.gno", "Family.gno"},
      {"Family.gno", "Family.gno"},
      {"./Trees/family tree.xml", "family tree.xml"},
      {"/home/u/\xFF.gno", "\xEF\xBF\xBD.gno"},
      {"/home/u/Trees/", std::nullopt},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"/home/u/..", std::nullopt},
      {"..", std::nullopt},
      {"/home/u/.", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(fileNameOf(c.path), c.name) << "path: " << c.path;
}

TEST(Read, GivesNameWithoutFolderAndAllBytes) {
  TempDir dir;
  // The length argument is required because the content holds a NUL; the plain const char*
  // constructor would stop at it and keep only "GNO".
  const std::string content("GNO\0\x01\xFF", 6);
  const std::string path = dir.write("Trees/Family.gno", content);
  const std::optional<OpenedFile> file = read(path);
  ASSERT_TRUE(file);
  // The file sits under Trees/, but the name carries no folder part.
  EXPECT_EQ(file->name, "Family.gno");
  EXPECT_EQ(file->bytes, bytesOf(content));
}

TEST(Read, EmptyFileGivesEmptyBytes) {
  TempDir dir;
  const std::optional<OpenedFile> file = read(dir.write("empty.gno", ""));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->name, "empty.gno");
  EXPECT_TRUE(file->bytes.empty());
  // An empty byte vector still serializes, as an empty JSON array.
  EXPECT_EQ(toJson(*file), R"({"name":"empty.gno","bytes":[]})");
}

TEST(Read, GivesNothingForPathsThatAreNotReadableFiles) {
  TempDir dir;
  const std::string file = dir.write("Trees/a.gno", "x");
  // The ASSERT makes sure the pipe exists, so a false result below comes from read rejecting it
  // rather than from a missing file.
  ASSERT_EQ(::mkfifo((dir / "pipe.gno").c_str(), 0600), 0);
  const std::string paths[] = {
      dir / "missing.gno",
      dir / "Trees",              // a folder
      dir / "Trees/",             // ends in a separator
      file + "/",                 // a file named with a trailing separator
      dir / "Trees/..",           // ends in ".."
      dir / "Trees/.",
      dir / "pipe.gno",           // a named pipe must not block the shell
      std::string(file).insert(file.size() - 5, 1, '\0'),  // a NUL inside the path
  };
  for (const std::string& path : paths) EXPECT_FALSE(read(path)) << "path: " << path;
}

TEST(Read, GivesNothingWithoutPermission) {
  // Root is not held back by the file's mode bits, so read would succeed and the check would mean
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  TempDir dir;
  const std::string path = dir.write("locked.gno", "x");
  ::chmod(path.c_str(), 0);
  EXPECT_FALSE(read(path));
}

TEST(Read, ResolvesRelativePathsAgainstWorkingDirectory) {
  TempDir dir;
  dir.write("rel.gno", "abc");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::optional<OpenedFile> file = read("rel.gno");
  // The working folder is restored before any ASSERT. An early return would otherwise leave the
  // process inside a folder that the TempDir destructor then deletes.
  std::filesystem::current_path(before);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->bytes, bytesOf("abc"));
}

TEST(Pending, InitialFilesDeliversOnlyWhatArrivedSinceLastCall) {
  TempDir dir;
  const std::string a = dir.write("a.gno", "A");
  const std::string b = dir.write("b.xml", "B");
  const std::string c = dir.write("c.gno", "old");
  // The constructor takes an initial list of paths, which the first call drains.
  Pending pending({a, dir / "missing.gno", b});

  // First call: the readable entries in order; the missing one is dropped silently.
  EXPECT_EQ(pending.initialFilesJson(),
            R"([{"name":"a.gno","bytes":[65]},{"name":"b.xml","bytes":[66]}])");
  // paths() is empty after the first call, so the missing entry was removed along with the
  // readable ones.
  EXPECT_TRUE(pending.paths().empty());

  // Second call: only the newer path, read at the time of the call.
  pending.append(c);
  // The file is rewritten after append and before the call, so reading "new" proves bytes are read
  // when initialFiles runs, not when the path is appended.
  dir.write("c.gno", "new");
  const std::vector<OpenedFile> second = pending.initialFiles();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].name, "c.gno");
  EXPECT_EQ(second[0].bytes, bytesOf("new"));

  // Third call right after: nothing.
  EXPECT_EQ(pending.initialFilesJson(), "[]");
}

TEST(Pending, ConcurrentAppendsAreEachDeliveredOnce) {
  TempDir dir;
  constexpr int kFiles = 200;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) paths.push_back(dir.write(std::to_string(i) + ".gno", "x"));
  Pending pending;
  std::atomic<bool> finished{false};
  std::thread producer([&] {
    for (const std::string& p : paths) pending.append(p);
    finished = true;
  });
  std::vector<std::string> delivered;
  // finished is sampled before each drain. Once a drain starts after seeing true, every append
  // happened before it, so that last round collects whatever is left.
  for (bool last = false; !last;) {
    last = finished;  // one more round after the producer finished collects the rest
    for (const OpenedFile& f : pending.initialFiles()) delivered.push_back(f.name);
  }
  producer.join();
  // After join no path remains, so no append was delivered twice or left behind.
  EXPECT_TRUE(pending.initialFiles().empty());
  ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kFiles));
  // One producer appends in order, so the deliveries keep that order.
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(delivered[i], std::to_string(i) + ".gno");
}

TEST(LocalPath, AcceptsOnlyLocalFileAddresses) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  };
  // Percent escapes are decoded: %20 becomes a blank and %ff becomes a raw byte, with no UTF-8
  // check. An empty host or "localhost" in any case is accepted, a single-slash form is taken as
  // absolute, and query and fragment are cut off. Any other host, user info, other schemes, bare
  // paths, an empty or relative path, malformed or cut-off escapes, and %00 all give nothing.
  const Case cases[] = {
      {"file:///home/u/Family.gno", "/home/u/Family.gno"},
      {"file://localhost/tmp/a%20b.gno", "/tmp/a b.gno"},
      {"FILE://LocalHost/x.gno", "/x.gno"},
      {"file:/tmp/a.gno", "/tmp/a.gno"},
      {"file:///tmp/%C3%A9.gno", "/tmp/\xC3\xA9.gno"},
      {"file:///tmp/%ff.gno", "/tmp/\xFF.gno"},
      {"file:///tmp/a.gno?x=1#top", "/tmp/a.gno"},
      {"file://server/share/a.gno", std::nullopt},
      {"file://user@localhost/a.gno", std::nullopt},
      {"https://example.com/a.gno", std::nullopt},
      {"sftp://localhost/a.gno", std::nullopt},
      {"/tmp/a.gno", std::nullopt},
      {"file://", std::nullopt},
      {"file://localhost", std::nullopt},
      {"file:relative.gno", std::nullopt},
      {"file:///tmp/%ZZ.gno", std::nullopt},
      {"file:///tmp/a%2", std::nullopt},
      {"file:///tmp/a%00b.gno", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(localPathFromUri(c.uri), c.path) << "uri: " << c.uri;
}

TEST(OpenRequest, EmitsReadableFilesThenAppendsTheirPaths) {
  TempDir dir;
  const std::string ged = dir.write("Family.ged", "0 HEAD");
  const std::string gno = dir.write("b c.gno", "G");
  const std::string gone = dir.write("gone.gno", "x");
  // The file is removed, so reading it fails; it is neither emitted nor appended.
  std::filesystem::remove(gone);  // deleted before the request is handled
  Pending pending;
  std::vector<std::string> emitted;
  // Of the five addresses, the https one, the deleted file and the folder address ending in "/"
  // drop out. "b%20c.gno" decodes to the same path TempDir gave for gno.
  handleOpenRequest(pending,
                    {"file://" + ged, "https://example.com/x.gno", "file://" + gone,
                     "file://" + dir.path() + "/b%20c.gno", "file://" + dir.path() + "/"},
                    [&](const OpenedFile& file) {
                      // The event goes out before the path is added to Pending.
                      EXPECT_EQ(pending.paths().size(), emitted.size());
                      emitted.push_back(toJson(file));
                    });
  // No extension test on this road: the .ged file reaches the page.
  EXPECT_EQ(emitted, (std::vector<std::string>{R"({"name":"Family.ged","bytes":[48,32,72,69,65,68]})",
                                               R"({"name":"b c.gno","bytes":[71]})"}));
  // Only the readable files' decoded paths are appended, in request order.
  EXPECT_EQ(pending.paths(), (std::vector<std::string>{ged, gno}));
}

TEST(OpenRequest, PathsStayPendingForLaterInitialFiles) {
  TempDir dir;
  const std::string path = dir.write("late.gno", "1");
  Pending pending;
  EXPECT_EQ(pending.initialFilesJson(), "[]");
  // A null listener is accepted; the path is still appended and waits for the next initialFiles.
  handleOpenRequest(pending, {"file://" + path}, nullptr);  // nobody listens yet
  EXPECT_EQ(pending.initialFilesJson(), R"([{"name":"late.gno","bytes":[49]}])");
}

TEST(Json, OpenedFileHasNameThenBytes) {
  struct Case {
    OpenedFile file;
    std::string json;
  };
  const Case cases[] = {
      {{"Family.gno", {0, 9, 10, 99, 100, 255}}, R"({"name":"Family.gno","bytes":[0,9,10,99,100,255]})"},
      {{"a\"b\\c.gno", {}}, R"({"name":"a\"b\\c.gno","bytes":[]})"},
      {{"tab\there\n.gno", {1}}, R"({"name":"tab\there\n.gno","bytes":[1]})"},
      {{std::string("\x01\x1F", 2), {}}, R"({"name":"\u0001\u001f","bytes":[]})"},
      {{"bad\xFF.gno", {}}, "{\"name\":\"bad\xEF\xBF\xBD.gno\",\"bytes\":[]}"},
      {{"\xC3\xA9\xE2\x80\xA8\xE2\x80\xA9", {}}, "{\"name\":\"\xC3\xA9\\u2028\\u2029\",\"bytes\":[]}"},
  };
  for (const Case& c : cases) EXPECT_EQ(toJson(c.file), c.json);
  // An empty list serializes as "[]".
  EXPECT_EQ(toJson(std::vector<OpenedFile>{}), "[]");
}

TEST(Json, LargeFileRoundTripsEveryByteValue) {
  OpenedFile file{"big.gno", {}};
  // Casting i * 7 to a byte wraps modulo 256, so every byte value appears; for example, i = 37
  // gives 259, which wraps to 3.
  for (int i = 0; i < 100000; ++i) file.bytes.push_back(static_cast<std::uint8_t>(i * 7));
  const std::string json = toJson(file);
  // The first '[' is the bytes array, since the name "big.gno" holds no bracket.
  const std::size_t open = json.find('[');
  ASSERT_NE(open, std::string::npos);
  std::vector<std::uint8_t> back;
  int value = 0;
  bool inNumber = false;
  // Digits build up a value, and the first non-digit after a number closes it, so the final ']'
  // closes the last value.
  for (std::size_t i = open + 1; i < json.size(); ++i) {
    const char ch = json[i];
    if (ch >= '0' && ch <= '9') {
      value = value * 10 + (ch - '0');
      inNumber = true;
    } else if (inNumber) {
      back.push_back(static_cast<std::uint8_t>(value));
      value = 0;
      inNumber = false;
    }
  }
  EXPECT_EQ(back, file.bytes);
  // Checks that the object is closed after the array.
  EXPECT_EQ(json.back(), '}');
}

}  // namespace
}  // namespace rw::shell
