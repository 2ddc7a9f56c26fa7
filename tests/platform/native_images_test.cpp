// The native image service: decoding the photo types (files written by gdk-pixbuf's encoders and
// one GIF made by hand), scaling while decoding, refusing what is not a complete image, and SVG
// rasterised to a PNG that decodes to the expected pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/image_types.h"
#include "platform/native/images_native.h"

namespace rw::platform {
namespace {

Bytes readData(const std::string& name) {
  std::ifstream in(std::string(RW_TEST_DATA) + "/" + name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Outcome<Pixels> decode(Bytes bytes, int maxWidth) {
  Outcome<Pixels> result = Outcome<Pixels>::failure("(no completion)");
  NativeImages().decode(std::move(bytes), maxWidth, [&](Outcome<Pixels> o) { result = std::move(o); });
  return result;
}

// The pixel at (x, y) as 0xRRGGBBAA.
std::uint32_t pixel(const Pixels& p, int x, int y) {
  const std::uint8_t* at = p.rgba.data() + (static_cast<std::size_t>(y) * p.w + x) * 4;
  return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | at[3];
}

// Whether two colours differ by at most `slack` in every channel (lossy formats).
bool near(std::uint32_t a, std::uint32_t b, int slack) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d > slack || d < -slack) return false;
  }
  return true;
}

TEST(NativeImages, DecodesEveryPhotoType) {
  const struct {
    const char* file;
    const char* type;
    int maxWidth, w, h;
    int slack;  // lossy formats
  } cases[] = {
      {"photo.png", "image/png", 512, 4, 2, 0},
      {"photo.bmp", "image/bmp", 512, 4, 2, 0},
      {"red.gif", "image/gif", 512, 1, 1, 0},
      {"photo.jpg", "image/jpeg", 512, 64, 32, 40},
      {"photo.webp", "image/webp", 512, 64, 32, 40},
      // Wider than asked: scaled to the width, the height following the proportions.
      {"photo.jpg", "image/jpeg", 16, 16, 8, 60},
      {"photo.webp", "image/webp", 16, 16, 8, 60},
      {"photo.png", "image/png", 2, 2, 1, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at most " + std::to_string(c.maxWidth));
    const Bytes bytes = readData(c.file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(imageMediaType(bytes.data(), bytes.size()), c.type);
    const Outcome<Pixels> image = decode(bytes, c.maxWidth);
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.value.w, c.w);
    EXPECT_EQ(image.value.h, c.h);
    ASSERT_EQ(image.value.rgba.size(), static_cast<std::size_t>(c.w) * c.h * 4);
    if (c.slack == 255) continue;
    EXPECT_TRUE(near(pixel(image.value, 0, 0), 0xFF0000FF, c.slack)) << std::hex << pixel(image.value, 0, 0);
    if (c.w == 1) continue;
    // Top row red, green, blue, white by quarters; bottom row black.
    EXPECT_TRUE(near(pixel(image.value, c.w * 3 / 8, 0), 0x00FF00FF, c.slack)) << std::hex << pixel(image.value, c.w * 3 / 8, 0);
    EXPECT_TRUE(near(pixel(image.value, c.w * 5 / 8, 0), 0x0000FFFF, c.slack));
    EXPECT_TRUE(near(pixel(image.value, c.w - 1, 0), 0xFFFFFFFF, c.slack));
    EXPECT_TRUE(near(pixel(image.value, 0, c.h - 1), 0x000000FF, c.slack));
  }
}

TEST(NativeImages, RefusesWhatIsNotACompleteImage) {
  Bytes png = readData("photo.png");
  Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  Bytes damaged = png;
  for (std::size_t k = 40; k < damaged.size() - 12; ++k) damaged[k] ^= 0x5A;
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
  const std::string tiff("II*\0\x08\0\0\0", 8);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"nothing", {}},
      {"a text file", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"an SVG picture", Bytes(svg.begin(), svg.end())},
      {"a TIFF header (not a photo type)", Bytes(tiff.begin(), tiff.end())},
      {"a PNG cut in half", cut},
      {"a PNG with damaged data", damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome<Pixels> image = decode(c.bytes, 512);
    EXPECT_FALSE(image.ok);
    EXPECT_FALSE(image.error.empty());
  }
}

TEST(NativeImages, RasterisesSvgStretchedToTheAskedSize) {
  // Left half red, right half blue, on a 10 x 5 picture drawn at 40 x 20 pixels.
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 5\" width=\"10\" height=\"5\">"
      "<rect width=\"5\" height=\"5\" fill=\"#f00\"/><rect x=\"5\" width=\"5\" height=\"5\" fill=\"#00f\"/></svg>";
  NativeImages images;
  Outcome<Bytes> png = Outcome<Bytes>::failure("(no completion)");
  images.svgToPng(svg, 40, 20, [&](Outcome<Bytes> o) { png = std::move(o); });
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(imageMediaType(png.value.data(), png.value.size()), "image/png");
  const Outcome<Pixels> back = decode(png.value, 1000);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.value.w, 40);
  EXPECT_EQ(back.value.h, 20);
  EXPECT_EQ(pixel(back.value, 1, 1), 0xFF0000FFu);
  EXPECT_EQ(pixel(back.value, 19, 19), 0xFF0000FFu);
  EXPECT_EQ(pixel(back.value, 21, 0), 0x0000FFFFu);
  EXPECT_EQ(pixel(back.value, 39, 19), 0x0000FFFFu);

  Outcome<Bytes> broken = Outcome<Bytes>::success({});
  images.svgToPng("<svg", 10, 10, [&](Outcome<Bytes> o) { broken = std::move(o); });
  EXPECT_FALSE(broken.ok);
  images.svgToPng(svg, 0, 10, [&](Outcome<Bytes> o) { broken = std::move(o); });
  EXPECT_FALSE(broken.ok);
}

TEST(NativeImages, ReferencesAreDistinct) {
  NativeImages images;
  const std::string a = images.makeReference({1, 2, 3}, "image/png");
  const std::string b = images.makeReference({1, 2, 3}, "image/png");
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.empty());
}

}  // namespace
}  // namespace rw::platform
