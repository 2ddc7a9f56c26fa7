// The export picture of a GenoMap.
#include "render/export_picture.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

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

void appendSvgOpening(std::string& out, double x, double y, double w, double h, double width, double height,
                      std::string_view preserveAspectRatio) {
  MarkupWriter m(out);
  m.open("svg").raw("xmlns", "http://www.w3.org/2000/svg").raw("xmlns:xlink", "http://www.w3.org/1999/xlink");
  out.append(" viewBox=\"");
  appendNumber(out, x);
  out.push_back(' ');
  appendNumber(out, y);
  out.push_back(' ');
  appendNumber(out, w);
  out.push_back(' ');
  appendNumber(out, h);
  out.push_back('"');
  if (width > 0 && height > 0) m.num("width", width).num("height", height);
  if (!preserveAspectRatio.empty()) m.raw("preserveAspectRatio", preserveAspectRatio);
  m.content();
}

namespace {

// The options' resolver with its references turned into data URLs, each made once.
PictureResolver inliningResolver(const PictureResolver& resolve, const PhotoLinks& photos) {
  if (!resolve) return {};
  auto made = std::make_shared<std::unordered_map<std::string, std::optional<std::string>>>();
  return [resolve, &photos, made](std::string_view pictureId) -> std::optional<std::string> {
    std::optional<std::string> reference = resolve(pictureId);
    if (!reference) return std::nullopt;
    auto [it, added] = made->try_emplace(*reference);
    if (added) {
      if (const LinkedPhoto* photo = photos.byReference(*reference)) it->second = dataUrl(photo->mediaType, *photo->bytes);
      else if (isImageDataUrl(*reference)) it->second = *reference;
    }
    return it->second;
  };
}

}  // namespace

ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts,
                              const PhotoLinks& photos) {
  const MapExtent e = mapExtent(doc, map);
  RenderOptions inlined = opts;
  inlined.pictures = inliningResolver(opts.pictures, photos);
  inlined.cullTo.reset();
  SvgRenderer renderer(doc, std::string(map), {}, std::move(inlined));
  const std::string title(notationTitle(renderer.notation()));
  const std::string markup = removeHitAreas(renderer.render());

  ExportedPicture pic;
  pic.x = e.x;
  pic.y = e.y;
  pic.w = e.w;
  pic.h = e.h;
  std::string& s = pic.svg;
  s.reserve(markup.size() + 512);
  appendSvgOpening(s, e.x, e.y, e.w, e.h, e.w, e.h);
  s.append("<desc>");
  appendEscaped(s, title);
  s.append(". Emotional extensions follow the named legend. Clinical fills require a document key.</desc>");
  s.append("<style>text{font-family:");
  s.append(kPictureFontFamily);
  s.append("}</style>");
  MarkupWriter w(s);
  w.open("rect").num("x", e.x).num("y", e.y).num("width", e.w).num("height", e.h).raw("fill", "#fff").end();
  s.append(markup);
  w.close("svg");
  return pic;
}

ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts) {
  return exportPicture(doc, map, opts, photoLinks());
}

}  // namespace rw
