// Small documents for the drawing tests.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "model/document.h"
#include "render/renderer.h"

namespace rw::test {

// A document with two GenoMaps ("GenoMap1", "Other"), the given Global content and collections.
inline GenogramDocument makeDoc(std::string_view collections, std::string_view global = "") {
  std::string xml = "<GenoPro><Global>" + std::string(global) +
                    "</Global><GenoMaps><GenoMap Name=\"GenoMap1\"/><GenoMap Name=\"Other\"/></GenoMaps>" +
                    std::string(collections) + "</GenoPro>";
  return GenogramDocument::parse(xml);
}

// One individual ind00001 at the document point with the given children.
inline std::string person(std::string_view inner, std::string_view position = "0,0", std::string_view id = "ind00001",
                          std::string_view positionAttrs = "") {
  return "<Individual ID=\"" + std::string(id) + "\">" + std::string(inner) + "<Position" + std::string(positionAttrs) +
         ">" + std::string(position) + "</Position></Individual>";
}

inline RenderOptions in(Notation n) {
  RenderOptions o;
  o.notation = n;
  return o;
}

// The markup of one person drawn by a renderer of the first GenoMap; ages are counted to
// 1 January 2025.
inline std::string drawPerson(const GenogramDocument& doc, std::string_view id, const RenderOptions& opts,
                              std::unordered_set<std::string> sel = {}) {
  SvgRenderer r(doc, "GenoMap1", std::move(sel), opts);
  r.setToday("20250101");
  r.individual(*doc.byId(id));
  return r.out;
}

inline std::string drawFamily(const GenogramDocument& doc, std::string_view id, const RenderOptions& opts,
                              std::unordered_set<std::string> sel = {}) {
  SvgRenderer r(doc, "GenoMap1", std::move(sel), opts);
  r.family(*doc.byId(id));
  return r.out;
}

inline bool has(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace rw::test
