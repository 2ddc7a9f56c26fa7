// The export picture of a GenoMap.
#include "render/export_picture.h"

#include <array>

#include "layout/metrics.h"

namespace rw {

std::string removeHitAreas(std::string_view markup) {
  static constexpr std::array<std::string_view, 3> kHits{{"<rect class=\"hit\"", "<path class=\"hit\"",
                                                          "<polygon class=\"hit\""}};
  std::string out;
  out.reserve(markup.size());
  std::size_t i = 0;
  while (i < markup.size()) {
    std::size_t lt = markup.find('<', i);
    if (lt == std::string_view::npos) break;
    bool hit = false;
    for (std::string_view h : kHits)
      if (markup.compare(lt, h.size(), h) == 0) hit = true;
    if (!hit) {
      out.append(markup.substr(i, lt + 1 - i));
      i = lt + 1;
      continue;
    }
    // Hit areas have no children: they end at the first "/>", and attribute values never hold
    // a raw ">" (values are escaped).
    std::size_t end = markup.find("/>", lt);
    out.append(markup.substr(i, lt - i));
    i = end == std::string_view::npos ? markup.size() : end + 2;
  }
  if (i < markup.size()) out.append(markup.substr(i));
  return out;
}

ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts) {
  const MapExtent e = mapExtent(doc, map);
  SvgRenderer renderer(doc, std::string(map), {}, opts);
  const std::string title(notationTitle(renderer.notation()));
  const std::string markup = removeHitAreas(renderer.render());

  ExportedPicture pic;
  pic.w = e.w;
  pic.h = e.h;
  std::string& s = pic.svg;
  s.reserve(markup.size() + 512);
  MarkupWriter w(s);
  w.open("svg").raw("xmlns", "http://www.w3.org/2000/svg").raw("xmlns:xlink", "http://www.w3.org/1999/xlink");
  s.append(" viewBox=\"");
  appendNumber(s, e.x);
  s.push_back(' ');
  appendNumber(s, e.y);
  s.push_back(' ');
  appendNumber(s, e.w);
  s.push_back(' ');
  appendNumber(s, e.h);
  s.push_back('"');
  w.num("width", e.w).num("height", e.h).content();
  s.append("<desc>");
  appendEscaped(s, title);
  s.append(". Emotional extensions follow the named legend. Clinical fills require a document key.</desc>");
  s.append("<style>text{font-family:Arial,Helvetica,sans-serif}</style>");
  w.open("rect").num("x", e.x).num("y", e.y).num("width", e.w).num("height", e.h).raw("fill", "#fff").end();
  s.append(markup);
  w.close("svg");
  return pic;
}

}  // namespace rw
