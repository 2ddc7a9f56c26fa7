// Small documents and markup readers for the tests of relationship lines, boxes and shapes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/document.h"
#include "model/xml.h"
#include "render/renderer.h"

namespace rw::linetest {

// A document with two GenoMaps ("GenoMap1", "Other") and the given collections.
inline GenogramDocument makeDocument(std::string_view collections, std::string_view global = "") {
  std::string xml = "<GenoPro><Global>" + std::string(global) +
                    "</Global><GenoMaps><GenoMap Name=\"GenoMap1\"/><GenoMap Name=\"Other\"/></GenoMaps>" +
                    std::string(collections) + "</GenoPro>";
  return GenogramDocument::parse(xml);
}

// An individual of the given gender at a document point ("M" square, "F" circle).
inline std::string individual(std::string_view id, std::string_view gender, std::string_view point,
                              std::string_view positionAttrs = "") {
  return "<Individual ID=\"" + std::string(id) + "\"><Gender>" + std::string(gender) + "</Gender><Position" +
         std::string(positionAttrs) + ">" + std::string(point) + "</Position></Individual>";
}

inline std::string emotionalRel(std::string_view from, std::string_view to, std::string_view link,
                                std::string_view inner = "") {
  std::string s = "<EmotionalRelationship";
  if (!link.empty()) s += " EmotionalLink=\"" + std::string(link) + "\"";
  s += " Entity1=\"" + std::string(from) + "\" Entity2=\"" + std::string(to) + "\">" + std::string(inner) +
       "</EmotionalRelationship>";
  return s;
}

inline RenderOptions notationOptions(Notation n, bool smooth = false) {
  RenderOptions o;
  o.notation = n;
  o.smooth = smooth;
  return o;
}

// The markup of one emotional relationship (by its index) drawn by a renderer of GenoMap1.
inline std::string drawEmotional(const GenogramDocument& doc, std::size_t index, const RenderOptions& opts,
                                 std::unordered_set<std::string> sel = {}) {
  SvgRenderer r(doc, "GenoMap1", std::move(sel), opts);
  const XmlElement* e = doc.emotional().at(index);
  std::string_view link = e->attr("EmotionalLink");
  r.emotional(*e, link.empty() ? std::string_view("Plain") : link);
  return r.out;
}

inline std::string drawSocial(const GenogramDocument& doc, std::size_t index, const RenderOptions& opts) {
  SvgRenderer r(doc, "GenoMap1", {}, opts);
  r.socialRel(*doc.socialRel().at(index));
  return r.out;
}

// Markup read back as elements: the drawn elements are the children of a wrapping element.
inline std::unique_ptr<XmlElement> parseMarkup(std::string_view markup) {
  return parseXml("<svg>" + std::string(markup) + "</svg>");
}

// Every element with the tag below e, in document order.
inline void collect(const XmlElement* e, std::string_view tag, std::vector<const XmlElement*>& found) {
  for (const XmlNode& k : e->kids) {
    if (!k.element) continue;
    if (tag.empty() || k.element->tag == tag) found.push_back(k.element.get());
    collect(k.element.get(), tag, found);
  }
}
inline std::vector<const XmlElement*> elements(const XmlElement* root, std::string_view tag) {
  std::vector<const XmlElement*> found;
  collect(root, tag, found);
  return found;
}

// The points of path data made of M and L commands.
inline std::vector<Point> pathPoints(std::string_view d) {
  std::vector<Point> points;
  std::size_t i = 0;
  while (i < d.size()) {
    if (d[i] != 'M' && d[i] != 'L') {
      ++i;
      continue;
    }
    ++i;
    const std::string rest(d.substr(i));
    char* end = nullptr;
    const double x = std::strtod(rest.c_str(), &end);
    const double y = std::strtod(end + 1, &end);
    points.push_back({x, y});
    i += static_cast<std::size_t>(end - rest.c_str());
  }
  return points;
}

inline bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

}  // namespace rw::linetest
