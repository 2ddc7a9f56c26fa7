// Text boxes (labels and social entities), households, shapes and ink, special symbols and
// secrets, and where they lie in the drawing order.
#include <gtest/gtest.h>

#include <string>

#include "lines_util.h"
#include "render/boxes.h"

namespace rw {
namespace {

using namespace linetest;

// Renders one box into a fresh renderer for map "GenoMap1" and returns the markup written so far.
// Ids in sel are drawn as selected.
std::string drawBox(const GenogramDocument& doc, const XmlElement& e, std::string_view kind, RenderOptions opts = {},
                    std::unordered_set<std::string> sel = {}) {
  // Only box() runs, so out holds this one box's markup.
  SvgRenderer r(doc, "GenoMap1", std::move(sel), std::move(opts));
  r.box(e, kind);
  return r.out;
}

// Keeps x and y as the text written, so a change such as "60" to "60.0" shows.
struct TextLine {
  std::string x, y, anchor, text;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

// Collects every text element in document order with its position, anchor and content.
std::vector<TextLine> textLines(const std::string& markup) {
  std::vector<TextLine> lines;
  auto root = parseMarkup(markup);
  for (const XmlElement* t : elements(root.get(), "text"))
    lines.push_back({std::string(t->attr("x")), std::string(t->attr("y")), std::string(t->attr("text-anchor")), textOf(t)});
  return lines;
}

// A label has no ID, so its data-id is its collection and index, Labels#0. The entity keeps its
// own ID and gains the sel class when selected.
TEST(Boxes, LabelAndEntityDefaults) {
  // Document y runs up and SVG y down, so the label at 10,20 gets rect y -20. Without a size a box
  // is 100 by 40. One line sits at the box's horizontal centre and 4 below its vertical middle: x
  // 10+50 = 60 and y -20+20+4 = 4. For the entity this gives 0+15+4 = 19.
  const GenogramDocument doc = makeDocument(
      "<Labels><Label><Position>10,20</Position><Text>Hi</Text></Label></Labels>"
      "<SocialEntities><SocialEntity ID=\"entity00001\"><Position Width=\"120\" Height=\"30\">-5,0</Position>"
      "<Text>School &amp; co</Text></SocialEntity></SocialEntities>");
  // A label is an unpainted rectangle: only its text is seen.
  EXPECT_EQ(drawBox(doc, *doc.labels()[0], "label"),
            "<g class=\"obj label\" data-id=\"Labels#0\"><rect x=\"10\" y=\"-20\" width=\"100\" height=\"40\" "
            "fill=\"none\" stroke=\"none\"/><rect class=\"hit\" x=\"10\" y=\"-20\" width=\"100\" height=\"40\"/>"
            "<text x=\"60\" y=\"4\" font-size=\"11\" fill=\"#000000\" stroke=\"none\" text-anchor=\"middle\">Hi</text></g>");
  // A social entity is a pale yellow box with a black border.
  EXPECT_EQ(drawBox(doc, *doc.socialEntities()[0], "entity", {}, {"entity00001"}),
            "<g class=\"obj entity sel\" data-id=\"entity00001\"><rect x=\"-5\" y=\"0\" width=\"120\" height=\"30\" "
            "fill=\"#FFFFE0\" stroke=\"#000000\"/><rect class=\"hit\" x=\"-5\" y=\"0\" width=\"120\" height=\"30\"/>"
            "<text x=\"55\" y=\"19\" font-size=\"11\" fill=\"#000000\" stroke=\"none\" text-anchor=\"middle\">School "
            "&amp; co</text></g>");
}

TEST(Boxes, ColoursFromTheDisplay) {
  const GenogramDocument doc = makeDocument(
      "<Labels><Label><Position>0,0</Position><Text>x</Text><Display><Color Fill=\"#FFEEDD\" Border=\"Transparent\" "
      "Text=\"#0000FF\"/></Display></Label></Labels>");
  // Border "Transparent" becomes stroke none, while Fill and Text are written as given.
  auto root = parseMarkup(drawBox(doc, *doc.labels()[0], "label"));
  const auto rects = elements(root.get(), "rect");
  EXPECT_EQ(rects[0]->attr("fill"), "#FFEEDD");
  EXPECT_EQ(rects[0]->attr("stroke"), "none");
  EXPECT_EQ(elements(root.get(), "text")[0]->attr("fill"), "#0000FF");
}

TEST(Boxes, EveryAlignment) {
  struct Case {
    const char* alignment;
    std::vector<TextLine> lines;
  };
  // A 120 by 60 box at the origin with padding 6 and two lines.
  const Case cases[] = {
      {"", {{"60", "27", "middle", "One"}, {"60", "41", "middle", "Two"}}},
      {"<Alignment Horizontal=\"Left\"/>", {{"6", "27", "start", "One"}, {"6", "41", "start", "Two"}}},
      {"<Alignment Vertical=\"Top\"/>", {{"60", "17", "middle", "One"}, {"60", "31", "middle", "Two"}}},
      {"<Alignment Horizontal=\"Left\" Vertical=\"Top\"/>", {{"6", "17", "start", "One"}, {"6", "31", "start", "Two"}}},
      {"<Alignment Horizontal=\"Right\" Vertical=\"Bottom\"/>",
       {{"60", "27", "middle", "One"}, {"60", "41", "middle", "Two"}}},
  };
  // The CR LF pair splits the text into two lines, 14 apart. Centred, the middle is 30, so the
  // first baseline is 30 - 7 + 4 = 27. Top puts it at the padding 6 plus the font size 11, which
  // is 17. Left uses x 6, the padding, with anchor start. Right and Bottom give the same lines as
  // no alignment.
  for (const Case& c : cases) {
    const GenogramDocument doc = makeDocument(
        "<Labels><Label><Position Width=\"120\" Height=\"60\">0,0</Position><Text Padding=\"6\">One&#13;&#10;Two" +
        std::string(c.alignment) + "</Text></Label></Labels>");
    EXPECT_EQ(textLines(drawBox(doc, *doc.labels()[0], "label")), c.lines) << c.alignment;
  }
}

TEST(Boxes, ParagraphsAreWrappedToTheInnerWidth) {
  struct Case {
    const char* box;  // Position attributes and Text element
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // A word longer than the box runs past it on a line of its own.
      {"<Position Width=\"60\">0,0</Position><Text>Supercalifragilisticexpialidocious is long</Text>",
       {"Supercalifragilisticexpialidocious", "is long"}},
      // An empty paragraph is an empty line.
      {"<Position Width=\"200\">0,0</Position><Text>a&#10;&#10;b</Text>", {"a", "", "b"}},
      // The wrap width is at least 8.
      {"<Position Width=\"10\">0,0</Position><Text>a b</Text>", {"a", "b"}},
      // An empty text still writes one empty line.
      {"<Position>0,0</Position><Text Padding=\"\"></Text>", {""}},
      {"<Position>0,0</Position>", {""}},
  };
  for (const Case& c : cases) {
    const GenogramDocument doc = makeDocument("<Labels><Label>" + std::string(c.box) + "</Label></Labels>");
    std::vector<std::string> got;
    // Only the text of each line is compared, not its place.
    for (const TextLine& l : textLines(drawBox(doc, *doc.labels()[0], "label"))) got.push_back(l.text);
    EXPECT_EQ(got, c.lines) << c.box;
  }
  // A carriage return is dropped only before a line feed.
  const GenogramDocument cr = makeDocument(
      "<Labels><Label><Position Width=\"200\">0,0</Position><Text>a&#13;&#10;b&#13;c</Text></Label></Labels>");
  const std::string crMarkup = drawBox(cr, *cr.labels()[0], "label");
  EXPECT_TRUE(contains(crMarkup, ">a</text>")) << crMarkup;
  EXPECT_TRUE(contains(crMarkup, ">b\rc</text>")) << crMarkup;

  // Three lines centred on the box's middle, 14 apart.
  const GenogramDocument doc = makeDocument(
      "<Labels><Label><Position Width=\"200\">0,0</Position><Text>a&#10;b&#10;c</Text></Label></Labels>");
  // With the default height 40 the middle is 20, and the first of three lines starts one spacing
  // above it: 20 - 14 + 4 = 10.
  const std::vector<TextLine> lines = textLines(drawBox(doc, *doc.labels()[0], "label"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].y, "10");
  EXPECT_EQ(lines[1].y, "24");
  EXPECT_EQ(lines[2].y, "38");
}

TEST(Boxes, PicturesAndPlaceholders) {
  const std::string pictures =
      "<Pictures><Picture ID=\"pic00001\"><Name>Holiday</Name></Picture><Picture ID=\"pic00002\"/></Pictures>";
  const GenogramDocument doc = makeDocument(
      "<Labels><Label><Position>0,0</Position><Text>Caption</Text><Pictures Primary=\"pic00001\"/></Label>"
      "<Label><Position>0,0</Position><Pictures Primary=\"pic00002\"/></Label>"
      "<Label><Position>0,0</Position><Pictures Primary=\"pic00001\"/></Label>"
      "<Label><Position>0,0</Position><Pictures Primary=\"pic00009\"/></Label></Labels>" + pictures);
  RenderOptions withPictures;
  // The callback maps a picture id to an address, and nullopt leaves the picture unresolved. The
  // "&" in the address is written as "&amp;" in href.
  withPictures.pictures = [](std::string_view id) -> std::optional<std::string> {
    if (id == "pic00001") return std::string("blob:a&b");
    return std::nullopt;
  };
  // In the resolved case below, the clip id lp_Labels_2 comes from data-id Labels#2 with "#"
  // turned into "_". The empty text element is still written, at 50, 24.
  const auto labels = doc.labels();

  // A box with text shows only its text.
  const std::string captioned = drawBox(doc, *labels[0], "label", withPictures);
  EXPECT_FALSE(contains(captioned, "<image"));
  EXPECT_FALSE(contains(captioned, "#f1f1ee"));

  // An empty box with a resolved picture shows it, clipped to the box.
  EXPECT_EQ(drawBox(doc, *labels[2], "label", withPictures),
            "<g class=\"obj label\" data-id=\"Labels#2\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"40\" "
            "fill=\"none\" stroke=\"none\"/><rect class=\"hit\" x=\"0\" y=\"0\" width=\"100\" height=\"40\"/>"
            "<clipPath id=\"lp_Labels_2\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"40\"/></clipPath>"
            "<image href=\"blob:a&amp;b\" x=\"0\" y=\"0\" width=\"100\" height=\"40\" "
            "preserveAspectRatio=\"xMidYMid meet\" clip-path=\"url(#lp_Labels_2)\"/><text x=\"50\" y=\"24\" "
            "font-size=\"11\" fill=\"#000000\" stroke=\"none\" text-anchor=\"middle\"></text></g>");

  // Unresolved: a dashed placeholder with the picture's name, "Picture" without one.
  struct Case {
    std::size_t label;
    const char* caption;  // nullptr: no placeholder
  };
  // Without the pictures option nothing resolves. Label 2 has a named picture and label 1 one
  // without a Name. Label 3 points to pic00009, which is absent from the Pictures list, so it gets
  // nothing at all.
  const Case cases[] = {{2, "Holiday"}, {1, "Picture"}, {3, nullptr}};
  for (const Case& c : cases) {
    const std::string markup = drawBox(doc, *labels[c.label], "label");
    // No case draws an image, since without the option a picture never resolves.
    EXPECT_FALSE(contains(markup, "<image"));
    if (!c.caption) {
      EXPECT_FALSE(contains(markup, "#f1f1ee")) << c.label;
      continue;
    }
    // The placeholder is inset 2 on every side, so it is 96 by 36 in a 100 by 40 box, with its
    // caption placed like a single text line at 50, 24.
    EXPECT_TRUE(contains(markup, "<rect x=\"2\" y=\"2\" width=\"96\" height=\"36\" fill=\"#f1f1ee\" "
                                 "stroke=\"#b9b9b2\" stroke-dasharray=\"3 2\"/><text x=\"50\" y=\"24\" "
                                 "font-size=\"10\" fill=\"#77776f\" stroke=\"none\" text-anchor=\"middle\">" +
                                 std::string(c.caption) + "</text>"))
        << markup;
  }

  // The clip id keeps only letters, digits and "_" of the object id.
  const GenogramDocument odd = makeDocument(
      "<SocialEntities><SocialEntity ID=\"e-1/\xC3\xA9\xF0\x9F\x98\x80\"><Position>0,0</Position>"
      "<Pictures Primary=\"pic00001\"/></SocialEntity></SocialEntities>" + pictures);
  // Each "-" or "/" becomes one underscore, and the two non-ASCII characters become three, one per
  // UTF-16 code unit: one for the two-byte UTF-8 character and two for the four-byte one.
  EXPECT_TRUE(contains(drawBox(odd, *odd.socialEntities()[0], "entity", withPictures), "<clipPath id=\"lp_e_1____\">"));
}

TEST(Boxes, SizesReadAsWholeNumbers) {
  struct Case {
    const char* value;
    double fallback;
    double read;
  };
  const Case cases[] = {
      {"", 100, 100}, {"  ", 100, 100}, {"abc", 40, 40}, {"75", 100, 75}, {" -20", 100, -20}, {"12.7", 5, 12},
  };
  // Blank or non-numeric text gives the fallback. Leading spaces and a sign are accepted, and a
  // fraction is cut off, so 12.7 reads as 12.
  for (const Case& c : cases) EXPECT_EQ(intAttrOr(c.value, c.fallback), c.read) << c.value;
}

// ---- Households and shapes ----

std::string drawOne(const GenogramDocument& doc, const XmlElement& e, void (SvgRenderer::*op)(const XmlElement&),
                    std::unordered_set<std::string> sel = {}) {
  // The member pointer lets one helper call household, shape or symbol, and the renderer gets no
  // options.
  SvgRenderer r(doc, "GenoMap1", std::move(sel));
  (r.*op)(e);
  return r.out;
}

TEST(Households, PolygonWithPattern) {
  const GenogramDocument doc = makeDocument(
      "<Households><Household><Position><Points>0,0, 100,0, 100,-50, 0,-50</Points></Position>"
      "<Display Pattern=\".\"/></Household>"
      "<Household><Position><Points>0,0, 100,0</Points></Position></Household>"
      "<Household><Position><Points>1,1, 2,2, 3,3</Points></Position><Display><Color Fill=\"#EEFFEE\" "
      "Line=\"#FF0000\"/></Display></Household></Households>");
  const auto hh = doc.households();
  EXPECT_EQ(drawOne(doc, *hh[0], &SvgRenderer::household),
            "<g class=\"obj hh\" data-id=\"Households#0\" data-verts=\"0,0 100,0 100,50 0,50\"><polygon "
            "points=\"0,0 100,0 100,50 0,50\" fill=\"none\" stroke=\"#008000\" stroke-width=\"2\" "
            "stroke-dasharray=\"2 3\"/><polygon class=\"hit\" points=\"0,0 100,0 100,50 0,50\"/></g>");
  EXPECT_EQ(drawOne(doc, *hh[1], &SvgRenderer::household), "");  // two points: nothing
  // Display colours replace the fill and the line, and with no Pattern there is no dasharray.
  EXPECT_EQ(drawOne(doc, *hh[2], &SvgRenderer::household, {"Households#2"}),
            "<g class=\"obj hh sel\" data-id=\"Households#2\" data-verts=\"1,-1 2,-2 3,-3\"><polygon "
            "points=\"1,-1 2,-2 3,-3\" fill=\"#EEFFEE\" stroke=\"#FF0000\" stroke-width=\"2\"/><polygon class=\"hit\" "
            "points=\"1,-1 2,-2 3,-3\"/></g>");
}

TEST(Shapes, ClosedOpenArrowAndInk) {
  const GenogramDocument doc = makeDocument(
      "<Shapes>"
      "<Shape><Position><Points>0,0, 50,0, 50,-50, 0,0</Points></Position><Display><Color Fill=\"#FF0000\"/></Display></Shape>"
      "<Shape><Position><Points>0,0, 50,0, 50,-50, 0,-5</Points></Position><Display><Color Fill=\"#FF0000\"/></Display></Shape>"
      "<Shape><Position><Points>0,0, 40,0</Points></Position><Display><Arrow End=\"Y\"/><Color Line=\"#0000FF\"/></Display></Shape>"
      "<Shape><Position><Points>7,7</Points></Position></Shape>"
      "<Shape Ink=\"Y\"><Position><Points>0,0, 10,0, 10,-10</Points></Position></Shape>"
      "<Shape Ink=\"Y\"><Position><Points>0,0, 10,0, 10,-10</Points></Position><Display><Color Line=\"#111111\" "
      "Fill=\"#222222\"/></Display></Shape>"
      "<Shape><Position><Points>5,5, 5,5</Points></Position></Shape>"
      "</Shapes>");
  // Plain shape coordinates are written with one decimal, and the default line is black and 2
  // wide. The hit path of an open shape carries fill none, while a closed one has no fill
  // attribute.
  const auto s = doc.shapes();
  // First point equals the last: closed and filled.
  EXPECT_EQ(drawOne(doc, *s[0], &SvgRenderer::shape),
            "<g class=\"obj shp\" data-id=\"Shapes#0\" data-verts=\"0,0 50,0 50,50 0,0\"><path "
            "d=\"M0.0,0.0L50.0,0.0L50.0,50.0L0.0,0.0\" fill=\"#FF0000\" stroke=\"#000000\" stroke-width=\"2\"/>"
            "<path class=\"hit\" d=\"M0.0,0.0L50.0,0.0L50.0,50.0L0.0,0.0\"/></g>");
  // The last point moved: an open polyline without fill.
  EXPECT_EQ(drawOne(doc, *s[1], &SvgRenderer::shape),
            "<g class=\"obj shp\" data-id=\"Shapes#1\" data-verts=\"0,0 50,0 50,50 0,5\"><path "
            "d=\"M0.0,0.0L50.0,0.0L50.0,50.0L0.0,5.0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
            "<path class=\"hit\" d=\"M0.0,0.0L50.0,0.0L50.0,50.0L0.0,5.0\" fill=\"none\"/></g>");
  // The End arrow is a filled triangle in the line colour, with its tip on the last point 40,0 and
  // its base 8 back and 4 to each side.
  EXPECT_EQ(drawOne(doc, *s[2], &SvgRenderer::shape),
            "<g class=\"obj shp\" data-id=\"Shapes#2\" data-verts=\"0,0 40,0\"><path d=\"M0.0,0.0L40.0,0.0\" "
            "fill=\"none\" stroke=\"#0000FF\" stroke-width=\"2\"/><path d=\"M40,0L32,4L32,-4Z\" fill=\"#0000FF\" "
            "stroke=\"none\"/><path class=\"hit\" d=\"M0.0,0.0L40.0,0.0\" fill=\"none\"/></g>");
  // One point draws nothing, like a household of two points.
  EXPECT_EQ(drawOne(doc, *s[3], &SvgRenderer::shape), "");  // one point: nothing
  // Ink is the outline of a stroke, drawn filled in its line colour unless it has a fill.
  EXPECT_EQ(drawOne(doc, *s[4], &SvgRenderer::shape, {"Shapes#4"}),
            "<g class=\"obj shp ink sel\" data-id=\"Shapes#4\"><path d=\"M0.0,0.0L10.0,0.0L10.0,10.0Z\" "
            "fill=\"#000000\" stroke=\"#000000\" stroke-width=\"0.6\" stroke-linejoin=\"round\"/><path class=\"hit\" "
            "d=\"M0.0,0.0L10.0,0.0L10.0,10.0Z\"/></g>");
  // Ink paths close with Z, carry no data-verts and use a 0.6 stroke with round joins. Here the
  // Fill is used instead of the line colour.
  const std::string ink = drawOne(doc, *s[5], &SvgRenderer::shape);
  EXPECT_TRUE(contains(ink, "fill=\"#222222\" stroke=\"#111111\"")) << ink;
  // Two equal points are not a closed figure.
  EXPECT_TRUE(contains(drawOne(doc, *s[6], &SvgRenderer::shape), "fill=\"none\"/></g>"));
}

// ---- Special symbols and secrets ----

TEST(Symbols, WavesAndTriangles) {
  const GenogramDocument doc = makeDocument(
      "<SpecialSymbols><SpecialSymbol ID=\"SpecialSymbol00001\" Symbol=\"MultipleCultures\"><Position>50,20</Position>"
      "</SpecialSymbol><SpecialSymbol ID=\"SpecialSymbol00002\" Symbol=\"Immigration\" Color=\"#008000\">"
      "<Position Size=\"L\">50,20</Position></SpecialSymbol><SpecialSymbol ID=\"SpecialSymbol00003\" "
      "Symbol=\"Other\"><Position>50,20</Position></SpecialSymbol></SpecialSymbols>"
      "<Secrets><Secret ID=\"Secret00001\"><Position>50,20</Position></Secret></Secrets>");
  // Size M has half-size 8 and L has 12, with stroke widths 3 and 4. The hit rectangle reaches 1.1
  // half-sizes on either side: x 50 - 8.8 = 41.2, width 17.6, y -20 - 8 = -28, height 16. Wave
  // control points rise and fall 0.7 half-sizes, 5.6 at M. A selected secret adds a selbox 3
  // larger on each side, 23.6 wide from 38.2. Its triangle spans the centre ±4, with its apex 3.2
  // above the centre and its base 8/3 below.
  const auto sym = doc.specialSymbols();
  // Size M (half-size 8): two waves 2 x 1.1 x 8 x 0.8 wide, 8/3 above and below the centre.
  EXPECT_EQ(drawOne(doc, *sym[0], &SvgRenderer::symbol),
            "<g class=\"obj sym\" data-id=\"SpecialSymbol00001\"><path d=\"M42.96,-22.666666666666668c3.5200000000000005,"
            "5.6 3.5200000000000005,5.6 7.040000000000001,0s3.5200000000000005,-5.6 7.040000000000001,0M42.96,"
            "-17.333333333333332c3.5200000000000005,5.6 3.5200000000000005,5.6 7.040000000000001,0s3.5200000000000005,"
            "-5.6 7.040000000000001,0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" stroke-linecap=\"round\"/>"
            "<rect class=\"hit\" x=\"41.2\" y=\"-28\" width=\"17.6\" height=\"16\"/></g>");
  // Immigration: one wave through the centre, 2 x 1.1 x half-size wide; size L is 4 wide.
  const std::string immigration = drawOne(doc, *sym[1], &SvgRenderer::symbol);
  // At L the wave starts 1.1 x 12 = 13.2 left of the centre, at 36.8, with control points 8.4 off
  // the line.
  EXPECT_TRUE(contains(immigration, "d=\"M36.8,-20c6.6000000000000005,8.399999999999999 6.6000000000000005,"
                                    "8.399999999999999 13.200000000000001,0s6.6000000000000005,-8.399999999999999 "
                                    "13.200000000000001,0\" fill=\"none\" stroke=\"#008000\" stroke-width=\"4\""))
      << immigration;
  // Any other symbol value is drawn as immigration.
  EXPECT_TRUE(contains(drawOne(doc, *sym[2], &SvgRenderer::symbol), "d=\"M41.2,-20c4.4,5.6 4.4,5.6 8.8,0s4.4,-5.6 8.8,0\""));
  // A selected secret: frame, filled triangle, hit area.
  EXPECT_EQ(drawOne(doc, *doc.secrets()[0], &SvgRenderer::symbol, {"Secret00001"}),
            "<g class=\"obj sym sel\" data-id=\"Secret00001\"><rect class=\"selbox\" x=\"38.2\" y=\"-31\" "
            "width=\"23.6\" height=\"22\"/><path d=\"M46,-17.333333333333332L50,-23.2L54,-17.333333333333332Z\" "
            "fill=\"#000000\" stroke=\"none\"/><rect class=\"hit\" x=\"41.2\" y=\"-28\" width=\"17.6\" height=\"16\"/></g>");
}

// ---- Drawing order ----

TEST(DrawingOrder, BoxesShapesAndSymbolsInTheirSteps) {
  // The label on GenoMap "Other" is left out of GenoMap1. The order runs households, the plain
  // shape, social entities, labels, emotional relationships, individuals, special symbols,
  // secrets, and last the ink shape, above everything else.
  const GenogramDocument doc = makeDocument(
      "<Individuals>" + individual("ind00001", "M", "0,0") + individual("ind00002", "F", "100,0") +
      "</Individuals><EmotionalRelationships>" + emotionalRel("ind00001", "ind00002", "Love") +
      "</EmotionalRelationships><Labels><Label><Position>0,100</Position><Text>L</Text></Label>"
      "<Label><Position GenoMap=\"Other\">0,100</Position><Text>elsewhere</Text></Label></Labels>"
      "<SocialEntities><SocialEntity ID=\"entity00001\"><Position>200,0</Position></SocialEntity></SocialEntities>"
      "<Shapes><Shape Ink=\"Y\"><Position><Points>0,0, 5,5, 9,0</Points></Position></Shape>"
      "<Shape><Position z=\"5\"><Points>0,0, 9,9</Points></Position></Shape></Shapes>"
      "<Households><Household><Position><Points>0,0, 9,0, 9,9</Points></Position></Household></Households>"
      "<SpecialSymbols><SpecialSymbol ID=\"SpecialSymbol00001\"><Position>0,0</Position></SpecialSymbol></SpecialSymbols>"
      "<Secrets><Secret ID=\"Secret00001\"><Position>0,0</Position></Secret></Secrets>");
  SvgRenderer r(doc, "GenoMap1");
  // render() writes the whole map, with each object as one top-level group.
  auto root = parseMarkup(r.render());
  std::vector<std::string> order;
  // Only element children of the root count; other nodes are skipped.
  for (const XmlNode& k : root->kids)
    if (k.element) order.emplace_back(k.element->attr("data-id"));
  const std::vector<std::string> expected = {"Households#0", "Shapes#1",   "entity00001",       "Labels#0",
                                             "EmotionalRelationships#0", "ind00001", "ind00002",
                                             "SpecialSymbol00001",       "Secret00001", "Shapes#0"};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace rw
