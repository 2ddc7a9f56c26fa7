/*
 * Encodes bytes in the standard base64 alphabet and decodes such text back, rejecting text that is
 * not well formed. Encoding sizes the output once from base64Length and writes it in place.
 * Decoding first works out the length and padding, then converts the full groups, and last the
 * padded group.
 */
#include "platform/base64.h"

#include <array>

namespace rw::platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of every character, -1 for characters outside the alphabet (padding included).
constexpr std::array<std::int8_t, 256> kValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  // Each alphabet character maps to its index and every other byte, '=' included, stays -1. OR-ing
  // several values therefore gives a negative result when any one of them is invalid.
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}();

int valueOf(char c) { return kValues[static_cast<unsigned char>(c)]; }

}  // namespace

void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size) {
  const std::size_t start = out.size();
  out.resize(start + base64Length(size));
  char* p = out.data() + start;
  std::size_t i = 0;
  // Three bytes form a 24-bit value, which splits into four 6-bit indices.
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    *p++ = kAlphabet[v >> 18];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = kAlphabet[(v >> 6) & 63];
    *p++ = kAlphabet[v & 63];
  }
  const std::size_t left = size - i;
  if (left == 0) return;
  // When one or two bytes are left, they sit high in the 24 bits and the group is padded with "="
  // to four characters. For "Ma" (0x4D 0x61), v = 0x4D6100 gives indices 19, 22 and 4: "TWE=".
  std::uint32_t v = std::uint32_t{data[i]} << 16;
  if (left == 2) v |= std::uint32_t{data[i + 1]} << 8;
  *p++ = kAlphabet[v >> 18];
  *p++ = kAlphabet[(v >> 12) & 63];
  *p++ = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
  *p++ = '=';
}

std::string base64Encode(const std::uint8_t* data, std::size_t size) {
  std::string out;
  appendBase64(out, data, size);
  return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  if (text.empty()) return out;
  // The last group may carry one or two padding characters; every other group is full.
  const std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
  // Three bytes per group, less one per padding character: "TWE=" gives 3 − 1 = 2 bytes.
  out.resize(text.size() / 4 * 3 - padding);
  std::uint8_t* p = out.data();
  // A padded last group is decoded after the loop. A '=' anywhere else reads as -1 and fails.
  const std::size_t fullGroups = text.size() / 4 - (padding ? 1 : 0);
  for (std::size_t g = 0; g < fullGroups; ++g) {
    const char* s = text.data() + g * 4;
    const int a = valueOf(s[0]), b = valueOf(s[1]), c = valueOf(s[2]), d = valueOf(s[3]);
    if ((a | b | c | d) < 0) return std::nullopt;
    const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) | std::uint32_t(d);
    *p++ = static_cast<std::uint8_t>(v >> 16);
    *p++ = static_cast<std::uint8_t>(v >> 8);
    *p++ = static_cast<std::uint8_t>(v);
  }
  if (!padding) return out;
  const char* s = text.data() + text.size() - 4;
  const int a = valueOf(s[0]), b = valueOf(s[1]);
  if ((a | b) < 0) return std::nullopt;
  *p++ = static_cast<std::uint8_t>((a << 2) | (b >> 4));
  if (padding == 2) {
    // With two '=', only the high 2 bits of b belong to the byte, so its low 4 bits must be zero.
    if (b & 15) return std::nullopt;  // bits beyond the last byte
    return out;
  }
  const int c = valueOf(s[2]);
  // With one '=', c supplies 4 bits of the second byte and its low 2 bits must be zero. In "TWE=",
  // c = 4 and b = 22 give ((22 & 15) << 4) | (4 >> 2) = 0x61.
  if (c < 0 || (c & 3)) return std::nullopt;
  *p++ = static_cast<std::uint8_t>(((b & 15) << 4) | (c >> 2));
  return out;
}

}  // namespace rw::platform
