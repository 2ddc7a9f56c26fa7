// Linked photos in the window: drops and pickers, the shell's folder dialog, attaching a photo to
// a person and removing it, picture mode, the status text and the drawing's references.
#include <fstream>
#include <iterator>

#include "model/pictures.h"
#include "platform/json.h"
#include "ui/photo_flows.h"
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using Files = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// Reads a test data file whole, as raw bytes; if the file cannot be opened the result is simply
// empty.
std::vector<std::uint8_t> photo(const std::string& name) {
  std::ifstream in(std::string(RW_SOURCE_DIR) + "/tests/platform/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the characters as bytes, for files whose content is plainly not an image, such as "not a
// picture".
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The bytes as the shell hands them over: a JSON array of numbers.
// Every test starts without linked photos (the table lives for the process).
class PhotoTest : public testing::AppTest {
 protected:
  // Links are cleared here and again in TearDown, so no test sees photos linked by another.
  void SetUp() override {
    AppTest::SetUp();
    photoLinks().clear();
  }
  void TearDown() override { photoLinks().clear(); }

  // Boots with one woman, selected.
  App& bootWithPerson(StartFacts f) {
    App& a = boot(f);
    a.runCommand("female");
    return a;
  }

 public:
  // Takes the oldest pending shell call, checking its command (the cases' answers use it too).
  testing::RecordingHost::Call take(const std::string& command) {
    // This uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; with nothing pending it returns an empty Call, so the caller's later checks
    // fail instead of crashing.
    EXPECT_FALSE(host.calls.empty()) << "expected " << command;
    if (host.calls.empty()) return {};
    // Calls are taken from the front, so the tests answer the shell calls in the order the app
    // made them.
    testing::RecordingHost::Call call = std::move(host.calls.front());
    host.calls.pop_front();
    EXPECT_EQ(call.command, command);
    return call;
  }
};

// Each case boots afresh with no links; the toast counts linked photos and then names each reason
// a file was skipped.
TEST_F(PhotoTest, DroppedAndPickedFilesAreLinkedAndCounted) {
  struct Case {
    const char* name;
    FileSource source;
    Files files;
    const char* toast;
    std::size_t linked;
  } cases[] = {
      {"a drop of an image, a broken image and a text", FileSource::drop,
       {{"Photo.PNG", photo("photo.png")}, {"broken.jpg", bytesOf("not a picture")}, {"notes.txt", bytesOf("x")}},
       "1 photos linked; skipped 1 that could not be decoded", 1},
      {"a drop without images", FileSource::drop, {{"notes.txt", bytesOf("x")}}, "0 photos linked", 0},
      {"a photo over 50 MB", FileSource::photoPick,
       {{"big.png", std::vector<std::uint8_t>(kMaxPhotoBytes + 1, 0)}, {"b.gif", photo("red.gif")}},
       "1 photos linked; skipped 1 over 50 MB", 1},
      {"a folder", FileSource::photoFolder, {{"a.jpg", photo("photo.jpg")}, {"b.webp", photo("photo.webp")}},
       "2 photos linked", 2},
      {"a folder without images", FileSource::photoFolder, {}, "No images found in that folder", 0},
      {"files without images", FileSource::photoPick, {{"notes.txt", bytesOf("x")}}, "No images selected", 0},
  };
  // The cases are taken by non-const reference so their files can be moved into onFiles.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    photoLinks().clear();
    App& a = boot();
    a.onFiles(c.source, std::move(c.files));
    EXPECT_EQ(host.text["toast"], c.toast);
    EXPECT_EQ(photoLinks().size(), c.linked);
    // The second status field shows the count, e.g. "1 photos linked", or "Photos not linked" when
    // the count is zero.
    EXPECT_EQ(host.text["status2"], c.linked ? std::to_string(c.linked) + " photos linked" : "Photos not linked");
    EXPECT_TRUE(a.session().undoStack().empty()) << "linking is no edit of the document";
  }
  // The same name again replaces the photo.
  App& a = boot();
  // Names are keyed in lower case, so "a.PNG" and then "A.png" both map to "a.png" and the second
  // replaces the first.
  a.onFiles(FileSource::drop, {{"a.PNG", photo("photo.png")}});
  a.onFiles(FileSource::drop, {{"A.png", photo("photo.bmp")}});
  EXPECT_EQ(photoLinks().size(), 1u);
  // The second file is named .png but holds BMP bytes, and it is stored as image/bmp, so the type
  // follows the content, not the name.
  EXPECT_EQ(photoLinks().find("a.png")->mediaType, "image/bmp");
}

// On a desktop the command clicks the folder picker; with touch points it clicks the multi-file
// picker, even for the Mac user agent with 5 touch points.
TEST_F(PhotoTest, LinkPhotosOpensTheFolderPickerOrSeveralFilesOnPhonesAndTablets) {
  struct Case {
    const char* userAgent;
    int touchPoints;
    const char* picker;
  } cases[] = {
      {"Mozilla/5.0 (X11; Linux x86_64)", 0, "photoFolder"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 0, "photoFolder"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", 5, "photoPick"},
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8)", 5, "photoPick"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", 5, "photoPick"},
  };
  for (const auto& c : cases) {
    // Resetting the host clears the clicks recorded by the previous case.
    host = {};
    StartFacts f = facts();
    f.userAgent = c.userAgent;
    f.maxTouchPoints = c.touchPoints;
    App& a = boot(f);
    EXPECT_TRUE(a.runCommand("linkPhotos"));
    EXPECT_EQ(host.clicked, std::vector<std::string>{c.picker}) << c.userAgent;
  }
}

// The folder may end in a separator or not ("/home/u/pics/" versus "C:\pics"); either way the
// photo path has exactly one separator, in the folder's own style.
TEST_F(PhotoTest, TheShellsFolderDialogLinksTheImagesDirectlyInside) {
  struct Case {
    const char* folder;
    const char* photoPath;
  } cases[] = {{"/home/u/pics/", "/home/u/pics/Photo.JPG"}, {"C:\\pics", "C:\\pics\\Photo.JPG"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    photoLinks().clear();
    host = {};
    StartFacts f = facts();
    f.shellPresent = true;
    App& a = boot(f);
    // Calls made while booting are dropped, so the next take sees the dialog first.
    host.calls.clear();
    a.runCommand("linkPhotos");
    auto dialog = take("open_dialog");
    EXPECT_EQ(dialog.args, R"({"multiple":false,"directory":true})");
    std::string chosen;
    // The folder is JSON-quoted, so the backslash in "C:\pics" reaches the app intact.
    json::appendQuoted(chosen, c.folder);
    dialog.done(true, "[" + chosen + "]");
    auto listing = take("read_dir");
    EXPECT_EQ(json::parse(listing.args)["path"].asString(), c.folder);
    // Of these entries only Photo.JPG is read: notes.txt and README are not images, and sub.png is
    // not a file.
    listing.done(true, R"([{"name":"notes.txt","isFile":true},{"name":"Photo.JPG","isFile":true},)"
                       R"({"name":"sub.png","isFile":false},{"name":"README","isFile":true}])");
    auto read = take("read_file");
    EXPECT_EQ(json::parse(read.args)["path"].asString(), c.photoPath);
    EXPECT_TRUE(host.calls.empty()) << "only the image file is read";
    read.done(true, testing::shellFileReply(photo("photo.jpg")));
    EXPECT_EQ(host.text["toast"], "1 photos linked");
    // The key is the lower-cased file name, "photo.jpg".
    EXPECT_NE(photoLinks().find("photo.jpg"), nullptr);
  }
}

// Without folder access the dialog asks for several image files; each file's key is its base name
// after the last "/" or "\", lower-cased, so "/u/Ann.PNG" becomes "ann.png".
TEST_F(PhotoTest, TheShellsDialogOnATabletLinksTheChosenFilesUnderTheirOwnNames) {
  StartFacts f = facts();
  f.shellPresent = true;
  f.userAgent = "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)";
  f.maxTouchPoints = 5;
  App& a = boot(f);
  host.calls.clear();
  a.runCommand("linkPhotos");
  auto dialog = take("open_dialog");
  EXPECT_EQ(dialog.args, R"({"multiple":true,"directory":false,"filters":[{"name":"Images","extensions":)"
                         R"(["jpg","jpeg","png","gif","bmp","webp"]}]})");
  dialog.done(true, R"(["/u/Ann.PNG","C:\\pics\\bob.gif"])");
  // Each read is answered before the next one is taken; the toast appears only once both have
  // arrived.
  auto first = take("read_file");
  EXPECT_EQ(json::parse(first.args)["path"].asString(), "/u/Ann.PNG");
  first.done(true, testing::shellFileReply(photo("photo.png")));
  auto second = take("read_file");
  EXPECT_EQ(json::parse(second.args)["path"].asString(), "C:\\pics\\bob.gif");
  second.done(true, testing::shellFileReply(photo("red.gif")));
  EXPECT_EQ(host.text["toast"], "2 photos linked");
  EXPECT_NE(photoLinks().find("ann.png"), nullptr);
  EXPECT_NE(photoLinks().find("bob.gif"), nullptr);
}

// Each answer leaves no pending call, no toast and no link, whichever step it stops at.
TEST_F(PhotoTest, TheShellsDialogCancelledOrFailingShowsNothing) {
  StartFacts f = facts();
  f.shellPresent = true;
  struct Case {
    const char* name;
    std::function<void(PhotoTest&)> answer;
  } cases[] = {
      {"cancelled", [](PhotoTest& t) { t.take("open_dialog").done(true, "[]"); }},
      {"listing refused",
       [](PhotoTest& t) {
         t.take("open_dialog").done(true, R"(["/pics"])");
         t.take("read_dir").done(false, "path not allowed: /pics");
       }},
      {"read failed",
       [](PhotoTest& t) {
         t.take("open_dialog").done(true, R"(["/pics"])");
         // After a.png fails to read, b.png is never requested and nothing is linked, so one
         // failed read ends the whole batch.
         t.take("read_dir").done(true, R"([{"name":"a.png","isFile":true},{"name":"b.png","isFile":true}])");
         t.take("read_file").done(false, "could not read /pics/a.png");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = {};
    App& a = boot(f);
    host.calls.clear();
    // The toast is emptied first so that a toast left over from boot cannot hide one produced by
    // the command.
    host.text["toast"] = "";
    a.runCommand("linkPhotos");
    c.answer(*this);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(host.text["toast"], "");
    EXPECT_EQ(photoLinks().size(), 0u);
  }
}

TEST_F(PhotoTest, AddPhotoAttachesTheChosenImageAndRemovePhotoTakesOnlyThePrimaryMark) {
  // Without a selection, addPhoto reports the problem and opens no picker, while removePhoto just
  // returns false.
  App& a = boot();
  EXPECT_TRUE(a.runCommand("addPhoto"));
  EXPECT_EQ(host.text["toast"], "Select a person first.");
  EXPECT_TRUE(host.clicked.empty());
  EXPECT_FALSE(a.runCommand("removePhoto")) << "silent without a person";

  a.runCommand("female");
  const std::string person = a.selection().keys()[0];
  ASSERT_TRUE(a.runCommand("addPhoto"));
  EXPECT_EQ(host.clicked, std::vector<std::string>{"photoFile"});
  const std::size_t steps = a.session().undoStack().size();
  // The text file is skipped and the PNG is attached; the picture is named after the file without
  // its extension, here "Ann Smith".
  a.onFiles(FileSource::photoFile, {{"notes.txt", bytesOf("x")}, {"Ann Smith.png", photo("photo.png")}});
  EXPECT_EQ(host.values["photoFile"], "") << "the picker is reset";
  // Attaching adds exactly one undo step, unlike linking, which adds none.
  EXPECT_EQ(a.session().undoStack().size(), steps + 1) << "one change";
  const XmlElement* ann = a.document().byId(person);
  const std::optional<std::string> primary = primaryPicture(ann);
  ASSERT_TRUE(primary);
  EXPECT_EQ(pictureName(a.document(), *primary), "Ann Smith");
  EXPECT_EQ(photoLinks().size(), 1u);

  // In picture mode the drawing shows the linked photo's reference.
  a.runCommand("pictureMode");
  // The link is looked up under the lower-cased full name, "ann smith.png".
  const std::string reference = photoLinks().find("ann smith.png")->reference;
  EXPECT_NE(a.drawnWorld().find("href=\"" + reference + "\""), std::string::npos);
  ASSERT_TRUE(a.renderOptions().pictures);
  // The render option maps a picture id to the linked photo's reference, and the drawing writes
  // that reference as the href.
  EXPECT_EQ(a.renderOptions().pictures(*primary), reference);

  // Only the primary mark is removed; the person's Pictures entry and the Picture element both
  // remain, yet the reference disappears from the drawing.
  EXPECT_TRUE(a.runCommand("removePhoto"));
  EXPECT_FALSE(primaryPicture(a.document().byId(person)));
  EXPECT_EQ(pathText(a.document().byId(person), "Pictures"), *primary) << "the list stays";
  EXPECT_EQ(a.document().list("Pictures", "Picture").size(), 1u) << "and the Picture too";
  EXPECT_EQ(a.drawnWorld().find(reference), std::string::npos);

  // A file that does not decode is not attached.
  const std::string before = xml();
  // An undecodable file changes nothing in the document, and the toast still reports the skip.
  a.onFiles(FileSource::photoFile, {{"scan.jpg", bytesOf("not a picture")}});
  EXPECT_EQ(xml(), before);
  EXPECT_EQ(host.text["toast"], "0 photos linked; skipped 1 that could not be decoded");
}

// The pictureMode command toggles the preference and saves it under "rootweaver:prefs" each time.
TEST_F(PhotoTest, PictureModeIsStoredAndAsksForPhotosWhenNoneAreLinked) {
  App& a = boot();
  EXPECT_TRUE(a.runCommand("pictureMode"));
  EXPECT_TRUE(a.preferences().pictureMode);
  // This toast appears only when picture mode is switched on while no photos are linked.
  EXPECT_EQ(host.text["toast"], "Link the photo folder (File menu) to see photos.");
  EXPECT_TRUE(json::parse(store->data["rootweaver:prefs"])["pictureMode"].asBool());
  a.runCommand("pictureMode");
  EXPECT_FALSE(a.preferences().pictureMode);
  EXPECT_FALSE(json::parse(store->data["rootweaver:prefs"])["pictureMode"].asBool());

  a.onFiles(FileSource::drop, {{"a.png", photo("photo.png")}});
  host.text["toast"] = "";
  // This third toggle switches picture mode on again, and since a photo is now linked, no toast is
  // shown.
  a.runCommand("pictureMode");
  EXPECT_EQ(host.text["toast"], "") << "photos are linked";
  // An id with no linked photo gives an empty result.
  EXPECT_FALSE(a.renderOptions().pictures("nopicture")) << "unknown pictures resolve to nothing";
}

}  // namespace
}  // namespace rw::ui
