// Reading metafiles back in tests: the records with their type and payload, and little-endian
// values at a payload offset.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/services.h"

namespace rw::test {

struct EmfRecord {
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  std::vector<std::uint8_t> payload;  // after type and size

  std::uint32_t u32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | payload.at(at + k);
    return v;
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(payload.at(at) | (payload.at(at + 1) << 8)); }
  float f32(std::size_t at) const {
    const std::uint32_t bits = u32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // The 32-bit values of the whole payload, signed.
  std::vector<std::int32_t> values() const {
    std::vector<std::int32_t> out;
    for (std::size_t at = 0; at + 4 <= payload.size(); at += 4) out.push_back(i32(at));
    return out;
  }
  // The values from index `from` up to (not including) `to`; to the end when `to` is 0.
  std::vector<std::int32_t> values(std::size_t from, std::size_t to) const {
    const std::vector<std::int32_t> all = values();
    return std::vector<std::int32_t>(all.begin() + static_cast<std::ptrdiff_t>(from),
                                     to == 0 ? all.end() : all.begin() + static_cast<std::ptrdiff_t>(to));
  }
};

// Every record in order; a size that does not fit ends the list with a record of type 0.
inline std::vector<EmfRecord> emfRecords(const platform::Bytes& bytes) {
  std::vector<EmfRecord> records;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    EmfRecord r;
    r.type = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t(bytes[at + 3]) << 24);
    r.size = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) | (std::uint32_t(bytes[at + 7]) << 24);
    if (r.size < 8 || r.size % 4 != 0 || at + r.size > bytes.size()) {
      records.push_back({});
      break;
    }
    r.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), bytes.begin() + static_cast<std::ptrdiff_t>(at + r.size));
    records.push_back(std::move(r));
    at += records.back().size;
  }
  return records;
}

}  // namespace rw::test
