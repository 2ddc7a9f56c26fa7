/*
 * Lookups over the vocabulary tables: each function scans its constant array in order and returns
 * the first match, or a fixed fallback (null, 0, 2, 7 or 8) when nothing matches.
 */
#include "model/vocabulary.h"

namespace rw {

const CollectionInfo* collectionOfElement(std::string_view elementTag) {
  for (const CollectionInfo& c : kCollections)
    if (c.element == elementTag) return &c;
  return nullptr;
}

const CollectionInfo* collectionInfo(std::string_view collectionTag) {
  for (const CollectionInfo& c : kCollections)
    if (c.collection == collectionTag) return &c;
  return nullptr;
}

int relationNumber(std::string_view key) {
  for (const RelationKey& r : kRelationKeys)
    if (r.key == key) return r.number;
  return 0;
}

// The number is the position plus one, so "Adopted" at index 2 gives 3; any unknown type falls
// back to biological.
int linkTypeNumber(std::string_view type) {
  for (std::size_t i = 0; i < kPedigreeLinkTypes.size(); ++i)
    if (kPedigreeLinkTypes[i] == type) return static_cast<int>(i) + 1;
  return 2;
}

int sizeNumber(std::string_view code) {
  for (const SizeCode& s : kSizeCodes)
    if (s.code == code) return s.number;
  return kDefaultSizeNumber;
}

int halfSize(int number) {
  for (const SizeCode& s : kSizeCodes)
    if (s.number == number) return s.half;
  return 8;
}

}  // namespace rw
