// Writing one Unicode code point as UTF-8, shared by every reader that decodes escapes (XML
// character references, JSON \u escapes, the shell's messages), and reading UTF-8 as UTF-16
// units (text metrics, the EMF writer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

// Writes the code point's UTF-8 bytes (at most 4) at out and gives their number; a lone
// surrogate, which UTF-8 cannot hold, becomes U+FFFD.
inline std::size_t writeUtf8(char* out, std::uint32_t cp) {
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Appends the code point's UTF-8 bytes; a lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
inline void appendUtf8(std::string& out, std::uint32_t cp) {
  char bytes[4];
  out.append(bytes, writeUtf8(bytes, cp));
}

// Decodes UTF-8 into UTF-16 units, calling emit(unit, byteStart, byteEnd) for each. A character
// outside the Basic Multilingual Plane gives two units: the high surrogate carries the whole
// UTF-8 sequence and the low surrogate an empty range at its end, so a cut between the two
// never splits the sequence. Every byte of a malformed sequence is one U+FFFD.
template <typename Emit>
void forEachUnit(std::string_view text, Emit&& emit) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      emit(static_cast<char16_t>(b), i, i + 1);
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t len = 0;
    std::uint32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      cp = b & 0x1F, len = 2, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      cp = b & 0x0F, len = 3, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      cp = b & 0x07, len = 4, min = 0x10000;
    }
    bool ok = len != 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      emit(static_cast<char16_t>(0xFFFD), i, i + 1);
      ++i;
      continue;
    }
    if (cp < 0x10000) {
      emit(static_cast<char16_t>(cp), i, i + len);
    } else {
      cp -= 0x10000;
      emit(static_cast<char16_t>(0xD800 + (cp >> 10)), i, i + len);
      emit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), i + len, i + len);
    }
    i += len;
  }
}

}  // namespace rw
