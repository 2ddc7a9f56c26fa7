/*
 * Manages the memory of element trees. Each store hands out chunks from bump blocks, from
 * size-class free lists and from separately linked large allocations. It also interns tag and
 * attribute names in an open-addressed table and keeps owned string buffers. Stores merge into
 * groups through parent_ links, and the store with the larger footprint absorbs the other's
 * memory, so one destroy() frees a whole tree; owners_ counts the detached elements that hold a
 * group. Text words carry their kind in top bits, so every allocation is checked to lie below
 * XmlText::kAddress. The tree-changing methods call touch() before they change an element, and
 * they make new text copies before releasing the ones they replace.
 */
#include "model/xml_store.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "model/xml_journal.h"

namespace rw {

namespace {

constexpr std::size_t kFirstBlock = 256;           // a store made for one element
// Cap on the size of a bump block and on the doubling of nextBlock_; the first block is clamped to
// it too.
constexpr std::size_t kLargestBlock = std::size_t{1} << 20;

// Rounds up to a multiple of 8, e.g. 13 -> 16 and 16 -> 16; 0 stays 0.
std::size_t roundUp8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }


template <class Key>
std::size_t hashOf(const Key& key) {
  // Mixes the key's two words and its size; callers mask the result with a power-of-two table
  // size, so the final shift brings high bits down into the low bits that the mask keeps.
  std::uint64_t h = (key.w0 * 0x9E3779B97F4A7C15ull) ^ (key.w1 * 0xFF51AFD7ED558CCDull) ^ key.size;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

// Texts keep their kind in the top two bits of an address (xml.h): memory the tree uses must lie
// below them, as user-space memory does on the systems the program runs on.
bool addressable(const void* memory, std::size_t bytes) {
  // The end of the range is compared, not its start, so memory straddling the limit is refused as
  // well.
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(memory)) + bytes <= XmlText::kAddress;
}

[[noreturn]] void unaddressable() { throw std::runtime_error("The element tree cannot use memory at this address"); }

const XmlTextRecord* recordOf(std::uint64_t bits) {
  // Clears the top two kind bits, leaving the address of the record that a text word points to.
  return reinterpret_cast<const XmlTextRecord*>(static_cast<std::uintptr_t>(bits & ((std::uint64_t{1} << 62) - 1)));
}

}  // namespace

// Header placed in front of each bump block's bytes; next chains every block of the store,
// including blocks taken over by absorb(), and bytes is the usable size after the header.
struct XmlStore::Block {
  Block* next;
  std::size_t bytes;
  bool inHeader;  // the first block of a store made in one allocation with it
  char* data() { return reinterpret_cast<char*>(this + 1); }
};

// Header in front of each allocation too large for the size classes; prev and next form a doubly
// linked list, so releaseLarge() unlinks one in constant time.
struct XmlStore::Large {
  Large* prev;
  Large* next;
  std::size_t bytes;
  std::size_t unused;
};

// A string held by the store; keep() hands out its data pointer, which lives until freeAll()
// deletes the buffer.
struct XmlStore::Buffer {
  Buffer* next;
  std::string text;
};

// One process-wide counter, so stamps never repeat across stores; relaxed order is enough because
// only uniqueness is needed. The first stamp is 1.
std::uint64_t XmlStore::nextChange() {
  static std::atomic<std::uint64_t> stamps{0};
  return stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

// ---- Groups and owners ----

XmlStore* XmlStore::create(std::size_t expected) {
  // E.g. expected 1000 gives a first block of 1000 bytes and a next block of 2000; expected 0
  // gives 256 and then 512.
  const std::size_t first = std::clamp(roundUp8(expected), kFirstBlock, kLargestBlock);
  // Header and first block share one allocation: the block is marked inHeader, so freeAll() skips
  // it and destroy() frees it together with the header.
  void* memory = ::operator new(sizeof(XmlStore) + sizeof(Block) + first);
  if (!addressable(memory, sizeof(XmlStore) + sizeof(Block) + first)) {
    ::operator delete(memory);
    unaddressable();
  }
  auto* store = new (memory) XmlStore();
  auto* block = new (static_cast<char*>(memory) + sizeof(XmlStore)) Block{nullptr, first, true};
  store->blocks_ = block;
  store->bump_ = block->data();
  store->bumpEnd_ = block->data() + first;
  store->nextBlock_ = std::min(first * 2, kLargestBlock);
  store->footprint_ = first;
  return store;
}

// Finds the group's root, the store whose parent_ is itself; every absorbed store leads towards
// it.
XmlStore* XmlStore::group() {
  XmlStore* s = this;
  while (s->parent_ != s) {
    s->parent_ = s->parent_->parent_;  // path halving keeps the chains short
    s = s->parent_;
  }
  return s;
}

// Called for a detached element when its owner goes. The last owner takes the whole group with it;
// any other owner only returns its subtree's memory to the group's free lists.
void XmlStore::letGo(XmlElement* detached) {
  XmlStore* g = detached->store_->group();
  if (g->owners_ == 1) {
    g->destroy();
    return;
  }
  g->freeSubtree(detached);
  --g->owners_;
}

// Drops one owner without touching any element memory; the group goes once the count reaches zero.
void XmlStore::drop() {
  XmlStore* g = group();
  if (--g->owners_ == 0) g->destroy();
}

// The larger store stays the root, so absorb() walks the shorter lists of the smaller store to
// splice them.
void XmlStore::join(XmlElement& element) {
  XmlStore* mine = group();
  XmlStore* theirs = element.store_->group();
  if (mine == theirs) return;
  if (mine->footprint_ >= theirs->footprint_) mine->absorb(*theirs);
  else theirs->absorb(*mine);
}

// Hands all of other's memory, owners and journal to this store and makes other a member, so
// addresses inside other stay valid until the group is destroyed.
void XmlStore::absorb(XmlStore& other) {
  other.parent_ = this;
  owners_ += other.owners_;
  keepsElements_ = keepsElements_ || other.keepsElements_;
  // The merge counts as a change of this store.
  changes_ = nextChange();
  // A group keeps one journal: this store's if it has one, otherwise other's.
  if (!recording_) recording_ = other.recording_;
  other.recording_ = nullptr;
  footprint_ += other.footprint_;
  // The other store's blocks, large lists, read texts and member stores now go with this group.
  if (other.blocks_) {
    Block* last = other.blocks_;
    while (last->next) last = last->next;
    last->next = blocks_;
    blocks_ = other.blocks_;
    other.blocks_ = nullptr;
  }
  if (other.large_) {
    Large* last = other.large_;
    while (last->next) last = last->next;
    last->next = large_;
    if (large_) large_->prev = last;
    large_ = other.large_;
    other.large_ = nullptr;
  }
  // Buffers are moved one at a time onto this list; their order does not matter.
  while (Buffer* b = other.buffers_) {
    other.buffers_ = b->next;
    b->next = buffers_;
    buffers_ = b;
  }
  // Free chunks are moved chunk by chunk; the first word of each chunk holds the next pointer of
  // its class list.
  for (std::size_t c = 0; c < kSmallClasses; ++c) {
    while (void* chunk = other.free_[c]) {
      std::memcpy(&other.free_[c], chunk, sizeof(void*));
      std::memcpy(chunk, &free_[c], sizeof(void*));
      free_[c] = chunk;
    }
  }
  // Other's name table is dropped. Its name records stay in the moved blocks and remain valid, but
  // later name() calls only find names interned in this table.
  std::free(other.names_);
  other.names_ = nullptr;
  // Other can no longer bump-allocate, and the space left in its current block goes unused.
  other.bump_ = other.bumpEnd_ = nullptr;
  // Other's own member chain is spliced in right after this store.
  XmlStore* last = &other;
  while (last->nextMember_) last = last->nextMember_;
  last->nextMember_ = nextMember_;
  nextMember_ = &other;
  nextBlock_ = std::max(nextBlock_, other.nextBlock_);
}

// Frees the whole group reached from any member. Headers are deleted only after every member's
// blocks are freed, because a block made with a header may sit in another member's block list.
void XmlStore::destroy() {
  XmlStore* g = group();
  XmlStore* member = g;
  // Every member's own memory first (blocks made with a header go with it), then the headers.
  for (XmlStore* m = member; m; m = m->nextMember_) m->freeAll();
  while (member) {
    XmlStore* next = member->nextMember_;
    member->~XmlStore();
    ::operator delete(member);
    member = next;
  }
}

// Frees this store's blocks except those sharing a header, its large allocations, buffers and name
// table, and empties the lists; the header itself is left alone.
void XmlStore::freeAll() {
  for (Block* b = blocks_; b;) {
    Block* next = b->next;
    if (!b->inHeader) std::free(b);
    b = next;
  }
  blocks_ = nullptr;
  for (Large* l = large_; l;) {
    Large* next = l->next;
    std::free(l);
    l = next;
  }
  large_ = nullptr;
  while (Buffer* b = buffers_) {
    buffers_ = b->next;
    delete b;
  }
  std::free(names_);
  names_ = nullptr;
}

// ---- Memory ----

std::size_t XmlStore::roundedSize(std::size_t bytes) {
  // Sizes up to 128 round to multiples of 8, and sizes up to kLargestSmall round to a power of two
  // from 256. Larger sizes round only to 8, as they go to allocateLarge(). E.g. 5 -> 8, 130 ->
  // 256, 300 -> 512.
  std::size_t b = std::max<std::size_t>(8, roundUp8(bytes));
  if (b <= 128 || b > kLargestSmall) return b;
  std::size_t c = 256;
  while (c < b) c <<= 1;
  return c;
}

std::size_t XmlStore::classOf(std::size_t rounded) {
  // Classes of roundedSize() results: 8..128 give classes 0..15, 256 gives 16, 512 gives 17, and
  // so on.
  if (rounded <= 128) return rounded / 8 - 1;
  std::size_t c = 16;
  for (std::size_t size = 256; size < rounded; size <<= 1) ++c;
  return c;
}

void* XmlStore::bump(std::size_t bytes) {
  // When the current block is too short, a new one of at least nextBlock_ bytes (or bytes, if
  // larger) is opened, and the rest of the old block goes unused; nextBlock_ doubles per block up
  // to kLargestBlock.
  if (static_cast<std::size_t>(bumpEnd_ - bump_) < bytes) {
    const std::size_t size = std::max(nextBlock_, bytes);
    void* memory = std::malloc(sizeof(Block) + size);
    if (!memory) throw std::bad_alloc();
    if (!addressable(memory, sizeof(Block) + size)) {
      std::free(memory);
      unaddressable();
    }
    // New blocks go to the front, so blocks_ lists the current block first.
    auto* block = new (memory) Block{blocks_, size, false};
    blocks_ = block;
    bump_ = block->data();
    bumpEnd_ = bump_ + size;
    footprint_ += size;
    nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
  }
  void* out = bump_;
  bump_ += bytes;
  return out;
}

void* XmlStore::allocateLarge(std::size_t bytes) {
  void* memory = std::malloc(sizeof(Large) + bytes);
  if (!memory) throw std::bad_alloc();
  if (!addressable(memory, sizeof(Large) + bytes)) {
    std::free(memory);
    unaddressable();
  }
  auto* l = new (memory) Large{nullptr, large_, bytes, 0};
  if (large_) large_->prev = l;
  large_ = l;
  footprint_ += bytes;
  // The caller gets the bytes right after the header; releaseLarge() steps back over it.
  return l + 1;
}

void XmlStore::releaseLarge(void* memory) {
  Large* l = static_cast<Large*>(memory) - 1;
  if (l->prev) l->prev->next = l->next;
  else large_ = l->next;
  if (l->next) l->next->prev = l->prev;
  // Clamped so the footprint cannot wrap below zero.
  footprint_ -= std::min(footprint_, l->bytes);
  std::free(l);
}

// Rounds to a size class, then reuses a freed chunk of that class if one is listed, and
// bump-allocates otherwise; chunk memory goes back to the system only in freeAll().
void* XmlStore::allocate(std::size_t bytes) {
  const std::size_t rounded = roundedSize(bytes);
  if (rounded > kLargestSmall) return allocateLarge(rounded);
  const std::size_t c = classOf(rounded);
  if (void* chunk = free_[c]) {
    // Pops the list head, whose first word is the next free chunk.
    std::memcpy(&free_[c], chunk, sizeof(void*));
    return chunk;
  }
  return bump(rounded);
}

// Rounds only to a multiple of 8, skipping class rounding, for lists of a known fixed size;
// release() later files such a chunk under the largest class it can hold.
void* XmlStore::allocateExact(std::size_t bytes) {
  const std::size_t rounded = std::max<std::size_t>(8, roundUp8(bytes));
  if (rounded > kLargestSmall) return allocateLarge(rounded);
  return bump(rounded);
}

// A chunk is filed by the size given, which must not exceed the chunk's real size; sizes above
// kLargestSmall take the large path.
void XmlStore::release(void* memory, std::size_t bytes) {
  if (!memory) return;
  const std::size_t b = roundUp8(bytes);
  if (b > kLargestSmall) {
    releaseLarge(memory);
    return;
  }
  // The largest class the chunk holds (an exact chunk may lie between two classes).
  std::size_t c;
  if (b <= 128) {
    c = b / 8 - 1;
  } else {
    // E.g. b = 300: 256 fits and 512 does not, so class 16 (256 bytes); b = 200 stays in class 15
    // (128 bytes).
    c = 15;
    for (std::size_t size = 256; size <= b; size <<= 1) ++c;
  }
  // Pushes the chunk: its first word now holds the old head.
  std::memcpy(memory, &free_[c], sizeof(void*));
  free_[c] = memory;
}

char* XmlStore::keep(std::string&& text) {
  auto* b = new Buffer{buffers_, std::move(text)};
  buffers_ = b;
  if (!addressable(b->text.data(), b->text.size() + 1)) unaddressable();  // the buffer goes with the store
  return b->text.data();
}

// ---- Texts ----

std::uint64_t XmlStore::record(std::string_view text) {
  // Header, chars and NUL are rounded to a class size, so releaseText() can return the whole chunk
  // to its own class; capacity is the char room this leaves, NUL included.
  const std::size_t bytes = roundedSize(sizeof(XmlTextRecord) + text.size() + 1);
  auto* r = static_cast<XmlTextRecord*>(allocate(bytes));
  r->size = static_cast<std::uint32_t>(text.size());
  r->capacity = static_cast<std::uint32_t>(bytes - sizeof(XmlTextRecord));
  if (!text.empty()) std::memcpy(r->chars(), text.data(), text.size());
  r->chars()[text.size()] = '\0';
  // The kRecord bit marks the word as a record; recordOf() strips it again.
  return XmlText::kRecord | reinterpret_cast<std::uintptr_t>(r);
}

void XmlStore::releaseText(std::uint64_t bits) {
  // Only records are freed; other kinds of text word are left alone.
  if (!(bits & XmlText::kRecord)) return;
  const XmlTextRecord* r = recordOf(bits);
  if (r->capacity == 0) return;  // a shared name
  release(const_cast<XmlTextRecord*>(r), sizeof(XmlTextRecord) + r->capacity);
}

// readable means that 16 bytes at text.data() may be loaded even past the end of the name.
XmlStore::NameKey XmlStore::nameKey(std::string_view text, bool readable) {
  NameKey key;
  key.size = text.size();
  const std::size_t n = text.size();
  if (std::endian::native == std::endian::little && readable) {
    // Two plain loads, the bytes beyond the name masked off.
    std::memcpy(&key.w0, text.data(), 8);
    std::memcpy(&key.w1, text.data() + 8, 8);
    if (n < 8) {
      // E.g. n = 3 keeps the low three bytes (mask 0xFFFFFF), and n = 0 gives a mask of 0.
      key.w0 &= (std::uint64_t{1} << (8 * n)) - 1;
      key.w1 = 0;
    } else if (n < 16) {
      key.w1 &= (std::uint64_t{1} << (8 * (n - 8))) - 1;
    }
    return key;
  }
  std::memcpy(&key.w0, text.data(), std::min<std::size_t>(n, 8));
  if (n > 8) std::memcpy(&key.w1, text.data() + 8, std::min<std::size_t>(n - 8, 8));
  return key;
}

void XmlStore::growNames() {
  // Starts at 64 slots and doubles. calloc sets every slot's bits to 0, which marks the slot
  // empty.
  const std::size_t capacity = names_ ? (nameMask_ + 1) * 2 : 64;
  auto* slots = static_cast<NameSlot*>(std::calloc(capacity, sizeof(NameSlot)));
  if (!slots) throw std::bad_alloc();
  if (names_) {
    for (std::size_t i = 0; i <= nameMask_; ++i) {
      if (!names_[i].bits) continue;
      // Every entry is probed again, because its index depends on the mask.
      std::size_t at = hashOf(names_[i].key) & (capacity - 1);
      while (slots[at].bits) at = (at + 1) & (capacity - 1);
      slots[at] = names_[i];
    }
    std::free(names_);
  }
  names_ = slots;
  nameMask_ = capacity - 1;
}

std::uint64_t XmlStore::name(std::string_view text, bool readable) {
  // Grows before probing so at most half the slots are in use: with 64 slots, the 33rd name grows
  // the table to 128.
  if (!names_ || (nameCount_ + 1) * 2 > nameMask_ + 1) growNames();
  const NameKey key = nameKey(text, readable);
  std::size_t at = hashOf(key) & nameMask_;
  // Linear probing stops at the first empty slot, which is also where a new name goes.
  while (const std::uint64_t bits = names_[at].bits) {
    if (names_[at].key == key) {
      // Keys cover only 16 bytes, so only longer names need their tail compared with the record's
      // chars.
      if (text.size() <= 16) return bits;
      const XmlTextRecord* r = recordOf(bits);
      if (std::memcmp(r->chars() + 16, text.data() + 16, text.size() - 16) == 0) return bits;
    }
    at = (at + 1) & nameMask_;
  }
  const std::uint64_t bits = record(text);
  const_cast<XmlTextRecord*>(recordOf(bits))->capacity = 0;  // shared: never given back alone
  names_[at] = {bits, key};
  ++nameCount_;
  return bits;
}

// ---- Elements ----

XmlElement* XmlStore::newElement(std::uint64_t tag) {
  auto* e = new (allocate(sizeof(XmlElement))) XmlElement();
  e->tag.bits_ = tag;
  e->store_ = this;
  return e;
}

// items holds two words per attribute, name then value, copied as they are; the list is sized
// exactly, so its capacity equals count.
void XmlStore::setReadAttrs(XmlElement& e, const std::uint64_t* items, std::size_t count) {
  auto* block = static_cast<XmlAttrs::Block*>(allocateExact(sizeof(XmlAttrs::Block) + count * sizeof(XmlAttr)));
  block->size = block->capacity = static_cast<std::uint32_t>(count);
  std::memcpy(static_cast<void*>(block->items()), items, count * sizeof(XmlAttr));
  e.attrs.block_ = block;
}

void XmlStore::setReadKids(XmlElement& e, const std::uint64_t* items, std::size_t count) {
  if (count == 1 && items[0] != 0) {
    e.kids.one_.text.bits_ = items[0];  // one entry (not the empty text): kept in place
    return;
  }
  // Zero or several entries, or the lone empty text, get a list, so a single empty text stays an
  // entry instead of reading as no kids.
  auto* block = static_cast<XmlKids::Block*>(allocateExact(sizeof(XmlKids::Block) + count * sizeof(XmlNode)));
  block->size = block->capacity = static_cast<std::uint32_t>(count);
  std::memcpy(static_cast<void*>(block->items()), items, count * sizeof(XmlNode));
  e.kids.one_.text.bits_ = reinterpret_cast<std::uintptr_t>(block) | XmlKids::kList;
}

// Returns an element, its lists, their texts and all its descendants to the free lists. It walks
// with an explicit stack instead of recursion, and leaves the shared names in place.
void XmlStore::freeSubtree(XmlElement* root) {
  if (keepsElements_) return;  // a journal may bring the element back
  std::vector<XmlElement*> pending{root};
  while (!pending.empty()) {
    XmlElement* e = pending.back();
    pending.pop_back();
    if (XmlAttrs::Block* a = e->attrs.block_) {
      for (std::uint32_t i = 0; i < a->size; ++i) releaseText(a->items()[i].value.bits_);
      release(a, sizeof(XmlAttrs::Block) + a->capacity * sizeof(XmlAttr));
    }
    for (const XmlNode& n : e->kids) {
      if (XmlElement* child = n.element.get()) pending.push_back(child);
      else releaseText(n.text.bits_);
    }
    if (XmlKids::Block* k = e->kids.list()) release(k, sizeof(XmlKids::Block) + k->capacity * sizeof(XmlNode));
    e->~XmlElement();
    release(e, sizeof(XmlElement));
  }
}

namespace {

// A list of Items with room for `wanted` entries (all its size class holds), holding the first
// `size` entries of `from` when given.
template <class Block, class Item>
Block* newList(XmlStore& store, const Block* from, std::size_t size, std::size_t wanted) {
  const std::size_t bytes = XmlStore::roundedSize(sizeof(Block) + wanted * sizeof(Item));
  auto* block = static_cast<Block*>(store.allocate(bytes));
  block->size = static_cast<std::uint32_t>(size);
  // Capacity uses all of the class chunk, so a request rounded up to a larger class holds more
  // items than wanted.
  block->capacity = static_cast<std::uint32_t>((bytes - sizeof(Block)) / sizeof(Item));
  if (from && size) std::memcpy(static_cast<void*>(block->items()), const_cast<Block*>(from)->items(), size * sizeof(Item));
  return block;
}

}  // namespace

// Returns the list with room for extra more attributes; a full list grows to at least double its
// capacity (2 at first). E.g. a full list of 2 asked for 1 more is rebuilt for 4, then rounded up
// by its class. The old list is released after copying, so pointers into it go stale.
XmlAttrs::Block& XmlStore::attrsWithRoom(XmlElement& e, std::size_t extra) {
  XmlAttrs::Block* old = e.attrs.block_;
  const std::size_t size = old ? old->size : 0;
  const std::size_t capacity = old ? old->capacity : 0;
  if (old && size + extra <= capacity) return *old;
  XmlStore& store = of(e);
  auto* block = newList<XmlAttrs::Block, XmlAttr>(store, old, size, std::max(size + extra, std::max<std::size_t>(2, capacity * 2)));
  if (old) store.release(old, sizeof(XmlAttrs::Block) + capacity * sizeof(XmlAttr));
  e.attrs.block_ = block;
  return *block;
}

// Returns the kids as a list, turning a single in-place entry into a list of its own; nullptr when
// there are no kids.
XmlKids::Block* XmlStore::kidsList(XmlElement& e) {
  if (XmlKids::Block* b = e.kids.list()) return b;
  if (!e.kids.one_.text.bits_) return nullptr;
  return &kidsWithRoom(e, 0);
}

void XmlStore::insertKid(XmlElement& parent, std::size_t index, std::uint64_t bits) {
  XmlKids::Block& b = kidsWithRoom(parent, 1);
  // An index past the end appends.
  index = std::min<std::size_t>(index, b.size);
  std::memmove(static_cast<void*>(b.items() + index + 1), b.items() + index, (b.size - index) * sizeof(XmlNode));
  b.items()[index].text.bits_ = bits;
  ++b.size;
}

// Like attrsWithRoom(), but a first list holds at least 3 entries and takes over the single
// in-place entry, if there is one.
XmlKids::Block& XmlStore::kidsWithRoom(XmlElement& e, std::size_t extra) {
  XmlKids::Block* old = e.kids.list();
  const std::uint64_t one = old ? 0 : e.kids.one_.text.bits_;  // the single entry kept in place
  const std::size_t size = old ? old->size : one ? 1 : 0;
  const std::size_t capacity = old ? old->capacity : 0;
  if (old && size + extra <= capacity) return *old;
  XmlStore& store = of(e);
  auto* block = newList<XmlKids::Block, XmlNode>(store, old, size, std::max(size + extra, std::max<std::size_t>(3, capacity * 2)));
  if (old) store.release(old, sizeof(XmlKids::Block) + capacity * sizeof(XmlNode));
  else if (one) block->items()[0].text.bits_ = one;
  e.kids.one_.text.bits_ = reinterpret_cast<std::uintptr_t>(block) | XmlKids::kList;
  return *block;
}

// ---- Journals ----

void XmlStore::touch(XmlElement& e) {
  // Callers run this before the change itself, so a recording journal is handed the element still
  // unchanged.
  XmlStore& store = of(e);
  store.changes_ = nextChange();
  if (store.recording_) store.recording_->touch(e);
}

// The element's lists become copies of their own (each text record copied too, so that every
// list owns its records): the journal keeps the originals.
void XmlStore::copyListsForChange(XmlElement& e) {
  // Only record words get fresh copies, and any other word is kept as it is; attribute names come
  // over with the list and stay shared.
  auto copied = [this](std::uint64_t bits) { return (bits & XmlText::kRecord) ? record(XmlText(bits).view()) : bits; };
  if (XmlAttrs::Block* old = e.attrs.block_) {
    auto* copy = newList<XmlAttrs::Block, XmlAttr>(*this, old, old->size, old->capacity);
    for (std::uint32_t i = 0; i < old->size; ++i) copy->items()[i].value.bits_ = copied(old->items()[i].value.bits_);
    e.attrs.block_ = copy;
  }
  if (XmlKids::Block* old = e.kids.list()) {
    auto* copy = newList<XmlKids::Block, XmlNode>(*this, old, old->size, old->capacity);
    for (std::uint32_t i = 0; i < old->size; ++i) copy->items()[i].text.bits_ = copied(old->items()[i].text.bits_);
    e.kids.one_.text.bits_ = reinterpret_cast<std::uintptr_t>(copy) | XmlKids::kList;
  } else if (const std::uint64_t one = e.kids.one_.text.bits_; one & XmlText::kRecord) {
    // A single in-place record is copied as well, since it has no list.
    e.kids.one_.text.bits_ = record(XmlText(one).view());
  }
}

// Bytes held by an attribute list and by a kids word's list, measured by capacity in the same way
// release() is given them.
std::size_t XmlStore::heldBytes(const XmlAttrs::Block* attrs, std::uint64_t kids) {
  std::size_t total = attrs ? sizeof(XmlAttrs::Block) + attrs->capacity * sizeof(XmlAttr) : 0;
  if ((kids & XmlKids::kList) && !(kids & ~XmlText::kAddress)) {
    const auto* block = reinterpret_cast<const XmlKids::Block*>(static_cast<std::uintptr_t>(kids & ~XmlKids::kList));
    total += sizeof(XmlKids::Block) + block->capacity * sizeof(XmlNode);
  }
  return total;
}

// Frees a detached attribute list and its value records; names stay.
void XmlStore::freeAttrs(XmlAttrs::Block* block) {
  if (!block) return;
  for (std::uint32_t i = 0; i < block->size; ++i) releaseText(block->items()[i].value.bits_);
  release(block, sizeof(XmlAttrs::Block) + block->capacity * sizeof(XmlAttr));
}

// Frees a detached kids word: its list and that list's text records, or a lone text record.
// releaseText() passes over words without the kRecord bit.
void XmlStore::freeKids(std::uint64_t kids) {
  if ((kids & XmlKids::kList) && !(kids & ~XmlText::kAddress)) {
    auto* block = reinterpret_cast<XmlKids::Block*>(static_cast<std::uintptr_t>(kids & ~XmlKids::kList));
    for (std::uint32_t i = 0; i < block->size; ++i) releaseText(block->items()[i].text.bits_);
    release(block, sizeof(XmlKids::Block) + block->capacity * sizeof(XmlNode));
    return;
  }
  releaseText(kids);
}

// ---- Changing a tree ----

void XmlStore::setAttr(XmlElement& e, std::string_view name, std::string_view value) {
  // The element is touched even when the value turns out unchanged.
  touch(e);
  XmlStore& store = of(e);
  if (XmlAttrs::Block* b = e.attrs.block_) {
    for (std::uint32_t i = 0; i < b->size; ++i) {
      XmlAttr& a = b->items()[i];
      if (a.name != name) continue;
      if (a.value == value) return;
      // The new copy first: the value may view the text it replaces.
      const std::uint64_t bits = store.record(value);
      store.releaseText(a.value.bits_);
      a.value.bits_ = bits;
      return;
    }
  }
  // For a new attribute, both texts are made before the list may grow.
  const std::uint64_t nameBits = store.name(name);
  const std::uint64_t valueBits = store.record(value);
  XmlAttrs::Block& b = attrsWithRoom(e, 1);
  XmlAttr& a = b.items()[b.size++];
  a.name.bits_ = nameBits;
  a.value.bits_ = valueBits;
}

bool XmlStore::removeAttr(XmlElement& e, std::string_view name) {
  // Only a present attribute touches the element; the first attribute with the name is removed and
  // the rest shift down.
  if (!e.attrs.find(name)) return false;
  touch(e);
  XmlAttrs::Block* b = e.attrs.block_;
  for (std::uint32_t i = 0; i < b->size; ++i) {
    if (b->items()[i].name != name) continue;
    of(e).releaseText(b->items()[i].value.bits_);
    std::memmove(static_cast<void*>(b->items() + i), b->items() + i + 1, (b->size - i - 1) * sizeof(XmlAttr));
    --b->size;
    return true;
  }
  return false;
}

XmlElement& XmlStore::insertChild(XmlElement& parent, std::size_t index, std::unique_ptr<XmlElement> child) {
  if (!child) throw std::invalid_argument("no element to insert");
  // The child's group merges into the parent's first, so its memory lasts as long as the tree; the
  // owner that the child's pointer stood for then goes.
  of(parent).join(*child);
  XmlElement* c = child.release();
  --of(parent).owners_;  // the tree holds it now
  touch(parent);
  insertKid(parent, index, reinterpret_cast<std::uintptr_t>(c));
  return *c;
}

XmlElement& XmlStore::insertElement(XmlElement& parent, std::size_t index, std::string_view tag,
                                    std::initializer_list<XmlAttrView> attributes) {
  touch(parent);
  XmlStore& store = of(parent);
  XmlElement* c = store.newElement(tag);
  // Room for every attribute is reserved at once, so the list is not moved and a stays valid in
  // the loop; a repeated name keeps its first place and takes the last value.
  if (attributes.size()) {
    XmlAttrs::Block& a = attrsWithRoom(*c, attributes.size());
    for (const XmlAttrView& view : attributes) {
      XmlAttr* existing = nullptr;
      for (std::uint32_t i = 0; i < a.size; ++i)
        if (a.items()[i].name == view.name) existing = &a.items()[i];
      const std::uint64_t value = store.record(view.value);
      if (existing) {
        store.releaseText(existing->value.bits_);
        existing->value.bits_ = value;
        continue;
      }
      XmlAttr& added = a.items()[a.size++];
      added.name.bits_ = store.name(view.name);
      added.value.bits_ = value;
    }
  }
  insertKid(parent, index, reinterpret_cast<std::uintptr_t>(c));
  return *c;
}

void XmlStore::insertText(XmlElement& parent, std::size_t index, std::string_view text) {
  touch(parent);
  // The empty text is an entry of its own too (no record: its bits are 0).
  const std::uint64_t bits = text.empty() ? 0 : of(parent).record(text);
  insertKid(parent, index, bits);
}

void XmlStore::setKidText(XmlElement& e, std::size_t index, std::string_view text) {
  // Throws before touching when index is past the end or names an element.
  if (index >= e.kids.size() || e.kids[index].isElement()) throw std::out_of_range("no text entry there");
  touch(e);
  // Turns a single in-place text into a list so that items()[index] exists.
  XmlKids::Block* b = kidsList(e);
  XmlStore& store = of(e);
  const std::uint64_t bits = text.empty() ? 0 : store.record(text);
  store.releaseText(b->items()[index].text.bits_);
  b->items()[index].text.bits_ = bits;
}

// Unlinks the child and returns it as one more owner of the group; returns nullptr, without
// touching, when index is past the end or holds a text.
std::unique_ptr<XmlElement> XmlStore::take(XmlElement& e, std::size_t index) {
  if (index >= e.kids.size() || !e.kids[index].element) return nullptr;
  touch(e);
  XmlKids::Block* b = kidsList(e);
  XmlElement* c = b->items()[index].element.get();
  std::memmove(static_cast<void*>(b->items() + index), b->items() + index + 1, (b->size - index - 1) * sizeof(XmlNode));
  --b->size;
  ++of(e).owners_;
  return std::unique_ptr<XmlElement>(c);
}

void XmlStore::eraseKids(XmlElement& e, std::size_t first, std::size_t last) {
  // Erases [first, last), clamped to the kids; element children are freed with their subtrees.
  if (first >= std::min(last, e.kids.size())) return;
  touch(e);
  XmlKids::Block* b = kidsList(e);
  if (!b) return;
  last = std::min<std::size_t>(last, b->size);
  if (first >= last) return;
  XmlStore& store = of(e);
  for (std::size_t i = first; i < last; ++i) {
    const XmlNode& n = b->items()[i];
    if (XmlElement* c = n.element.get()) store.freeSubtree(c);
    else store.releaseText(n.text.bits_);
  }
  std::memmove(static_cast<void*>(b->items() + first), b->items() + last, (b->size - last) * sizeof(XmlNode));
  b->size -= static_cast<std::uint32_t>(last - first);
}

// Removes the entries whose flag in gone is set and compacts the rest in order; entries past the
// end of gone stay.
void XmlStore::removeKids(XmlElement& e, const std::vector<bool>& gone) {
  touch(e);
  XmlKids::Block* b = kidsList(e);
  if (!b) return;
  XmlStore& store = of(e);
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < b->size; ++i) {
    const XmlNode& n = b->items()[i];
    if (i < gone.size() && gone[i]) {
      if (XmlElement* c = n.element.get()) store.freeSubtree(c);
      else store.releaseText(n.text.bits_);
      continue;
    }
    b->items()[kept++].text.bits_ = n.text.bits_;
  }
  b->size = kept;
}

// Picked texts stay; only picked elements move out, and each one becomes one more owner.
std::vector<std::unique_ptr<XmlElement>> XmlStore::takeKids(XmlElement& e, const std::vector<bool>& picked) {
  std::vector<std::unique_ptr<XmlElement>> taken;
  touch(e);
  XmlKids::Block* b = kidsList(e);
  if (!b) return taken;
  XmlStore& store = of(e);
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < b->size; ++i) {
    const XmlNode& n = b->items()[i];
    XmlElement* c = n.element.get();
    if (c && i < picked.size() && picked[i]) {
      ++store.owners_;
      taken.emplace_back(c);
      continue;
    }
    b->items()[kept++].text.bits_ = n.text.bits_;
  }
  b->size = kept;
  return taken;
}

// Drops every text entry, keeps the elements in order and puts the new text first; an empty text
// only drops.
void XmlStore::setText(XmlElement& e, std::string_view text) {
  touch(e);
  XmlStore& store = of(e);
  // The new copy first: the text may view one of the entries it replaces.
  const std::uint64_t bits = text.empty() ? 0 : store.record(text);
  if (XmlKids::Block* b = kidsList(e)) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < b->size; ++i) {
      const XmlNode& n = b->items()[i];
      if (n.isElement()) b->items()[kept++].text.bits_ = n.text.bits_;
      else store.releaseText(n.text.bits_);
    }
    b->size = kept;
  }
  if (!text.empty()) {
    XmlKids::Block& b = kidsWithRoom(e, 1);
    std::memmove(static_cast<void*>(b.items() + 1), b.items(), b.size * sizeof(XmlNode));
    b.items()[0].text.bits_ = bits;
    ++b.size;
  }
}

// ---- Copies ----

namespace {

// What a copy needs: the bytes of its texts (with their NULs), and of its element memory.
struct CopySize {
  std::size_t textBytes = 0;
  std::size_t treeBytes = 0;
};

// True when s has no NUL byte, so the NUL that follows it in the buffer ends it.
bool copiedInBuffer(std::string_view s) { return std::memchr(s.data(), '\0', s.size()) == nullptr; }

// Sums what clone() needs: each element and exactly sized list go to treeBytes, and each text plus
// its NUL goes to textBytes. Names are interned and not counted.
void measureCopy(const XmlElement& e, CopySize& size) {
  size.treeBytes += sizeof(XmlElement);
  if (!e.attrs.empty()) size.treeBytes += sizeof(XmlAttrs::Block) + e.attrs.size() * sizeof(XmlAttr);
  for (const XmlAttr& a : e.attrs) size.textBytes += a.value.size() + 1;
  if (!e.kids.empty()) size.treeBytes += sizeof(XmlKids::Block) + e.kids.size() * sizeof(XmlNode);
  for (const XmlNode& k : e.kids) {
    if (k.element) measureCopy(*k.element, size);
    else size.textBytes += k.text.size() + 1;
  }
}

}  // namespace

// Copies e into a new store sized by measureCopy(), with element memory from its first block and
// texts packed into one kept buffer. Each child element is made before its own content, so its
// pointer goes into the parent's kids at once.
std::unique_ptr<XmlElement> XmlStore::clone(const XmlElement& e) {
  CopySize size;
  measureCopy(e, size);
  // 64 bytes of slack on top of the measured tree.
  XmlStore* store = create(size.treeBytes + 64);
  std::unique_ptr<XmlElement> root;
  try {
    // Zero-filled, so each text packed into it is followed by a NUL.
    char* w = store->keep(std::string(size.textBytes, '\0'));
    // A text without NUL bytes goes into the copy's buffer; one with them gets a record.
    auto copyText = [&](std::string_view s) -> std::uint64_t {
      if (s.empty()) return 0;
      if (!copiedInBuffer(s)) return store->record(s);
      std::memcpy(w, s.data(), s.size());
      const std::uint64_t bits = inRead(w);
      w += s.size() + 1;
      return bits;
    };
    struct Step {
      const XmlElement* from;
      XmlElement* to;
    };
    XmlElement* top = store->newElement(store->name(e.tag));
    root.reset(top);
    std::vector<Step> pending{{&e, top}};
    std::vector<std::uint64_t> entries;
    while (!pending.empty()) {
      const Step step = pending.back();
      pending.pop_back();
      entries.clear();
      for (const XmlAttr& a : step.from->attrs) {
        entries.push_back(store->name(a.name));
        entries.push_back(copyText(a.value));
      }
      // entries holds a name and a value per attribute, hence the halving.
      if (!entries.empty()) store->setReadAttrs(*step.to, entries.data(), entries.size() / 2);
      entries.clear();
      for (const XmlNode& k : step.from->kids) {
        if (const XmlElement* child = k.element.get()) {
          XmlElement* made = store->newElement(store->name(child->tag));
          entries.push_back(reinterpret_cast<std::uintptr_t>(made));
          pending.push_back({child, made});
        } else {
          entries.push_back(copyText(k.text));
        }
      }
      if (!entries.empty()) store->setReadKids(*step.to, entries.data(), entries.size());
    }
  } catch (...) {
    // Once root holds the copy, the store is left to root; before that, it is destroyed here.
    if (!root) store->destroy();
    throw;
  }
  return root;
}

// Ends one owner of a detached element through letGo(), without throwing.
void releaseElement(XmlElement* element) noexcept { XmlStore::letGo(element); }

}  // namespace rw
