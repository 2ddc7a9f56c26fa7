// Emotional relationship lines: the markup of plain lines, every style's decorations in each
// notation, routes with bends, degenerate and very long routes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lines_util.h"
#include "render/lines.h"
#include "render/markup.h"

namespace rw {
namespace {

using namespace linetest;

// Two men on one line, `apart` units between their centres, joined by one emotional link.
GenogramDocument twoMen(double apart, std::string_view link, std::string_view inner = "") {
  // Builds the document with the linetest helpers. The inner markup goes inside the relationship
  // element, for example a Display colour or bend Points.
  return makeDocument("<Individuals>" + individual("a", "M", "0,0") + individual("b", "M", formatNumber(apart) + ",0") +
                      "</Individuals><EmotionalRelationships>" + emotionalRel("a", "b", link, inner) +
                      "</EmotionalRelationships>");
}

// Draws emotional relationship 0, so a document holding several relationships still gives the
// single group for the first one.
std::string draw(const GenogramDocument& doc, Notation n, bool smooth = false) {
  return drawEmotional(doc, 0, notationOptions(n, smooth));
}

// Both clinical notations give the same markup: red, width 1, and the visible rail cut 8 units
// from each centre (8 to 92 over 100 units). Notation::genopro uses #404040 at width 1.5 and pulls
// back 14 (14 to 86). In every notation the hit path spans the full route from centre to centre.
TEST(EmotionalMarkup, PlainLineInEachNotation) {
  struct Case {
    Notation n;
    const char* markup;
  };
  const Case cases[] = {
      {Notation::mcgoldrick,
       "<g class=\"obj emo\" data-id=\"EmotionalRelationships#0\" data-route=\"0,0 100,0\" stroke=\"#FF0000\" "
       "fill=\"none\" stroke-width=\"1\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"><path class=\"hit\" "
       "d=\"M0.0,0.0L100.0,0.0\"/><path d=\"M8.0,0.0L92.0,0.0\" stroke=\"#FF0000\"/></g>"},
      {Notation::nsgc,
       "<g class=\"obj emo\" data-id=\"EmotionalRelationships#0\" data-route=\"0,0 100,0\" stroke=\"#FF0000\" "
       "fill=\"none\" stroke-width=\"1\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"><path class=\"hit\" "
       "d=\"M0.0,0.0L100.0,0.0\"/><path d=\"M8.0,0.0L92.0,0.0\" stroke=\"#FF0000\"/></g>"},
      {Notation::genopro,
       "<g class=\"obj emo\" data-id=\"EmotionalRelationships#0\" data-route=\"0,0 100,0\" stroke=\"#404040\" "
       "fill=\"none\" stroke-width=\"1.5\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"><path class=\"hit\" "
       "d=\"M0.0,0.0L100.0,0.0\"/><path d=\"M14.0,0.0L86.0,0.0\" stroke=\"#404040\"/></g>"},
  };
  for (const Case& c : cases) EXPECT_EQ(draw(twoMen(100, ""), c.n), c.markup) << notationKey(c.n);
}

TEST(EmotionalMarkup, ThirtyUnitLinkWithArrowAndMarker) {
  // 58 apart, pulled back 14 at each end: 30 units drawn. Marker size 3; the head is 8 long and
  // the rail stops 8 before the end.
  EXPECT_EQ(draw(twoMen(58, "FocusedOn"), Notation::genopro),
            "<g class=\"obj emo\" data-id=\"EmotionalRelationships#0\" data-route=\"0,0 58,0\" stroke=\"#404040\" "
            "fill=\"none\" stroke-width=\"1.5\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"><path class=\"hit\" "
            "d=\"M0.0,0.0L58.0,0.0\"/><path d=\"M14.0,0.0L36.0,0.0\" stroke=\"#404040\"/><path data-part=\"marker\" "
            "d=\"M36.0,-4.0L44.0,0.0L36.0,4.0\" fill=\"none\"/></g>");
  // Love cuts the rail around a ring of radius 3 at the middle: the line runs from 14 to 44, so
  // the centre is 29, and the rail stops at 26 and starts again at 32.
  EXPECT_EQ(draw(twoMen(58, "Love"), Notation::genopro),
            "<g class=\"obj emo\" data-id=\"EmotionalRelationships#0\" data-route=\"0,0 58,0\" stroke=\"#008000\" "
            "fill=\"none\" stroke-width=\"1.5\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"><path class=\"hit\" "
            "d=\"M0.0,0.0L58.0,0.0\"/><path d=\"M14.0,0.0L26.0,0.0\" stroke=\"#008000\"/><path "
            "d=\"M32.0,0.0L44.0,0.0\" stroke=\"#008000\"/><circle cx=\"29\" cy=\"0\" r=\"3\" fill=\"none\"/></g>");
  // Fan: a ring at a third of the way and an open head; the rail's two spans part around the ring.
  auto root = parseMarkup(draw(twoMen(58, "Fan"), Notation::genopro));
  // Fan's ring sits a third of the way along: 14 + 30 / 3 = 24.
  const auto circles = elements(root.get(), "circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->attr("cx"), "24");
  const auto paths = elements(root.get(), "path");
  // The four paths are the hit path, the two rail spans and the open head.
  ASSERT_EQ(paths.size(), 4u);
  // The spans stop 3 on each side of the ring at 24, and the second span ends at 36, where the
  // 8-long head before 44 begins.
  EXPECT_EQ(paths[1]->attr("d"), "M14.0,0.0L21.0,0.0");
  EXPECT_EQ(paths[2]->attr("d"), "M27.0,0.0L36.0,0.0");
}

TEST(EmotionalMarkup, CutoffBarsAndTheirGap) {
  // GenoPro-compatible: the dashed rail leaves a gap of 2 (h + 1) around the two bars.
  EXPECT_EQ(draw(twoMen(128, "Cutoff"), Notation::genopro),
            "<g class=\"obj emo\" data-id=\"EmotionalRelationships#0\" data-route=\"0,0 128,0\" stroke=\"#FF0000\" "
            "fill=\"none\" stroke-width=\"1.5\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"><path class=\"hit\" "
            "d=\"M0.0,0.0L128.0,0.0\"/><path d=\"M14.0,0.0L59.0,0.0\" stroke=\"#FF0000\" stroke-dasharray=\"4 3\"/>"
            "<path d=\"M69.0,0.0L114.0,0.0\" stroke=\"#FF0000\" stroke-dasharray=\"4 3\"/><path data-part=\"marker\" "
            "d=\"M61.6,-5.0L61.6,5.0\"/><path data-part=\"marker\" d=\"M66.4,-5.0L66.4,5.0\"/></g>");
  // McGoldrick: one solid rail runs under the bars.
  auto root = parseMarkup(draw(twoMen(116, "Cutoff"), Notation::mcgoldrick));
  const auto paths = elements(root.get(), "path");
  // Here the four paths are the hit path, the one rail and the two bars.
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[1]->attr("d"), "M8.0,0.0L108.0,0.0");
  EXPECT_FALSE(paths[1]->hasAttr("stroke-dasharray"));
  EXPECT_EQ(paths[2]->attr("d"), "M55.6,-5.0L55.6,5.0");
  EXPECT_EQ(paths[3]->attr("d"), "M60.4,-5.0L60.4,5.0");
}

TEST(EmotionalMarkup, RepeatedRungsAndRings) {
  // A drawn line of 100 units: Intimacy has three rails and 20 rungs, Psyritual no rail and 13
  // rings (12.5 rounds up) of radius 100/26.
  auto intimacy = parseMarkup(draw(twoMen(128, "Intimacy"), Notation::genopro));
  // Marker paths are counted as rungs. Other paths that carry a stroke are rails. The hit path has
  // no stroke attribute, so it is counted as neither.
  int rails = 0, rungs = 0;
  std::vector<std::string> rungData;
  for (const XmlElement* p : elements(intimacy.get(), "path")) {
    if (p->attr("data-part") == "marker") {
      ++rungs;
      rungData.emplace_back(p->attr("d"));
    } else if (p->hasAttr("stroke")) {
      ++rails;
    }
  }
  EXPECT_EQ(rails, 3);
  ASSERT_EQ(rungs, 20);
  // The rungs are 5 apart (100 / 20), and the first and last sit half a step inside the ends: 14 +
  // 2.5 = 16.5 and 114 - 2.5 = 111.5.
  EXPECT_EQ(rungData.front(), "M16.5,-5.0L16.5,5.0");
  EXPECT_EQ(rungData.back(), "M111.5,-5.0L111.5,5.0");

  auto psyritual = parseMarkup(draw(twoMen(128, "Psyritual"), Notation::genopro));
  const auto circles = elements(psyritual.get(), "circle");
  ASSERT_EQ(circles.size(), 13u);
  for (const XmlElement* c : circles) EXPECT_EQ(c->attr("r"), "3.8461538461538463");
  // The rings touch one after another, so ring i is centred at 14 + r(2i + 1). The first is at 14
  // + 100/26.
  EXPECT_EQ(circles[0]->attr("cx"), "17.846153846153847");
  EXPECT_EQ(elements(psyritual.get(), "path").size(), 1u);  // the hit path only
}

// What one style draws on a line of a given length.
struct StyleCase {
  // The link name as the document writes it in EmotionalLink.
  const char* link;
  int rails;              // rail paths (rails times spans)
  const char* dash;       // rail dash, "" for solid
  const char* railStroke; // nullptr: the link's colour
  // Paths that carry neither a stroke, a marker part nor the hit class.
  int zigzags;
  int circles;
  int markers;            // marker strokes and shapes (rungs included, the arrow head not)
  const char* arrow;      // nullptr: none; else the head's fill
  // Expects the head's path data to end in Z, that is, a closed shape.
  bool closedArrow;
  // Expects a single text element, the question mark.
  bool question;
  // The expected stroke on the group, which is the link's colour.
  const char* colour;
};

// Totals of each element kind in one drawn group. The string fields keep only the last rail and
// the last filled marker seen, so with several rails the last one's dash and stroke are kept.
struct Drawn {
  int rails = 0, zigzags = 0, circles = 0, markers = 0, hits = 0, texts = 0;
  std::string dash, railStroke, arrowFill, arrowData, groupStroke, width;
  bool arrow = false;
};

Drawn summarize(const std::string& markup) {
  Drawn d;
  auto root = parseMarkup(markup);
  const auto groups = elements(root.get(), "g");
  // Anything other than exactly one group returns an empty summary, so the hit check then fails on
  // a count of zero.
  if (groups.size() != 1) return d;
  d.groupStroke = std::string(groups[0]->attr("stroke"));
  d.width = std::string(groups[0]->attr("stroke-width"));
  // The empty tag selects every element inside the group.
  for (const XmlElement* e : elements(groups[0], "")) {
    if (e->tag == "circle") {
      ++d.circles;
    } else if (e->tag == "text") {
      ++d.texts;
    } else if (e->tag == "path") {
      // The order of the tests matters: the hit path first, then a marker that carries fill is the
      // arrow head (an open head has fill "none", a closed head has the colour), then other
      // markers, then stroked rails, and whatever is left is a zigzag.
      if (e->attr("class") == "hit") {
        ++d.hits;
      } else if (e->attr("data-part") == "marker" && e->hasAttr("fill")) {
        d.arrow = true;
        d.arrowFill = std::string(e->attr("fill"));
        d.arrowData = std::string(e->attr("d"));
      } else if (e->attr("data-part") == "marker") {
        ++d.markers;
      } else if (e->hasAttr("stroke")) {
        ++d.rails;
        d.dash = std::string(e->attr("stroke-dasharray"));
        d.railStroke = std::string(e->attr("stroke"));
      } else {
        ++d.zigzags;
      }
    }
  }
  return d;
}

void checkStyles(std::span<const StyleCase> cases, double apart, Notation n) {
  for (const StyleCase& c : cases) {
    const Drawn d = summarize(draw(twoMen(apart, c.link), n));
    const std::string where = std::string(c.link) + " in " + std::string(notationKey(n));
    EXPECT_EQ(d.hits, 1) << where;
    EXPECT_EQ(d.groupStroke, c.colour) << where;
    // Notation::genopro draws at width 1.5 and the clinical notations at 1.
    EXPECT_EQ(d.width, n == Notation::genopro ? "1.5" : "1") << where;
    EXPECT_EQ(d.rails, c.rails) << where;
    // Dash and rail colour are compared only when the style has rails, since an empty summary
    // holds empty strings.
    if (c.rails) {
      EXPECT_EQ(d.dash, c.dash) << where;
      EXPECT_EQ(d.railStroke, c.railStroke ? c.railStroke : c.colour) << where;
    }
    EXPECT_EQ(d.zigzags, c.zigzags) << where;
    EXPECT_EQ(d.circles, c.circles) << where;
    EXPECT_EQ(d.markers, c.markers) << where;
    EXPECT_EQ(d.texts, c.question ? 1 : 0) << where;
    EXPECT_EQ(d.arrow, c.arrow != nullptr) << where;
    if (c.arrow) {
      EXPECT_EQ(d.arrowFill, c.arrow) << where;
      // Checks the closed shape by the final Z of the head's path data.
      EXPECT_EQ(!d.arrowData.empty() && d.arrowData.back() == 'Z', c.closedArrow) << where;
    }
  }
}

// A rail count above one can mean parallel rails (Friendship, Fused) or one rail broken into spans
// by a ring or bars (Love, Cutoff). The Hostile and Violence variants paint their rails #404040
// beside a zigzag in the link's colour.
TEST(EmotionalStyles, EveryLinkInTheGenoProNotation) {
  // A drawn line of 100 units (128 apart, pulled back 14 at each end): marker size 4.
  static const StyleCase cases[] = {
      {"Plain", 1, "", nullptr, 0, 0, 0, nullptr, false, false, "#404040"},
      {"Indifferent", 1, "1.5 3", nullptr, 0, 0, 0, nullptr, false, false, "#404040"},
      {"Distant", 1, "6 4", nullptr, 0, 0, 0, nullptr, false, false, "#404040"},
      {"Cutoff", 2, "4 3", nullptr, 0, 0, 2, nullptr, false, false, "#FF0000"},
      {"CutoffRepaired", 2, "4 3", nullptr, 0, 1, 2, nullptr, false, false, "#008000"},
      {"Discord", 2, "4 2", nullptr, 0, 0, 0, nullptr, false, false, "#FF0000"},
      {"Hate", 3, "4 2", nullptr, 0, 0, 0, nullptr, false, false, "#FF0000"},
      {"Harmony", 1, "", nullptr, 0, 0, 0, nullptr, false, false, "#008000"},
      {"Friendship", 2, "", nullptr, 0, 0, 0, nullptr, false, false, "#008000"},
      {"Intimacy", 3, "", nullptr, 0, 0, 20, nullptr, false, false, "#008000"},
      {"Love", 2, "", nullptr, 0, 1, 0, nullptr, false, false, "#008000"},
      {"InLove", 2, "", nullptr, 0, 2, 0, nullptr, false, false, "#008000"},
      {"Psyritual", 0, "", nullptr, 0, 13, 0, nullptr, false, false, "#008000"},
      {"Fused", 3, "", nullptr, 0, 0, 0, nullptr, false, false, "#FF0000"},
      {"Distrust", 1, "", nullptr, 0, 0, 20, nullptr, false, false, "#FF0000"},
      {"Hostile", 0, "", nullptr, 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"HostileDistant", 1, "6 4", "#404040", 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"HostileClose", 2, "", "#404040", 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"HostileFused", 3, "", "#404040", 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"Violence", 0, "", nullptr, 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"ViolenceDistant", 1, "6 4", "#404040", 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"ViolenceClose", 2, "", "#404040", 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"ViolenceFused", 3, "", "#404040", 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"Abuse", 1, "4 3", "#404040", 1, 0, 0, "none", true, false, "#0000FF"},
      {"AbusePhysical", 0, "", nullptr, 1, 0, 0, "#0000FF", true, false, "#0000FF"},
      {"AbuseEmotional", 0, "", nullptr, 1, 0, 0, "none", true, false, "#0000FF"},
      {"AbuseSexual", 2, "", nullptr, 2, 0, 0, "#0000FF", true, false, "#0000FF"},
      {"AbuseNeglect", 1, "4 3", nullptr, 0, 0, 0, "none", false, false, "#0000FF"},
      {"Manipulative", 1, "", nullptr, 0, 0, 2, "none", false, false, "#FF0000"},
      {"Controlling", 1, "", nullptr, 0, 0, 3, "none", false, false, "#FF0000"},
      {"Jealous", 2, "", nullptr, 0, 0, 1, "none", false, false, "#FF0000"},
      {"FocusedOn", 1, "", nullptr, 0, 0, 0, "none", false, false, "#404040"},
      {"FocusedOnNegatively", 1, "", nullptr, 1, 0, 0, "#404040", true, false, "#404040"},
      {"Fan", 2, "", nullptr, 0, 1, 0, "none", false, false, "#404040"},
      {"Limerence", 2, "", nullptr, 0, 2, 0, "none", false, false, "#404040"},
      {"NeverMet", 2, "", nullptr, 0, 0, 3, nullptr, false, false, "#404040"},
      {"Other", 2, "", nullptr, 0, 0, 0, nullptr, false, true, "#404040"},
      {"Caretaker", 1, "", nullptr, 0, 0, 1, "none", false, false, "#404040"},
      {"Sulking", 2, "", nullptr, 0, 0, 0, nullptr, false, true, "#404040"},
  };
  checkStyles(cases, 128, Notation::genopro);
}

// The 110 units drawn hold 22 rungs and 14 rings, where 100 units hold 20 and 13: in these cases
// the rung count is length / 5 and the ring count is length / 8 rounded.
TEST(EmotionalStyles, ClinicalNotationsUseTheirOwnRowsFirst) {
  // A drawn line of about 110 units (126 apart, cut at two squares of half-size 8).
  static const StyleCase cases[] = {
      {"Plain", 1, "", nullptr, 0, 0, 0, nullptr, false, false, "#FF0000"},
      {"Friendship", 2, "", nullptr, 0, 0, 0, nullptr, false, false, "#FF0000"},
      {"Fused", 3, "", nullptr, 0, 0, 0, nullptr, false, false, "#FF0000"},
      {"Distant", 1, "3 3", nullptr, 0, 0, 0, nullptr, false, false, "#FF0000"},
      {"Hostile", 0, "", nullptr, 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"HostileClose", 2, "", nullptr, 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"AbuseEmotional", 0, "", nullptr, 1, 0, 0, "none", true, false, "#FF0000"},
      {"AbusePhysical", 0, "", nullptr, 1, 0, 0, "#FF0000", true, false, "#FF0000"},
      {"AbuseSexual", 2, "", nullptr, 1, 0, 0, "#FF0000", true, false, "#FF0000"},
      {"FocusedOn", 1, "", nullptr, 0, 0, 0, "#FF0000", true, false, "#FF0000"},
      {"Cutoff", 1, "", nullptr, 0, 0, 2, nullptr, false, false, "#FF0000"},
      {"CutoffRepaired", 2, "", nullptr, 0, 1, 2, nullptr, false, false, "#FF0000"},
      {"Caretaker", 1, "", nullptr, 0, 0, 1, "none", false, false, "#FF0000"},
      {"FocusedOnNegatively", 1, "", nullptr, 1, 0, 0, "#FF0000", true, false, "#FF0000"},
      // Links without a clinical row: the full table's style and colour.
      {"Love", 2, "", nullptr, 0, 1, 0, nullptr, false, false, "#008000"},
      {"Intimacy", 3, "", nullptr, 0, 0, 22, nullptr, false, false, "#008000"},
      {"Psyritual", 0, "", nullptr, 0, 14, 0, nullptr, false, false, "#008000"},
      {"HostileDistant", 1, "6 4", "#404040", 1, 0, 0, nullptr, false, false, "#FF0000"},
      {"Abuse", 1, "4 3", "#404040", 1, 0, 0, "none", true, false, "#0000FF"},
      {"Controlling", 1, "", nullptr, 0, 0, 3, "none", false, false, "#FF0000"},
      {"Sulking", 2, "", nullptr, 0, 0, 0, nullptr, false, true, "#404040"},
  };
  // One table covers both clinical notations, because they share their rows.
  checkStyles(cases, 126, Notation::mcgoldrick);
  checkStyles(cases, 126, Notation::nsgc);
}

TEST(EmotionalStyles, OwnColourPaintsRailsOverTheRailColour) {
  // A Display Color on the relationship paints the group and also replaces the #404040 that
  // HostileDistant normally gives its rail.
  const GenogramDocument doc = twoMen(128, "HostileDistant", "<Display Color=\"#123456\"/>");
  const Drawn d = summarize(draw(doc, Notation::genopro));
  EXPECT_EQ(d.groupStroke, "#123456");
  EXPECT_EQ(d.railStroke, "#123456");
  // Transparent turns into a stroke of "none".
  const Drawn transparent = summarize(draw(twoMen(128, "Plain", "<Display Color=\"Transparent\"/>"), Notation::genopro));
  EXPECT_EQ(transparent.groupStroke, "none");
}

TEST(EmotionalStyles, ArrowsAndZigzagsAlongTheLine) {
  // Violence aims at waves of 8: 100 / 8 = 12.5 rounds to 13 waves of four steps. The zigzag
  // stops where the arrow head begins.
  auto violence = parseMarkup(draw(twoMen(128, "Violence"), Notation::genopro));
  auto paths = elements(violence.get(), "path");
  ASSERT_EQ(paths.size(), 2u);
  std::vector<Point> z = pathPoints(paths[1]->attr("d"));
  // 13 waves of four steps make 52 segments, which is 53 points, running from 14 to 114.
  ASSERT_EQ(z.size(), 53u);
  EXPECT_EQ(z.front().x, 14);
  EXPECT_EQ(z.back().x, 114);

  auto sexual = parseMarkup(draw(twoMen(128, "AbuseSexual"), Notation::genopro));
  paths = elements(sexual.get(), "path");
  ASSERT_EQ(paths.size(), 6u);  // hit, two rails, two zigzags, head
  // The head is 8 long, so the rails and zigzags stop at 114 - 8 = 106.
  EXPECT_EQ(paths[1]->attr("d"), "M14.0,-4.0L106.0,-4.0");  // rails at +-4 beside a zigzag, 8 short
  EXPECT_EQ(paths[2]->attr("d"), "M14.0,4.0L106.0,4.0");
  const std::vector<Point> up = pathPoints(paths[3]->attr("d")), down = pathPoints(paths[4]->attr("d"));
  ASSERT_EQ(up.size(), down.size());
  EXPECT_EQ(up.back().x, 106);
  // The two zigzags are mirror images: their first turns go to +4 and -4.
  EXPECT_EQ(up[1].y, 4);
  EXPECT_EQ(down[1].y, -4);
  // The closed head joins the rail ends at plus and minus 4 to the tip at 114 and is filled with
  // the link's colour.
  EXPECT_EQ(paths[5]->attr("d"), "M106.0,-4.0L114.0,0.0L106.0,4.0Z");
  EXPECT_EQ(paths[5]->attr("fill"), "#0000FF");

  // Caretaker: two open chevrons at the second entity.
  auto caretaker = parseMarkup(draw(twoMen(128, "Caretaker"), Notation::genopro));
  paths = elements(caretaker.get(), "path");
  ASSERT_EQ(paths.size(), 4u);
  // The second chevron is set 4.8 back from the first, tip 109.2 against 114.
  EXPECT_EQ(paths[2]->attr("d"), "M106.0,-4.0L114.0,0.0L106.0,4.0");
  EXPECT_EQ(paths[3]->attr("d"), "M101.2,-4.0L109.2,0.0L101.2,4.0");
}

TEST(EmotionalStyles, MarkerShapes) {
  struct Case {
    const char* link;
    std::vector<std::string> markers;  // marker data in order
  };
  // 100 units drawn from x = 14; marker point at 64 (50), or at 47.3 (a third) beside an arrow.
  const Case cases[] = {
      {"NeverMet", {"M60.0,-4.0L68.0,4.0", "M60.0,4.0L68.0,-4.0", "M60.0,-4.0L68.0,-4.0L68.0,4.0L60.0,4.0Z"}},
      {"Jealous", {"M43.3,0.0L47.3,-4.0L51.3,0.0L47.3,4.0Z"}},
      {"Manipulative", {"M43.3,-4.0L51.3,4.0", "M43.3,4.0L51.3,-4.0"}},
      {"CutoffRepaired", {"M59.0,-5.0L59.0,5.0", "M69.0,-5.0L69.0,5.0"}},
  };
  for (const Case& c : cases) {
    auto root = parseMarkup(draw(twoMen(128, c.link), Notation::genopro));
    std::vector<std::string> got;
    for (const XmlElement* p : elements(root.get(), "path"))
      if (p->attr("data-part") == "marker" && !p->hasAttr("fill")) got.emplace_back(p->attr("d"));
    EXPECT_EQ(got, c.markers) << c.link;
  }
  auto repaired = parseMarkup(draw(twoMen(128, "CutoffRepaired"), Notation::genopro));
  const auto circles = elements(repaired.get(), "circle");
  // CutoffRepaired adds one ring between its bars, which stand at 64 plus or minus 5.
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->attr("r"), "3.2");
  auto other = parseMarkup(draw(twoMen(128, "Other"), Notation::genopro));
  const auto texts = elements(other.get(), "text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(textOf(texts[0]), "?");
  // The question mark is centred on the middle at 64, and its baseline sits 3 below the line.
  EXPECT_EQ(texts[0]->attr("x"), "64");
  EXPECT_EQ(texts[0]->attr("y"), "3");
  EXPECT_EQ(texts[0]->attr("font-size"), "10");
  EXPECT_EQ(texts[0]->attr("fill"), "#404040");
  EXPECT_EQ(texts[0]->attr("text-anchor"), "middle");
}

TEST(EmotionalRoutes, BendsAreFollowedAndCutOnlyAtTheEnds) {
  // From a (0,0) down to the bend (0,100), then right to b (100,100).
  const GenogramDocument doc = makeDocument("<Individuals>" + individual("a", "M", "0,0") + individual("b", "M", "100,-100") +
                                            "</Individuals><EmotionalRelationships>" +
                                            emotionalRel("a", "b", "NeverMet", "<Position><Points>0,-100</Points></Position>") +
                                            emotionalRel("a", "b", "Plain") + emotionalRel("a", "b", "Plain") +
                                            "</EmotionalRelationships>");
  // Only relationship 0, the bent NeverMet link, is drawn.
  auto root = parseMarkup(draw(doc, Notation::mcgoldrick));
  const auto groups = elements(root.get(), "g");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->attr("data-route"), "0,0 0,100 100,100");
  const auto paths = elements(root.get(), "path");
  EXPECT_EQ(paths[0]->attr("d"), "M0.0,0.0L0.0,100.0L100.0,100.0");
  // The rail parts around the marker at the bend (half of 184): down to 4 before it, on after it.
  EXPECT_EQ(paths[1]->attr("d"), "M0.0,8.0L0.0,96.0");
  EXPECT_EQ(paths[2]->attr("d"), "M4.0,100.0L92.0,100.0");
  // Markers turn with the line: at the bend the direction is downwards.
  EXPECT_EQ(paths[3]->attr("d"), "M4.0,96.0L-4.0,104.0");

  // The two straight links of the same pair are spread as if the bent one were absent.
  SvgRenderer r(doc, "GenoMap1");
  EXPECT_EQ(r.pairOffset(*doc.emotional()[0]), 0);
  // The two straight links are spread 9 apart, half on each side, while the bent link keeps offset
  // 0.
  EXPECT_EQ(r.pairOffset(*doc.emotional()[1]), -4.5);
  EXPECT_EQ(r.pairOffset(*doc.emotional()[2]), 4.5);
}

TEST(EmotionalRoutes, SelectionAndSmoothLines) {
  const GenogramDocument doc = twoMen(200, "Fused");
  // The extra argument lists the ids to draw as selected, which adds the sel class to the group.
  const std::string selected = drawEmotional(doc, 0, notationOptions(Notation::genopro), {"EmotionalRelationships#0"});
  EXPECT_TRUE(contains(selected, "<g class=\"obj emo sel\" data-id=\"EmotionalRelationships#0\""));

  // Smooth: the hit path is the smoothed line; rails bow around it and meet at the ends.
  auto root = parseMarkup(draw(doc, Notation::mcgoldrick, true));
  const auto paths = elements(root.get(), "path");
  ASSERT_EQ(paths.size(), 4u);
  const std::vector<Point> hit = pathPoints(paths[0]->attr("d"));
  EXPECT_GT(hit.size(), 40u);
  EXPECT_EQ(hit.front().x, 8);
  double lowest = 0;
  for (const Point& p : hit) lowest = std::max(lowest, p.y);
  EXPECT_EQ(lowest, 8);  // 8 % of 200 is 16; the curve's middle lies half that far
  for (int rail = 1; rail <= 3; ++rail) {
    const std::vector<Point> pts = pathPoints(paths[static_cast<std::size_t>(rail)]->attr("d"));
    double low = 0;
    for (const Point& p : pts) low = std::max(low, p.y);
    // The three rails lie 4 apart around the curve, so their lowest points fall near 4, 8 and 12.
    EXPECT_NEAR(low, 8 + (rail - 2) * 4, 0.11) << rail;
  }
}

TEST(EmotionalRoutes, DegenerateRoutesStayBounded) {
  // Zero length: both ends on one spot. Clinical notations cut everything away; the
  // GenoPro-compatible notation draws a point-sized line with every decoration.
  for (std::string_view link : emotionalLinkNames()) {
    const GenogramDocument doc = twoMen(0, link);
    // Clinical cuts of 8 at each end swallow a zero-length line, so nothing is drawn, smooth or
    // not.
    EXPECT_EQ(draw(doc, Notation::mcgoldrick), "") << link;
    EXPECT_EQ(draw(doc, Notation::mcgoldrick, true), "") << link;
    const std::string markup = draw(doc, Notation::genopro);
    EXPECT_LT(markup.size(), 4000u) << link;
    // The markup holds a single top-level element, the group, and is kept under 4000 bytes.
    EXPECT_EQ(parseMarkup(markup)->kids.size(), 1u) << link;
  }
  // Very long: repeats, zigzags and smoothing samples are capped.
  struct Case {
    const char* link;
    bool smooth;
    const char* tag;
    std::size_t count;  // elements with the tag in the group
  };
  const Case cases[] = {
      {"Psyritual", false, "circle", kMaxRepeats},
      {"Intimacy", false, "path", 1 + 3 + kMaxRepeats},
      {"Violence", true, "path", 2},
      {"Fused", true, "path", 4},
  };
  for (const Case& c : cases) {
    // 1e8 units would otherwise ask for millions of repeats. The page must stay under 1 MiB, and
    // each count below is set by the caps.
    const std::string markup = draw(twoMen(1e8, c.link), Notation::genopro, c.smooth);
    EXPECT_LT(markup.size(), 1u << 20) << c.link;
    auto root = parseMarkup(markup);
    // The expected counts are: Intimacy, the hit path, 3 rails and the capped rungs; smooth
    // Violence, the hit path and one zigzag; smooth Fused, the hit path and 3 rails.
    EXPECT_EQ(elements(root.get(), c.tag).size(), c.count) << c.link;
    if (std::string_view(c.link) == "Violence") {
      const auto paths = elements(root.get(), "path");
      // Each capped wave has four steps, plus the starting point.
      EXPECT_EQ(pathPoints(paths[1]->attr("d")).size(), 4u * kMaxZigzagWaves + 1);
    }
    if (c.smooth) {
      // The smoothed hit path holds at most the sample cap plus the starting point.
      EXPECT_LE(pathPoints(elements(root.get(), "path")[0]->attr("d")).size(), std::size_t(kMaxSmoothSamples) + 1);
    }
  }
}

}  // namespace
}  // namespace rw
