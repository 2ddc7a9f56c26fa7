// The native image service against the cases every implementation passes (data/image_cases.json,
// which the page's service passes in tests/e2e/images.test.mjs): decoding the photo types (files
// written by gdk-pixbuf's encoders and one GIF made by hand), scaling while decoding, refusing what
// is not a complete image, and SVG rasterised to a PNG that decodes to the expected pixels, whole
// or tile by tile.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_types.h"
#include "platform/json.h"
#include "platform/native/images_native.h"

namespace rw::platform {
namespace {

Bytes readData(const std::string& name) {
  std::ifstream in(std::string(RW_TEST_DATA) + "/" + name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const json::Value& cases() {
  // The table is parsed on the first call only, and the same value is returned on every later
  // call.
  static const json::Value table = [] {
    const Bytes text = readData("image_cases.json");
    return json::parse(std::string(text.begin(), text.end()));
  }();
  return table;
}

int number(const json::Value& v) { return static_cast<int>(v.asNumber()); }

// Each pair of hex digits becomes one byte, and a trailing odd digit is dropped, so "ffd8f" gives
// two bytes.
Bytes hexBytes(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The bytes a refusal case describes: a text, hexadecimal bytes, or a data file cut in half or
// with a stretch of its bytes flipped.
Bytes caseBytes(const json::Value& c) {
  // When a case has more than one source, text wins over hex and hex wins over file.
  if (c["text"].isString()) return Bytes(c["text"].asString().begin(), c["text"].asString().end());
  if (c["hex"].isString()) return hexBytes(c["hex"].asString());
  Bytes bytes = readData(c["file"].asString());
  if (c["keepHalf"].truthy()) bytes.resize(bytes.size() / 2);
  // Every byte from flipFrom up to flipBeforeEnd bytes before the end is XORed with flipWith. For
  // a 100-byte file with 10 and 4, that is bytes 10 to 95.
  if (c["flipFrom"].isNumber())
    for (std::size_t k = static_cast<std::size_t>(number(c["flipFrom"])); k < bytes.size() - number(c["flipBeforeEnd"]); ++k)
      bytes[k] ^= static_cast<std::uint8_t>(number(c["flipWith"]));
  return bytes;
}

// The wrapper relies on the callback running before NativeImages::decode returns; if it does not,
// the preset failure is returned.
Outcome<Pixels> decode(Bytes bytes, int maxWidth) {
  Outcome<Pixels> result = Outcome<Pixels>::failure("(no completion)");
  NativeImages().decode(std::move(bytes), maxWidth, [&](Outcome<Pixels> o) { result = std::move(o); });
  return result;
}

// The pixel at (x, y) as 0xRRGGBBAA.
std::uint32_t pixel(const Pixels& p, int x, int y) {
  // Rows are packed four bytes per pixel with no padding: x 2, y 1 and w 4 give offset (1*4+2)*4 =
  // 24. y is widened first so the product is taken in size_t.
  const std::uint8_t* at = p.rgba.data() + (static_cast<std::size_t>(y) * p.w + x) * 4;
  return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | at[3];
}

// Whether two colours differ by at most `slack` in every channel (lossy formats).
bool near(std::uint32_t a, std::uint32_t b, int slack) {
  for (int shift = 0; shift < 32; shift += 8) {
    // Each channel's difference is signed, so the slack applies in both directions.
    const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d > slack || d < -slack) return false;
  }
  return true;
}

TEST(NativeImages, DecodesEveryPhotoType) {
  ASSERT_FALSE(cases()["decode"].items().empty());
  for (const json::Value& c : cases()["decode"].items()) {
    const int maxWidth = number(c["maxWidth"]), w = number(c["w"]), h = number(c["h"]), slack = number(c["slack"]);
    SCOPED_TRACE(c["file"].asString() + " at most " + std::to_string(maxWidth));
    const Bytes bytes = readData(c["file"].asString());
    ASSERT_FALSE(bytes.empty());
    // The sniffed media type is checked apart from decoding, on the unscaled file bytes.
    EXPECT_EQ(imageMediaType(bytes.data(), bytes.size()), c["type"].asString());
    const Outcome<Pixels> image = decode(bytes, maxWidth);
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.value.w, w);
    EXPECT_EQ(image.value.h, h);
    ASSERT_EQ(image.value.rgba.size(), static_cast<std::size_t>(w) * h * 4);
    if (slack == 255) continue;
    EXPECT_TRUE(near(pixel(image.value, 0, 0), 0xFF0000FF, slack)) << std::hex << pixel(image.value, 0, 0);
    if (w == 1) continue;
    // Top row red, green, blue, white by quarters; bottom row black.
    EXPECT_TRUE(near(pixel(image.value, w * 3 / 8, 0), 0x00FF00FF, slack)) << std::hex << pixel(image.value, w * 3 / 8, 0);
    EXPECT_TRUE(near(pixel(image.value, w * 5 / 8, 0), 0x0000FFFF, slack));
    EXPECT_TRUE(near(pixel(image.value, w - 1, 0), 0xFFFFFFFF, slack));
    EXPECT_TRUE(near(pixel(image.value, 0, h - 1), 0x000000FF, slack));
  }
}

TEST(NativeImages, RefusesWhatIsNotACompleteImage) {
  ASSERT_FALSE(cases()["refuse"].items().empty());
  for (const json::Value& c : cases()["refuse"].items()) {
    SCOPED_TRACE(c["what"].asString());
    // Every refusal must both fail and carry a message; 512 is the width limit for all of them.
    const Outcome<Pixels> image = decode(caseBytes(c), 512);
    EXPECT_FALSE(image.ok);
    EXPECT_FALSE(image.error.empty());
  }
}

// The PNG decodes to the case's size and pixels.
void expectPixels(const Outcome<Bytes>& png, const json::Value& c) {
  ASSERT_TRUE(png.ok) << png.error;
  // These asserts stop only this helper, and the calling test goes on.
  ASSERT_EQ(imageMediaType(png.value.data(), png.value.size()), "image/png");
  const Outcome<Pixels> back = decode(png.value, 1000);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.value.w, number(c["width"]));
  EXPECT_EQ(back.value.h, number(c["height"]));
  ASSERT_FALSE(c["pixels"].items().empty());
  for (const json::Value& p : c["pixels"].items()) {
    // Each pixel entry is [x, y, hex text], with the hex read as 0xRRGGBBAA to match pixel().
    const std::uint32_t expected = static_cast<std::uint32_t>(std::stoul(p.items()[2].asString(), nullptr, 16));
    EXPECT_EQ(pixel(back.value, number(p.items()[0]), number(p.items()[1])), expected)
        << "at " << number(p.items()[0]) << "," << number(p.items()[1]);
  }
}

std::vector<SvgTile> tilesOf(const json::Value& c) {
  std::vector<SvgTile> tiles;
  for (const json::Value& t : c["tiles"].items())
    tiles.push_back({t["svg"].asString(), number(t["x"]), number(t["y"]), number(t["width"]), number(t["height"])});
  return tiles;
}

TEST(NativeImages, RasterisesSvgStretchedToTheAskedSize) {
  const json::Value& r = cases()["rasterise"];
  NativeImages images;
  // The preset failure means a callback that never runs fails the test.
  Outcome<Bytes> png = Outcome<Bytes>::failure("(no completion)");
  images.svgToPng(r["svg"].asString(), number(r["width"]), number(r["height"]), [&](Outcome<Bytes> o) { png = std::move(o); });
  expectPixels(png, r);

  for (const json::Value& c : cases()["rasteriseRefused"].items()) {
    SCOPED_TRACE(c["what"].asString());
    // Here the preset is a success, so a refusal that never calls back still fails the check
    // below.
    Outcome<Bytes> broken = Outcome<Bytes>::success({});
    images.svgToPng(c["svg"].asString(), number(c["width"]), number(c["height"]), [&](Outcome<Bytes> o) { broken = std::move(o); });
    EXPECT_FALSE(broken.ok);
  }
}

TEST(NativeImages, RasterisesTilesEachClippedToItsRectangle) {
  const json::Value& r = cases()["rasteriseTiles"];
  NativeImages images;
  Outcome<Bytes> png = Outcome<Bytes>::failure("(no completion)");
  images.svgTilesToPng(tilesOf(r), number(r["width"]), number(r["height"]), [&](Outcome<Bytes> o) { png = std::move(o); });
  expectPixels(png, r);

  for (const json::Value& c : cases()["rasteriseTilesRefused"].items()) {
    SCOPED_TRACE(c["what"].asString());
    Outcome<Bytes> broken = Outcome<Bytes>::success({});
    images.svgTilesToPng(tilesOf(c), number(c["width"]), number(c["height"]), [&](Outcome<Bytes> o) { broken = std::move(o); });
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(broken.error.empty());
  }
}

TEST(NativeImages, ReferencesAreDistinct) {
  NativeImages images;
  const std::string a = images.makeReference({1, 2, 3}, "image/png");
  const std::string b = images.makeReference({1, 2, 3}, "image/png");
  // Equal bytes and type still give two different references, so a reference tells calls apart,
  // not contents.
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.empty());
}

}  // namespace
}  // namespace rw::platform
