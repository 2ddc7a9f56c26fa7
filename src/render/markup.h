#pragma once

// Writing drawing markup: numbers in their shortest exact decimal form, path data with one
// decimal, integer routes, arrow heads, colour fallbacks, text escaping, and a small writer for
// elements and path commands. Everything appends to one growing string.

#include <span>
#include <string>
#include <string_view>

#include "model/values.h"

namespace rw {

// The shortest decimal that reads back to the same double: integers without a point, negative
// zero as "0", plain notation from 1e-6 up to 1e21 and exponent form outside ("1e-7", "2.5e-10",
// "1e+21"). Not-a-number and infinities, which no drawing should hold, are written "0".
void appendNumber(std::string& out, double v);
std::string formatNumber(double v);

// Exactly one decimal: the exact binary value rounded to the nearest tenth, a tie away from zero;
// a negative value that rounds to zero keeps its sign ("-0.0").
void appendOneDecimal(std::string& out, double v);

// Rounded to an integer, halves toward positive infinity, negative zero as "0".
void appendRounded(std::string& out, double v);

// "x,y x,y ...": each point rounded to integers (data-route, data-verts).
std::string routeText(std::span<const Point> points);
// "M10.0,-20.5L30.0,-20.5": one decimal, no blanks.
std::string pathData(std::span<const Point> points);
// A filled head 8 long and 8 wide at the last point, pointing along the last segment.
std::string arrowHead(std::span<const Point> points, std::string_view colour);
void appendArrowHead(std::string& out, std::span<const Point> points, std::string_view colour);

// A stored colour as it is ("Transparent" as "none"); the fallback when missing or empty.
std::string_view colorOr(std::string_view value, std::string_view fallback);

// "&", "<", ">" and the double quote as entity references.
void appendEscaped(std::string& out, std::string_view text);
std::string escapeMarkup(std::string_view text);

// Appends elements in the notation the drawing code uses: open(tag), attributes, then either
// end() for "/>" or content() for ">" followed by children and close(tag).
class MarkupWriter {
 public:
  explicit MarkupWriter(std::string& out) : out_(out) {}

  MarkupWriter& open(std::string_view tag) {
    out_.push_back('<');
    out_.append(tag);
    return *this;
  }
  // A value written as it stands (a fixed text of the drawing code).
  MarkupWriter& raw(std::string_view name, std::string_view value) {
    begin(name);
    out_.append(value);
    out_.push_back('"');
    return *this;
  }
  // A value taken from the document, escaped.
  MarkupWriter& text(std::string_view name, std::string_view value) {
    begin(name);
    appendEscaped(out_, value);
    out_.push_back('"');
    return *this;
  }
  MarkupWriter& num(std::string_view name, double value) {
    begin(name);
    appendNumber(out_, value);
    out_.push_back('"');
    return *this;
  }
  void end() { out_.append("/>"); }
  void content() { out_.push_back('>'); }
  void close(std::string_view tag) {
    out_.append("</");
    out_.append(tag);
    out_.push_back('>');
  }
  std::string& out() { return out_; }

 private:
  void begin(std::string_view name) {
    out_.push_back(' ');
    out_.append(name);
    out_.append("=\"");
  }
  std::string& out_;
};

// Path data by the number rule: M(3, 4) V(9) is "M3,4V9"; the points of a C command are
// separated by one blank.
class PathWriter {
 public:
  PathWriter& M(double x, double y) { return point('M', x, y); }
  PathWriter& L(double x, double y) { return point('L', x, y); }
  PathWriter& H(double x) {
    d_.push_back('H');
    appendNumber(d_, x);
    return *this;
  }
  PathWriter& V(double y) {
    d_.push_back('V');
    appendNumber(d_, y);
    return *this;
  }
  PathWriter& C(double x1, double y1, double x2, double y2, double x, double y) {
    point('C', x1, y1);
    point(' ', x2, y2);
    return point(' ', x, y);
  }
  PathWriter& Z() {
    d_.push_back('Z');
    return *this;
  }
  const std::string& str() const { return d_; }
  bool empty() const { return d_.empty(); }

 private:
  PathWriter& point(char command, double x, double y) {
    d_.push_back(command);
    appendNumber(d_, x);
    d_.push_back(',');
    appendNumber(d_, y);
    return *this;
  }
  std::string d_;
};

}  // namespace rw
