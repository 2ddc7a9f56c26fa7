// The bytes of an Enhanced Metafile as they are written: little-endian values appended to one
// buffer, records opened with their type and closed by padding to a multiple of four and filling
// in their size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace rw::emf {

class ByteWriter {
 public:
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

  void u16(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    bytes_.insert(bytes_.end(), b, b + 2);
  }
  void u32(std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    bytes_.insert(bytes_.end(), b, b + 4);
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void raw(const std::uint8_t* data, std::size_t count) { bytes_.insert(bytes_.end(), data, data + count); }

  // Overwrites a 32-bit value written earlier at offset.
  void patchU32(std::size_t offset, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes_[offset + k] = static_cast<std::uint8_t>(v >> (8 * k));
  }

  // Starts a record: its type and a size filled in by endRecord.
  void beginRecord(std::uint32_t type) {
    recordStart_ = bytes_.size();
    u32(type);
    u32(0);
  }
  // Pads the record with zeros to a multiple of four bytes and writes its size.
  void endRecord() {
    while ((bytes_.size() - recordStart_) % 4 != 0) bytes_.push_back(0);
    patchU32(recordStart_ + 4, static_cast<std::uint32_t>(bytes_.size() - recordStart_));
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t recordStart_ = 0;
};

}  // namespace rw::emf
