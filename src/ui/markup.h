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

}  // namespace rw::ui
