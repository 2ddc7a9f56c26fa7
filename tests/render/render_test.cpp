// The drawing of a whole GenoMap: order, map membership, stacking, ids, and the export picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/xml.h"
#include "render/export_picture.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace rw {
namespace {

using test::has;
using test::in;
using test::makeDoc;

// The data-id values of the object groups, in the order they are drawn.
std::vector<std::string> drawnIds(const std::string& markup) {
  // Scans the markup for every data-id attribute and collects the values in drawing order. Each
  // search starts one past the last hit, so every occurrence is found, duplicates included.
  std::vector<std::string> ids;
  const std::string key = "data-id=\"";
  for (std::size_t at = markup.find(key); at != std::string::npos; at = markup.find(key, at + 1)) {
    std::size_t start = at + key.size();
    // The value runs from just after the opening quote up to the next quote.
    ids.push_back(markup.substr(start, markup.find('"', start) - start));
  }
  return ids;
}

// Everyone has a z value except b, and f1 is the only family without one. The people c, d, e and b
// (via f1) sit on the first map, while far and f3 sit on "Other". Links 0 and 1 join a and b to f1
// as parents. Links 2 and 3 join c and far to it as children.
const char* kTwoGenerations =
    "<Individuals>"
    "<Individual ID=\"a\"><Gender>M</Gender><Position z=\"300\">0,100</Position></Individual>"
    "<Individual ID=\"b\"><Gender>F</Gender><Position>100,100</Position></Individual>"
    "<Individual ID=\"c\"><Position z=\"50\">50,0</Position></Individual>"
    "<Individual ID=\"d\"><Position z=\"100\">150,0</Position></Individual>"
    "<Individual ID=\"e\"><Position z=\"50\">250,0</Position></Individual>"
    "<Individual ID=\"far\"><Position GenoMap=\"Other\">0,0</Position></Individual>"
    "</Individuals>"
    "<Families><Family ID=\"f2\"><Position z=\"200\">0,300</Position></Family>"
    "<Family ID=\"f1\"><Position>50,50<Top><Left>0,50</Left><Right>100,50</Right></Top></Position></Family>"
    "<Family ID=\"f3\"><Position GenoMap=\"Other\">0,0</Position></Family></Families>"
    "<PedigreeLinks>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"f1\" Individual=\"a\"/>"
    "<PedigreeLink PedigreeLink=\"Parent\" Family=\"f1\" Individual=\"b\"/>"
    "<PedigreeLink PedigreeLink=\"Biological\" Family=\"f1\" Individual=\"c\"/>"
    "<PedigreeLink PedigreeLink=\"Biological\" Family=\"f1\" Individual=\"far\"/>"
    "</PedigreeLinks>";

TEST(Render, FamiliesThenPeopleEachByStackingOrder) {
  GenogramDocument doc = makeDoc(kTwoGenerations);
  const std::string out = SvgRenderer(doc, "GenoMap1", {}, in(Notation::mcgoldrick)).render();
  // Families come before people. Unset z sorts as described below: f1 precedes f2 (200), and b
  // lands after c and e (50 each) and before d (100). The two 50s keep document order. Of the four
  // links, only index 2 (c's) shows as a drawn group; far's link 3 is left out along with far.
  const std::vector<std::string> expected = {"f1", "PedigreeLinks#2", "f2", "c", "e", "b", "d", "a"};
  EXPECT_EQ(drawnIds(out), expected) << out;
  // far is on the other map, so not even a text or id mentions it.
  EXPECT_FALSE(has(out, "far"));
}

TEST(Render, CullingKeepsWhatMayShowInTheRectangle) {
  // A couple whose line runs from x 0 to 5000, a child under its middle and a loner far away.
  GenogramDocument doc = makeDoc(
      "<Individuals>"
      "<Individual ID=\"a\"><Gender>M</Gender><Position>0,100</Position></Individual>"
      "<Individual ID=\"b\"><Gender>F</Gender><Position>5000,100</Position></Individual>"
      "<Individual ID=\"c\"><Position>2500,0</Position></Individual>"
      "<Individual ID=\"z\"><Position>20000,0</Position></Individual>"
      "</Individuals>"
      "<Families><Family ID=\"f\"><Position>2500,50<Top><Left>0,50</Left><Right>5000,50</Right></Top></Position>"
      "</Family></Families>"
      "<PedigreeLinks>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"f\" Individual=\"a\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"f\" Individual=\"b\"/>"
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"f\" Individual=\"c\"/>"
      "</PedigreeLinks>");
  // The rectangle is {x0, y0, x1, y1}. Drawing y is the document y negated, so a at document 0,100
  // sits at drawing 0,-100.
  struct Case {
    const char* name;
    DrawingRect rect;  // drawing coordinates, y down
    std::vector<std::string> drawn;
  };
  // In every case where the family is drawn, its child link comes with it. The couple line lies at
  // drawing y -50, so a thin band around it between the parents keeps f but neither parent. The
  // rectangle from 500 to 600 still keeps a, whose texts extend that far below; 800 to 900 drops
  // it.
  const Case cases[] = {
      {"around the first parent", {-100, -200, 100, 0}, {"f", "PedigreeLinks#2", "a"}},
      {"a person's texts reach below it", {-100, 500, 100, 600}, {"f", "PedigreeLinks#2", "a"}},
      {"just beyond that reach", {-100, 800, 100, 900}, {}},
      {"over the middle of the couple line", {1000, -60, 1100, -40}, {"f", "PedigreeLinks#2"}},
      {"around the child", {2400, -50, 2600, 50}, {"f", "PedigreeLinks#2", "c"}},
      {"far from everything", {10000, 0, 10100, 100}, {}},
      {"everything", {-1e6, -1e6, 1e6, 1e6}, {"f", "PedigreeLinks#2", "a", "b", "c", "z"}},
  };
  for (const Case& c : cases) {
    RenderOptions o = in(Notation::mcgoldrick);
    // A fresh copy of the options per case keeps one case's rectangle from carrying over into the
    // next.
    o.cullTo = c.rect;
    EXPECT_EQ(drawnIds(SvgRenderer(doc, "GenoMap1", {}, o).render()), c.drawn) << c.name;
  }
  // Leaving cullTo unset turns culling off.
  EXPECT_EQ(drawnIds(SvgRenderer(doc, "GenoMap1", {}, in(Notation::mcgoldrick)).render()),
            (std::vector<std::string>{"f", "PedigreeLinks#2", "a", "b", "c", "z"}))
      << "without a rectangle everything is drawn";
}

// The markup without its text elements.
std::string withoutTexts(std::string markup) {
  // After an erase, the next text has moved to where this one started, so the search resumes at
  // the same position.
  for (std::size_t at = markup.find("<text"); at != std::string::npos; at = markup.find("<text", at)) {
    const std::string closing = "</text>";
    markup.erase(at, markup.find(closing, at) + closing.size() - at);
  }
  return markup;
}

// Only size 8 and size 11 texts appear, so the smallest size picks among three outcomes: draw
// both, drop the 8s, or drop everything.
TEST(Render, TextsUnderTheSmallestSizeAreLeftOutAndEverythingElseStays) {
  // Ages (size 8) inside the symbols, years and names (size 11).
  GenogramDocument doc = makeDoc(
      "<Individuals>"
      "<Individual ID=\"a\"><Name><First>Ann</First></Name><Gender>F</Gender><Birth><Date>1950</Date></Birth>"
      "<Death><Date>2000</Date></Death><Position>0,0</Position></Individual>"
      "<Individual ID=\"b\"><Name><First>Bo</First></Name><Gender>M</Gender><Position>100,0</Position></Individual>"
      "</Individuals>");
  RenderOptions everything = in(Notation::mcgoldrick);
  const std::string whole = SvgRenderer(doc, "GenoMap1", {}, everything).render();
  ASSERT_TRUE(has(whole, "font-size=\"8\"") && has(whole, "font-size=\"11\"")) << whole;
  struct Case {
    double smallest;
    bool eights, elevens;
    // smallestDrawn is 0 when no text was drawn, and largestLeftOut is 0 when none was left out.
    TextSizes sizes;
  } cases[] = {
      {0, true, true, {8, 0}},
      {8, true, true, {8, 0}},  // a text of exactly the smallest size is drawn
      {9, false, true, {11, 8}},
      {40, false, false, {0, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smallest);
    RenderOptions options = everything;
    options.smallestText = c.smallest;
    SvgRenderer renderer(doc, "GenoMap1", {}, options);
    const std::string out = renderer.render();
    EXPECT_EQ(has(out, "font-size=\"8\""), c.eights);
    EXPECT_EQ(has(out, "font-size=\"11\""), c.elevens);
    // Comparing with all texts stripped proves the threshold only removes text elements.
    EXPECT_EQ(withoutTexts(out), withoutTexts(whole)) << "symbols, name backgrounds and hit areas all stay";
    EXPECT_EQ(renderer.textSizes().smallestDrawn, c.sizes.smallestDrawn);
    EXPECT_EQ(renderer.textSizes().largestLeftOut, c.sizes.largestLeftOut);
  }
}

// The cases fit this rule: the result differs when a drawn size falls below the new smallest, or
// when a left-out size reaches it. For example, {11, 8} at 8 gives 8 >= 8, so true. At 9 neither
// 11 < 9 nor 8 >= 9 holds, so false. A 0 counts as no size at all.
TEST(TextSizes, DifferWhenAnotherSmallestSizeWouldAddOrLeaveOutTexts) {
  struct Case {
    TextSizes drawn;
    double smallest;
    bool differ;
  } cases[] = {
      {{8, 0}, 4, false},   // everything drawn, still legible
      {{8, 0}, 9, true},    // the 8s became too small
      {{11, 8}, 9, false},  // the same texts again
      {{11, 8}, 8, true},   // the 8s became legible
      {{11, 8}, 12, true},  // the 11s became too small
      {{0, 11}, 40, false}, // nothing drawn, nothing comes back
      {{0, 11}, 10, true},
      {{0, 0}, 100, false}, // a drawing without texts
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.drawn.differ(c.smallest), c.differ) << c.drawn.smallestDrawn << "/" << c.drawn.largestLeftOut << " at "
                                                     << c.smallest;
}

TEST(Render, AnotherGenoMap) {
  GenogramDocument doc = makeDoc(kTwoGenerations);
  SvgRenderer r(doc, "Other", {}, in(Notation::mcgoldrick));
  const std::string out = r.render();
  const std::vector<std::string> expected = {"f3", "far"};
  EXPECT_EQ(drawnIds(out), expected) << out;
  // The individual records cover only the map being drawn, so a, b, c, d and e are absent.
  EXPECT_EQ(r.ind.size(), 1u);
  EXPECT_EQ(r.ind.count("far"), 1u);
}

// Malformed z values ("x", " 20 ", an empty one) must not drop anyone from the drawing.
TEST(Render, StackingValuesThatAreNotNumbersStillDrawEveryone) {
  GenogramDocument doc = makeDoc(
      "<Individuals><Individual ID=\"a\"><Position z=\"x\">0,0</Position></Individual>"
      "<Individual ID=\"b\"><Position z=\" 20 \">0,0</Position></Individual>"
      "<Individual ID=\"c\"><Position z=\"\">0,0</Position></Individual>"
      "<Individual ID=\"d\"><Position z=\"-5\">0,0</Position></Individual></Individuals>");
  std::vector<std::string> ids = drawnIds(SvgRenderer(doc, "GenoMap1").render());
  // The check is only that all four are drawn; where "x" lands is left open.
  ASSERT_EQ(ids.size(), 4u);
  // The numeric ones keep their relative order: d (-5), b (20), c (100).
  auto pos = [&](const char* id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  EXPECT_LT(pos("d"), pos("b"));
  EXPECT_LT(pos("b"), pos("c"));
}

// The document's Display sets the notation when the options leave it open. Two empty labels give
// the Labels collection an index 1.
TEST(Render, IdsRecordsAndTheDocumentsNotation) {
  GenogramDocument doc = makeDoc(std::string(kTwoGenerations) +
                                     "<Labels><Label/><Label/></Labels>",
                                 "<Display><SymbolNotation>genopro</SymbolNotation></Display>");
  SvgRenderer r(doc, "GenoMap1");
  EXPECT_EQ(r.notation(), Notation::genopro);
  // Objects without an ID are named by collection and position. Objects with an ID use it.
  EXPECT_EQ(r.idOf(doc.links()[3]), "PedigreeLinks#3");
  EXPECT_EQ(r.idOf(doc.labels()[1]), "Labels#1");
  EXPECT_EQ(r.idOf(doc.byId("f1")), "f1");
  const IndRecord& c = r.ind.at("c");
  EXPECT_EQ(c.x, 50);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.h, 8);
  EXPECT_EQ(c.size, 7);
  EXPECT_EQ(c.kind, PersonKind::unknown);
  // Document y is negated here as well: a is stored at 100.
  EXPECT_EQ(r.ind.at("a").y, -100);
  // The option overrides the document.
  EXPECT_EQ(SvgRenderer(doc, "GenoMap1", {}, in(Notation::nsgc)).notation(), Notation::nsgc);
}

TEST(Render, SelectionMarksObjects) {
  GenogramDocument doc = makeDoc(kTwoGenerations);
  // Selection takes the same ids as drawnIds yields, a link's "PedigreeLinks#2" included.
  const std::string out = SvgRenderer(doc, "GenoMap1", {"c", "f1", "PedigreeLinks#2"}, in(Notation::mcgoldrick)).render();
  EXPECT_TRUE(has(out, R"(<g class="obj ind sel" data-id="c">)"));
  // Unlike the individual check, the family and link checks stop before ">", since further
  // attributes follow data-id.
  EXPECT_TRUE(has(out, R"(<g class="obj fam sel" data-id="f1")"));
  EXPECT_TRUE(has(out, R"(<g class="obj ped sel" data-id="PedigreeLinks#2")"));
  // An unselected object has no "sel" in its class.
  EXPECT_TRUE(has(out, R"(<g class="obj ind" data-id="b">)"));
}

TEST(ExportPicture, EmptyGenoMap) {
  GenogramDocument doc = GenogramDocument::blank();
  // With nothing to frame, the picture still gets a 400 by 300 box centred on the origin, the
  // default notation's description, a font rule and a white background.
  EXPECT_EQ(exportPicture(doc, "GenoMap1", {}).svg,
            R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="-200 -150 400 300" width="400" height="300">)"
            R"(<desc>McGoldrick / MFI 2023 genogram. Emotional extensions follow the named legend. Clinical fills require a document key.</desc>)"
            R"(<style>text{font-family:Arial,Helvetica,sans-serif}</style><rect x="-200" y="-150" width="400" height="300" fill="#fff"/></svg>)");
}

TEST(ExportPicture, FramedWithoutHitAreasAndWellFormed) {
  GenogramDocument doc = makeDoc(kTwoGenerations);
  // The notation option picks the description text.
  const ExportedPicture pic = exportPicture(doc, "GenoMap1", in(Notation::nsgc));
  EXPECT_FALSE(has(pic.svg, "class=\"hit\"")) << pic.svg;
  EXPECT_TRUE(has(pic.svg, "<desc>NSGC medical pedigree (2022, corrected 2025). "));
  EXPECT_GT(pic.w, 0);
  // Parsing the exported markup as XML checks that it is well formed.
  std::unique_ptr<XmlElement> root = parseXml(pic.svg);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->tag, "svg");
}

TEST(RemoveHitAreas, OnlyHitElementsGo) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In these cases rect, path and polygon elements classed "hit" go. A "selbox" rect and a circle
  // classed "hit" stay. Empty input gives empty output, and an unterminated hit rect is removed
  // entirely.
  const Case cases[] = {
      {R"(<g class="obj"><rect class="hit" x="1"/><rect x="2"/></g>)", R"(<g class="obj"><rect x="2"/></g>)"},
      {R"(<path class="hit" d="M0,0"/><path d="M1,1"/><polygon class="hit" points="0,0 1,1"/>)", R"(<path d="M1,1"/>)"},
      {R"(<rect class="selbox" x="0"/><circle class="hit"/>)", R"(<rect class="selbox" x="0"/><circle class="hit"/>)"},
      {"", ""},
      {"<rect class=\"hit\"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(removeHitAreas(c.in), c.out) << c.in;
}

TEST(RemoveEditorMarkup, ClassesDataAndUnusedClipPathsGo) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Class and data-* attributes are dropped from tags only. Clip paths that no url(#id) mentions
  // anywhere are dropped too. Unterminated markup comes back unchanged.
  const Case cases[] = {
      {R"x(<g class="obj ped" data-id="PedigreeLinks#1" data-route="1,2 3,4"><path d="M1,2L3,4"/></g>)x",
       R"x(<g><path d="M1,2L3,4"/></g>)x"},
      // Texts are escaped, so what looks like an attribute in them stays.
      {R"x(<text x="1">a class=&quot;b&quot; data-x=&quot;y&quot;</text>)x",
       R"x(<text x="1">a class=&quot;b&quot; data-x=&quot;y&quot;</text>)x"},
      // Only attributes named class or data-*.
      {R"x(<g classy="1" database="2" stroke-dasharray="4 3"/>)x", R"x(<g classy="1" database="2" stroke-dasharray="4 3"/>)x"},
      // A clip path stays when something refers to it, before or after it.
      {R"x(<clipPath id="c_ind1"><rect x="0"/></clipPath><clipPath id="c_ind2"><circle r="8"/></clipPath><path clip-path="url(#c_ind2)"/>)x",
       R"x(<clipPath id="c_ind2"><circle r="8"/></clipPath><path clip-path="url(#c_ind2)"/>)x"},
      {R"x(<image clip-path="url(#c_box)"/><clipPath id="c_box"><rect/></clipPath>)x",
       R"x(<image clip-path="url(#c_box)"/><clipPath id="c_box"><rect/></clipPath>)x"},
      {"", ""},
      {R"x(<g class="obj)x", R"x(<g class="obj)x"},
      {R"x(<clipPath id="c1"><rect/>)x", R"x(<clipPath id="c1"><rect/>)x"},
  };
  for (const Case& c : cases) EXPECT_EQ(removeEditorMarkup(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rw
