// Standard base64 (RFC 4648: "A-Z a-z 0-9 + /", padded with "="), the one text form of bytes in
// this program: the case library's records and every file that crosses between the desktop shell
// and the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::platform {

// The length of the base64 text of `size` bytes.
constexpr std::size_t base64Length(std::size_t size) { return (size + 2) / 3 * 4; }

// Appends the base64 text of the bytes. Pieces whose lengths are multiples of 3 append without
// padding, so a long input can be encoded piece by piece into one text.
void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size);

std::string base64Encode(const std::uint8_t* data, std::size_t size);
inline std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
  return base64Encode(bytes.data(), bytes.size());
}

// The bytes of a base64 text; nothing when the text is not well formed: a length that is not a
// multiple of 4, a character outside the alphabet, padding anywhere but at the end, or padding
// that leaves bits set.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace rw::platform
