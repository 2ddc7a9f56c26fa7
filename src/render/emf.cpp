// From picture markup to EMF records: the walk over the element tree with its inherited paint.
#include "render/emf.h"

#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "layout/metrics.h"
#include "platform/utf8.h"
#include "render/emf_records.h"
#include "render/flatten_path.h"
#include "render/svg_numbers.h"

namespace rw {

namespace {

constexpr double kUnits = 8;  // logical units per drawing unit
// Red sits in the low byte, as colorRef builds colours.
constexpr std::uint32_t kSelectionColour = 0xEB6325;  // #2563EB
// What the records of one element of a drawing take on average (a person's picture: about 100).
constexpr std::size_t kBytesPerElement = 128;

// Halves round toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
std::int32_t roundHalfUp32(double v) { return static_cast<std::int32_t>(std::floor(v + 0.5)); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The paint an element hands down to its children; an absent attribute is nothing, a present
// one keeps even its empty value.
struct Paint {
  std::optional<std::string_view> stroke, fill, dash, cap;
  double width = 1;  // not a number when a stroke-width was given that is none
};

std::optional<std::string_view> attrIfPresent(const XmlElement& e, std::string_view name) {
  if (const XmlText* v = e.attrs.find(name)) return std::string_view(*v);
  return std::nullopt;
}

// A missing or unreadable attribute counts as 0.
double numberAttr(const XmlElement& e, std::string_view name) { return svgNumber(e.attr(name)).value_or(0); }

// The element's own text as the reader gives it.
std::string ownText(const XmlElement& e) {
  std::string text;
  // Only direct text children are joined; text nested inside child elements is not included.
  for (const XmlNode& kid : e.kids)
    if (kid.isText()) text += kid.text;
  return text;
}

// UTF-16 units, each character's advance on its first unit (a character outside the Basic
// Multilingual Plane: the whole width on its high surrogate, none on the low one).
emf::TextRun textRun(std::string_view text, double size) {
  emf::TextRun run;
  run.units.reserve(text.size());
  run.advances.reserve(text.size());
  const int key = nearestFontKey(size);  // found once for the whole text
  forEachUnit(text, [&](char16_t unit, std::size_t begin, std::size_t end) {
    run.units.push_back(unit);
    // Each unit gets its character's width measured alone, scaled to logical units: a width of 6.3
    // gives 50. A unit with an empty byte range gets 0.
    run.advances.push_back(begin == end ? 0 : roundHalfUp32(scaledTextWidth(text.substr(begin, end - begin), size, key) * kUnits));
  });
  return run;
}

class EmfConverter {
 public:
  EmfConverter(const XmlElement& svg, const EmfImageTable& images) : root_(svg), images_(images) {
    // A missing viewBox counts as 0 0 100 100; one without exactly four numbers leaves the
    // defaults in place.
    const std::vector<double> box = svgNumberList(svg.hasAttr("viewBox") ? svg.attr("viewBox") : "0 0 100 100");
    if (box.size() == 4) {
      vx_ = box[0];
      vy_ = box[1];
      vw_ = box[2];
      vh_ = box[3];
    }
    // This must run before the reserve, because it also counts elements_.
    collectClipPaths(svg);
    // Reserves the header, 1024 spare bytes and 128 bytes per element: 50 elements reserve the
    // header plus 7424 bytes.
    records_.reserve(emf::kHeaderSize + 1024 + elements_ * kBytesPerElement);
  }

  platform::Bytes run() {
    records_.setMapMode(8);  // MM_ANISOTROPIC
    // The window is the viewBox in logical units and the viewport is the viewBox in device units,
    // so each drawing unit spans 8 logical units. A 200 × 100 viewBox gives a window of 1600 × 800
    // and a viewport of 200 × 100.
    records_.setWindowExt(static_cast<std::int32_t>(std::ceil(vw_ * kUnits)), static_cast<std::int32_t>(std::ceil(vh_ * kUnits)));
    records_.setWindowOrg(0, 0);
    records_.setViewportExt(static_cast<std::int32_t>(std::ceil(vw_)), static_cast<std::int32_t>(std::ceil(vh_)));
    records_.setViewportOrg(0, 0);
    records_.setBkMode(1);        // TRANSPARENT
    records_.setPolyFillMode(1);  // ALTERNATE
    // The root starts from empty paint, with width 1 and nothing inherited.
    walk(root_, Paint{});
    records_.eof();
    return records_.finish(static_cast<std::int32_t>(std::ceil(vw_)), static_cast<std::int32_t>(std::ceil(vh_)));
  }

 private:
  // Also counts the elements, to size the buffer.
  void collectClipPaths(const XmlElement& e) {
    for (const XmlNode& kid : e.kids) {
      if (!kid.isElement()) continue;
      ++elements_;
      // With repeated ids, emplace keeps the first clipPath. The keys view the elements' own id
      // text, so they live as long as the tree.
      if (kid.element->tag == "clipPath") clipPaths_.emplace(kid.element->attr("id"), kid.element.get());
      collectClipPaths(*kid.element);
    }
  }

  emf::LogicalPoint point(double x, double y) const {
    // Shifts by the viewBox origin, then scales by 8: with vx 10, an x of 12.3 gives 18.4, rounded
    // to 18.
    return {roundHalfUp32((x - vx_) * kUnits), roundHalfUp32((y - vy_) * kUnits)};
  }
  emf::LogicalBox box(double x0, double y0, double x1, double y1) const {
    const emf::LogicalPoint a = point(x0, y0), b = point(x1, y1);
    return {a.x, a.y, b.x, b.y};
  }

  static Paint inherit(const XmlElement& e, const Paint& parent) {
    Paint paint = parent;
    if (auto v = attrIfPresent(e, "stroke")) paint.stroke = v;
    if (auto v = attrIfPresent(e, "fill")) paint.fill = v;
    if (auto v = attrIfPresent(e, "stroke-dasharray")) paint.dash = v;
    if (auto v = attrIfPresent(e, "stroke-linecap")) paint.cap = v;
    if (auto v = attrIfPresent(e, "stroke-width")) paint.width = svgNumber(*v).value_or(std::nan(""));
    return paint;
  }

  void walk(const XmlElement& e, const Paint& parent) {
    // Clip paths are drawn only through beginClip; defs and style are never drawn.
    if (e.tag == "clipPath" || e.tag == "defs" || e.tag == "style") return;
    const Paint paint = inherit(e, parent);
    // Groups draw nothing themselves; they only hand their paint down.
    if (e.tag == "g" || e.tag == "svg") {
      for (const XmlNode& kid : e.kids)
        if (kid.isElement()) walk(*kid.element, paint);
      return;
    }
    const bool clipped = beginClip(e);
    // Text gets the parent's paint rather than its own merged paint; text() reads its own fill
    // itself.
    if (e.tag == "text") text(e, parent);
    else if (e.tag == "image") image(e);
    else paintedShape(e, paint);
    // restoreDC undoes the saveDC of beginClip, dropping the clip after this one element.
    if (clipped) records_.restoreDC();
  }

  // Sets the clip of a clip-path="url(#id)" naming a collected clip path.
  bool beginClip(const XmlElement& e) {
    const std::string_view ref = e.attr("clip-path");
    // Accepts only the exact form url(#id). The minimum of 7 characters requires a non-empty id.
    if (ref.size() < 7 || ref.substr(0, 5) != "url(#" || ref.back() != ')') return false;
    auto it = clipPaths_.find(ref.substr(5, ref.size() - 6));
    if (it == clipPaths_.end()) return false;
    records_.saveDC();
    records_.beginPath();
    for (const XmlNode& kid : it->second->kids)
      if (kid.isElement()) shapeRecords(*kid.element);
    records_.endPath();
    records_.selectClipPath(1);  // RGN_AND
    return true;
  }

  void paintedShape(const XmlElement& e, const Paint& paint) {
    const bool path = e.tag == "path";
    std::optional<std::uint32_t> brushColour;
    // A path with no fill or an empty fill gets no brush, while other shapes without fill are
    // filled black, the SVG default. A fill of "none" gives colorRef nothing, so no brush either.
    if (!(path && (!paint.fill || paint.fill->empty()))) brushColour = colorRef(paint.fill.value_or("#000000"));

    std::optional<std::uint32_t> pen;
    if (paint.stroke)
      if (std::optional<std::uint32_t> colour = colorRef(*paint.stroke)) pen = makePen(*colour, paint);
    // Without a pen, the null pen is selected so the previous element's pen is not reused. makePen
    // selects its own pen.
    if (!pen) records_.selectObject(emf::kNullPen);

    std::optional<std::uint32_t> brush;
    if (brushColour) {
      brush = records_.createBrush(*brushColour);
      records_.selectObject(*brush);
    } else {
      records_.selectObject(emf::kNullBrush);
    }
    shapeRecords(e);
    // The null objects are selected before each delete, so the handle being deleted is no longer
    // selected.
    for (const std::optional<std::uint32_t>& handle : {pen, brush}) {
      if (!handle) continue;
      records_.selectObject(emf::kNullPen);
      records_.selectObject(emf::kNullBrush);
      records_.deleteObject(*handle);
    }
  }

  std::uint32_t makePen(std::uint32_t colour, const Paint& paint) {
    // A width of none (NaN) or 0 draws 1 unit wide.
    const double width = std::isnan(paint.width) || paint.width == 0 ? 1 : paint.width;
    std::vector<std::int32_t> dashes;
    for (double entry : svgNumberList(paint.dash.value_or("")))
      dashes.push_back(std::max(1, roundHalfUp32(entry * kUnits)));
    const std::string_view cap = paint.cap.value_or("round");
    std::uint32_t style = emf::kPenGeometric + (dashes.empty() ? 0 : emf::kPenUserStyle);
    // A missing cap counts as round and adds no cap or join flags. Square gets a square cap with a
    // mitred join; any other value gets a flat cap with a mitred join.
    if (cap == "square") style += emf::kPenEndCapSquare + emf::kPenJoinMiter;
    else if (cap != "round") style += emf::kPenEndCapFlat + emf::kPenJoinMiter;
    const std::uint32_t handle = records_.createPen(style, std::max(1, roundHalfUp32(width * kUnits)), colour, dashes);
    records_.selectObject(handle);
    return handle;
  }

  // The records that draw (or, inside a path bracket, outline) one shape.
  void shapeRecords(const XmlElement& e) {
    if (e.tag == "rect") {
      const double x = numberAttr(e, "x"), y = numberAttr(e, "y");
      records_.rectangle(box(x, y, x + numberAttr(e, "width"), y + numberAttr(e, "height")));
    } else if (e.tag == "circle") {
      const double cx = numberAttr(e, "cx"), cy = numberAttr(e, "cy"), r = numberAttr(e, "r");
      records_.ellipse(box(cx - r, cy - r, cx + r, cy + r));
    } else if (e.tag == "polygon") {
      const std::vector<double> numbers = svgNumberList(e.attr("points"));
      std::vector<emf::LogicalPoint> points;
      points.reserve(numbers.size() / 2);
      for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) points.push_back(point(numbers[k], numbers[k + 1]));
      // A polygon needs at least two points, and an odd trailing number is ignored.
      if (points.size() >= 2) records_.poly(emf::kPolygon, points);
    } else if (e.tag == "path") {
      for (const SubPath& sub : flattenPath(e.attr("d"))) {
        std::vector<emf::LogicalPoint> points;
        points.reserve(sub.points.size());
        for (const Point& p : sub.points) points.push_back(point(p.x, p.y));
        // Each flattened subpath becomes its own polygon or polyline, so curves are drawn as
        // straight segments.
        records_.poly(sub.closed ? emf::kPolygon : emf::kPolyline, points);
      }
    }
  }

  void text(const XmlElement& e, const Paint& parent) {
    const std::string content = ownText(e);
    if (content.empty()) return;
    // The font size is 11 when the attribute is absent or unreadable.
    const double size = e.hasAttr("font-size") ? svgNumber(e.attr("font-size")).value_or(11) : 11;
    std::optional<std::uint32_t> colour = colorRef(e.attr("fill"));
    // The element's own fill wins, then the inherited fill; with neither, the text is black.
    if (!colour && parent.fill) colour = colorRef(*parent.fill);
    const std::string_view weight = e.attr("font-weight");
    const bool bold = weight == "bold" || weight == "600";

    records_.selectObject(font(size, bold));
    const std::string_view anchor = e.attr("text-anchor");
    // Text always aligns on the baseline; middle centres it, end right-aligns it, and anything
    // else aligns it left.
    records_.setTextAlign(emf::kAlignBaseline + (anchor == "middle" ? emf::kAlignCenter : anchor == "end" ? emf::kAlignRight : 0));
    records_.setTextColor(colour.value_or(0));
    records_.extTextOut(point(numberAttr(e, "x"), numberAttr(e, "y")), textRun(content, size));
    records_.selectObject(emf::kNullPen);
  }

  // The font of a size and weight, made once and kept.
  std::uint32_t font(double size, bool bold) {
    auto [it, added] = fonts_.try_emplace({size, bold}, 0);
    // The height is negative and scaled to logical units: size 11 gives -88.
    if (added) it->second = records_.createFont(-roundHalfUp32(size * kUnits), bold ? 700 : 400);
    return it->second;
  }

  void image(const XmlElement& e) {
    std::string_view href = e.attr("href");
    // href is read first; xlink:href is used only when href is absent.
    if (!e.hasAttr("href")) href = e.attr("xlink:href");
    auto it = images_.find(std::string(href));
    // An image missing from the table, or with no width or height, is skipped.
    if (it == images_.end() || it->second.w <= 0 || it->second.h <= 0) return;
    const double x = numberAttr(e, "x"), y = numberAttr(e, "y");
    records_.stretchDIBits(box(x, y, x + numberAttr(e, "width"), y + numberAttr(e, "height")), it->second);
  }

  const XmlElement& root_;
  const EmfImageTable& images_;
  double vx_ = 0, vy_ = 0, vw_ = 100, vh_ = 100;
  std::size_t elements_ = 0;
  std::unordered_map<std::string_view, const XmlElement*> clipPaths_;
  // Keyed by size and weight, so each pair creates one font object.
  std::map<std::pair<double, bool>, std::uint32_t> fonts_;
  emf::Records records_;
};

}  // namespace

std::optional<std::uint32_t> colorRef(std::string_view colour) {
  if (colour.empty() || colour == "none" || colour == "transparent" || colour == "Transparent") return std::nullopt;
  // Any CSS variable stands for the selection colour.
  if (colour.substr(0, 4) == "var(") return kSelectionColour;
  // In the #rgb form each digit is repeated (times 17), so #f80 gives 255, 136 and 0. The #rrggbb
  // form reads the digits in pairs. The result is red + green × 256 + blue × 65536.
  if (colour[0] == '#' && (colour.size() == 7 || colour.size() == 4)) {
    const std::size_t digits = colour.size() - 1;
    std::uint32_t channels[3] = {0, 0, 0};
    for (std::size_t k = 0; k < digits; ++k) {
      const int d = hexDigit(colour[1 + k]);
      // A bad hex digit, or any other colour form, gives black (0) rather than nothing.
      if (d < 0) return 0;
      if (digits == 3) channels[k] = static_cast<std::uint32_t>(d * 17);
      else channels[k / 2] = channels[k / 2] * 16 + static_cast<std::uint32_t>(d);
    }
    return channels[0] + channels[1] * 256 + channels[2] * 65536;
  }
  return 0;
}

std::unique_ptr<XmlElement> parsePictureSvg(std::string_view svg) {
  std::size_t start = 0;
  while (start < svg.size() && (svg[start] == ' ' || svg[start] == '\n' || svg[start] == '\r' || svg[start] == '\t')) ++start;
  if (svg.substr(start, 5) == "<?xml") {
    const std::size_t end = svg.find("?>", start);
    start = end == std::string_view::npos ? svg.size() : end + 2;
  }
  return parseXml(svg.substr(start));
}

platform::Bytes toEmf(const XmlElement& svg, const EmfImageTable& images) { return EmfConverter(svg, images).run(); }

platform::Bytes toEmf(std::string_view svg, const EmfImageTable& images) {
  const std::unique_ptr<XmlElement> root = parsePictureSvg(svg);
  return toEmf(*root, images);
}

}  // namespace rw
