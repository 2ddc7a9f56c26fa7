// Relationship lines (emotional and social), boxes (labels and social entities), households,
// shapes and ink, special symbols and secrets. The renderer calls these in its drawing order;
// each appends one object group to `out`, or nothing.
//
// Not drawn yet: these objects are left out of the markup until their drawing is written.
#include "render/renderer.h"

namespace rw {

void SvgRenderer::emotional(const XmlElement& relationship, std::string_view link) {
  (void)relationship;
  (void)link;
}

void SvgRenderer::socialRel(const XmlElement& relationship) { (void)relationship; }

void SvgRenderer::box(const XmlElement& element, std::string_view kind) {
  (void)element;
  (void)kind;
}

void SvgRenderer::household(const XmlElement& household) { (void)household; }

void SvgRenderer::shape(const XmlElement& shape) { (void)shape; }

void SvgRenderer::symbol(const XmlElement& symbol) { (void)symbol; }

}  // namespace rw
