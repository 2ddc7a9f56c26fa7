// Social relationship lines: colour, line patterns, arrows, and caretakers drawn as emotional
// links.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lines_util.h"

namespace rw {
namespace {

using namespace linetest;

// Person a stands at (0,0) and person b at (100,0), both squares, joined by one social
// relationship. The extra text follows the social collection, which lets a test add emotional
// relationships.
GenogramDocument social(std::string_view attrs, std::string_view inner, std::string_view extra = "") {
  return makeDocument("<Individuals>" + individual("a", "M", "0,0") + individual("b", "M", "100,0") +
                      "</Individuals><SocialRelationships><SocialRelationship Entity1=\"a\" Entity2=\"b\"" +
                      std::string(attrs) + ">" + std::string(inner) + "</SocialRelationship></SocialRelationships>" +
                      std::string(extra));
}

// In GenoPro notation the line is cut 14 from each centre (14 to 86), and "-" dashes it "8 4". The
// arrow tip sits at 86, with its base 8 back and 4 to each side. With no colour given, the stroke
// is #000080.
TEST(SocialMarkup, GenoProLineWithPatternAndArrow) {
  EXPECT_EQ(drawSocial(social(" Connection=\"Neighbor\"", "<Display Pattern=\"-\"><Arrow/></Display>"), 0,
                       notationOptions(Notation::genopro)),
            "<g class=\"obj soc\" data-id=\"SocialRelationships#0\" data-route=\"0,0 100,0\" stroke=\"#000080\" "
            "fill=\"none\" stroke-width=\"1.5\"><path class=\"hit\" d=\"M14.0,0.0L86.0,0.0\"/><path "
            "d=\"M14.0,0.0L86.0,0.0\" stroke-dasharray=\"8 4\"/><path d=\"M86,0L78,4L78,-4Z\" fill=\"#000080\" "
            "stroke=\"none\"/></g>");
  // Clinical notations cut it at the squares, with the same width.
  EXPECT_EQ(drawSocial(social("", "<Display><Color Line=\"#00FF00\"/></Display>"), 0,
                       notationOptions(Notation::mcgoldrick)),
            "<g class=\"obj soc\" data-id=\"SocialRelationships#0\" data-route=\"0,0 100,0\" stroke=\"#00FF00\" "
            "fill=\"none\" stroke-width=\"1.5\"><path class=\"hit\" d=\"M8.0,0.0L92.0,0.0\"/><path "
            "d=\"M8.0,0.0L92.0,0.0\"/></g>");
}

// The first path is the hit path, so the dash is read from the second, visible one. A missing,
// empty or unknown code such as "~" writes no stroke-dasharray at all.
TEST(SocialMarkup, PatternCodesSelectDashes) {
  struct Case {
    const char* display;
    const char* dash;  // "" for none
  };
  const Case cases[] = {
      {"<Display/>", ""},
      {"<Display Pattern=\"\"/>", ""},
      {"<Display Pattern=\"-\"/>", "8 4"},
      {"<Display Pattern=\".\"/>", "1.5 3"},
      {"<Display Pattern=\"-.\"/>", "8 3 1.5 3"},
      {"<Display Pattern=\"_\"/>", "14 5"},
      {"<Display Pattern=\"-*.*\"/>", "8 3 3 3 1.5 3"},
      {"<Display Pattern=\"..*\"/>", "1.5 3 1.5 3 3 3"},
      {"<Display Pattern=\"~\"/>", ""},
  };
  for (const Case& c : cases) {
    auto root = parseMarkup(drawSocial(social("", c.display), 0, notationOptions(Notation::nsgc)));
    const auto paths = elements(root.get(), "path");
    ASSERT_EQ(paths.size(), 2u) << c.display;
    EXPECT_EQ(paths[1]->attr("stroke-dasharray"), c.dash) << c.display;
    // *c.dash != 0 is true only for a non-empty expected dash, so the attribute must be present
    // exactly when a dash is expected.
    EXPECT_EQ(paths[1]->hasAttr("stroke-dasharray"), *c.dash != 0) << c.display;
  }
}

TEST(SocialMarkup, ArrowFollowsTheLastSegment) {
  // With a bend the head points along the last segment, towards Entity2.
  const GenogramDocument doc = social("", "<Display><Arrow/></Display><Position><Points>0,-100</Points></Position>");
  auto root = parseMarkup(drawSocial(doc, 0, notationOptions(Notation::genopro)));
  const auto paths = elements(root.get(), "path");
  ASSERT_EQ(paths.size(), 3u);
  // The last segment runs from (0,100) up and to the right, pulled back 14 from b.
  EXPECT_EQ(paths[1]->attr("d"), "M0.0,14.0L0.0,100.0L90.1,9.9");
  const std::vector<Point> head = pathPoints(paths[2]->attr("d"));
  ASSERT_EQ(head.size(), 3u);
  // The head base lies 8 back along the unit direction (1/√2, −1/√2), so its midpoint is shifted
  // by −8/√2 in x and +8/√2 in y from the tip.
  const double back = 8 / std::sqrt(2.0);
  EXPECT_NEAR(head[0].x, 100 - 14 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(head[0].y, 14 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR((head[1].x + head[2].x) / 2, head[0].x - back, 1e-9);
  EXPECT_NEAR((head[1].y + head[2].y) / 2, head[0].y + back, 1e-9);
  EXPECT_EQ(paths[2]->attr("fill"), "#000080");
}

TEST(SocialMarkup, NothingWithoutBothEnds) {
  for (const char* attrs : {" Entity2=\"missing\"", ""}) {
    // Relationship 0 reaches c, who is on the "Other" map; relationship 1 names a missing person
    // or has no Entity2. Both draw nothing.
    const GenogramDocument doc = makeDocument("<Individuals>" + individual("a", "M", "0,0") +
                                              individual("c", "M", "50,0", " GenoMap=\"Other\"") +
                                              "</Individuals><SocialRelationships><SocialRelationship Entity1=\"a\" "
                                              "Entity2=\"c\"/><SocialRelationship Entity1=\"a\"" +
                                              std::string(attrs) + "/></SocialRelationships>");
    EXPECT_EQ(drawSocial(doc, 0, notationOptions(Notation::genopro)), "");
    EXPECT_EQ(drawSocial(doc, 1, notationOptions(Notation::genopro)), "");
  }
}

// With emotional links hidden, the Hate link disappears, but the Caretaker still draws as an
// emotional-style line. It keeps the social relationship's data-id and takes the emotional colour
// #404040.
TEST(SocialMarkup, CaretakerIsDrawnAsTheEmotionalLinkEvenWhenThoseAreHidden) {
  const GenogramDocument doc = social(" Connection=\"Caretaker\"", "<Display Pattern=\"-\"><Arrow/></Display>",
                                      "<EmotionalRelationships>" + emotionalRel("a", "b", "Hate") +
                                          "</EmotionalRelationships>");
  RenderOptions opts = notationOptions(Notation::genopro);
  opts.hideEmotional = true;
  SvgRenderer r(doc, "GenoMap1", {}, opts);
  const std::string markup = r.render();
  auto root = parseMarkup(markup);
  std::vector<const XmlElement*> lines;
  for (const XmlElement* g : elements(root.get(), "g"))
    if (contains(g->attr("class"), "emo") || contains(g->attr("class"), "soc")) lines.push_back(g);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->attr("class"), "obj emo");
  EXPECT_EQ(lines[0]->attr("data-id"), "SocialRelationships#0");
  EXPECT_EQ(lines[0]->attr("stroke"), "#404040");
  // The social pattern and colour are not used; the line is offset as the second of its pair.
  const auto paths = elements(lines[0], "path");
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_FALSE(paths[1]->hasAttr("stroke-dasharray"));
  EXPECT_EQ(paths[1]->attr("d"), "M14.0,4.5L78.0,4.5");  // stops 8 before the end
  EXPECT_EQ(paths[2]->attr("d"), "M78.0,0.5L86.0,4.5L78.0,8.5");             // the head
  // The second chevron is the head moved 4.8 back along the line (78 − 73.2).
  EXPECT_EQ(paths[3]->attr("d"), "M73.2,0.5L81.2,4.5L73.2,8.5");             // the second chevron
}

}  // namespace
}  // namespace rw
