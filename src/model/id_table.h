// Identifiers numbered in the order they were first added, for operations that look up many
// identifiers in one run. Open addressing over a power-of-two array of eight-byte slots, with the
// identifiers copied into one buffer: a lookup reads two compact arrays instead of following list
// nodes, and compares texts only when their hashes agree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class IdTable {
 public:
  // The identifier's number: the existing one, or the next number (the count so far) for an
  // identifier not seen before.
  int add(std::string_view id);
  // The number of the identifier, or -1.
  int find(std::string_view id) const;
  // Makes room for `count` identifiers in all, so that adding them never rehashes.
  void reserve(std::size_t count);
  // How many identifiers there are; they are numbered from 0.
  std::size_t size() const { return offsets_.size(); }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    int number = -1;  // -1: the slot is free
  };

  static std::uint64_t hashOf(std::string_view id);
  std::string_view text(int number) const;
  // The slot holding the identifier, or the free slot where it belongs.
  std::size_t slotOf(std::string_view id, std::uint64_t hash) const;
  void grow();
  void rehash(std::size_t slots);

  std::vector<Slot> slots_ = std::vector<Slot>(16);
  std::string texts_;                   // every identifier, one after the other
  std::vector<std::uint32_t> offsets_;  // where each number's identifier starts in texts_
};

}  // namespace rw
