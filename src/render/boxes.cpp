// Text boxes (labels and social entities), household outlines, free shapes and ink strokes,
// special symbols and secrets.
#include "render/boxes.h"

#include <algorithm>
#include <cmath>

#include "layout/metrics.h"
#include "model/values.h"
#include "model/vocabulary.h"
#include "render/renderer.h"

namespace rw {

namespace {

constexpr int kBoxFont = 11;
constexpr double kBoxLineHeight = 14;  // lineHeight(11)


// A wrap width in the range wrapText takes.
int wrapWidth(double v) {
  // !(v > 8) also catches NaN, so any width of 8 or less, or not a number, becomes 8. Widths above
  // a billion are capped before the int cast.
  if (!(v > 8)) return 8;
  return v > 1e9 ? 1000000000 : static_cast<int>(v);
}

// The drawn points of Position/Points: each document point (x, y) at (x, -y).
std::vector<Point> drawnPoints(const XmlElement& e) {
  std::vector<Point> points = parsePoints(pathText(&e, "Position/Points"));
  // Negates y for drawing and keeps a zero as 0 instead of -0.
  for (Point& p : points) p.y = p.y == 0 ? 0 : -p.y;
  return points;
}

// "x,y x,y ..." by the number rule.
std::string polygonPoints(std::span<const Point> points) {
  std::string s;
  s.reserve(points.size() * 10);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i) s.push_back(' ');
    appendNumber(s, points[i].x);
    s.push_back(',');
    appendNumber(s, points[i].y);
  }
  return s;
}

// The clip id of a box's picture: "lp_" and the object id with every UTF-16 unit other than an
// ASCII letter, digit or "_" written "_".
std::string pictureClipId(std::string_view id) {
  std::string s = "lp_";
  for (std::size_t i = 0; i < id.size();) {
    const auto c = static_cast<unsigned char>(id[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      s.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // For a non-ASCII byte, the lead byte gives the UTF-8 sequence length. A sequence cut short by
    // the end of the text or by a non-continuation byte is shortened to the bytes that fit, so a
    // stray byte counts as one.
    std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    for (std::size_t k = 1; k < len; ++k)
      if (i + k >= id.size() || (static_cast<unsigned char>(id[i + k]) & 0xC0) != 0x80) len = k;
    // A four-byte character is two UTF-16 units, so it becomes "__". For example, id "a-é😀" gives
    // "lp_a____".
    s.append(len == 4 ? "__" : "_");
    i += len;
  }
  return s;
}

// The lines of a box's text: each paragraph wrapped to the box's inner width; an empty
// paragraph is one empty line.
std::vector<std::string> boxLines(std::string_view text, int widthLimit) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    std::string_view paragraph = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    // A CR just before an LF is dropped, so CRLF text splits like LF text. A CR at the very end of
    // the text, with no LF after it, stays.
    if (lf != std::string_view::npos && !paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    std::optional<WrapResult> wrapped = wrapText(paragraph, kBoxFont, widthLimit, 0, false);
    // A paragraph for which wrapText gives nothing, or no lines, still takes one empty line, so
    // blank lines keep their height.
    if (wrapped && !wrapped->lines.empty())
      for (std::string& line : wrapped->lines) lines.push_back(std::move(line));
    else
      lines.emplace_back();
    // Text ending in a newline therefore ends with an empty line.
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace

double intAttrOr(std::string_view value, double fallback) {
  double v = 0;
  // Blank or whitespace-only input goes straight to the fallback.
  if (trimWhiteSpace(value).empty() || !readLeadingInt(value, v)) return fallback;
  return v;
}

BoxFrame boxFrame(const GenogramDocument& doc, const XmlElement& box) {
  const Point p = doc.pos(&box);
  const XmlElement* position = firstChild(&box, "Position");
  BoxFrame f;
  f.x = p.x;
  // The y coordinate is negated for drawing, as in drawnPoints.
  f.y = p.y == 0 ? 0 : -p.y;
  f.w = intAttrOr(attrOf(position, "Width"), 100);
  f.h = intAttrOr(attrOf(position, "Height"), 40);
  return f;
}

// ---- Boxes ----

void SvgRenderer::box(const XmlElement& E, std::string_view kind) {
  const bool label = kind == "label";
  const BoxFrame f = boxFrame(doc_, E);
  const double x = f.x, y = f.y, w = f.w, h = f.h;
  const XmlElement* textElement = firstChild(&E, "Text");
  const double p = intAttrOr(attrOf(textElement, "Padding"), 5);
  const XmlElement* alignment = firstChild(textElement, "Alignment");
  const bool left = attrOf(alignment, "Horizontal") == "Left";
  const bool top = attrOf(alignment, "Vertical") == "Top";
  const XmlElement* colours = getPath(&E, "Display/Color");
  const std::string content = textOf(textElement);
  // The text wraps at the box width less the padding on both sides, never below 8: a 100-wide box
  // with padding 5 wraps at 90.
  const std::vector<std::string> lines = boxLines(content, wrapWidth(std::max(8.0, w - 2 * p)));

  const std::string id = idOf(&E);
  MarkupWriter m(out);
  std::string klass = "obj ";
  klass += kind;
  if (selected(id)) klass += " sel";
  m.open("g").raw("class", klass).text("data-id", id).content();
  m.open("rect").num("x", x).num("y", y).num("width", w).num("height", h)
      .text("fill", colorOr(attrOf(colours, "Fill"), label ? "none" : "#FFFFE0"))
      .text("stroke", colorOr(attrOf(colours, "Border"), label ? "none" : "#000000")).end();
  // A second rect of class hit covers the same frame; how it looks is left to the page's styles.
  m.open("rect").raw("class", "hit").num("x", x).num("y", y).num("width", w).num("height", h).end();

  // The picture, shown in place of an empty text whether or not picture mode is on.
  const std::string_view pictureId = attrOf(firstChild(&E, "Pictures"), "Primary");
  if (content.empty() && !pictureId.empty()) {
    // A picture with a URL is clipped to the frame and fitted inside it with its proportions kept.
    // A picture known only by id gets a dashed placeholder showing its name, or "Picture".
    if (std::optional<std::string> ref = picUrl(pictureId)) {
      // The clip id is built from the box id, so each box's clip path has its own name.
      const std::string clip = pictureClipId(id);
      m.open("clipPath").raw("id", clip).content();
      m.open("rect").num("x", x).num("y", y).num("width", w).num("height", h).end();
      m.close("clipPath");
      m.open("image").text("href", *ref).num("x", x).num("y", y).num("width", w).num("height", h)
          .raw("preserveAspectRatio", "xMidYMid meet").raw("clip-path", "url(#" + clip + ")").end();
    } else if (const XmlElement* picture = byId(pictureId)) {
      m.open("rect").num("x", x + 2).num("y", y + 2).num("width", w - 4).num("height", h - 4).raw("fill", "#f1f1ee")
          .raw("stroke", "#b9b9b2").raw("stroke-dasharray", "3 2").end();
      std::string name = pathText(picture, "Name");
      text(x + w / 2, y + h / 2 + 4, name.empty() ? std::string_view("Picture") : std::string_view(name), 10, "#77776f",
           "middle");
    }
  }

  // The text lines.
  const double count = static_cast<double>(lines.size());
  // Top alignment starts at the padding plus the font ascent. Otherwise the block of lines is
  // centred on the box middle, with +4 lowering the baseline. Three lines in a box at y 0 with
  // height 40 give baselines at 20 - 14 + 4 = 10, then 24 and 38.
  const double first = top ? y + p + asc(kBoxFont) : y + h / 2 - (count - 1) * kBoxLineHeight / 2 + 4;
  const std::string_view ink = colorOr(attrOf(colours, "Text"), "#000000");
  for (std::size_t k = 0; k < lines.size(); ++k)
    text(left ? x + p : x + w / 2, first + kBoxLineHeight * static_cast<double>(k), lines[k], kBoxFont, ink,
         left ? "start" : "middle");

  m.close("g");
}

// ---- Households ----

void SvgRenderer::household(const XmlElement& E) {
  const std::vector<Point> points = drawnPoints(E);
  // A household needs at least three points to enclose an area; with fewer, nothing is drawn.
  if (points.size() < 3) return;
  const XmlElement* display = firstChild(&E, "Display");
  const XmlElement* colours = firstChild(display, "Color");
  const std::string P = polygonPoints(points);
  const std::string id = idOf(&E);
  MarkupWriter m(out);
  m.open("g").raw("class", selected(id) ? "obj hh sel" : "obj hh").text("data-id", id).raw("data-verts", routeText(points))
      .content();
  m.open("polygon").raw("points", P).text("fill", colorOr(attrOf(colours, "Fill"), "none"))
      .text("stroke", colorOr(attrOf(colours, "Line"), "#008000")).raw("stroke-width", "2");
  // Pattern "." selects a dotted outline.
  if (attrOf(display, "Pattern") == ".") m.raw("stroke-dasharray", "2 3");
  m.end();
  m.open("polygon").raw("class", "hit").raw("points", P).end();
  m.close("g");
}

// ---- Shapes and ink ----

void SvgRenderer::shape(const XmlElement& E) {
  const std::vector<Point> points = drawnPoints(E);
  if (points.size() < 2) return;
  const XmlElement* display = firstChild(&E, "Display");
  const XmlElement* colours = firstChild(display, "Color");
  const std::string_view L = colorOr(attrOf(colours, "Line"), "#000000");
  const std::string id = idOf(&E);
  const bool sel = selected(id);
  MarkupWriter m(out);

  if (E.attr("Ink") == "Y") {
    // An ink stroke is stored as the outline of the stroke, so it is drawn filled.
    std::string d = pathData(points);
    d.push_back('Z');
    m.open("g").raw("class", sel ? "obj shp ink sel" : "obj shp ink").text("data-id", id).content();
    m.open("path").raw("d", d).text("fill", colorOr(attrOf(colours, "Fill"), L)).text("stroke", L)
        .raw("stroke-width", "0.6").raw("stroke-linejoin", "round").end();
    m.open("path").raw("class", "hit").raw("d", d).end();
    m.close("g");
    return;
  }

  // A shape counts as closed only when it has more than two points and ends where it starts; only
  // then is its fill colour used. Two equal points still count as open.
  const bool closed = points.size() > 2 && points.front() == points.back();
  const std::string d = pathData(points);
  m.open("g").raw("class", sel ? "obj shp sel" : "obj shp").text("data-id", id).raw("data-verts", routeText(points))
      .content();
  m.open("path").raw("d", d);
  if (closed)
    m.text("fill", colorOr(attrOf(colours, "Fill"), "none"));
  else
    m.raw("fill", "none");
  m.text("stroke", L).raw("stroke-width", "2").end();
  // The arrow head takes the stroke colour and is added only when Arrow End is "Y"; ink strokes
  // never get one.
  if (attrOf(firstChild(display, "Arrow"), "End") == "Y") appendArrowHead(out, points, L);
  m.open("path").raw("class", "hit").raw("d", d);
  // An open shape's hit path stays unfilled, matching the drawn path.
  if (!closed) m.raw("fill", "none");
  m.end();
  m.close("g");
}

// ---- Special symbols and secrets ----

void SvgRenderer::symbol(const XmlElement& E) {
  const Point c = doc_.pos(&E);
  // n and r are the drawn centre, with r being the negated document y.
  const double n = c.x, r = c.y == 0 ? 0 : -c.y;
  const int sizeNo = doc_.sizeOf(&E);
  const double a = halfSize(sizeNo);
  const std::string_view C = colorOr(E.attr("Color"), "#000000");
  // l is 1.1 times the half-size and u is half of it. With a = 10, l = 11 and each wave bends by u
  // * 1.4 = 7.
  const double l = 1.1 * a, u = a / 2;

  // One S-shaped wave 2lk wide starting at (n - lk, r + dy): first dipping down, then rising.
  auto wave = [&](std::string& d, double dy, double k) {
    // The curve runs lk to the centre, then the mirrored s segment runs lk beyond it. With a = 10
    // and k = 1 the wave spans n - 11 to n + 11; k = 0.8 narrows it to 80 %.
    const double lk = l * k, half = lk / 2, rise = u * 1.4;
    d.push_back('M');
    appendNumber(d, n - lk);
    d.push_back(',');
    appendNumber(d, r + dy);
    d.push_back('c');
    appendNumber(d, half);
    d.push_back(',');
    appendNumber(d, rise);
    d.push_back(' ');
    appendNumber(d, half);
    d.push_back(',');
    appendNumber(d, rise);
    d.push_back(' ');
    appendNumber(d, lk);
    d.append(",0s");
    appendNumber(d, half);
    d.push_back(',');
    appendNumber(d, -rise);
    d.push_back(' ');
    appendNumber(d, lk);
    d.append(",0");
  };

  // Symbols carry an ID; one without is still addressed by its object key.
  const std::string id = idOf(&E);
  const bool sel = selected(id);
  MarkupWriter m(out);
  m.open("g").raw("class", sel ? "obj sym sel" : "obj sym").text("data-id", id).content();
  // The selection box pads the hit area by 3 on every side.
  if (sel)
    m.open("rect").raw("class", "selbox").num("x", n - l - 3).num("y", r - a - 3).num("width", 2 * l + 6)
        .num("height", 2 * a + 6).end();
  if (E.tag == "Secret") {
    PathWriter d;
    // A filled triangle whose base corners sit a/2 either side of the centre and a/3 below it,
    // with the apex a/2.5 above.
    d.M(n - a / 2, r + a / 3).L(n, r - a / 2.5).L(n + a / 2, r + a / 3).Z();
    m.open("path").raw("d", d.str()).text("fill", C).raw("stroke", "none").end();
  } else {
    std::string d;
    if (E.attr("Symbol") == "MultipleCultures") {
      // Two narrower waves a/3 above and below the centre; any other symbol gets one full wave
      // through the centre.
      wave(d, -a / 3, 0.8);
      wave(d, a / 3, 0.8);
    } else {
      wave(d, 0, 1);
    }
    m.open("path").raw("d", d).raw("fill", "none").text("stroke", C).num("stroke-width", sizeStrokeWidth(sizeNo))
        .raw("stroke-linecap", "round").end();
  }
  // The hit rect is 2l by 2a around the centre, so it is 1.1 times wider than it is tall.
  m.open("rect").raw("class", "hit").num("x", n - l).num("y", r - a).num("width", 2 * l).num("height", 2 * a).end();
  m.close("g");
}

}  // namespace rw
