// The export picture of a GenoMap.
#include "render/export_picture.h"

#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

namespace {

constexpr std::string_view kClipOpening = "<clipPath id=\"";
constexpr std::string_view kClipClosing = "</clipPath>";

// The ids that some url(#...) of the markup names.
std::unordered_set<std::string_view> referencedIds(std::string_view markup) {
  std::unordered_set<std::string_view> ids;
  constexpr std::string_view kUrl = "url(#";
  for (std::size_t at = markup.find(kUrl); at != std::string_view::npos; at = markup.find(kUrl, at + 1)) {
    const std::size_t from = at + kUrl.size();
    const std::size_t to = markup.find(')', from);
    if (to == std::string_view::npos) break;
    ids.insert(markup.substr(from, to - from));
  }
  return ids;
}

// The length of the attribute at `at` when it is one the editor reads and a picture does not
// show (class or data-*, written ` name="value"`), else 0. Texts and values are escaped, so a
// quote is always an attribute's: ` name="` cannot occur in a text, and the next quote ends the
// value.
std::size_t editorAttributeLength(std::string_view markup, std::size_t at) {
  const std::string_view rest = markup.substr(at);
  std::size_t name = 0;
  if (rest.starts_with(" class")) {
    name = 6;
  } else if (rest.starts_with(" data-")) {
    name = 6;
    while (name < rest.size() && (std::islower(static_cast<unsigned char>(rest[name])) || rest[name] == '-')) ++name;
  }
  if (name == 0 || rest.substr(name, 2) != "=\"") return 0;
  const std::size_t end = rest.find('"', name + 2);
  return end == std::string_view::npos ? 0 : end + 1;
}

}  // namespace

std::string removeEditorMarkup(std::string_view markup) {
  const std::unordered_set<std::string_view> used = referencedIds(markup);
  std::string out;
  out.reserve(markup.size());
  std::size_t copied = 0;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    const char c = markup[at];
    if (c == ' ') {
      if (const std::size_t length = editorAttributeLength(markup, at)) {
        out.append(markup.substr(copied, at - copied));
        at += length - 1;
        copied = at + 1;
      }
    } else if (c == '<' && markup.compare(at, kClipOpening.size(), kClipOpening) == 0) {
      const std::size_t idFrom = at + kClipOpening.size();
      const std::size_t idTo = markup.find('"', idFrom);
      const std::size_t end = markup.find(kClipClosing, at);
      if (idTo == std::string_view::npos || end == std::string_view::npos) continue;
      if (used.count(markup.substr(idFrom, idTo - idFrom))) continue;
      out.append(markup.substr(copied, at - copied));
      at = end + kClipClosing.size() - 1;
      copied = at + 1;
    }
  }
  out.append(markup.substr(std::min(copied, markup.size())));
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

// The stand-alone picture of the renderer's markup: the opening tag showing `box` of the drawing
// at width x height, the description, the text style, the white ground of the map's extent and
// the markup.
std::string framedPicture(Notation notation, std::string_view markup, const MapExtent& e, const DrawingRect& box,
                          double width, double height, std::string_view preserveAspectRatio) {
  const std::string title(notationTitle(notation));
  std::string s;
  s.reserve(markup.size() + 512);
  appendSvgOpening(s, box.left, box.top, box.right - box.left, box.bottom - box.top, width, height,
                   preserveAspectRatio);
  s.append("<desc>");
  appendEscaped(s, title);
  s.append(". Emotional extensions follow the named legend. Clinical fills require a document key.</desc>");
  s.append("<style>text{font-family:Arial,Helvetica,sans-serif}</style>");
  MarkupWriter w(s);
  w.open("rect").num("x", e.x).num("y", e.y).num("width", e.w).num("height", e.h).raw("fill", "#fff").end();
  s.append(markup);
  w.close("svg");
  return s;
}

DrawingRect extentRect(const MapExtent& e) {
  return {static_cast<double>(e.x), static_cast<double>(e.y), static_cast<double>(e.x) + e.w,
          static_cast<double>(e.y) + e.h};
}

}  // namespace

ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts,
                              const PhotoLinks& photos) {
  const MapExtent e = mapExtent(doc, map);
  RenderOptions inlined = opts;
  inlined.pictures = inliningResolver(opts.pictures, photos);
  inlined.cullTo.reset();
  SvgRenderer renderer(doc, std::string(map), {}, std::move(inlined));
  ExportedPicture pic;
  pic.x = e.x;
  pic.y = e.y;
  pic.w = e.w;
  pic.h = e.h;
  const std::string markup = removeHitAreas(renderer.render());
  pic.svg = framedPicture(renderer.notation(), markup, e, extentRect(e), e.w, e.h, {});
  return pic;
}

std::vector<std::string> exportPictureParts(const GenogramDocument& doc, std::string_view map,
                                            const RenderOptions& opts, const PhotoLinks& photos,
                                            std::span<const PicturePart> parts) {
  const MapExtent e = mapExtent(doc, map);
  // One resolver for every part, so that each photo's data URL is made once.
  const PictureResolver pictures = inliningResolver(opts.pictures, photos);
  std::vector<std::string> out;
  out.reserve(parts.size());
  for (const PicturePart& part : parts) {
    RenderOptions culled = opts;
    culled.pictures = pictures;
    culled.cullTo = part.rect;
    SvgRenderer renderer(doc, std::string(map), {}, std::move(culled));
    const std::string markup = removeEditorMarkup(removeHitAreas(renderer.render()));
    out.push_back(framedPicture(renderer.notation(), markup, e, part.rect, part.width, part.height, "none"));
  }
  return out;
}

ExportedPicture exportPicture(const GenogramDocument& doc, std::string_view map, const RenderOptions& opts) {
  return exportPicture(doc, map, opts, photoLinks());
}

}  // namespace rw
