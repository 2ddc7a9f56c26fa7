// Markup helpers for the window's regions.
#pragma once

#include <string>
#include <string_view>

namespace rw::ui {

// Escapes a text for use in element content or a double-quoted attribute: "&", "<", ">" and the
// double quote become character entities.
inline void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

inline std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

// The length of a UTF-8 text in UTF-16 code units, as the page counts characters.
inline std::size_t utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) n += 1;  // a lead byte starts a character
    if (c >= 0xF0) n += 1;           // four-byte sequences need a surrogate pair
  }
  return n;
}

}  // namespace rw::ui
