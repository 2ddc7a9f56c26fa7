/*
 * Maps identifier texts to numbers with open addressing and linear probing. All texts sit end to
 * end in texts_, and each slot keeps an offset, a length, the upper 32 bits of the hash as a quick
 * check, and the number, where a negative number marks a free slot. The table stays at most half
 * full by doubling.
 */
#include "edit/id_table.h"

#include <functional>

namespace rw {

namespace {

// A power of two with at least twice as many slots as identifiers.
std::size_t tableSizeFor(std::size_t capacity) {
  // Capacity 20 needs 40 slots, so this gives 64.
  std::size_t size = 16;
  while (size < 2 * capacity) size *= 2;
  return size;
}

}  // namespace

IdTable::IdTable(std::size_t capacity) : slots_(tableSizeFor(capacity)) {}

std::uint64_t IdTable::hashOf(std::string_view id) { return std::hash<std::string_view>{}(id); }

std::size_t IdTable::slotOf(std::string_view id, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto check = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.number < 0) return i;
    if (slot.hash == check && slot.length == id.size() && texts_.compare(slot.offset, slot.length, id) == 0) return i;
  }
}

bool IdTable::insert(std::string_view id, int number) {
  // Growing first keeps at least one free slot, so probing always stops: with 16 slots, the 9th id
  // makes 18 > 16 and doubles to 32.
  if (2 * (count_ + 1) > slots_.size()) grow();
  const std::uint64_t hash = hashOf(id);
  Slot& slot = slots_[slotOf(id, hash)];
  // A duplicate id returns false and keeps its first number.
  if (slot.number >= 0) return false;
  slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(texts_.size()),
          static_cast<std::uint32_t>(id.size()), number};
  texts_.append(id);
  ++count_;
  return true;
}

int IdTable::find(std::string_view id) const { return slots_[slotOf(id, hashOf(id))].number; }

void IdTable::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.number < 0) continue;
    const std::string_view id(texts_.data() + slot.offset, slot.length);
    slots_[slotOf(id, hashOf(id))] = slot;
  }
}

}  // namespace rw
