/*
 * Numbers identifiers in the order they are first added, using linear probing over a power-of-two
 * slot array. Each slot keeps the upper 32 bits of the hash and the identifier's number, and the
 * text itself is kept in one buffer. add keeps at most half the slots in use, so every probe ends
 * at a free slot.
 */
#include "model/id_table.h"

#include <functional>

namespace rw {

std::uint64_t IdTable::hashOf(std::string_view id) { return std::hash<std::string_view>{}(id); }

std::string_view IdTable::text(int number) const {
  const std::size_t begin = offsets_[number];
  // The last identifier has no following offset and so runs to the end of the buffer.
  const std::size_t end = static_cast<std::size_t>(number) + 1 < offsets_.size() ? offsets_[number + 1] : texts_.size();
  return std::string_view(texts_).substr(begin, end - begin);
}

std::size_t IdTable::slotOf(std::string_view id, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto check = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // The cheap 32-bit hash check filters out most mismatches before the texts are compared.
    if (slot.number < 0 || (slot.hash == check && text(slot.number) == id)) return i;
  }
}

int IdTable::add(std::string_view id) {
  // At most half the slots are used, so that probes stay short.
  if (2 * (size() + 1) > slots_.size()) grow();
  const std::uint64_t hash = hashOf(id);
  Slot& slot = slots_[slotOf(id, hash)];
  if (slot.number >= 0) return slot.number;
  // A new identifier gets the current count: the fourth one added gets 3.
  slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<int>(size())};
  offsets_.push_back(static_cast<std::uint32_t>(texts_.size()));
  texts_.append(id);
  return slot.number;
}

int IdTable::find(std::string_view id) const { return slots_[slotOf(id, hashOf(id))].number; }

void IdTable::reserve(std::size_t count) {
  std::size_t slots = slots_.size();
  while (2 * count > slots) slots *= 2;
  offsets_.reserve(count);
  if (slots > slots_.size()) rehash(slots);
}

void IdTable::grow() { rehash(slots_.size() * 2); }

void IdTable::rehash(std::size_t slots) {
  // The old slots are kept for the walk while slots_ becomes an empty array. texts_ and offsets_
  // are unchanged, so text() still works.
  std::vector<Slot> old(slots);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.number < 0) continue;
    const std::string_view id = text(slot.number);
    slots_[slotOf(id, hashOf(id))] = slot;
  }
}

}  // namespace rw
