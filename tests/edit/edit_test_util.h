// Helpers shared by the editing tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "../common/markup_of.h"
#include "model/document.h"

namespace rw::test {

// "type:family:individual" for every link, in order.
inline std::vector<std::string> linkList(const GenogramDocument& doc) {
  std::vector<std::string> out;
  for (const XmlElement* l : doc.links())
    out.push_back(std::string(l->attr("PedigreeLink")) + ":" + std::string(l->attr("Family")) + ":" +
                  std::string(l->attr("Individual")));
  return out;
}

// "c | tl..tr" or, with a children's line, "c | tl..tr | bl..br".
inline std::string geom(const GenogramDocument& doc, const XmlElement* family) {
  FamGeom g = doc.famGeom(family);
  std::string s = formatPoint(g.c) + " | " + formatPoint(g.tl) + ".." + formatPoint(g.tr);
  if (g.bl && g.br) s += " | " + formatPoint(*g.bl) + ".." + formatPoint(*g.br);
  return s;
}

// The ID of each element, joined by blanks.
inline std::string idsOf(const std::vector<XmlElement*>& elements) {
  std::string out;
  for (const XmlElement* e : elements) {
    if (!out.empty()) out += ' ';
    out += e->attr("ID");
  }
  return out;
}

// Texts joined by blanks.
inline std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) {
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

// A document of the given collections, with the GenoMaps "Main" (the first) and "Other" and
// "Main" active.
inline GenogramDocument docOf(std::string_view collections) {
  return GenogramDocument::parse(std::string("<GenoPro><Global><ActiveGenoMap>Main</ActiveGenoMap></Global>"
                                             "<GenoMaps><GenoMap Name=\"Main\"/><GenoMap Name=\"Other\"/></GenoMaps>") +
                                 std::string(collections) + "</GenoPro>");
}

}  // namespace rw::test
