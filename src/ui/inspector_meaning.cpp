// "What this means": the glyph of a line's kind with what that kind of line says in the
// notation in effect.
#include "render/notation.h"
#include "ui/app.h"
#include "ui/glyphs.h"
#include "ui/inspector.h"

namespace rw::ui {

namespace {

// The glyph of the object's kind: its emotional type, its couple relation or its child link.
std::string kindGlyph(const App& app, const XmlElement& object, Notation notation) {
  const bool smooth = app.preferences().smoothLines;
  GlyphCache& glyphs = app.glyphs();
  if (object.tag == "EmotionalRelationship") {
    const std::string_view link = object.hasAttr("EmotionalLink") ? object.attr("EmotionalLink") : "Plain";
    return glyphs.glyph(GlyphKind::emotional, link, notation, smooth);
  }
  if (object.tag == "Family") return glyphs.glyph(GlyphKind::family, pathText(&object, "Relation"), notation, smooth);
  if (object.tag == "PedigreeLink") return glyphs.glyph(GlyphKind::childLink, object.attr("PedigreeLink"), notation, smooth);
  return {};
}

}  // namespace

void writeMeaning(const App& app, const XmlElement& object, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  const Notation notation = documentNotation(doc);
  const std::optional<Meaning> meaning = meaningOf(&object, notation, doc);
  if (!meaning) return;
  std::string text = meaning->text;
  if (!meaning->note.empty()) text += " " + meaning->note;
  out.beginSection("What this means");
  out.explanation(kindGlyph(app, object, notation), meaning->name, text);
  out.endSection();
}

}  // namespace rw::ui
