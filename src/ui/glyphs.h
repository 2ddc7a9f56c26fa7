// Glyphs: tiny drawings of the real notation, made by the renderer from a sample document, so a
// control shows what it stands for the way the map draws it. Shared by the inspector's "What
// this means" box and the toolbars.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/notation.h"

namespace rw::ui {

enum class GlyphKind {
  emotional,  // an emotional relationship of a type between two men
  family,     // the couple line of a man and a woman with a relation
  childLink,  // a son hanging from a family by a link type
  preset,     // a man with a medical or condition preset (a code)
  symbol,     // a special symbol or a secret (Immigration, MultipleCultures, Secret)
};

// The glyph's key: the sample's name, the smooth-lines flag and the notation, joined by colons
// ("emotional-Hostile:0:mcgoldrick").
std::string glyphKey(GlyphKind kind, std::string_view value, Notation notation, bool smooth);

// The glyph as a drawing of class `glyph`, hidden from assistive technology. Its clip paths are
// named after its key, so several glyphs and the map can share a window. Only presets and
// symbols keep their sample's people; the other glyphs show the lines between them.
std::string glyphMarkup(GlyphKind kind, std::string_view value, Notation notation, bool smooth);

// Glyphs drawn once and kept by their key until a change of look clears them (the commands that
// change the notation, its medical options or the kinship diagram). The toolbars and the
// inspector share one cache.
class GlyphCache {
 public:
  const std::string& glyph(GlyphKind kind, std::string_view value, Notation notation, bool smooth);
  void clear() { glyphs_.clear(); }
  std::size_t size() const { return glyphs_.size(); }

 private:
  std::unordered_map<std::string, std::string> glyphs_;
};

}  // namespace rw::ui
