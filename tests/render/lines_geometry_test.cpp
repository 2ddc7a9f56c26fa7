// Polyline helpers and the geometry of relationship lines: anchors, parallel offsets, outlines,
// clipping, pulling back and smoothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "lines_util.h"
#include "render/lines.h"

namespace rw {
namespace {

using namespace linetest;

// Tolerance for clipped end points, which the bisection leaves just outside an outline. A 100-unit
// segment halved 20 times leaves an interval of about 1e-4, well inside this bound.
constexpr double kClipPrecision = 1e-3;  // 20 bisection steps over routes of a few hundred units

// The table shows how each vertex moves. Each end vertex moves by d along its own segment's normal
// (-uy, ux). An inner vertex moves by d along the normal of the mean of its two segment
// directions, not by a mitre length. In the L case the corner moves by (-√0.5, √0.5), which is
// length 1, not √2.
TEST(Polyline, OffsetMovesAlongTheChordNormal) {
  struct Case {
    Polyline in;
    double d;
    Polyline out;
  };
  const Case cases[] = {
      {{{0, 0}, {100, 0}}, 5, {{0, 5}, {100, 5}}},      // left to right moves down
      {{{100, 0}, {0, 0}}, 5, {{100, -5}, {0, -5}}},    // right to left moves up
      {{{0, 0}, {0, 10}}, 2, {{-2, 0}, {-2, 10}}},      // downwards moves left
      {{{0, 0}, {10, 0}, {10, 10}}, 1, {{0, 1}, {10 - std::sqrt(0.5), std::sqrt(0.5)}, {9, 10}}},
      {{{3, 3}, {3, 3}}, 4, {{3, 3}, {3, 3}}},          // no chord: no move
      {{{1, 2}, {7, 9}}, 0, {{1, 2}, {7, 9}}},
  };
  for (const Case& c : cases) {
    const Polyline got = offsetPolyline(c.in, c.d);
    ASSERT_EQ(got.size(), c.out.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.out[i].x, 1e-12);
      EXPECT_NEAR(got[i].y, c.out[i].y, 1e-12);
    }
  }
}

// Each end is pulled back by 14 units, but by no more than 45 % of the length. The 100-unit line
// loses 14 at each end. The 20-unit line would lose 28 in total, so each end moves 9 instead,
// leaving 2 units. Lines with no length and single points come back unchanged.
TEST(Polyline, ShortenEndsPullsBackAtMostFortyFivePercent) {
  struct Case {
    Polyline in;
    Polyline out;
  };
  const Case cases[] = {
      {{{0, 0}, {100, 0}}, {{14, 0}, {86, 0}}},
      {{{0, 0}, {20, 0}}, {{9, 0}, {11, 0}}},                          // 45 % of a short line
      {{{0, 0}, {0, 50}, {50, 50}}, {{0, 14}, {0, 50}, {36, 50}}},     // the middle stays
      {{{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
      {{{5, 5}}, {{5, 5}}},
  };
  for (const Case& c : cases) {
    const Polyline got = shortenEnds(c.in, 14);
    ASSERT_EQ(got.size(), c.out.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.out[i].x, 1e-12);
      EXPECT_NEAR(got[i].y, c.out[i].y, 1e-12);
    }
  }
}

// The predicate is the disc of radius 10. The route begins inside, and (5,0) is still inside. The
// first segment that leaves is (5,0) to (40,0), 35 units long. The cut point replaces every vertex
// before that segment. The later vertices stay as they were.
TEST(Polyline, ClipAtBoundaryBisectsTheFirstLeavingSegment) {
  auto inCircle = [](const Point& p) { return p.x * p.x + p.y * p.y <= 100; };
  const Polyline route{{0, 0}, {5, 0}, {40, 0}, {40, 30}};
  const Polyline cut = clipAtBoundary(route, inCircle);
  ASSERT_EQ(cut.size(), 3u);
  // The cut point is the outside end of the last bisection interval. So it never lies below 10,
  // and it is at most 35 / 2^20 past it, with 1 % slack for rounding.
  EXPECT_GE(cut[0].x, 10);
  EXPECT_LT(cut[0].x - 10, 35.0 / (1 << 20) * 1.01);
  EXPECT_EQ(cut[1], (Point{40, 0}));
  EXPECT_EQ(cut[2], (Point{40, 30}));

  // With no vertex outside there is no boundary to cut at, and the result is empty. A route whose
  // first point is already outside is returned whole.
  EXPECT_TRUE(clipAtBoundary(Polyline{{0, 0}, {1, 1}}, inCircle).empty());  // all inside
  const Polyline outside{{20, 0}, {0, 0}};
  EXPECT_EQ(clipAtBoundary(outside, inCircle), outside);                  // starts outside

  // Across a 1e300-unit segment, a loop that ran until the interval was small would need about a
  // thousand halvings. The count checks that the predicate runs once for each of the two vertices,
  // plus a fixed number of bisection steps, whatever the length.
  int tests = 0;  // the bisection is bounded
  clipAtBoundary(Polyline{{0, 0}, {1e300, 0}}, [&](const Point& p) {
    ++tests;
    return p.x < 1;
  });
  EXPECT_EQ(tests, 2 + kClipSteps);
}

// The lengths are 5 for (0,0) to (3,4), 0 for the repeated vertex, and 6 for the vertical leg, 11
// in all. Each LinePoint gives a position and the unit direction of the segment it falls on.
TEST(Polyline, MeasuringAlongALine) {
  const Polyline P{{0, 0}, {3, 4}, {3, 4}, {3, 10}};
  EXPECT_DOUBLE_EQ(polylineLength(P), 11);
  struct Case {
    double s;
    LinePoint q;
  };
  const Case cases[] = {
      {0, {0, 0, 0.6, 0.8}},
      {2.5, {1.5, 2, 0.6, 0.8}},
      {5, {3, 4, 0.6, 0.8}},    // a vertex belongs to the segment it ends
      {8, {3, 7, 0, 1}},        // the zero-length segment is skipped
      {11, {3, 10, 0, 1}},
      {50, {3, 10, 0, 1}},      // past the end: clamped in the last segment
      {-3, {0, 0, 0.6, 0.8}},   // before the start: clamped in the first
  };
  for (const Case& c : cases) {
    const LinePoint q = pointAtLength(P, c.s);
    EXPECT_NEAR(q.x, c.q.x, 1e-12) << c.s;
    EXPECT_NEAR(q.y, c.q.y, 1e-12) << c.s;
    EXPECT_NEAR(q.ux, c.q.ux, 1e-12) << c.s;
    EXPECT_NEAR(q.uy, c.q.uy, 1e-12) << c.s;
  }
  // An empty polyline gives the origin with direction (1,0). A polyline of one repeated point
  // gives that point with the same default direction.
  const LinePoint none = pointAtLength(Polyline{}, 3);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.ux, 1);
  const LinePoint still = pointAtLength(Polyline{{7, 8}, {7, 8}}, 3);
  EXPECT_EQ(still.x, 7);
  EXPECT_EQ(still.y, 8);
  EXPECT_EQ(still.ux, 1);
  EXPECT_EQ(still.uy, 0);

  // Every vertex strictly inside the span, a repeated one as often as it stands.
  EXPECT_EQ(subPolyline(P, 2.5, 8), (Polyline{{1.5, 2}, {3, 4}, {3, 4}, {3, 7}}));
  // A vertex exactly at an end of the span is not repeated.
  EXPECT_EQ(subPolyline(P, 0, 5), (Polyline{{0, 0}, {3, 4}}));
  // Over the whole length both copies of (3,4) lie strictly inside the span, so P comes back
  // unchanged.
  EXPECT_EQ(subPolyline(P, 0, 11), (Polyline{{0, 0}, {3, 4}, {3, 4}, {3, 10}}));
}

// A 64-unit line with wavelength 16 has four waves. Each wave takes four quarter steps of 4 units,
// giving 16 steps and 17 points. The y values run 0, +4, 0, -4 and back to 0.
TEST(Polyline, ZigzagStepsFourPerWaveWithAmplitudeFour) {
  const Polyline P{{0, 0}, {64, 0}};
  const std::vector<Point> z = pathPoints(zigzagData(P, 16));
  ASSERT_EQ(z.size(), 17u);  // four waves
  for (std::size_t k = 0; k < z.size(); ++k) {
    EXPECT_DOUBLE_EQ(z[k].x, 4.0 * k);
    EXPECT_DOUBLE_EQ(z[k].y, k % 4 == 1 ? 4 : k % 4 == 3 ? -4 : 0);
  }
  // A third argument of -1 flips the side of the first peak.
  const std::vector<Point> mirrored = pathPoints(zigzagData(P, 16, -1));
  EXPECT_DOUBLE_EQ(mirrored[1].y, -4);
  // A line shorter than half a wave still gets one wave; a zero-length line four steps.
  EXPECT_EQ(pathPoints(zigzagData(Polyline{{0, 0}, {3, 0}}, 16)).size(), 5u);
  EXPECT_EQ(pathPoints(zigzagData(Polyline{{2, 2}, {2, 2}}, 16)).size(), 5u);
  // A very long line is capped.
  EXPECT_EQ(pathPoints(zigzagData(Polyline{{0, 0}, {1e9, 0}}, 8)).size(), 4u * kMaxZigzagWaves + 1);
}

// The step count is the length divided by 4, with lower bounds and a cap. 200 units give 50 steps
// and 51 samples. In the three-point route each 8-unit segment would get 2 steps but is raised to
// 6, so 12 steps give 13 samples. In the five-sample case the cap is applied per segment: the
// 100-unit segment takes 25 steps and the 1e8-unit segment takes kMaxSmoothSamples.
TEST(Polyline, SmoothSamplesAreBounded) {
  struct Case {
    Polyline route;
    std::size_t samples;
  };
  const Case cases[] = {
      {{{0, 0}, {0, 0}}, 9},                          // at least 8 steps for a bow
      {{{0, 0}, {200, 0}}, 51},                       // one step per 4 units
      {{{0, 0}, {1e7, 0}}, kMaxSmoothSamples + 1},    // capped
      {{{0, 0}, {8, 0}, {8, 8}}, 13},                 // at least 6 steps per curve segment
      {{{0, 0}, {100, 0}, {100, 1e8}}, 1 + 25 + kMaxSmoothSamples},
      {{{4, 4}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(smoothSamples(c.route).size(), c.samples);
}

// A two-point route becomes a curve whose control point is 8 % of the chord length off the chord,
// capped at 18. Its middle sample lies halfway between the chord's midpoint and the control point.
// For 200 units that is 16, halved to 8. For 1000 units 80 is capped to 18 and halved to 9. The
// bow is on the same side as a positive offsetPolyline distance.
TEST(Polyline, SmoothTwoPointRouteBowsToOneSide) {
  struct Case {
    Point a, b;
    Point middle;  // the middle sample: half the control point's distance off the chord
  };
  const Case cases[] = {
      {{0, 0}, {200, 0}, {100, 8}},     // 8 % of 200 = 16, halved
      {{200, 0}, {0, 0}, {100, -8}},    // the other direction bows to the other side
      {{0, 0}, {1000, 0}, {500, 9}},    // at most 18 off, halved
      {{0, 0}, {0, 200}, {-8, 100}},
  };
  for (const Case& c : cases) {
    const Polyline s = smoothSamples(Polyline{c.a, c.b});
    // An odd sample count puts one sample exactly at the curve's middle.
    ASSERT_EQ(s.size() % 2, 1u);
    const Point mid = s[s.size() / 2];
    EXPECT_NEAR(mid.x, c.middle.x, 1e-9);
    EXPECT_NEAR(mid.y, c.middle.y, 1e-9);
    // The first sample equals the start exactly. The last sample is only close to the end, within
    // rounding.
    EXPECT_EQ(s.front(), c.a);
    EXPECT_NEAR(s.back().x, c.b.x, 1e-9);
    EXPECT_NEAR(s.back().y, c.b.y, 1e-9);
  }
  // Through more points the curve passes every route point.
  const Polyline route{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  // Each route vertex must appear among the samples to within 1e-9, so the curve interpolates the
  // route rather than only approximating it.
  const Polyline s = smoothSamples(route);
  for (const Point& p : route) {
    bool met = false;
    for (const Point& q : s) met = met || (std::abs(q.x - p.x) < 1e-9 && std::abs(q.y - p.y) < 1e-9);
    EXPECT_TRUE(met) << p.x << "," << p.y;
  }
}

// Texts are compared by UTF-16 code units. Shorter prefixes come first, '2' sorts after '1', and
// 'B' (0x42) sorts before 'a' (0x61). Surrogate units lie in 0xD800 to 0xDFFF, below 0xFF21. So a
// supplementary character sorts first here even though its code point is larger.
TEST(Polyline, Utf16OrderOfIds) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"ind00001", "ind00002", -1},
      {"ind2", "ind10", 1},       // as texts, not numbers
      {"ind", "ind0", -1},
      {"B", "a", -1},
      {"x", "x", 0},
      {"\xF0\x9F\x98\x80", "\xEF\xBC\xA1", -1},  // U+1F600 (surrogates) before U+FF21
      {"\xEF\xBC\xA1", "\xF0\x9F\x98\x80", 1},
      {"\xC3\xA9", "\xE4\xB8\x80", -1},          // U+00E9 before U+4E00
  };
  for (const Case& c : cases) {
    const int got = compareUtf16(c.a, c.b);
    // Only the sign of the result is checked, reduced to -1, 0 or 1.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " " << c.b;
  }
}

// ---- Renderer geometry ----

GenogramDocument pairDocument(std::string_view rels) {
  // Two people stand 100 apart on the map drawn below. A third is placed on the map named Other.
  // Two labels are added, one without a size, followed by the relationships passed in.
  return makeDocument(std::string("<Individuals>") + individual("ind00001", "M", "0,0") +
                      individual("ind00002", "F", "100,0") + individual("ind00003", "M", "0,200", " GenoMap=\"Other\"") +
                      "</Individuals><Labels><Label><Position Width=\"80\" Height=\"30\">200,50</Position></Label>"
                      "<Label><Position>300,-100</Position></Label></Labels><EmotionalRelationships>" +
                      std::string(rels) + "</EmotionalRelationships>");
}

TEST(RelationshipGeometry, AnchorsOfPeopleAndBoxes) {
  const GenogramDocument doc = pairDocument("");
  SvgRenderer r(doc, "GenoMap1");
  struct Case {
    const char* id;
    std::optional<Point> anchor;
  };
  const Case cases[] = {
      {"ind00001", Point{0, 0}},
      {"ind00002", Point{100, 0}},
      {"ind00003", std::nullopt},  // on another map
      {"missing", std::nullopt},
      {"", std::nullopt},
  };
  // Unknown or empty IDs have no anchor, and neither does a person placed on another map.
  for (const Case& c : cases) EXPECT_EQ(r.anchor(c.id), c.anchor) << c.id;

  // Labels have no ID; a social entity does.
  const GenogramDocument boxes = makeDocument(
      "<SocialEntities><SocialEntity ID=\"entity00001\"><Position Width=\"80\" Height=\"30\">200,50</Position>"
      "</SocialEntity><SocialEntity ID=\"entity00002\"><Position Width=\"\">300,-100</Position></SocialEntity>"
      "</SocialEntities>");
  // A stored position is the top-left corner with y negated. For 200,50 with size 80 by 30, the
  // box spans x 200 to 280 and y -50 to -20, so its centre is (240,-35). For 300,-100 the default
  // size of 100 by 40 gives (300+50, 100+20).
  SvgRenderer rb(boxes, "GenoMap1");
  EXPECT_EQ(rb.anchor("entity00001"), (Point{240, -35}));
  EXPECT_EQ(rb.anchor("entity00002"), (Point{350, 120}));  // 100 by 40 when missing or empty
  // The box edges count as inside. A point half a unit right of x = 280, or one unit above y =
  // -50, is outside.
  EXPECT_TRUE(rb.inside("entity00001", {200, -50}));
  EXPECT_TRUE(rb.inside("entity00001", {280, -20}));
  EXPECT_FALSE(rb.inside("entity00001", {280.5, -20}));
  EXPECT_FALSE(rb.inside("entity00001", {240, -51}));
}

// The person is stored at 50,-20, which is drawn at (50,20), so each point is offset from that
// centre. Symbols have a half-size of 8. The circle's corner point (6,6) is 8.49 from the centre.
// On the triangle the half width at y = -7 is only 0.5. On the diamond |x|+|y| must stay within 8.
// The arch above its centre is a circle of radius 8. The dot has radius 2.8.
TEST(RelationshipGeometry, InsideFollowsEachSymbolOutline) {
  struct Case {
    const char* person;  // inner XML of the individual
    Point p;             // relative to the centre (y down)
    bool in;
  };
  const Case cases[] = {
      {"<Gender>M</Gender>", {8, 8}, true},       // square: corners are inside
      {"<Gender>M</Gender>", {8.01, 0}, false},
      {"<Gender>F</Gender>", {6, 6}, false},      // circle: corners are outside
      {"<Gender>F</Gender>", {0, 8}, true},
      {"<Gender>M</Gender><Death><Cause>EctopicPregnancy</Cause></Death>", {0, -8}, true},   // triangle apex
      {"<Gender>M</Gender><Death><Cause>EctopicPregnancy</Cause></Death>", {4, -7}, false},
      {"<Gender>M</Gender><Death><Cause>EctopicPregnancy</Cause></Death>", {8, 8}, true},    // base corner
      {"<Gender>P</Gender>", {4, 4}, true},       // diamond
      {"<Gender>P</Gender>", {5, 4}, false},
      {"<Gender>M</Gender><GenderIdentity>NonBinary</GenderIdentity>", {8, 8}, true},   // arch: square below
      {"<Gender>M</Gender><GenderIdentity>NonBinary</GenderIdentity>", {7, -7}, false},  // round above
      {"<Gender>M</Gender><GenderIdentity>NonBinary</GenderIdentity>", {0, -8}, true},
      {"<Gender>F</Gender><Death><Cause>Miscarriage</Cause></Death>", {2.7, 0}, true},   // dot of 0.35 x 8
      {"<Gender>F</Gender><Death><Cause>Miscarriage</Cause></Death>", {2.9, 0}, false},
      {"", {8, -8}, true},                        // unknown: its square
  };
  for (const Case& c : cases) {
    const GenogramDocument doc = makeDocument("<Individuals><Individual ID=\"a\">" + std::string(c.person) +
                                              "<Position>50,-20</Position></Individual></Individuals>");
    SvgRenderer r(doc, "GenoMap1");
    EXPECT_EQ(r.inside("a", {50 + c.p.x, 20 + c.p.y}), c.in) << c.person << " " << c.p.x << "," << c.p.y;
  }
}

// n unbent relationships between one pair are offset by (k - (n-1)/2) × 9. So two get ±4.5 and
// three get -9, 0 and 9. Lines with bends, or to someone on another map, get 0 and are not
// counted. Points holding only whitespace count as no bends.
TEST(RelationshipGeometry, ParallelRelationshipsAreSpreadNineApart) {
  struct Case {
    std::string rels;
    std::vector<double> offsets;
  };
  const std::string ab = emotionalRel("ind00001", "ind00002", "Plain");
  const std::string ba = emotionalRel("ind00002", "ind00001", "Plain");
  const std::string bent = emotionalRel("ind00001", "ind00002", "Plain", "<Position><Points>50,40</Points></Position>");
  const std::string emptyPoints = emotionalRel("ind00001", "ind00002", "Plain", "<Position><Points> </Points></Position>");
  const Case cases[] = {
      {ab, {0}},
      {ab + ab, {-4.5, 4.5}},
      {ab + ba, {-4.5, -4.5}},  // stored the other way: the same side in its own direction
      {ab + ab + ab, {-9, 0, 9}},
      {ab + bent + ab, {-4.5, 0, 4.5}},  // a line with bends takes no offset and is not counted
      {ab + emptyPoints, {-4.5, 4.5}},
      {ab + emotionalRel("ind00001", "ind00003", "Plain") + ab, {-4.5, 0, 4.5}},
  };
  for (const Case& c : cases) {
    const GenogramDocument doc = pairDocument(c.rels);
    SvgRenderer r(doc, "GenoMap1");
    const auto rels = doc.emotional();
    ASSERT_EQ(rels.size(), c.offsets.size());
    for (std::size_t i = 0; i < rels.size(); ++i) EXPECT_EQ(r.pairOffset(*rels[i]), c.offsets[i]) << c.rels << " #" << i;
  }

  // Social relationships between the same pair count after the emotional ones.
  const GenogramDocument mixed = makeDocument(
      "<Individuals>" + individual("a", "M", "0,0") + individual("b", "M", "100,0") + "</Individuals>"
      "<SocialRelationships><SocialRelationship Entity1=\"a\" Entity2=\"b\"/></SocialRelationships>"
      "<EmotionalRelationships>" + emotionalRel("a", "b", "Plain") + "</EmotionalRelationships>");
  SvgRenderer r(mixed, "GenoMap1");
  EXPECT_EQ(r.pairOffset(*mixed.emotional()[0]), -4.5);
  EXPECT_EQ(r.pairOffset(*mixed.socialRel()[0]), 4.5);
}

// The second relationship is stored either the same way or reversed. The injected text closes
// Entity1 and opens Entity2. Either way, its second path must be a straight horizontal line, and
// the two lines must lie at -4.5 and +4.5. This shows that the reversed offset of -4.5 lands on
// the other side in the drawing.
TEST(RelationshipGeometry, TwoParallelLinksLieNineUnitsApart) {
  for (const char* second : {"ind00001\" Entity2=\"ind00002", "ind00002\" Entity2=\"ind00001"}) {
    const GenogramDocument doc = pairDocument(emotionalRel("ind00001", "ind00002", "Plain") +
                                              "<EmotionalRelationship Entity1=\"" + second + "\"/>");
    std::vector<double> ys;
    for (std::size_t i = 0; i < 2; ++i) {
      auto root = parseMarkup(drawEmotional(doc, i, notationOptions(Notation::mcgoldrick)));
      const auto paths = elements(root.get(), "path");
      ASSERT_EQ(paths.size(), 2u);
      const std::vector<Point> line = pathPoints(paths[1]->attr("d"));
      ASSERT_EQ(line.size(), 2u);
      EXPECT_EQ(line[0].y, line[1].y);
      ys.push_back(line[0].y);
    }
    EXPECT_EQ(ys[0], -4.5) << second;
    EXPECT_EQ(ys[1], 4.5) << second;
  }
}

// The centres are 100 apart on a horizontal route. The square, the circle and the diamond all
// reach 8 units along that axis, so every cut lies near 8 and 92. Each cut point lies just outside
// its own outline.
TEST(RelationshipGeometry, ClinicalLinesStartAndEndOnTheOutlines) {
  struct Case {
    const char* g1;
    const char* g2;
    double x1, x2;  // where the line meets the outlines
  };
  const Case cases[] = {
      {"M", "M", 8, 92},
      {"F", "F", 8, 92},
      {"P", "M", 8, 92},
  };
  for (const Case& c : cases) {
    const GenogramDocument doc = makeDocument("<Individuals>" + individual("a", c.g1, "0,0") + individual("b", c.g2, "100,0") +
                                              "</Individuals><EmotionalRelationships>" + emotionalRel("a", "b", "Plain") +
                                              "</EmotionalRelationships>");
    SvgRenderer r(doc, "GenoMap1");
    const Polyline route{{0, 0}, {100, 0}};
    const Polyline cut = r.clipLine(*doc.emotional()[0], route);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_NEAR(cut[0].x, c.x1, kClipPrecision);
    EXPECT_NEAR(cut[1].x, c.x2, kClipPrecision);
    EXPECT_FALSE(r.inside("a", cut[0]));
    EXPECT_FALSE(r.inside("b", cut[1]));
  }

  // A slanted line with a bend is cut on the square's side it crosses.
  const GenogramDocument doc = makeDocument("<Individuals>" + individual("a", "M", "0,0") + individual("b", "M", "100,-100") +
                                            "</Individuals><EmotionalRelationships>" +
                                            emotionalRel("a", "b", "Plain", "<Position><Points>0,-100</Points></Position>") +
                                            "</EmotionalRelationships>");
  SvgRenderer r(doc, "GenoMap1");
  const Polyline cut = r.clipLine(*doc.emotional()[0], Polyline{{0, 0}, {0, 100}, {100, 100}});
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_NEAR(cut[0].y, 8, kClipPrecision);
  EXPECT_EQ(cut[1], (Point{0, 100}));
  EXPECT_NEAR(cut[2].x, 92, kClipPrecision);
}

TEST(RelationshipGeometry, LabelEndsAnchorAtTheCentreAndCutAtTheRectangle) {
  const GenogramDocument doc = makeDocument(
      "<Individuals>" + individual("a", "M", "0,0") +
      "</Individuals><SocialEntities><SocialEntity ID=\"entity00001\"><Position Width=\"100\" Height=\"40\">200,20</Position>"
      "</SocialEntity></SocialEntities><EmotionalRelationships>" + emotionalRel("a", "entity00001", "Plain") +
      "</EmotionalRelationships>");
  SvgRenderer r(doc, "GenoMap1");
  // The box stored at 200,20 with size 100 by 40 spans y -20 to 20, so its centre is (250,0). The
  // line is cut at the box's left side x = 200, from outside, so strictly below 200.
  const auto e = r.ends(*doc.emotional()[0]);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->second, (Point{250, 0}));
  const Polyline cut = r.clipLine(*doc.emotional()[0], Polyline{e->first, e->second});
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_NEAR(cut[0].x, 8, kClipPrecision);
  EXPECT_NEAR(cut[1].x, 200, kClipPrecision);
  EXPECT_LT(cut[1].x, 200);
}

TEST(RelationshipGeometry, AnEntityInsideTheOtherDrawsNothing) {
  // The box spans x -100 to 200 and y -100 to 200, so a at the origin lies inside it. The second
  // relationship joins b to itself, and the third has an end that does not exist.
  const GenogramDocument doc = makeDocument(
      "<Individuals>" + individual("a", "M", "0,0") + individual("b", "M", "500,0") +
      "</Individuals><SocialEntities><SocialEntity ID=\"entity00001\"><Position Width=\"300\" Height=\"300\">-100,100</Position>"
      "</SocialEntity></SocialEntities><EmotionalRelationships>" + emotionalRel("a", "entity00001", "Fused") +
      emotionalRel("b", "b", "Plain") + emotionalRel("a", "missing", "Plain") + "</EmotionalRelationships>");
  for (Notation n : {Notation::mcgoldrick, Notation::nsgc})
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(drawEmotional(doc, i, notationOptions(n)), "") << i;
  // Pulled back instead of cut, the GenoPro-compatible notation still draws them.
  EXPECT_NE(drawEmotional(doc, 0, notationOptions(Notation::genopro)), "");
  // Without an anchor for its second end the third relationship is drawn in no notation.
  EXPECT_EQ(drawEmotional(doc, 2, notationOptions(Notation::genopro)), "");
}

// The 200-unit chord gives a control point 16 off and a middle sample 8 below. With an offset of 6
// the middle reaches 14. The ends stay within a unit of each other and about 8 from the centres
// where the squares cut them. The 0.6 tolerance allows for the bowed curve crossing the square a
// little off the axis.
TEST(RelationshipGeometry, SmoothLinesMeetAtTheEndsAndSpreadInTheMiddle) {
  const GenogramDocument doc = makeDocument("<Individuals>" + individual("a", "M", "0,0") + individual("b", "M", "200,0") +
                                            "</Individuals><EmotionalRelationships>" + emotionalRel("a", "b", "Plain") +
                                            "</EmotionalRelationships>");
  SvgRenderer r(doc, "GenoMap1");
  const XmlElement& e = *doc.emotional()[0];
  const Polyline route{{0, 0}, {200, 0}};
  const Polyline plain = r.smoothLine(e, route, 0), shifted = r.smoothLine(e, route, 6);
  // Cut at both squares, bowed 8 units down in the middle, the offset line 6 further.
  auto lowest = [](const Polyline& P) {
    double y = -1e9;
    for (const Point& p : P) y = std::max(y, p.y);
    return y;
  };
  EXPECT_NEAR(std::hypot(plain.front().x, plain.front().y), 8, 0.6);
  EXPECT_NEAR(std::hypot(plain.back().x - 200, plain.back().y), 8, 0.6);
  EXPECT_NEAR(lowest(plain), 8, 0.01);
  EXPECT_NEAR(lowest(shifted), 14, 0.01);
  EXPECT_LT(std::abs(shifted.front().y - plain.front().y), 1);
  EXPECT_LT(std::abs(shifted.back().y - plain.back().y), 1);
}

}  // namespace
}  // namespace rw
