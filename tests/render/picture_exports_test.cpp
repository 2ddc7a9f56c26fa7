// The picture exports: photos embedded as data URLs and nothing else carried, the PNG scale rule
// and a PNG that decodes, the EMF with its images decoded (at most 512 wide) and a picture that
// cannot be loaded missing only from the EMF.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/library.h"
#include "model/pictures.h"
#include "render/emf_records.h"
#include "render/picture_exports.h"
#include "emf_reader.h"
#include "render_test_util.h"

namespace rw {
namespace {

using test::has;

platform::Bytes image(const std::string& name) {
  std::ifstream in(std::string(RW_FIXTURES) + "/../platform/data/" + name, std::ios::binary);
  return platform::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

platform::Pixels decoded(platform::Bytes bytes) {
  return platform::await<platform::Pixels>([&](auto done) { platform::services().images->decode(std::move(bytes), 100000, done); });
}

// Two people with pictures and a picture box, all on GenoMap1.
GenogramDocument withPictures() {
  return test::makeDoc(
      "<Individuals>" + test::person("<Gender>M</Gender><Pictures Primary=\"pic1\">pic1</Pictures>", "0,0", "ind1") +
      test::person("<Gender>F</Gender><Pictures Primary=\"pic2\">pic2</Pictures>", "100,0", "ind2") + "</Individuals>" +
      "<Labels><Label><Pictures Primary=\"pic1\">pic1</Pictures><Position>0,-200</Position>"
      "</Label></Labels>"
      "<Pictures><Picture ID=\"pic1\"><Path>C:\\Photos\\ANN.PNG</Path></Picture>"
      "<Picture ID=\"pic2\"><Path>bob.jpg</Path></Picture></Pictures>");
}

std::size_t count(const std::string& text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(ExportPicture, LinkedPhotosBecomeDataUrls) {
  PhotoLinks links;
  const LinkReport report = platform::await<LinkReport>([&](auto done) {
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
  EXPECT_EQ(count(pic.svg, png), 2u) << "the person's and the box's";
  EXPECT_EQ(count(pic.svg, jpg), 1u);
  EXPECT_FALSE(has(pic.svg, "rootweaver-photo:"));
  EXPECT_NO_THROW(parseXml(pic.svg));
}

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
    EXPECT_EQ(has(pic.svg, "<image"), c.carried);
    EXPECT_EQ(has(pic.svg, c.reference), c.carried);
  }
}

TEST(PngExport, ScaleRule) {
  EXPECT_EQ(pngScale(400, 300), 3);
  EXPECT_EQ(pngSize(400, 300), (PixelSize{1200, 900}));
  EXPECT_DOUBLE_EQ(pngScale(10000, 50), 1.6);
  EXPECT_EQ(pngSize(10000, 50), (PixelSize{16000, 80}));
  EXPECT_EQ(pngSize(120, 20000), (PixelSize{96, 16000}));
  EXPECT_EQ(pngSize(5333, 10), (PixelSize{15999, 30}));
}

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

std::vector<test::EmfRecord> dibsOf(const platform::Bytes& emf) {
  std::vector<test::EmfRecord> dibs;
  for (test::EmfRecord& r : test::emfRecords(emf))
    if (r.type == emf::kStretchDIBits) dibs.push_back(std::move(r));
  return dibs;
}

TEST(EmfExport, ImagesDecodedAtMost512Wide) {
  // A 600 x 300 PNG made by the rasteriser, linked as Ann's photo; Bob's is 64 x 32.
  const std::string wide = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"300\"><rect width=\"600\" height=\"300\" fill=\"#08f\"/></svg>";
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
  ASSERT_EQ(dibs.size(), 3u);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
  for (const test::EmfRecord& d : dibs) sizes.push_back({d.u32(32), d.u32(36)});
  EXPECT_EQ(sizes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{512, 256}, {512, 256}, {64, 32}}));
  // The picture's blue reaches the DIB as blue, green, red, 0.
  EXPECT_EQ(std::vector<std::uint8_t>(dibs[0].payload.begin() + 112, dibs[0].payload.begin() + 116),
            (std::vector<std::uint8_t>{255, 136, 0, 0}));
}

TEST(EmfExport, PictureThatCannotLoadIsMissingOnlyFromTheEmf) {
  const std::string good = "data:image/png;base64," + base64Encode(image("photo.png"));
  const std::string broken = "data:image/png;base64," + base64Encode({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3});
  const GenogramDocument doc = withPictures();
  RenderOptions opts;
  opts.pictureMode = true;
  opts.pictures = [&](std::string_view id) -> std::optional<std::string> { return id == "pic1" ? good : broken; };
  const ExportedPicture pic = exportPicture(doc, "GenoMap1", opts, PhotoLinks());
  EXPECT_TRUE(has(pic.svg, "href=\"" + broken + "\"")) << "the SVG keeps it";
  EXPECT_EQ(count(pic.svg, "<image"), 3u);
  const platform::Bytes emf = platform::await<platform::Bytes>([&](auto done) { exportEmf(pic, done); });
  EXPECT_EQ(dibsOf(emf).size(), 2u) << "Ann's photo twice; Bob's broken one left out";
  EXPECT_GT(test::emfRecords(emf).size(), 50u) << "everything else is drawn";
  // The PNG is still made, with the loadable photos in it.
  const platform::Bytes png = platform::await<platform::Bytes>([&](auto done) { exportPng(pic, done); });
  EXPECT_EQ(decoded(png).w, pngSize(pic.w, pic.h).width);
}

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
    ASSERT_GE(k, 5u);
    ASSERT_LT(k + 1, records.size());
    EXPECT_EQ(records[k - 5].type, emf::kSaveDC);
    EXPECT_EQ(records[k - 4].type, emf::kBeginPath);
    EXPECT_EQ(records[k - 2].type, emf::kEndPath);
    EXPECT_EQ(records[k - 1].type, emf::kSelectClipPath);
    EXPECT_EQ(records[k - 1].values(), std::vector<std::int32_t>{1});
    EXPECT_EQ(records[k + 1].type, emf::kRestoreDC);
    clipShapes.push_back(records[k - 3].type);
  }
  EXPECT_EQ(clipShapes, (std::vector<std::uint32_t>{emf::kRectangle, emf::kRectangle, emf::kEllipse}));
}

TEST(ExportFileName, BaseDashMap) {
  EXPECT_EQ(exportFileName("Family", "GenoMap1", ".svg"), "Family - GenoMap1.svg");
  EXPECT_EQ(exportFileName("genogram", "Maternal side", ".emf"), "genogram - Maternal side.emf");
}

}  // namespace
}  // namespace rw
