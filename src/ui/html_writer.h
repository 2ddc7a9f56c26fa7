// Writing the window's markup: elements with escaped attribute values and texts, closed in the
// order they were opened. A start tag takes attributes until the element gets a text or a child.
// Void elements (input) are written self-closed ("<input ... />"), so that a run of elements can
// be split into its top-level elements and patched in place (keyed_markup.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/markup.h"

namespace rw::ui {

class HtmlWriter {
 public:
  explicit HtmlWriter(std::string& out) : out_(out) {}

  // An element that close() ends. Tags are the caller's literals: the writer keeps views of them.
  HtmlWriter& open(std::string_view tag) {
    startTag(tag);
    open_.push_back(tag);
    return *this;
  }
  // A void element: attributes only, and no close().
  HtmlWriter& single(std::string_view tag) {
    startTag(tag);
    pending_ = Pending::voidTag;
    return *this;
  }
  // An attribute of the element just opened; the value is escaped.
  HtmlWriter& attr(std::string_view name, std::string_view value) {
    out_.push_back(' ');
    out_.append(name);
    out_.append("=\"");
    appendEscaped(out_, value);
    out_.push_back('"');
    return *this;
  }
  HtmlWriter& attr(std::string_view name, long long number) { return attr(name, std::to_string(number)); }
  // A boolean attribute (selected, hidden, disabled), written only when on.
  HtmlWriter& flag(std::string_view name, bool on = true) {
    if (on) {
      out_.push_back(' ');
      out_.append(name);
    }
    return *this;
  }
  // Escaped text inside the element open now.
  HtmlWriter& text(std::string_view content) {
    endStartTag();
    appendEscaped(out_, content);
    return *this;
  }
  // Ends the innermost open element.
  HtmlWriter& close() {
    endStartTag();
    out_.append("</");
    out_.append(open_.back());
    out_.push_back('>');
    open_.pop_back();
    return *this;
  }
  // open(tag), text(content), close().
  HtmlWriter& element(std::string_view tag, std::string_view content) { return open(tag).text(content).close(); }
  // Ends a pending start tag; call it before reading the text written so far.
  std::string& finish() {
    endStartTag();
    return out_;
  }

 private:
  enum class Pending { none, tag, voidTag };

  void startTag(std::string_view tag) {
    endStartTag();
    out_.push_back('<');
    out_.append(tag);
    pending_ = Pending::tag;
  }
  void endStartTag() {
    if (pending_ == Pending::tag) out_.push_back('>');
    else if (pending_ == Pending::voidTag) out_.append(" />");
    pending_ = Pending::none;
  }

  std::string& out_;
  std::vector<std::string_view> open_;
  Pending pending_ = Pending::none;
};

}  // namespace rw::ui
