// Texts taken out of a picture to be drawn over the rest: only texts that nothing drawn after them
// meets, and only from markup whose extent is known; the PNG drawn that way is the PNG librsvg
// draws from the whole picture.
#include "render/picture_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "model/container.h"
#include "render/export_picture.h"
#include "render/picture_exports.h"
#include "render_test_util.h"

namespace rw {
namespace {

std::size_t occurrences(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

const std::string kOpen = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 100" width="400" height="100">)";

std::string text(int x, int y, std::string_view content, std::string_view more = "") {
  return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\" font-size=\"11\" fill=\"#102030\" stroke=\"none\" text-anchor=\"middle\"" + std::string(more) + ">" +
         std::string(content) + "</text>";
}

// The contents of the texts taken out, in order, joined by "|"; "none" when nothing is.
std::string takenOut(const std::string& body) {
  const std::optional<TextsApart> apart = takeTextsApart(kOpen + body + "</svg>", 0.5);
  if (!apart) return "none";
  std::string out;
  for (const platform::PictureText& t : apart->texts) out += (out.empty() ? "" : "|") + t.content;
  return out;
}

TEST(TextsApart, OnlyTextsNothingLaterMeets) {
  const struct {
    const char* name;
    std::string body;
    std::string taken;
  } cases[] = {
      {"texts after shapes", "<rect x=\"0\" y=\"0\" width=\"400\" height=\"100\" fill=\"#fff\"/>" + text(50, 50, "Anna") +
                                 "<g>" + text(150, 50, "Bert") + "</g>",
       "Anna|Bert"},
      {"a rectangle drawn over a text keeps it", text(50, 50, "Anna") + "<rect x=\"40\" y=\"40\" width=\"5\" height=\"5\"/>" +
                                                       text(150, 50, "Bert"),
       "Bert"},
      {"a shape beside a text", text(50, 50, "Anna") + "<rect x=\"100\" y=\"40\" width=\"5\" height=\"5\"/>", "Anna"},
      {"a line drawn later across a text", text(50, 50, "Anna") + "<path d=\"M0,47H400\" stroke=\"#000\"/>", "none"},
      {"a line within a pixel of a text", text(50, 50, "Anna") + "<path d=\"M0,56.5H400\" stroke=\"#000\"/>", "none"},
      {"a text under a later text that stays", text(50, 50, "Anna") + text(52, 52, "Anna", " font-weight=\"bold\""),
       "none"},
      {"a text over an earlier text", text(50, 50, "Anna") + text(52, 52, "Bert"), "Anna|Bert"},
      {"white space the SVG collapses stays", text(50, 50, "Anna  Berg") + text(150, 50, " Bert"), "none"},
      {"a fill that is not a colour number stays", "<text x=\"50\" y=\"50\" font-size=\"11\" fill=\"red\" stroke=\"none\">A</text>",
       "none"},
      {"a transform: nothing", "<g transform=\"scale(2)\"><rect width=\"1\" height=\"1\"/></g>" + text(50, 50, "Anna"), "none"},
      {"arcs in path data: nothing", text(50, 50, "Anna") + "<path d=\"M300,50A10,10 0 0 1 320,50\"/>", "none"},
      {"runs inside a text: nothing", "<text x=\"5\" y=\"5\"><tspan>A</tspan></text>" + text(50, 50, "Anna"), "none"},
      {"unknown elements: nothing", "<use href=\"#a\"/>" + text(50, 50, "Anna"), "none"},
      {"clip paths and style sheets are not drawn", "<style>text{}</style><clipPath id=\"c\"><rect width=\"400\" height=\"100\"/></clipPath>" +
                                                         text(50, 50, "Anna"),
       "Anna"},
  };
  for (const auto& c : cases) EXPECT_EQ(takenOut(c.body), c.taken) << c.name;
}

TEST(TextsApart, TextsAsDrawnAndTheRestIntact) {
  const std::optional<TextsApart> apart =
      takeTextsApart(kOpen + "<g class=\"obj\"><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>" +
                         "<text x=\"200.5\" y=\"60\" font-size=\"8\" fill=\"#FF8000\" stroke=\"none\" text-anchor=\"end\">Ä &amp; B</text>" +
                         "</g></svg>",
                     1);
  ASSERT_TRUE(apart.has_value());
  EXPECT_EQ(apart->svg, kOpen + "<g class=\"obj\"><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></g></svg>");
  ASSERT_EQ(apart->texts.size(), 1u);
  const platform::PictureText& t = apart->texts.front();
  EXPECT_EQ(t.x, 200.5);
  EXPECT_EQ(t.y, 60);
  EXPECT_EQ(t.size, 8);
  EXPECT_EQ(t.rgb, 0xFF8000u);
  EXPECT_EQ(t.anchor, platform::PictureText::Anchor::end);
  EXPECT_EQ(t.content, "Ä & B");
}

// The PNG export of real GenoPro documents, drawn with their texts apart, against librsvg's PNG of the
// whole picture: the same size and, pixel by pixel, the same colours but for faint differences at
// the edges of glyphs (the same outlines, antialiased by two callers).
TEST(TextsApart, PngAsLibrsvgDrawsTheWholePicture) {
  for (const char* name : {"arpad", "premysl"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name + ".gno", std::ios::binary);
    const platform::Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const GenogramDocument doc = GenogramDocument::parse(
        platform::await<ContainerText>([&](auto done) { readContainer(file, done); }).xml);
    const ExportedPicture picture = exportPicture(doc, doc.activeMap(), {});
    const PixelSize size = pngSize(picture.w, picture.h);
    // The export takes the texts apart, all but the few under something drawn after them.
    const std::optional<TextsApart> taken = takeTextsApart(picture.svg, 1 / pngScale(picture.w, picture.h));
    ASSERT_TRUE(taken.has_value());
    const std::size_t texts = occurrences(picture.svg, "<text ");
    EXPECT_GT(taken->texts.size(), texts * 9 / 10) << texts;
    EXPECT_EQ(occurrences(taken->svg, "<text ") + taken->texts.size(), texts);
    platform::Images& images = *platform::services().images;
    const platform::Bytes apart = platform::await<platform::Bytes>([&](auto done) { exportPng(picture, done); });
    const platform::Bytes whole =
        platform::await<platform::Bytes>([&](auto done) { images.svgToPng(picture.svg, size.width, size.height, done); });
    auto pixels = [&](platform::Bytes png) {
      return platform::await<platform::Pixels>([&](auto done) { images.decode(std::move(png), 100000, done); });
    };
    const platform::Pixels a = pixels(apart), b = pixels(whole);
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    std::size_t visible = 0;
    int most = 0;
    for (std::size_t k = 0; k < a.rgba.size(); ++k) {
      const int d = std::abs(int(a.rgba[k]) - int(b.rgba[k]));
      visible += d > 8;
      most = std::max(most, d);
    }
    // Measured: about one byte in 7,000 differs by more than 8 levels, none by more than 48.
    EXPECT_LT(visible, a.rgba.size() / 2000) << visible << " bytes differ by more than 8";
    EXPECT_LE(most, 64);
  }
}

}  // namespace
}  // namespace rw
