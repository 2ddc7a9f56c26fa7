#include "ui/glyphs.h"

#include <cstdlib>

#include "edit/create.h"
#include "edit/presets.h"
#include "edit/symbols.h"
#include "render/renderer.h"
#include "ui/keyed_markup.h"

namespace rw::ui {

namespace {

std::string_view kindName(GlyphKind kind) {
  switch (kind) {
    case GlyphKind::emotional: return "emotional";
    case GlyphKind::family: return "family";
    case GlyphKind::childLink: return "child";
    case GlyphKind::preset: return "preset";
    case GlyphKind::symbol: return "symbol";
  }
  return "";
}

// The sample drawn for the glyph, and the part of it the glyph shows.
struct Sample {
  GenogramDocument doc = GenogramDocument::blank();
  std::string_view viewBox;
};

Sample sampleOf(GlyphKind kind, std::string_view value) {
  Sample sample;
  GenogramDocument& doc = sample.doc;
  switch (kind) {
    case GlyphKind::emotional: {
      XmlElement& first = newIndividual(doc, "M", {-31, 0});
      XmlElement& second = newIndividual(doc, "M", {31, 0});
      newEmotionalRelationship(doc, first.attr("ID"), second.attr("ID"), value);
      sample.viewBox = "-18 -7 36 14";
      break;
    }
    case GlyphKind::family: {
      XmlElement& man = newIndividual(doc, "M", {-35, 60});
      XmlElement& woman = newIndividual(doc, "F", {35, 60});
      newFamily(doc, {&man, &woman}, std::nullopt, value);
      sample.viewBox = "-38 -20 76 30";
      break;
    }
    case GlyphKind::childLink: {
      XmlElement& family = newFamily(doc, {});
      newChild(doc, family, "M", value);
      sample.viewBox = "-10 5 20 28";
      break;
    }
    case GlyphKind::preset: {
      XmlElement& man = newIndividual(doc, "M", {0, 0});
      applyPreset(doc, {std::string(man.attr("ID"))}, std::atoi(std::string(value).c_str()));
      sample.viewBox = "-12 -12 24 24";
      break;
    }
    case GlyphKind::symbol: {
      // Placed beside a person at the origin, then moved onto it, so the glyph is centred.
      if (XmlElement* symbol = newSymbol(doc, value, {0, 0}, doc.activeMap())) setPathText(*symbol, "Position", "0,0");
      sample.viewBox = "-13 -12 26 24";
      break;
    }
  }
  return sample;
}

// Replaces every occurrence of `from` in the text by `to`.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Whether the glyph shows its sample's people: a preset is drawn on its person; the other samples
// only carry people for their lines to join, which a glyph does not show.
bool showsPeople(GlyphKind kind) { return kind == GlyphKind::preset || kind == GlyphKind::symbol; }

// The drawing without its people's groups, which would be hidden anyway: many glyphs share a
// toolbar, and each hidden person is markup the page parses for nothing.
std::string withoutPeople(const std::string& drawing) {
  const std::optional<std::vector<MarkupItem>> groups = topLevelElements(drawing);
  if (!groups) return drawing;
  std::string kept;
  for (const MarkupItem& group : *groups)
    if (!group.markup.starts_with("<g class=\"obj ind")) kept += group.markup;
  return kept;
}

bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string glyphKey(GlyphKind kind, std::string_view value, Notation notation, bool smooth) {
  std::string key(kindName(kind));
  key += '-';
  key += value;
  key += smooth ? ":1:" : ":0:";
  key += notationKey(notation);
  return key;
}

std::string glyphMarkup(GlyphKind kind, std::string_view value, Notation notation, bool smooth) {
  Sample sample = sampleOf(kind, value);
  RenderOptions options;
  options.notation = notation;
  options.smooth = smooth;
  std::string drawing = SvgRenderer(sample.doc, sample.doc.activeMap(), {}, options).render();
  if (!showsPeople(kind)) drawing = withoutPeople(drawing);
  // The sample's people are numbered like the map's: their clip paths get names of their own.
  std::string prefix = "g_";
  for (char c : glyphKey(kind, value, notation, smooth))
    if (isWordCharacter(c)) prefix += c;
  prefix += '_';
  replaceAll(drawing, "c_ind", prefix);
  std::string markup = "<svg class=\"glyph\" viewBox=\"";
  markup += sample.viewBox;
  markup += "\" aria-hidden=\"true\">";
  markup += drawing;
  markup += "</svg>";
  return markup;
}

const std::string& GlyphCache::glyph(GlyphKind kind, std::string_view value, Notation notation, bool smooth) {
  std::string key = glyphKey(kind, value, notation, smooth);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  return glyphs_.emplace(std::move(key), glyphMarkup(kind, value, notation, smooth)).first->second;
}

}  // namespace rw::ui
