// The image file types photos may come in (PNG, JPEG, GIF, BMP, WebP), recognised by their
// leading bytes rather than by a file name, so that a picture always carries the media type of
// what it really holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rw::platform {

// "image/png", "image/jpeg", "image/gif", "image/bmp" or "image/webp"; "" for anything else.
inline std::string_view imageMediaType(const std::uint8_t* data, std::size_t size) {
  auto starts = [&](std::size_t at, std::string_view magic) {
    if (size < at + magic.size()) return false;
    for (std::size_t k = 0; k < magic.size(); ++k)
      if (data[at + k] != static_cast<std::uint8_t>(magic[k])) return false;
    return true;
  };
  if (starts(0, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts(0, "\xff\xd8\xff")) return "image/jpeg";
  if (starts(0, "GIF87a") || starts(0, "GIF89a")) return "image/gif";
  if (starts(0, "BM") && size >= 26) return "image/bmp";
  if (starts(0, "RIFF") && starts(8, "WEBP")) return "image/webp";
  return "";
}

}  // namespace rw::platform
