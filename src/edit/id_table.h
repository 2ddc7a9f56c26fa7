// A table from identifiers to numbers for operations that look up many identifiers in one run.
// Open addressing over a power-of-two array of small slots, with the identifiers copied into one
// buffer: a lookup reads two contiguous arrays instead of following list nodes, and compares
// texts only when their hashes agree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class IdTable {
 public:
  // Room for that many identifiers without growing.
  explicit IdTable(std::size_t capacity = 0);

  // Adds the identifier with its number; false (and nothing changes) when it is already there.
  bool insert(std::string_view id, int number);
  // The number of the identifier, or -1.
  int find(std::string_view id) const;
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t offset = 0;  // of the identifier in texts_
    std::uint32_t length = 0;
    int number = -1;  // -1: the slot is free
  };

  static std::uint64_t hashOf(std::string_view id);
  // The slot holding the identifier, or the free slot where it belongs.
  std::size_t slotOf(std::string_view id, std::uint64_t hash) const;
  void grow();

  std::vector<Slot> slots_;
  std::string texts_;
  std::size_t count_ = 0;
};

}  // namespace rw
