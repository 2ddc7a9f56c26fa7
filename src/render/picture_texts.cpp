#include "render/picture_texts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "layout/metrics.h"
#include "model/xml.h"
#include "render/emf.h"
#include "render/flatten_path.h"
#include "render/svg_numbers.h"

namespace rw {
namespace {

using platform::PictureText;

struct Box {
  double left, top, right, bottom;
  bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// One drawn element of the picture in document order: its extent (grown to be sure), and for a
// text of the renderer's plain form, the text as it would be drawn apart.
struct Drawn {
  Box box;
  XmlElement* element = nullptr;
  XmlElement* parent = nullptr;
  std::optional<PictureText> text;
};

// Extents filed under square cells, to find whether a box meets any filed one.
class BoxGrid {
 public:
  void add(const Box& b) {
    if (cellsOf(b) > kMostCells) {
      huge_.push_back(b);
      return;
    }
    forCells(b, [&](long long key) { cells_[key].push_back(b); });
  }
  bool meetsAny(const Box& b) const {
    for (const Box& h : huge_)
      if (h.meets(b)) return true;
    bool any = false;
    forCells(b, [&](long long key) {
      if (any) return;
      auto at = cells_.find(key);
      if (at == cells_.end()) return;
      for (const Box& filed : at->second)
        if (filed.meets(b)) any = true;
    });
    return any;
  }

 private:
  static constexpr double kCell = 256;
  static constexpr long long kMostCells = 4096;  // a box over more cells is checked on its own
  static long long cell(double v) { return static_cast<long long>(std::floor(v / kCell)); }
  static long long cellsOf(const Box& b) {
    return (cell(b.right) - cell(b.left) + 1) * (cell(b.bottom) - cell(b.top) + 1);
  }
  template <typename Visit>
  static void forCells(const Box& b, Visit&& visit) {
    for (long long cx = cell(b.left); cx <= cell(b.right); ++cx)
      for (long long cy = cell(b.top); cy <= cell(b.bottom); ++cy) visit((cx << 32) ^ (cy & 0xffffffffLL));
  }
  std::unordered_map<long long, std::vector<Box>> cells_;
  std::vector<Box> huge_;
};

double number(const XmlElement& e, std::string_view name) { return svgNumber(e.attr(name)).value_or(0); }

std::optional<double> number(std::optional<std::string_view> value) {
  return value ? svgNumber(*value) : std::nullopt;
}

// Walks the picture in document order, noting every drawn element with its extent; fails on
// markup whose extent is not known here.
class PictureWalk {
 public:
  explicit PictureWalk(double unitsPerPixel) : unitsPerPixel_(unitsPerPixel) {}

  bool walk(XmlElement& e, XmlElement* parent, double strokeWidth) {
    static const std::unordered_set<std::string_view> kNotDrawn = {"defs", "clipPath", "style", "desc", "title", "metadata"};
    if (kNotDrawn.count(e.tag)) return true;
    for (std::string_view geometry : {"transform", "style", "filter", "mask", "marker-start", "marker-mid", "marker-end"})
      if (e.hasAttr(geometry)) return false;
    if (e.hasAttr("stroke-width")) strokeWidth = svgNumber(e.attr("stroke-width")).value_or(1);
    const double grow = std::max(0.0, strokeWidth) / 2 + 2;
    if (e.tag == "svg" ? parent == nullptr : e.tag == "g") {
      for (const XmlNode& kid : e.kids)
        if (kid.element && !walk(*kid.element, &e, strokeWidth)) return false;
      return true;
    }
    if (e.tag == "rect" || e.tag == "image") {
      const double x = number(e, "x"), y = number(e, "y");
      return note(e, parent, {x, y, x + number(e, "width"), y + number(e, "height")}, grow);
    }
    if (e.tag == "circle" || e.tag == "ellipse") {
      const double cx = number(e, "cx"), cy = number(e, "cy");
      const double rx = number(e, e.tag == "circle" ? "r" : "rx"), ry = number(e, e.tag == "circle" ? "r" : "ry");
      return note(e, parent, {cx - rx, cy - ry, cx + rx, cy + ry}, grow);
    }
    if (e.tag == "line") {
      const double x1 = number(e, "x1"), y1 = number(e, "y1"), x2 = number(e, "x2"), y2 = number(e, "y2");
      return note(e, parent, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, grow);
    }
    if (e.tag == "polygon" || e.tag == "polyline") {
      const std::vector<double> values = svgNumberList(e.attr("points"));
      std::vector<Point> points;
      for (std::size_t k = 0; k + 1 < values.size(); k += 2) points.push_back({values[k], values[k + 1]});
      return noteShape(e, parent, points, grow);
    }
    if (e.tag == "path") return path(e, parent, grow);
    if (e.tag == "text") return text(e, parent);
    return false;  // anything else: its extent is not known here
  }

  std::vector<Drawn> drawn;

 private:
  double unitsPerPixel_;  // a text's extent reaches a pixel further: the pixels it shares with a neighbour
  bool note(XmlElement& e, XmlElement* parent, Box b, double grow) {
    drawn.push_back({{b.left - grow, b.top - grow, b.right + grow, b.bottom + grow}, &e, parent, std::nullopt});
    return true;
  }

  bool noteShape(XmlElement& e, XmlElement* parent, const std::vector<Point>& points, double grow) {
    if (points.empty()) return true;  // nothing drawn
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
      b.left = std::min(b.left, p.x), b.top = std::min(b.top, p.y);
      b.right = std::max(b.right, p.x), b.bottom = std::max(b.bottom, p.y);
    }
    return note(e, parent, b, grow);
  }

  // Path data as the flattened points; curves, which flattening replaces by points along them,
  // grown by a hundredth of their extent besides. Arcs (flattened to their chord) and smooth
  // quadratics are not bounded here.
  bool path(XmlElement& e, XmlElement* parent, double grow) {
    const std::string_view d = e.attr("d");
    if (d.find_first_of("AaTt") != std::string_view::npos) return false;
    std::vector<Point> points;
    for (const SubPath& sub : flattenPath(d)) points.insert(points.end(), sub.points.begin(), sub.points.end());
    if (!noteShape(e, parent, points, grow)) return false;
    if (d.find_first_of("CcSsQq") != std::string_view::npos && !points.empty()) {
      Box& b = drawn.back().box;
      const double more = std::max(b.right - b.left, b.bottom - b.top) / 100;
      b = {b.left - more, b.top - more, b.right + more, b.bottom + more};
    }
    return true;
  }

  // A text of the renderer's plain form (x, y, font-size, a #RRGGBB or #RGB fill, stroke none,
  // text-anchor; one text child without runs of white space) can be drawn apart; another text
  // stays with its extent.
  bool text(XmlElement& e, XmlElement* parent) {
    std::string content;
    for (const XmlNode& kid : e.kids) {
      if (kid.element) return false;  // runs of text inside: not bounded here
      content += kid.text;
    }
    const double x = number(e, "x"), y = number(e, "y");
    const double size = number(e.hasAttr("font-size") ? std::optional<std::string_view>(e.attr("font-size")) : std::nullopt)
                            .value_or(16);
    const std::string_view anchor = e.attr("text-anchor");
    // The advance width of the text metrics (Liberation Sans, the face drawn for Arial) and the
    // face's ascent and descent (0.905 and 0.212 of the size), each grown by a tenth of the size
    // and a unit, for glyphs that reach beyond their advance, and by a pixel, which antialiasing
    // shares with whatever lies beside it.
    const double width = scaledTextWidth(content, size);
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    const double margin = size / 10 + 1 + unitsPerPixel_;
    drawn.push_back({{left - margin, y - size * 0.905 - margin, left + width + margin, y + size * 0.212 + margin}, &e, parent,
                     plainText(e, content, x, y, size, anchor)});
    return true;
  }

  static std::optional<PictureText> plainText(const XmlElement& e, const std::string& content, double x, double y,
                                              double size, std::string_view anchor) {
    for (const XmlAttr& a : e.attrs) {
      static const std::unordered_set<std::string_view> kPlain = {"x", "y", "font-size", "fill", "stroke", "text-anchor"};
      if (!kPlain.count(a.name)) return std::nullopt;
    }
    if (e.attr("stroke") != "none" || !(size > 0) || content.empty()) return std::nullopt;
    if (!svgNumber(e.attr("x")) || !svgNumber(e.attr("y"))) return std::nullopt;
    // White space that SVG collapses or drops is left to the SVG's own reader.
    if (content.front() == ' ' || content.back() == ' ' || content.find("  ") != std::string::npos ||
        content.find_first_of("\t\r\n") != std::string::npos)
      return std::nullopt;
    const std::string_view fill = e.attr("fill");
    if (fill.size() != 7 && fill.size() != 4) return std::nullopt;
    if (fill[0] != '#' || fill.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string_view::npos) return std::nullopt;
    const std::optional<std::uint32_t> colour = colorRef(fill);  // 0x00BBGGRR
    if (!colour) return std::nullopt;
    PictureText text;
    text.x = x, text.y = y, text.size = size, text.content = content;
    text.rgb = ((*colour & 0xFF) << 16) | (*colour & 0xFF00) | ((*colour >> 16) & 0xFF);
    if (anchor == "middle") text.anchor = PictureText::Anchor::middle;
    else if (anchor == "end") text.anchor = PictureText::Anchor::end;
    else if (!anchor.empty() && anchor != "start") return std::nullopt;
    return text;
  }
};

}  // namespace

std::optional<TextsApart> takeTextsApart(std::string_view svg, double unitsPerPixel) {
  std::unique_ptr<XmlElement> root;
  try {
    root = parsePictureSvg(svg);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!root || root->tag != "svg") return std::nullopt;
  PictureWalk walk(std::max(0.0, unitsPerPixel));
  if (!walk.walk(*root, nullptr, 1)) return std::nullopt;

  // From the last drawn element to the first: a text meeting nothing that stays in the picture
  // after it is taken out; everything else stays.
  BoxGrid staying;
  std::vector<const Drawn*> apart;
  for (auto it = walk.drawn.rbegin(); it != walk.drawn.rend(); ++it) {
    if (it->text && !staying.meetsAny(it->box)) {
      apart.push_back(&*it);
      continue;
    }
    staying.add(it->box);
  }
  if (apart.empty()) return std::nullopt;

  TextsApart out;
  out.texts.reserve(apart.size());
  std::unordered_set<const XmlElement*> removed;
  for (auto it = apart.rbegin(); it != apart.rend(); ++it) {
    out.texts.push_back(*(*it)->text);
    removed.insert((*it)->element);
  }
  std::unordered_set<XmlElement*> parents;
  for (const Drawn* d : apart) parents.insert(d->parent);
  for (XmlElement* parent : parents) {
    parent->keepKids([&](const XmlNode& kid) { return !(kid.element && removed.count(kid.element.get())); });
  }
  out.svg.reserve(svg.size());
  appendXml(out.svg, *root);
  return out;
}

}  // namespace rw
