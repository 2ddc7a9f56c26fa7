#pragma once

// A small writer of HTML into one growing string. Texts and attribute values always go through the
// escaper ("&", "<", ">" and the double quote as entities); only the program's own fixed markup (a
// style sheet, a picture this program drew) goes in as it stands, through `markup`. Tags are
// written without blanks or line feeds between them.

#include <initializer_list>
#include <string>
#include <string_view>

#include "render/markup.h"

namespace rw {

struct HtmlAttribute {
  std::string_view name;
  std::string_view value;  // escaped when written
};

class HtmlWriter {
 public:
  explicit HtmlWriter(std::string& out) : out_(out) {}

  HtmlWriter& doctype() {
    out_.append("<!doctype html>");
    return *this;
  }
  // A start tag with its attributes. Elements without content (meta, br) are only opened.
  HtmlWriter& open(std::string_view tag, std::initializer_list<HtmlAttribute> attributes = {}) {
    out_.push_back('<');
    out_.append(tag);
    for (const HtmlAttribute& attribute : attributes) {
      out_.push_back(' ');
      out_.append(attribute.name);
      out_.append("=\"");
      appendEscaped(out_, attribute.value);
      out_.push_back('"');
    }
    out_.push_back('>');
    return *this;
  }
  HtmlWriter& close(std::string_view tag) {
    out_.append("</");
    out_.append(tag);
    out_.push_back('>');
    return *this;
  }
  HtmlWriter& text(std::string_view text) {
    appendEscaped(out_, text);
    return *this;
  }
  // The text with a br element for every line feed.
  HtmlWriter& lines(std::string_view text) {
    for (std::size_t start = 0;;) {
      const std::size_t feed = text.find('\n', start);
      appendEscaped(out_, text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start));
      if (feed == std::string_view::npos) return *this;
      open("br");
      start = feed + 1;
    }
  }
  // An element holding only the text.
  HtmlWriter& element(std::string_view tag, std::string_view content, std::initializer_list<HtmlAttribute> attributes = {}) {
    return open(tag, attributes).text(content).close(tag);
  }
  // Markup made by the program itself, as it stands.
  HtmlWriter& markup(std::string_view trusted) {
    out_.append(trusted);
    return *this;
  }
  HtmlWriter& newLine() {
    out_.push_back('\n');
    return *this;
  }
  std::string& out() { return out_; }

 private:
  std::string& out_;
};

}  // namespace rw
