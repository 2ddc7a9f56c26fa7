// Text helpers for the window's markup. Texts from documents are escaped with the renderer's
// escaper (render/markup.h: appendEscaped, escapeMarkup) on their way into any markup.
#pragma once

#include <cstddef>
#include <string_view>

namespace rw::ui {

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
