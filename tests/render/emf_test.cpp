// The EMF writer checked record by record on small pictures: header, set-up, pens and brushes,
// shapes, text with its font cache, images, clipping; and the path flattening and colours it uses.
#include <gtest/gtest.h>

#include <cmath>

#include "layout/metrics.h"
#include "render/emf.h"
#include "render/emf_records.h"
#include "render/export_picture.h"
#include "render/flatten_path.h"
#include "emf_reader.h"

namespace rw {
namespace {

using test::EmfRecord;
using test::emfRecords;

// Signed copies of the stock-object handles, so they can sit in the int32 value lists that Step
// compares.
constexpr std::int32_t kNullPen = static_cast<std::int32_t>(emf::kNullPen);
constexpr std::int32_t kNullBrush = static_cast<std::int32_t>(emf::kNullBrush);

// A record reduced to its type and its payload read as signed 32-bit words. The defaulted equality
// compares both, so a whole record sequence can be checked with one EXPECT_EQ.
struct Step {
  std::uint32_t type;
  std::vector<std::int32_t> values;
  friend bool operator==(const Step&, const Step&) = default;
};

// Lets gtest print a Step in a failure message as "{type, v v v}".
std::ostream& operator<<(std::ostream& os, const Step& s) {
  os << "{" << s.type << ",";
  for (std::int32_t v : s.values) os << " " << v;
  return os << "}";
}

// The records between the set-up and EOF, as type and 32-bit values.
std::vector<Step> body(const platform::Bytes& bytes) {
  // Starting at index 8 skips the header and the seven set-up records that EmptyPictureWholeFile
  // checks. The k + 1 bound drops the last record. A file of nine records or fewer gives an empty
  // list.
  const std::vector<EmfRecord> records = emfRecords(bytes);
  std::vector<Step> steps;
  for (std::size_t k = 8; k + 1 < records.size(); ++k) steps.push_back({records[k].type, records[k].values()});
  return steps;
}

// The inner markup is wrapped in an svg element that carries the viewBox. With the default
// 100-unit box, each unit becomes 8 window units, which is why 10 shows up as 80 in the tests
// below.
std::vector<Step> bodyOf(std::string_view svgInner, std::string_view viewBox = "0 0 100 100",
                         const EmfImageTable& images = {}) {
  return body(toEmf("<svg viewBox=\"" + std::string(viewBox) + "\">" + std::string(svgInner) + "</svg>", images));
}

// The records that paint with nothing but a brush of that colour and handle around the shape.
std::vector<Step> brushOnly(std::int32_t handle, std::int32_t colour, Step shape) {
  // The brush values are the handle, a zero, the colour and a zero. The handle is deleted only
  // after both stock objects have been selected back.
  return {{emf::kSelectObject, {kNullPen}},
          {emf::kCreateBrushIndirect, {handle, 0, colour, 0}},
          {emf::kSelectObject, {handle}},
          shape,
          {emf::kSelectObject, {kNullPen}},
          {emf::kSelectObject, {kNullBrush}},
          {emf::kDeleteObject, {handle}}};
}

// A blank document is exported and converted, then every header field, the set-up records, the
// body and EOF are checked.
TEST(Emf, EmptyPictureWholeFile) {
  const ExportedPicture pic = exportPicture(GenogramDocument::blank(), "GenoMap1", {});
  const platform::Bytes bytes = toEmf(pic.svg, {});
  const std::vector<EmfRecord> records = emfRecords(bytes);
  // At least the header, the seven set-up records and EOF.
  ASSERT_GE(records.size(), 9u);
  const EmfRecord& header = records[0];
  EXPECT_EQ(header.type, 1u);
  EXPECT_EQ(header.size, 108u);
  // The bounds are inclusive pixels of the 400 × 300 viewport, hence 399 and 299. The frame is
  // that size in hundredths of a millimetre at 508 mm per 1920 pixels: 400 × 50800 / 1920 =
  // 10583.3 gives 10583, and 300 gives 7937.5, which comes out as 7938.
  EXPECT_EQ(header.values(0, 8),
            (std::vector<std::int32_t>{0, 0, 399, 299, 0, 0, 10583, 7938}));
  // The fixed words at payload offsets 32 and 36 come first, then the file's byte count and record
  // count, which must match what emfRecords read.
  EXPECT_EQ(header.u32(32), 0x464D4520u);
  EXPECT_EQ(header.u32(36), 0x10000u);
  EXPECT_EQ(header.u32(40), bytes.size());
  EXPECT_EQ(header.u32(44), records.size());
  // The handle count is one more than the number of objects made, so two brushes give 3.
  EXPECT_EQ(header.u16(48), 3) << "two brushes made";
  EXPECT_EQ(header.u16(50), 0);
  // From value 13 on: no description, no palette, a reference device of 1920 × 1080 pixels and 508
  // × 286 mm, no pixel format, and the same size again in micrometres.
  EXPECT_EQ(header.values(13, 0),
            (std::vector<std::int32_t>{0, 0, 0, 1920, 1080, 508, 286, 0, 0, 0, 508000, 286000}));

  // The window extent is the viewport times 8 (3200 = 400 × 8, 2400 = 300 × 8), so each picture
  // unit maps to 8 window units and to one viewport pixel.
  const std::vector<Step> setup{{emf::kSetMapMode, {8}},       {emf::kSetWindowExtEx, {3200, 2400}},
                                {emf::kSetWindowOrgEx, {0, 0}}, {emf::kSetViewportExtEx, {400, 300}},
                                {emf::kSetViewportOrgEx, {0, 0}}, {emf::kSetBkMode, {1}},
                                {emf::kSetPolyFillMode, {1}}};
  // Offset by one because record 0 is the header.
  for (std::size_t k = 0; k < setup.size(); ++k) EXPECT_EQ((Step{records[k + 1].type, records[k + 1].values()}), setup[k]);
  // The EOF record carries no palette entries, the offset 16, and its own 20-byte size as the last
  // word.
  EXPECT_EQ((Step{records.back().type, records.back().values()}), (Step{emf::kEof, {0, 16, 20}}));

  // The desc makes and deletes a black brush; the style is skipped; the white ground is one
  // rectangle over the whole window.
  std::vector<Step> expected = brushOnly(1, 0, {});
  // The description's brush is made, selected and deleted with no shape record in between.
  expected.erase(expected.begin() + 3);  // the desc has no shape
  // The ground brush gets handle 2 even though handle 1 was already deleted, so handles are not
  // reused here. Its rectangle spans the whole 3200 × 2400 window.
  for (const Step& s : brushOnly(2, 0xFFFFFF, {emf::kRectangle, {0, 0, 3200, 2400}})) expected.push_back(s);
  EXPECT_EQ(body(bytes), expected);
}

TEST(Emf, HeaderAndExtentsOfFractionalAndMissingViewBoxes) {
  const struct {
    const char* svg;
    std::vector<std::int32_t> window, viewport, bounds;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<svg viewBox=\"-10.5,3 100.25 50.1\"/>", {802, 401}, {101, 51}, {0, 0, 100, 50}},
      {"<svg/>", {800, 800}, {100, 100}, {0, 0, 99, 99}},
  };
  // With a fractional size, the window is the size × 8 rounded (100.25 × 8 = 802, 50.1 × 8 = 400.8
  // → 401). The viewport rounds up to whole pixels (101, 51), and the bounds are that minus one. A
  // missing viewBox acts as a 100 × 100 box.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.svg);
    const std::vector<EmfRecord> records = emfRecords(toEmf(c.svg, {}));
    // Nine records means the header, the set-up and EOF with nothing drawn. Records 2 and 4 are
    // the window and viewport extents, in the set-up order.
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[2].values(), c.window);
    EXPECT_EQ(records[4].values(), c.viewport);
    EXPECT_EQ(records[0].values(0, 4), c.bounds);
  }
}

TEST(Emf, PensFromTheInheritedPaint) {
  // Style bits summed into the pen's style word. kRound is in every case below; the dash and cap
  // bits are added when a dash list is set.
  constexpr std::int32_t kRound = 0x10000, kUserStyle = 7, kFlat = 0x200 + 0x2000, kSquare = 0x100 + 0x2000;
  const struct {
    const char* what;
    const char* svg;
    std::vector<std::int32_t> pen;  // EMR_EXTCREATEPEN values; empty: the null pen
  } cases[] = {
      {"width 1", R"(<path d="M0,0L10,0" stroke="#000"/>)", {1, 52, 0, 52, 0, kRound, 8, 0, 0, 0, 0}},
      {"width 0.7", R"(<path d="M0,0L10,0" stroke="#000" stroke-width="0.7"/>)", {1, 52, 0, 52, 0, kRound, 6, 0, 0, 0, 0}},
      {"dashed child line from the group", R"(<g stroke="#FF0000" stroke-dasharray="6 3" stroke-linecap="butt"><path d="M0,0L10,0"/></g>)",
       {1, 60, 0, 60, 0, kRound + kUserStyle + kFlat, 8, 0, 0xFF, 0, 2, 48, 24}},
      {"square caps, short dashes", R"(<path d="M0,0L10,0" stroke="#00f" stroke-dasharray="0.05,2" stroke-linecap="square"/>)",
       {1, 60, 0, 60, 0, kRound + kUserStyle + kSquare, 8, 0, 0xFF0000, 0, 2, 1, 16}},
      {"own empty dash list undoes the group's", R"(<g stroke="#000" stroke-dasharray="4"><path d="M0,0L10,0" stroke-dasharray=""/></g>)",
       {1, 52, 0, 52, 0, kRound, 8, 0, 0, 0, 0}},
      {"zero width", R"(<path d="M0,0L10,0" stroke="#000" stroke-width="0"/>)", {1, 52, 0, 52, 0, kRound, 8, 0, 0, 0, 0}},
      {"width not a number", R"(<g stroke-width="3"><path d="M0,0L10,0" stroke="#000" stroke-width="thick"/></g>)",
       {1, 52, 0, 52, 0, kRound, 8, 0, 0, 0, 0}},
      {"inherited width", R"(<g stroke-width="2.5"><path d="M0,0L10,0" stroke="#000"/></g>)", {1, 52, 0, 52, 0, kRound, 20, 0, 0, 0, 0}},
      {"a named colour is black", R"(<path d="M0,0L10,0" stroke="red"/>)", {1, 52, 0, 52, 0, kRound, 8, 0, 0, 0, 0}},
      {"stroke none", R"(<path d="M0,0L10,0" stroke="none"/>)", {}},
      {"no stroke", R"(<path d="M0,0L10,0"/>)", {}},
  };
  // The pen values are handle 1, two 52/60 pairs that grow by 4 bytes per dash entry, the style,
  // and the width × 8 rounded (0.7 → 5.6 → 6, 2.5 → 20). Next come the colour with red in the low
  // byte, then the dash count and lengths × 8 (6 3 → 48 24). A width of 0, or one that is not a
  // number, falls back to 8 rather than to the group's 3. A dash of 0.05 × 8 = 0.4 comes out as 1,
  // not 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Step> steps = bodyOf(c.svg);
    ASSERT_GE(steps.size(), 3u);
    // With no stroke, the null pen is selected, then the null brush, then the line; no pen is
    // created or deleted.
    if (c.pen.empty()) {
      EXPECT_EQ(steps[0], (Step{emf::kSelectObject, {kNullPen}}));
      EXPECT_EQ(steps.size(), 3u) << "null pen, null brush, the line";
      continue;
    }
    EXPECT_EQ(steps[0], (Step{emf::kExtCreatePen, c.pen}));
    EXPECT_EQ(steps[1], (Step{emf::kSelectObject, {1}}));
    EXPECT_EQ(steps[2], (Step{emf::kSelectObject, {kNullBrush}})) << "a path without fill has no brush";
    // Polyline values: the bounds 0,0,80,0, the point count 2, then the points; 10 units become
    // 80.
    EXPECT_EQ(steps[3], (Step{emf::kPolyline, {0, 0, 80, 0, 2, 0, 0, 80, 0}}));
    // Both stock objects are selected back before the pen's handle is deleted.
    EXPECT_EQ(std::vector<Step>(steps.begin() + 4, steps.end()),
              (std::vector<Step>{{emf::kSelectObject, {kNullPen}}, {emf::kSelectObject, {kNullBrush}}, {emf::kDeleteObject, {1}}}));
  }
}

TEST(Emf, ShapesAndBrushes) {
  const struct {
    const char* what;
    const char* svg;
    std::vector<Step> steps;
  } cases[] = {
      {"rect without fill is black", R"(<rect x="1" y="2" width="3" height="4"/>)",
       brushOnly(1, 0, {emf::kRectangle, {8, 16, 32, 48}})},
      {"circle with a short hex fill", R"(<circle cx="10" cy="10" r="2.5" fill="#0F8"/>)",
       brushOnly(1, 0x88FF00, {emf::kEllipse, {60, 60, 100, 100}})},
      {"polygon, inherited fill", R"(<g fill="#123456"><polygon points="0,0 10,0 5,5"/></g>)",
       brushOnly(1, 0x563412, {emf::kPolygon, {0, 0, 80, 40, 3, 0, 0, 80, 0, 40, 40}})},
      {"polygon of one point draws nothing", R"(<polygon points="1,1" fill="#fff"/>)",
       {{emf::kSelectObject, {kNullPen}}, {emf::kCreateBrushIndirect, {1, 0, 0xFFFFFF, 0}}, {emf::kSelectObject, {1}},
        {emf::kSelectObject, {kNullPen}}, {emf::kSelectObject, {kNullBrush}}, {emf::kDeleteObject, {1}}}},
      {"closed path filled, then an open one", R"~(<path d="M0,0L10,0L10,10ZM20,20L30,30" fill="var(--sel)"/>)~",
       brushOnly(1, 15426341, {emf::kPolygon, {0, 0, 80, 80, 4, 0, 0, 80, 0, 80, 80, 0, 0}})},
      {"fill none", R"(<rect width="1" height="1" fill="none"/>)",
       {{emf::kSelectObject, {kNullPen}}, {emf::kSelectObject, {kNullBrush}}, {emf::kRectangle, {0, 0, 8, 8}}}},
      {"path with an empty fill", R"(<path d="M0,0L1,1" fill=""/>)",
       {{emf::kSelectObject, {kNullPen}}, {emf::kSelectObject, {kNullBrush}}, {emf::kPolyline, {0, 0, 8, 8, 2, 0, 0, 8, 8}}}},
      {"clipPath, defs and style are skipped whole", R"(<defs><rect/></defs><style>rect{}</style><clipPath id="c"><rect/></clipPath>)", {}},
  };
  // Worked values: a rect at x 1 with width 3 gives a right edge of (1 + 3) × 8 = 32. A circle at
  // centre 10 with radius 2.5 spans 60 to 100. #0F8 doubles each digit and puts red low, giving
  // 0x88FF00. No fill gives a black brush; fill none or an empty fill gives only the null brush
  // and creates no object. A one-point polygon makes its brush but no shape.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Step> steps = bodyOf(c.svg);
    // The closed-path case also has an open sub-path (20,20 to 30,30), drawn as a polyline at
    // index 4 right after the polygon. It is checked here and removed so the rest matches
    // brushOnly. The polygon repeats its start as its fourth point.
    if (std::string_view(c.what).rfind("closed path", 0) == 0) {
      ASSERT_EQ(steps.size(), 8u);
      EXPECT_EQ(steps[4], (Step{emf::kPolyline, {160, 160, 240, 240, 2, 160, 160, 240, 240}}));
      steps.erase(steps.begin() + 4);
    }
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(Emf, CoordinatesAreOffsetByTheViewBoxAndRoundedUp) {
  // (x - vx) x 8, halves toward positive infinity.
  EXPECT_EQ(bodyOf(R"(<rect x="-199.9375" y="-150.0625" width="0.125" height="1" fill="#fff"/>)", "-200 -150 400 300")[3],
            (Step{emf::kRectangle, {1, 0, 2, 8}}));
}

TEST(Emf, TextWithCachedFonts) {
  const std::string svg =
      R"(<g fill="#00ff00"><text x="10" y="20" font-size="11">Ann</text>)"
      R"(<text x="0" y="0" font-size="11" fill="#0000FF" text-anchor="middle">Bo</text>)"
      R"(<text x="0" y="0" font-size="11" font-weight="600" text-anchor="end">A&amp;B</text>)"
      R"(<text x="0" y="0" font-weight="bold" fill="none">C</text>)"
      R"(<text x="0" y="0" font-size="22"></text></g>)"
      R"(<text x="0" y="0" font-size="8">é</text>)";
  // The records are collected by type, in drawing order, so each kind can be checked by its
  // position.
  const std::vector<EmfRecord> records = emfRecords(toEmf("<svg viewBox=\"0 0 100 100\">" + svg + "</svg>", {}));
  std::vector<const EmfRecord*> fonts, texts, aligns, colours;
  for (const EmfRecord& r : records) {
    if (r.type == emf::kExtCreateFontIndirectW) fonts.push_back(&r);
    if (r.type == emf::kExtTextOutW) texts.push_back(&r);
    if (r.type == emf::kSetTextAlign) aligns.push_back(&r);
    if (r.type == emf::kSetTextColor) colours.push_back(&r);
  }
  // Fonts: 11 regular, 11 bold (the bold 11 without a size reuses it), 8 regular; the empty text
  // makes none.
  ASSERT_EQ(fonts.size(), 3u);
  // Five text records, one for each non-empty text.
  ASSERT_EQ(texts.size(), 5u);
  const EmfRecord& font = *fonts[0];
  // The font record is 104 bytes, with the handle first and the face name as 32 UTF-16 units at
  // payload offsets 32 to 95.
  EXPECT_EQ(font.size, 104u);
  EXPECT_EQ(font.values()[0], 1);
  // Values 1 to 7: the height as the negated size × 8 (11 → -88), then width, escapement and
  // orientation 0, weight 400, then zero flag bytes.
  EXPECT_EQ(font.values(1, 8),
            (std::vector<std::int32_t>{-88, 0, 0, 0, 400, 0, 0}));
  std::u16string face;
  for (std::size_t at = 32; at < 96; at += 2) face.push_back(static_cast<char16_t>(font.u16(at)));
  EXPECT_EQ(face, std::u16string(u"Arial") + std::u16string(27, u'\0'));
  // font-weight 600 and bold both give weight 700 and share one cached font; size 8 gives a height
  // of -64.
  EXPECT_EQ(fonts[1]->values()[5], 700);
  EXPECT_EQ(fonts[2]->values()[1], -64);

  // "Ann": the reference point, the string at 76, advances after it.
  const EmfRecord& ann = *texts[0];
  // 8 bytes of type and size, a 68-byte fixed part, "Ann" plus a zero padded to 8 bytes, and 4
  // bytes of advance per character.
  EXPECT_EQ(ann.size, 8u + 68 + 8 + 12);
  // The bounds 0,0,-1,-1 and graphics mode 1, followed by the two float scales of 1.0.
  EXPECT_EQ(ann.values(0, 5), (std::vector<std::int32_t>{0, 0, -1, -1, 1}));
  EXPECT_EQ(ann.f32(20), 1.0f);
  EXPECT_EQ(ann.f32(24), 1.0f);
  // Offsets inside the record count from its start, so payload offset 68 is record offset 76. The
  // values are: the reference point (10, 20) × 8 = 80,160, 3 characters, the string at 76, zero
  // options, an empty rectangle 0,0,-1,-1, and the advances at 76 + 8.
  EXPECT_EQ(ann.values(7, 17),
            (std::vector<std::int32_t>{80, 160, 3, 76, 0, 0, 0, -1, -1, 76 + 8}));
  EXPECT_EQ(ann.u16(68), u'A');
  EXPECT_EQ(ann.u16(70), u'n');
  EXPECT_EQ(ann.u16(72), u'n');
  EXPECT_EQ(ann.u16(74), 0);
  // Each advance is the character's width at size 11, × 8 and rounded; payload offset 76 is record
  // offset 84.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(ann.i32(76 + 4 * k), std::lround(scaledTextWidth(k == 0 ? "A" : "n", 11) * 8)) << k;
  // Payload offset 36 holds the character count; &amp; decodes to a single character.
  EXPECT_EQ(texts[2]->u32(36), 3u) << "A&B decoded";
  EXPECT_EQ(texts[4]->u32(36), 1u) << "é is one UTF-16 unit";
  EXPECT_EQ(texts[4]->u16(68), 0xE9);

  // Start, middle and end anchors give 24, 30 and 26.
  EXPECT_EQ(aligns[0]->values(), std::vector<std::int32_t>{24});
  EXPECT_EQ(aligns[1]->values(), std::vector<std::int32_t>{30});
  EXPECT_EQ(aligns[2]->values(), std::vector<std::int32_t>{26});
  // Own fill, else the group's, else black.
  EXPECT_EQ(colours[0]->values(), std::vector<std::int32_t>{0xFF00});
  EXPECT_EQ(colours[1]->values(), std::vector<std::int32_t>{0xFF0000});
  EXPECT_EQ(colours[2]->values(), std::vector<std::int32_t>{0xFF00});
  EXPECT_EQ(colours[3]->values(), std::vector<std::int32_t>{0xFF00}) << "fill none falls back to the group's";
  // The text outside the group has no group fill to fall back on, so it gets black.
  EXPECT_EQ(colours[4]->values(), std::vector<std::int32_t>{0});

  // After each text the null pen is selected.
  const std::vector<Step> steps = bodyOf(R"(<text x="1" y="2">Hi</text>)");
  // Only the font exists here, so it takes handle 1; it is selected second, and the null pen comes
  // last.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[1], (Step{emf::kSelectObject, {1}}));
  EXPECT_EQ(steps[5], (Step{emf::kSelectObject, {kNullPen}}));
}

TEST(Emf, CharactersBeyondTheBasicPlane) {
  // Neither a viewBox nor a font size is given, and the second character lies outside the basic
  // plane.
  const std::vector<EmfRecord> records = emfRecords(toEmf(R"(<svg><text x="0" y="0">a😀</text></svg>)", {}));
  const EmfRecord* text = nullptr;
  for (const EmfRecord& r : records)
    if (r.type == emf::kExtTextOutW) text = &r;
  ASSERT_NE(text, nullptr);
  // Payload offsets 70 and 72 hold the second and third UTF-16 units. The advances start at
  // payload offset 76, so +4 and +8 are those two units.
  EXPECT_EQ(text->u32(36), 3u) << "a, then the two surrogates";
  EXPECT_EQ(text->u16(70), 0xD83D);
  EXPECT_EQ(text->u16(72), 0xDE00);
  EXPECT_GT(text->i32(76 + 4), 0) << "the whole width on the high surrogate";
  EXPECT_EQ(text->i32(76 + 8), 0) << "the low surrogate advances nothing";
}

TEST(Emf, ImagesAsBottomUpDibs) {
  // Two rows of RGBA pixels: red and green on top, then blue and (1,2,3) at alpha 128 below.
  platform::Pixels image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 128}};
  // The table is looked up by the exact href text, whether it comes from href or from xlink:href.
  const EmfImageTable table{{"data:image/png;base64,AAA", image}};
  const std::vector<EmfRecord> records = emfRecords(toEmf(
      R"(<svg viewBox="0 0 100 100"><image href="data:image/png;base64,AAA" x="1" y="2" width="10.5" height="5"/>)"
      R"(<image xlink:href="data:image/png;base64,AAA" x="0" y="0" width="1" height="1"/>)"
      R"(<image href="data:image/png;base64,BBB" x="0" y="0" width="1" height="1"/></svg>)",
      table));
  std::vector<const EmfRecord*> dibs;
  for (const EmfRecord& r : records)
    if (r.type == emf::kStretchDIBits) dibs.push_back(&r);
  ASSERT_EQ(dibs.size(), 2u) << "the image missing from the table is left out";
  const EmfRecord& dib = *dibs[0];
  // A 72-byte fixed part, a 40-byte bitmap header, and 16 bytes for 2 × 2 pixels at 4 bytes each.
  EXPECT_EQ(dib.size, 8u + 72 + 40 + 16);
  // The bounds run from (1,2) × 8 to (1 + 10.5, 2 + 5) × 8 = 92,56. Then come the destination
  // corner 8,16, the source corner 0,0 and size 2,2, the header at 80 (8 + 72) with 40 bytes, the
  // pixels at 120 with 16 bytes, usage 0, and the raster operation. Last is the destination size:
  // 10.5 × 8 = 84 by 5 × 8 = 40.
  EXPECT_EQ(dib.values(0, 18),
            (std::vector<std::int32_t>{8, 16, 92, 56, 8, 16, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 84, 40}));
  // A positive height of 2 means the rows are stored bottom-up.
  EXPECT_EQ(dib.values(18, 21), (std::vector<std::int32_t>{40, 2, 2}));
  // One plane and 32 bits per pixel, followed by zero compression, image size, resolution and
  // colour counts.
  EXPECT_EQ(dib.u16(84), 1);
  EXPECT_EQ(dib.u16(86), 32);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(dib.u32(88 + 4 * k), 0u);
  // The bottom row first, each pixel blue, green, red, 0.
  EXPECT_EQ(std::vector<std::uint8_t>(dib.payload.begin() + 112, dib.payload.end()),
            (std::vector<std::uint8_t>{255, 0, 0, 0, 3, 2, 1, 0, 0, 0, 255, 0, 0, 255, 0, 0}));
}

TEST(Emf, ClippedElements) {
  const std::vector<Step> steps = bodyOf(
      R"(<clipPath id="c_a"><circle cx="10" cy="10" r="5"/><rect x="0" y="0" width="1" height="1"/></clipPath>)"
      R"~(<rect clip-path="url(#c_a)" x="5" y="5" width="10" height="10" fill="#fff"/>)~"
      R"~(<text clip-path="url(#c_a)" x="0" y="0">x</text>)~"
      R"~(<rect clip-path="url(#other)" x="0" y="0" width="1" height="1" fill="#fff"/>)~");
  // Each clipped element repeats the whole sequence: save, the clip path's shapes as one path,
  // selection of that path as the clip, and afterwards a restore with -1.
  const std::vector<Step> clip{{emf::kSaveDC, {}},
                               {emf::kBeginPath, {}},
                               {emf::kEllipse, {40, 40, 120, 120}},
                               {emf::kRectangle, {0, 0, 8, 8}},
                               {emf::kEndPath, {}},
                               {emf::kSelectClipPath, {1}}};
  std::vector<Step> expected = clip;
  // The clipped rect from 5 to 15 becomes 40 to 120.
  for (const Step& s : brushOnly(1, 0xFFFFFF, {emf::kRectangle, {40, 40, 120, 120}})) expected.push_back(s);
  expected.push_back({emf::kRestoreDC, {-1}});
  ASSERT_GE(steps.size(), expected.size());
  EXPECT_EQ(std::vector<Step>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  // The text is clipped too; an unknown clip path sets no clip.
  const std::vector<Step> rest(steps.begin() + static_cast<std::ptrdiff_t>(expected.size()), steps.end());
  // Six clip records, six text records, one restore, and seven records for the third rect. That
  // rect has no clip at all, because url(#other) names no clip path.
  ASSERT_EQ(rest.size(), clip.size() + 6 + 1 + 7);
  EXPECT_EQ(std::vector<Step>(rest.begin(), rest.begin() + 6), clip);
  EXPECT_EQ(rest[6].type, emf::kExtCreateFontIndirectW);
  // Index 11 is the null pen, selected after the text and just before the restore.
  EXPECT_EQ(rest[11].type, emf::kSelectObject);
  EXPECT_EQ(rest[12], (Step{emf::kRestoreDC, {-1}}));
  // The third element's brush takes handle 3, after the first brush (1) and the font (2).
  EXPECT_EQ(std::vector<Step>(rest.begin() + 13, rest.end()), brushOnly(3, 0xFFFFFF, {emf::kRectangle, {0, 0, 8, 8}}));
}

// Input that is not markup throws XmlError instead of producing a file.
TEST(Emf, TextWithoutMarkupFails) { EXPECT_THROW(toEmf("not a picture", {}), XmlError); }

TEST(ColorRef, Values) {
  const struct {
    const char* colour;
    std::optional<std::uint32_t> ref;
  } cases[] = {
      {"", std::nullopt}, {"none", std::nullopt}, {"transparent", std::nullopt}, {"Transparent", std::nullopt},
      {"#000000", 0}, {"#FF0000", 0xFF}, {"#00ff00", 0xFF00}, {"#0000Ff", 0xFF0000}, {"#123456", 0x563412},
      {"#fff", 0xFFFFFF}, {"#1a2", 0x22AA11}, {"var(--selection)", 15426341}, {"red", 0}, {"#12345", 0},
      {"#gggggg", 0}, {"rgb(1,2,3)", 0}, {"NONE", 0},
  };
  // Red is the low byte, and three-digit hex doubles each digit (#1a2 → 0x22AA11). The empty
  // string, "none", "transparent" and "Transparent" give no colour. "NONE", a named colour, five
  // digits, bad digits and rgb() all fall back to 0, black.
  for (const auto& c : cases) EXPECT_EQ(colorRef(c.colour), c.ref) << c.colour;
}

TEST(FlattenPath, Commands) {
  using P = std::vector<Point>;
  const struct {
    const char* d;
    std::vector<SubPath> paths;
  } cases[] = {
      {"M0,0L10,0Z", {{P{{0, 0}, {10, 0}, {0, 0}}, true}}},
      {"M5,5", {}},
      {"", {}},
      {"M0,0 10,0 10,10", {{P{{0, 0}, {10, 0}, {10, 10}}, false}}},
      {"m10,10 5,0 l0,5 h-5 v-5 z", {{P{{10, 10}, {15, 10}, {15, 15}, {10, 15}, {10, 10}, {10, 10}}, true}}},
      {"M0,0H10V10H0ZL5,5", {{P{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true}, {P{{0, 0}, {5, 5}}, false}}},
      {"M0,0L10,0M20,0L30,0", {{P{{0, 0}, {10, 0}}, false}, {P{{20, 0}, {30, 0}}, false}}},
      {"M0,0A5,5 0 0 1 10,0a5 5 0 1 0 10 10", {{P{{0, 0}, {10, 0}, {20, 10}}, false}}},
      {"M0,0X1 2 3L4,4", {{P{{0, 0}, {4, 4}}, false}}},
      {"M1e1,0L-1e1,0", {{P{{10, 0}, {-10, 0}}, false}}},
      {"M0-5L.5.5", {{P{{0, -5}, {0.5, 0.5}}, false}}},
      {"M0,0L10", {}},
  };
  // Z closes a sub-path by repeating its start, even after a z that already returned there, and a
  // later L goes on from that start in a new sub-path. Numbers after M are further points, and
  // arcs go straight to their end point. An unknown command is skipped along with its numbers. A
  // lone M and a trailing unpaired number leave nothing.
  for (const auto& c : cases) EXPECT_EQ(flattenPath(c.d), c.paths) << c.d;
}

TEST(FlattenPath, CurvesBecomeTwelveSteps) {
  auto near = [](Point a, Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; };
  std::vector<SubPath> cubic = flattenPath("M0,0C0,10 10,10 10,0");
  ASSERT_EQ(cubic.size(), 1u);
  // 13 points: the start plus 12 steps per curve.
  ASSERT_EQ(cubic[0].points.size(), 13u);
  // At t = 0.5 the cubic is (P0 + 3P1 + 3P2 + P3) / 8, so x = (0 + 0 + 30 + 10) / 8 = 5 and y = (0
  // + 30 + 30 + 0) / 8 = 7.5.
  EXPECT_TRUE(near(cubic[0].points[6], {5, 7.5}));
  EXPECT_TRUE(near(cubic[0].points[12], {10, 0}));
  // Quadratic raised to a cubic: its middle is halfway to the control point.
  std::vector<SubPath> quad = flattenPath("M0,0Q5,10 10,0");
  ASSERT_EQ(quad[0].points.size(), 13u);
  // At t = 0.5 the quadratic weighs each end by a quarter and the control by half: y = 0.5 × 10 =
  // 5.
  EXPECT_TRUE(near(quad[0].points[6], {5, 5}));
  // Relative smooth curve: the first control point mirrors the previous second one (10,10) about
  // (10,0), so the second half dips as the first rose.
  std::vector<SubPath> smooth = flattenPath("M0,0C0,10 10,10 10,0s10,-10 10,0");
  // 25 points: 13 for the first curve plus 12 for the second. Point 18 is the middle of the
  // second: (10 + 30 + 60 + 20) / 8 = 15 and (0 − 30 − 30 + 0) / 8 = −7.5.
  ASSERT_EQ(smooth[0].points.size(), 25u);
  EXPECT_TRUE(near(smooth[0].points[18], {15, -7.5}));
  // Without a previous curve, S starts its curve with the current point.
  std::vector<SubPath> lone = flattenPath("M0,0S10,10 10,0");
  // The controls are (0,0) and (10,10) and the end is (10,0), weighed at t = 0.5 by 1/8, 3/8, 3/8
  // and 1/8.
  EXPECT_TRUE(near(lone[0].points[6], {0 * 0.125 + 3 * 0.125 * 10 + 0.125 * 10, 3 * 0.125 * 10}));
}

}  // namespace
}  // namespace rw
