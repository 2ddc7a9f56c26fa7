// The editing handles the canvas draws over the one selected object: a vertex handle on every
// corner of a polygon (households, shapes) and an insertion handle at the middle of each of its
// sides; a bend handle on every bend of a connector's route (child lines, emotional and social
// relationships) and an insertion handle at the middle of each route segment.
#pragma once

#include <string>
#include <string_view>

namespace rw::ui {

// Handle radius in drawing units at a scale: 12 screen pixels in touch mode, else 5, for scales
// down to 0.4 (smaller scales keep the size of 0.4).
double handleRadius(bool touchMode, double scale);

// The handles of the object drawn under `key` in the drawing's markup, read from the points its
// group carries (data-verts, else data-route); insertion handles (class "handle add") come first,
// so that the point handles lie on top. Empty when the object is not drawn or has no points.
std::string handlesMarkup(std::string_view drawing, std::string_view key, double radius);

}  // namespace rw::ui
