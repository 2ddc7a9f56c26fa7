#pragma once

// Geometry of the text boxes (labels and social entities) shared by their drawing and by the
// relationship lines that end at them.

#include <string_view>

namespace rw {

class GenogramDocument;
struct XmlElement;

// A number attribute read as a whole number (leading blanks and a sign allowed, reading stops at
// the first other character); the fallback when it is missing, empty or holds no digit.
double intAttrOr(std::string_view value, double fallback);

// A box's drawn top-left corner (its Position point (x, y) drawn at (x, -y)) and its size (the
// Width and Height attributes of Position, 100 and 40 when missing or empty).
struct BoxFrame {
  double x = 0;
  double y = 0;
  double w = 100;
  double h = 40;
};
BoxFrame boxFrame(const GenogramDocument& doc, const XmlElement& box);

}  // namespace rw
