// Linked photos: keys, what links and what is skipped (with counts), how a document's Picture
// references resolve, attaching, naming and the data URLs exports embed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/pictures.h"

namespace rw {
namespace {

// Reads a fixture image from the platform data folder beside RW_FIXTURES; a file that cannot be
// opened yields empty bytes, which is why the PNG is checked for emptiness before use.
platform::Bytes image(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/../platform/data/" + name, std::ios::binary);
  return platform::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Turns the callback form of linkPhotoFiles into a returned LinkReport through platform::await;
// the files are moved in and links is changed in place.
LinkReport link(PhotoLinks& links, std::vector<PhotoFile> files) {
  return platform::await<LinkReport>([&](auto done) { linkPhotoFiles(links, std::move(files), done); });
}

// Wraps the given Picture elements in a GenoPro root with a Pictures collection, so resolving and
// naming have a document to search.
GenogramDocument pictures(std::string_view pictureElements) {
  return GenogramDocument::parse("<GenoPro><Pictures>" + std::string(pictureElements) + "</Pictures></GenoPro>");
}

// The key is only the part after the last slash or backslash, lower-cased; a path ending in a
// separator gives an empty key.
TEST(PhotoKey, FileNameLowerCased) {
  EXPECT_EQ(photoKey("C:\\Users\\Ann\\Photos\\Ann AT Beach.JPG"), "ann at beach.jpg");
  EXPECT_EQ(photoKey("photos/2020/Bob.png"), "bob.png");
  EXPECT_EQ(photoKey("Carl.PNG"), "carl.png");
  EXPECT_EQ(photoKey("folder/"), "");
}

// Of ten files, five real images link; two are images by neither name nor content type, two claim
// to be images but fail to decode, one exceeds kMaxPhotoBytes, and skipped() is their sum, 2 + 2 +
// 1 = 5.
TEST(LinkPhotoFiles, LinksImagesAndCountsWhatItSkips) {
  const platform::Bytes png = image("photo.png");
  ASSERT_FALSE(png.empty());
  // The first 30 bytes of a valid PNG: the name and opening bytes look right, but the image cannot
  // be decoded.
  platform::Bytes cut(png.begin(), png.begin() + 30);
  // One byte over the limit and starting with a real PNG, so size alone is the reason it is
  // refused.
  platform::Bytes huge(kMaxPhotoBytes + 1, 0);
  std::copy(png.begin(), png.end(), huge.begin());
  PhotoLinks links;
  const LinkReport report = link(links, {
      {"Ann.PNG", png, ""},
      {"bob.jpg", image("photo.jpg"), ""},
      {"carl", image("photo.webp"), "image/webp"},  // no extension, but an image content type
      {"dora.gif", image("red.gif"), ""},
      {"eve.bmp", image("photo.bmp"), ""},
      {"notes.txt", {'h', 'i'}, "text/plain"},
      {"scan.tiff", {'I', 'I', '*', 0}, ""},            // not an image by name or type
      {"fake.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'}, ""},  // named as one, holds none
      {"cut.png", cut, ""},                               // a PNG that does not decode
      {"huge.png", huge, ""},
  });
  EXPECT_EQ(report.linked, 5);
  EXPECT_EQ(report.notImages, 2);
  EXPECT_EQ(report.undecodable, 2);
  EXPECT_EQ(report.tooLarge, 1);
  EXPECT_EQ(report.skipped(), 5);
  EXPECT_EQ(links.size(), 5u);
  // The key for "carl" has no extension; its image content type is what let it link.
  for (const char* key : {"ann.png", "bob.jpg", "carl", "dora.gif", "eve.bmp"}) EXPECT_NE(links.find(key), nullptr) << key;
  EXPECT_EQ(links.find("cut.png"), nullptr);
  // The media type is what the bytes hold, whatever the name says.
  EXPECT_EQ(links.find("carl")->mediaType, "image/webp");
  EXPECT_EQ(links.find("ann.png")->mediaType, "image/png");
  EXPECT_EQ(*links.find("eve.bmp")->bytes, image("photo.bmp"));
  // Each link carries a reference string that maps back to the same entry; an unknown reference
  // gives nullptr.
  EXPECT_EQ(links.byReference(links.find("bob.jpg")->reference), links.find("bob.jpg"));
  EXPECT_EQ(links.byReference("blob:elsewhere"), nullptr);
}

// Names differing only in case share one key, so the later file replaces the earlier: both count
// as linked (2) while the table holds 1.
TEST(LinkPhotoFiles, SameNameInAnyCaseKeepsTheLastListed) {
  PhotoLinks links;
  EXPECT_EQ(link(links, {{"Photo.JPG", image("photo.jpg"), ""}, {"photo.jpg", image("photo.png"), ""}}).linked, 2);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links.find("photo.jpg")->mediaType, "image/png");
  // The old reference is kept to check that relinking the key under another case drops it.
  const std::string earlier = links.find("photo.jpg")->reference;
  EXPECT_EQ(link(links, {{"PHOTO.jpg", image("red.gif"), ""}}).linked, 1);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_EQ(links.byReference(earlier), nullptr) << "a replaced reference no longer stands for a photo";
  EXPECT_EQ(links.find("photo.jpg")->mediaType, "image/gif");
  EXPECT_EQ(link(links, {}).linked, 0);
}

// Path text and the Relative, FileUnique and Report attributes are each matched by file name only,
// folders ignored; pic3 has three names and only FileUnique's is linked, which is enough.
TEST(ResolvePicture, MatchesByFileNameAlone) {
  PhotoLinks links;
  ASSERT_EQ(link(links, {{"Ann.jpg", image("photo.jpg"), ""}, {"bob.png", image("photo.png"), ""}}).linked, 2);
  const std::string ann = links.find("ann.jpg")->reference;
  const std::string bob = links.find("bob.png")->reference;
  const GenogramDocument doc = pictures(
      R"(<Picture ID="pic1"><Path>C:\Family\Photos\ANN.JPG</Path></Picture>)"
      R"(<Picture ID="pic2"><Path Relative="photos/Bob.png"/></Picture>)"
      R"(<Picture ID="pic3"><Path Relative="missing.png" FileUnique="x/ann.jpg">gone.png</Path></Picture>)"
      R"(<Picture ID="pic4"><Path Report="BOB.PNG"/></Picture>)"
      R"(<Picture ID="pic5"><Path>elsewhere.png</Path></Picture>)"
      R"(<Picture ID="pic6"/>)");
  // Expected reference per id: a name that is not linked, a Picture without Path, an unknown id
  // and an empty id all give nullopt.
  const struct {
    const char* id;
    std::optional<std::string> reference;
  } cases[] = {
      {"pic1", ann},  {"pic2", bob}, {"pic3", ann}, {"pic4", bob},
      {"pic5", std::nullopt}, {"pic6", std::nullopt}, {"nope", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(resolvePicture(links, doc, c.id), c.reference) << c.id;
  // pictureResolver binds links and doc into a callable that answers as resolvePicture does.
  EXPECT_EQ(pictureResolver(links, doc)("pic2"), bob);
}

// The new Picture gets the next pic ID, the file name as Path text and Relative, and that name
// without its last extension as Name ("Ann.Beach.jpg" gives "Ann.Beach").
TEST(AttachPicture, NewPictureFirstAndPrimary) {
  GenogramDocument doc = GenogramDocument::parse(
      "<GenoPro><Individuals><Individual ID=\"ind1\"/></Individuals></GenoPro>");
  XmlElement& ann = *doc.byId("ind1");
  const XmlElement& first = attachPicture(doc, ann, "Ann.Beach.jpg");
  EXPECT_EQ(first.attr("ID"), "pic00001");
  EXPECT_EQ(pathText(&first, "Path"), "Ann.Beach.jpg");
  EXPECT_EQ(firstChild(&first, "Path")->attr("Relative"), "Ann.Beach.jpg");
  EXPECT_EQ(pathText(&first, "Name"), "Ann.Beach");
  EXPECT_EQ(primaryPicture(&ann), "pic00001");

  attachPicture(doc, ann, "second.png");
  // The newer ID goes before the older one and becomes primary.
  EXPECT_EQ(pathText(&ann, "Pictures"), "pic00002, pic00001");
  EXPECT_EQ(primaryPicture(&ann), "pic00002");
  EXPECT_NE(doc.byId("pic00001"), nullptr) << "the first picture stays";

  // Removing the primary keeps the Pictures list and both Picture elements, yet primaryPicture
  // then reports none, so the primary is not simply the first list entry; a second removal returns
  // false.
  EXPECT_TRUE(removePrimaryPicture(ann));
  EXPECT_EQ(primaryPicture(&ann), std::nullopt);
  EXPECT_EQ(pathText(&ann, "Pictures"), "pic00002, pic00001");
  EXPECT_EQ(doc.list("Pictures", "Picture").size(), 2u);
  EXPECT_FALSE(removePrimaryPicture(ann));
}

// Fallbacks in order: Name text, then the key of the Path, then the id lower-cased; an id with a
// backslash keeps only its last part, even when no such Picture exists.
TEST(PictureName, NameThenFileThenId) {
  const GenogramDocument doc = pictures(
      R"(<Picture ID="pic1"><Name>Ann at the beach</Name><Path>C:\x\ANN.JPG</Path></Picture>)"
      R"(<Picture ID="pic2"><Path>C:\x\ANN.JPG</Path></Picture>)"
      R"(<Picture ID="Pic3"/>)");
  EXPECT_EQ(pictureName(doc, "pic1"), "Ann at the beach");
  EXPECT_EQ(pictureName(doc, "pic2"), "ann.jpg");
  EXPECT_EQ(pictureName(doc, "Pic3"), "pic3");
  EXPECT_EQ(pictureName(doc, "Missing\\PIC9"), "pic9");
}

// dataUrl base64-encodes ("abc" gives "YWJj"). Accepted are only data URLs with an image type in
// any case, the base64 marker and a valid payload, empty included; svg+xml, other types, unencoded
// data, bad characters and other schemes are refused.
TEST(DataUrls, OnlyBase64PhotoTypes) {
  EXPECT_EQ(dataUrl("image/png", {'a', 'b', 'c'}), "data:image/png;base64,YWJj");
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"data:image/png;base64,YWJj", true},
      {"data:image/JPEG;base64,YWJj", true},
      {"data:image/webp;base64,", true},
      {"data:image/svg+xml;base64,YWJj", false},
      {"data:text/html;base64,YWJj", false},
      {"data:image/png,abc", false},
      {"data:image/png;base64,Y!Jj", false},
      {"https://example.org/a.png", false},
      {"javascript:alert(1)", false},
      {"rootweaver-photo:1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isImageDataUrl(c.url), c.accepted) << c.url;
  // dataUrlBytes decodes the payload back to the original bytes.
  EXPECT_EQ(dataUrlBytes("data:image/gif;base64,YWJj"), platform::Bytes({'a', 'b', 'c'}));
}

}  // namespace
}  // namespace rw
