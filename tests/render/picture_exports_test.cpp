// The picture exports: photos embedded as data URLs and nothing else carried, the PNG scale rule
// and a PNG that decodes, the PNG drawn in tiles that make the same picture, the EMF with its images decoded (at most 512 wide) and a picture that
// cannot be loaded missing only from the EMF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "model/container.h"
#include "model/library.h"
#include "model/pictures.h"
#include "platform/base64.h"
#include "render/emf_records.h"
#include "render/picture_exports.h"
#include "emf_reader.h"
#include "render_test_util.h"

namespace rw {
namespace {

using platform::base64Encode;
using test::has;

// Reads a whole fixture image from the platform test data next to RW_FIXTURES as raw bytes. A file
// that cannot be opened gives empty bytes rather than throwing, so a misplaced fixture shows up as
// a failed link or decode further on.
platform::Bytes image(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/../platform/data/" + name, std::ios::binary);
  return platform::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Blocks through platform::await until the image service calls done, so each test can check pixels
// in order. The bytes are moved into the decode call.
platform::Pixels decoded(platform::Bytes bytes) {
  return platform::await<platform::Pixels>([&](auto done) { platform::services().images->decode(std::move(bytes), 100000, done); });
}

// Two people with pictures and a picture box, all on GenoMap1.
GenogramDocument withPictures() {
  // Ann's picture is stored under a Windows folder path in capitals, while the files linked by the
  // tests are named "ann.png" and "Bob.jpg". Because pic1 is used by both Ann and the label box,
  // any image resolved for pic1 appears twice in an export.
  return test::makeDoc(
      "<Individuals>" + test::person("<Gender>M</Gender><Pictures Primary=\"pic1\">pic1</Pictures>", "0,0", "ind1") +
      test::person("<Gender>F</Gender><Pictures Primary=\"pic2\">pic2</Pictures>", "100,0", "ind2") + "</Individuals>" +
      "<Labels><Label><Pictures Primary=\"pic1\">pic1</Pictures><Position>0,-200</Position>"
      "</Label></Labels>"
      "<Pictures><Picture ID=\"pic1\"><Path>C:\\Photos\\ANN.PNG</Path></Picture>"
      "<Picture ID=\"pic2\"><Path>bob.jpg</Path></Picture></Pictures>");
}

// The search restarts one character after each hit, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(ExportPicture, LinkedPhotosBecomeDataUrls) {
  PhotoLinks links;
  const LinkReport report = platform::await<LinkReport>([&](auto done) {
    // The link names differ from the stored paths in folder and letter case, yet both must link.
    // So matching here goes by file name alone, ignoring case.
    linkPhotoFiles(links, {{"ann.png", image("photo.png"), ""}, {"Bob.jpg", image("photo.jpg"), ""}}, done);
  });
  ASSERT_EQ(report.linked, 2);
  const GenogramDocument doc = withPictures();
  RenderOptions opts;
  opts.pictureMode = true;
  opts.pictures = pictureResolver(links, doc);
  const ExportedPicture pic = exportPicture(doc, "GenoMap1", opts, links);
  const std::string png = "href=\"data:image/png;base64," + base64Encode(image("photo.png")) + "\"";
  const std::string jpg = "href=\"data:image/jpeg;base64," + base64Encode(image("photo.jpg")) + "\"";
  // pic1's PNG appears twice, once for Ann's symbol and once for the label box; Bob's pic2 appears
  // once.
  EXPECT_EQ(count(pic.svg, png), 2u) << "the person's and the box's";
  EXPECT_EQ(count(pic.svg, jpg), 1u);
  // Internal photo references must all be replaced by inline data, none left for a reader to
  // resolve.
  EXPECT_FALSE(has(pic.svg, "rootweaver-photo:"));
  // The embedded base64 must leave the SVG well-formed XML.
  EXPECT_NO_THROW(parseXml(pic.svg));
}

// The resolver hands the same reference to every picture id. The cases show that only PNG and GIF
// data URLs are carried; web links, script URLs, file URLs, SVG data URLs and unlinked internal
// references are all dropped.
TEST(ExportPicture, OnlyImageDataUrlsAreCarried) {
  const GenogramDocument doc = withPictures();
  const struct {
    const char* reference;
    bool carried;
  } cases[] = {
      {"data:image/png;base64,AAAA", true},
      {"data:image/gif;base64,R0lGODlh", true},
      {"https://example.org/ann.png", false},
      {"javascript:alert(1)", false},
      {"data:image/svg+xml;base64,PHN2Zy8+", false},
      {"file:///etc/passwd", false},
      {"rootweaver-photo:999", false},  // a reference no longer (or never) linked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    RenderOptions opts;
    opts.pictureMode = true;
    opts.pictures = [&](std::string_view) -> std::optional<std::string> { return std::string(c.reference); };
    const ExportedPicture pic = exportPicture(doc, "GenoMap1", opts, PhotoLinks());
    // A dropped reference leaves no image element at all, and its text never reaches the SVG.
    EXPECT_EQ(has(pic.svg, "<image"), c.carried);
    EXPECT_EQ(has(pic.svg, c.reference), c.carried);
  }
}

// The expectations fit a rule of scale 3 unless that would take the longer side past 16000, then
// 16000 divided by the longer side. For example, 10000 gives 1.6 (16000 x 80), 20000 tall gives
// 0.8 (96 x 16000), and 5333 wide stays at 3 (15999 x 30).
TEST(PngExport, ScaleRule) {
  EXPECT_EQ(pngScale(400, 300), 3);
  EXPECT_EQ(pngSize(400, 300), (PixelSize{1200, 900}));
  EXPECT_DOUBLE_EQ(pngScale(10000, 50), 1.6);
  EXPECT_EQ(pngSize(10000, 50), (PixelSize{16000, 80}));
  EXPECT_EQ(pngSize(120, 20000), (PixelSize{96, 16000}));
  EXPECT_EQ(pngSize(5333, 10), (PixelSize{15999, 30}));
}

// A blank document still exports at the default 400 x 300, and at scale 3 its PNG is 1200 x 900.
// The first, middle and last pixels are sampled; the middle offset 1200*900*4/2 = 2160000 is a
// multiple of 4, so it lands on a pixel start.
TEST(PngExport, EmptyMapIsAWhitePicture) {
  const ExportedPicture pic = exportPicture(GenogramDocument::blank(), "GenoMap1", {});
  EXPECT_EQ(pic.w, 400);
  EXPECT_EQ(pic.h, 300);
  const platform::Bytes png = platform::await<platform::Bytes>([&](auto done) { exportPng(pic, done); });
  const platform::Pixels pixels = decoded(png);
  EXPECT_EQ(pixels.w, 1200);
  EXPECT_EQ(pixels.h, 900);
  for (std::size_t at : {std::size_t{0}, pixels.rgba.size() / 2, pixels.rgba.size() - 4})
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.rgba.begin() + at, pixels.rgba.begin() + at + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

// Up to 2048 on each side stays one tile. Beyond that the longer side is cut into
// ceil(length/2048) strips while the shorter side stays whole, even at 2685. Strip edges fit
// floor(k*length/count): 4097 in three gives 0, 1365 and 2731, so later strips take the extra
// pixel.
TEST(PngExport, TilesAreStripsAcrossTheLongerSide) {
  const struct {
    PixelSize size;
    std::vector<PixelRect> tiles;
  } cases[] = {
      {{1200, 900}, {{0, 0, 1200, 900}}},
      {{2048, 2048}, {{0, 0, 2048, 2048}}},
      {{2049, 10}, {{0, 0, 1024, 10}, {1024, 0, 1025, 10}}},
      {{10, 4097}, {{0, 0, 10, 1365}, {0, 1365, 10, 1366}, {0, 2731, 10, 1366}}},
      {{16000, 2685}, {{0, 0, 2000, 2685}, {2000, 0, 2000, 2685}, {4000, 0, 2000, 2685}, {6000, 0, 2000, 2685},
                       {8000, 0, 2000, 2685}, {10000, 0, 2000, 2685}, {12000, 0, 2000, 2685}, {14000, 0, 2000, 2685}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
    EXPECT_EQ(pngTiles(c.size), c.tiles);
  }
}

// People in a row 120 apart from x = 0 to 2400, Ann (x = 1200) with a photo, on GenoMap1; at the
// PNG scale of 3 the picture is cut into four tiles.
GenogramDocument rowOfPeople() {
  // Builds 21 people, k = 0 to 20, with ids ind100 to ind120. Only k = 10 is Ann.
  std::string people;
  for (int k = 0; k <= 20; ++k) {
    const std::string id = "ind" + std::to_string(100 + k);
    const std::string inner = k == 10 ? "<Name>Ann</Name><Gender>F</Gender><Pictures Primary=\"pic1\">pic1</Pictures>"
                                      : "<Name>Person" + std::to_string(k) + "</Name><Gender>M</Gender>";
    people += test::person(inner, std::to_string(120 * k) + ",0", id);
  }
  return test::makeDoc("<Individuals>" + people + "</Individuals>"
                       "<Pictures><Picture ID=\"pic1\"><Path>ann.png</Path></Picture></Pictures>");
}

// The resolver returns the same photo for any id, so only culling decides whether the photo
// appears in a part.
TEST(PngExport, PartsHoldWhatCanShowInThemAndTheirOwnViewBox) {
  const GenogramDocument doc = rowOfPeople();
  RenderOptions opts;
  opts.pictureMode = true;
  const std::string photo = "data:image/png;base64," + base64Encode(image("photo.png"));
  opts.pictures = [&](std::string_view) -> std::optional<std::string> { return photo; };
  // Far from each other, then one a person's width wide around Ann.
  const PicturePart parts[] = {{{-50, -50, 50, 50}, 300, 300}, {{2350, -50, 2450, 50}, 300, 300}, {{1190, -10, 1210, 10}, 60, 60}};
  const std::vector<std::string> pictures = exportPictureParts(doc, "GenoMap1", opts, PhotoLinks(), parts);
  ASSERT_EQ(pictures.size(), 3u);
  // The renderer's culling keeps whatever reaches within its margin of a part.
  EXPECT_TRUE(has(pictures[0], ">Person0<"));
  EXPECT_FALSE(has(pictures[0], ">Person20<"));
  EXPECT_FALSE(has(pictures[0], photo)) << "Ann is 1200 away";
  EXPECT_TRUE(has(pictures[1], ">Person20<"));
  EXPECT_FALSE(has(pictures[1], ">Person0<"));
  EXPECT_TRUE(has(pictures[2], ">Ann<"));
  // The photo appears exactly once in the part around Ann.
  EXPECT_EQ(count(pictures[2], "href=\"" + photo + "\""), 1u);
  // The viewBox takes the part's corner and its extent: from -50 to 50 is 100 wide. Aspect ratio
  // is not kept, so the rectangle fills the given pixel size.
  EXPECT_TRUE(has(pictures[0], "viewBox=\"-50 -50 100 100\" width=\"300\" height=\"300\" preserveAspectRatio=\"none\""));
  EXPECT_TRUE(has(pictures[2], "viewBox=\"1190 -10 20 20\" width=\"60\" height=\"60\""));
  for (const std::string& picture : pictures) {
    EXPECT_FALSE(has(picture, "class=\"")) << "hit areas and the editor's markup are left out";
    EXPECT_FALSE(has(picture, "data-id=\""));
    EXPECT_NO_THROW(parseXml(picture));
  }
}

// Pixels of two RGBA images of one size that differ in some channel by more than `slack`.
std::size_t differingPixels(const platform::Pixels& a, const platform::Pixels& b, int slack) {
  std::size_t differ = 0;
  for (std::size_t at = 0; at + 3 < a.rgba.size(); at += 4)
    for (std::size_t channel = 0; channel < 4; ++channel)
      if (std::abs(a.rgba[at + channel] - b.rgba[at + channel]) > slack) {
        ++differ;
        break;
      }
  return differ;
}

TEST(PngExport, TiledMapIsTheWholePicture) {
  // A row of people with a linked photo (tiles side by side) and a real tall tree (strips one
  // above the other).
  PhotoLinks links;
  // Only ann.png is linked, which matches pic1's path in rowOfPeople.
  ASSERT_EQ(platform::await<LinkReport>([&](auto done) { linkPhotoFiles(links, {{"ann.png", image("photo.png"), ""}}, done); }).linked, 1);
  // premysl.gno is a tall real tree read through readContainer, so its strips run one above the
  // other.
  std::ifstream in(std::string(RW_FIXTURES) + "/genopro/premysl.gno", std::ios::binary);
  const platform::Bytes premysl((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const struct {
    const char* name;
    GenogramDocument doc;
    std::size_t tiles;
  } cases[] = {
      {"row of people", rowOfPeople(), 4},
      {"premysl.gno",
       GenogramDocument::parse(platform::await<ContainerText>([&](auto done) { readContainer(premysl, done); }).xml), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderOptions opts;
    opts.pictureMode = true;
    opts.pictures = pictureResolver(links, c.doc);
    const ExportedPicture whole = exportPicture(c.doc, c.doc.activeMap(), opts, links);
    // Confirms each case really is split into the expected number of tiles, so the comparison
    // below exercises tiling.
    ASSERT_EQ(pngTiles(pngSize(whole.w, whole.h)).size(), c.tiles);
    // The expected pixels come from one untiled PNG of the whole picture.
    const platform::Pixels expected = decoded(platform::await<platform::Bytes>([&](auto done) { exportPng(whole, done); }));
    const platform::Pixels tiled = decoded(platform::await<platform::Bytes>([&](auto done) {
      exportMapPng(c.doc, c.doc.activeMap(), opts, links, done);
    }));
    ASSERT_EQ(tiled.w, expected.w);
    ASSERT_EQ(tiled.h, expected.h);
    // Allows each channel to differ by up to 2 between the tiled and whole renderings.
    EXPECT_EQ(differingPixels(tiled, expected, 2), 0u);
  }
}

// Keeps only StretchDIBits records, which in these tests appear once per drawn image, in drawing
// order.
std::vector<test::EmfRecord> dibsOf(const platform::Bytes& emf) {
  std::vector<test::EmfRecord> dibs;
  for (test::EmfRecord& r : test::emfRecords(emf))
    if (r.type == emf::kStretchDIBits) dibs.push_back(std::move(r));
  return dibs;
}

TEST(EmfExport, ImagesDecodedAtMost512Wide) {
  // A 600 x 300 PNG made by the rasteriser, linked as Ann's photo; Bob's is 64 x 32.
  const std::string wide = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"300\"><rect width=\"600\" height=\"300\" fill=\"#08f\"/></svg>";
  // Rasterises a solid 600 x 300 SVG into PNG bytes, giving a photo wider than the 512 limit.
  platform::Bytes bigPng = platform::await<platform::Bytes>([&](auto done) { platform::services().images->svgToPng(wide, 600, 300, done); });
  PhotoLinks links;
  ASSERT_EQ(platform::await<LinkReport>([&](auto done) {
              linkPhotoFiles(links, {{"ann.png", bigPng, ""}, {"bob.jpg", image("photo.jpg"), ""}}, done);
            }).linked, 2);
  const GenogramDocument doc = withPictures();
  RenderOptions opts;
  opts.pictureMode = true;
  opts.pictures = pictureResolver(links, doc);
  const ExportedPicture pic = exportPicture(doc, "GenoMap1", opts, links);
  const platform::Bytes emf = platform::await<platform::Bytes>([&](auto done) { exportEmf(pic, done); });
  const std::vector<test::EmfRecord> dibs = dibsOf(emf);
  // There are three DIBs: the wide photo for Ann and for the box, and Bob's.
  ASSERT_EQ(dibs.size(), 3u);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
  for (const test::EmfRecord& d : dibs) sizes.push_back({d.u32(32), d.u32(36)});
  // 600 x 300 shrinks to 512 wide with its aspect kept, so 300 * 512 / 600 = 256. Bob's 64 x 32 is
  // below the limit and stays as is.
  EXPECT_EQ(sizes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{512, 256}, {512, 256}, {64, 32}}));
  // The picture's blue reaches the DIB as blue, green, red, 0.
  EXPECT_EQ(std::vector<std::uint8_t>(dibs[0].payload.begin() + 112, dibs[0].payload.begin() + 116),
            (std::vector<std::uint8_t>{255, 136, 0, 0}));
}

// pic1 gets a decodable PNG; every other id gets bytes labelled broken that cannot be decoded as
// an image.
TEST(EmfExport, PictureThatCannotLoadIsMissingOnlyFromTheEmf) {
  const std::string good = "data:image/png;base64," + base64Encode(image("photo.png"));
  const std::string broken = "data:image/png;base64," + base64Encode({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3});
  const GenogramDocument doc = withPictures();
  RenderOptions opts;
  opts.pictureMode = true;
  opts.pictures = [&](std::string_view id) -> std::optional<std::string> { return id == "pic1" ? good : broken; };
  const ExportedPicture pic = exportPicture(doc, "GenoMap1", opts, PhotoLinks());
  EXPECT_TRUE(has(pic.svg, "href=\"" + broken + "\"")) << "the SVG keeps it";
  // The SVG still holds all three images, including the broken one.
  EXPECT_EQ(count(pic.svg, "<image"), 3u);
  const platform::Bytes emf = platform::await<platform::Bytes>([&](auto done) { exportEmf(pic, done); });
  EXPECT_EQ(dibsOf(emf).size(), 2u) << "Ann's photo twice; Bob's broken one left out";
  // Apart from the one missing image, the rest of the EMF is still produced.
  EXPECT_GT(test::emfRecords(emf).size(), 50u) << "everything else is drawn";
  // The PNG is still made, with the loadable photos in it.
  const platform::Bytes png = platform::await<platform::Bytes>([&](auto done) { exportPng(pic, done); });
  // The PNG keeps its full scaled width despite the broken image.
  EXPECT_EQ(decoded(png).w, pngSize(pic.w, pic.h).width);
}

// Each image in the EMF must sit inside a saved DC with a clip path built from its shape. The
// shapes must be the label box, then the man's square, then the woman's circle.
TEST(EmfExport, PhotosClippedToTheirSymbolsAndBoxes) {
  const std::string photo = "data:image/png;base64," + base64Encode(image("photo.png"));
  const GenogramDocument doc = withPictures();
  RenderOptions opts;
  opts.pictureMode = true;
  opts.pictures = [&](std::string_view) -> std::optional<std::string> { return photo; };
  const platform::Bytes emf = platform::await<platform::Bytes>([&](auto done) {
    exportEmf(exportPicture(doc, "GenoMap1", opts, PhotoLinks()), done);
  });
  const std::vector<test::EmfRecord> records = test::emfRecords(emf);
  // The box's picture (clipped to the box), the man's (to his square), the woman's (to her circle).
  std::vector<std::uint32_t> clipShapes;
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (records[k].type != emf::kStretchDIBits) continue;
    // Ensures the five records before the image exist before they are indexed.
    ASSERT_GE(k, 5u);
    // Ensures the record after the image exists, so RestoreDC can be checked.
    ASSERT_LT(k + 1, records.size());
    EXPECT_EQ(records[k - 5].type, emf::kSaveDC);
    EXPECT_EQ(records[k - 4].type, emf::kBeginPath);
    EXPECT_EQ(records[k - 2].type, emf::kEndPath);
    EXPECT_EQ(records[k - 1].type, emf::kSelectClipPath);
    EXPECT_EQ(records[k - 1].values(), std::vector<std::int32_t>{1});
    EXPECT_EQ(records[k + 1].type, emf::kRestoreDC);
    // Five records back is SaveDC and four back is BeginPath, so the record three back is the
    // single shape drawn inside the path.
    clipShapes.push_back(records[k - 3].type);
  }
  EXPECT_EQ(clipShapes, (std::vector<std::uint32_t>{emf::kRectangle, emf::kRectangle, emf::kEllipse}));
}

// The name is the base, a spaced dash, the map name and then the extension as given.
TEST(ExportFileName, BaseDashMap) {
  EXPECT_EQ(exportFileName("Family", "GenoMap1", ".svg"), "Family - GenoMap1.svg");
  EXPECT_EQ(exportFileName("genogram", "Maternal side", ".emf"), "genogram - Maternal side.emf");
}

}  // namespace
}  // namespace rw
