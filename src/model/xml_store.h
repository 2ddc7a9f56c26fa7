// The memory of element trees (used by the tree's own code only; see model/xml.h).
//
// A store hands out memory from large blocks instead of one heap block per element, attribute or
// text, keeps the text a reader read (names and values point into it), and takes memory back in
// size classes so that a long editing session reuses what its edits gave up. Lists longer than a
// block's small sizes are heap blocks of their own.
//
// Stores form groups: appending an element of one tree into another joins their groups, so the
// element's memory lives as long as the tree it is now in, without copying it (its address, and
// every pointer to its descendants, stays valid). Each group counts its owners (the owning
// pointers to a root or a detached element, and journals); when the last one goes, everything of
// the group goes at once. A group belongs to one thread at a time.
//
// A group being recorded (model/xml_journal.h) tells its journal about every element whose lists
// are about to change, and keeps its elements from then on (a journal may bring them back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/xml.h"

namespace rw {

class XmlJournal;

class XmlStore {
 public:
  // A new group of one store with one owner; `expected` sizes its first block.
  static XmlStore* create(std::size_t expected = 0);
  // The store that allocates for this store's group.
  XmlStore* group();
  static XmlStore& of(const XmlElement& e) { return *e.store_->group(); }

  std::uint64_t changes() { return group()->changes_; }
  // A stamp no change had before (counted for all stores).
  static std::uint64_t nextChange();

  // ---- Owners ----
  void hold() { ++group()->owners_; }
  // One owner less; the group goes with its last owner.
  void drop();
  // One owner of the group lets `detached` (a root or an element out of any tree) go: its memory
  // returns to the group, or the whole group goes when that was the last owner.
  static void letGo(XmlElement* detached);
  // The group of `element` joins this store's group (nothing happens when they are one).
  void join(XmlElement& element);
  // Frees the group whatever it holds (for a reader that failed).
  void destroy();

  // ---- Memory (on the group's store) ----
  // At least `bytes`, 8-aligned, rounded up to its size class; give it back with that size.
  void* allocate(std::size_t bytes);
  // Exactly `bytes` (lists of a finished read, never grown in place).
  void* allocateExact(std::size_t bytes);
  void release(void* memory, std::size_t bytes);
  // The capacity allocate gives for `bytes`.
  static std::size_t roundedSize(std::size_t bytes);

  // Keeps a text the reader reads in place; the bytes stay where they are until the group goes.
  // The text ends in a NUL the reader may rely on.
  char* keep(std::string&& text);

  // ---- Texts ----
  // A counted copy owned by the place that holds it (a value or a text entry).
  std::uint64_t record(std::string_view text);
  // A shared copy for names (tags, attribute names): one per name and store. `readable` tells that
  // 16 bytes from the name's start may be read (the name lies in a read buffer with that much
  // after it), which lets short names be compared as two words.
  std::uint64_t name(std::string_view text, bool readable = false);
  // Bits of a text that views NUL-terminated bytes of a kept read buffer.
  static std::uint64_t inRead(const char* bytes) { return XmlText::kInRead | reinterpret_cast<std::uintptr_t>(bytes); }
  static std::uint64_t bitsOf(const XmlText& t) { return t.bits_; }
  static std::uint64_t bitsOf(const XmlNode& n) { return n.text.bits_; }
  static XmlText textOf(std::uint64_t bits) { return XmlText(bits); }
  static XmlNode node(std::uint64_t bits) { return XmlNode(bits); }
  static XmlNode node(XmlElement* e) { return XmlNode(reinterpret_cast<std::uintptr_t>(e)); }
  // Gives a text's memory back when it is a record of its own (names and read bytes stay).
  void releaseText(std::uint64_t bits);

  // ---- Elements ----
  XmlElement* newElement(std::uint64_t tag);
  XmlElement* newElement(std::string_view tag) { return newElement(name(tag)); }
  // Lists of exactly these entries (the bits of name and value, of each content entry), for a
  // reader that knows them all.
  void setReadAttrs(XmlElement& e, const std::uint64_t* nameValuePairs, std::size_t count);
  void setReadKids(XmlElement& e, const std::uint64_t* entries, std::size_t count);
  // Frees an element out of any tree and everything under it.
  void freeSubtree(XmlElement* e);

  // Room for `extra` more entries; the lists as the element's methods change them.
  static XmlAttrs::Block& attrsWithRoom(XmlElement& e, std::size_t extra);
  static XmlKids::Block& kidsWithRoom(XmlElement& e, std::size_t extra);
  // Puts an entry (an element's address or a text's bits) before the entry at `index` (at the end
  // when there is none).
  static void insertKid(XmlElement& parent, std::size_t index, std::uint64_t bits);
  // The element's content as a list of the store, made from a single entry kept in place;
  // null for no content.
  static XmlKids::Block* kidsList(XmlElement& e);

  // ---- Changing a tree: every change of an element's lists goes through these ----
  static void setAttr(XmlElement& e, std::string_view name, std::string_view value);
  static bool removeAttr(XmlElement& e, std::string_view name);
  // Inserts the child before entry `index`; its group joins the parent's and the pointer's
  // ownership ends (the tree holds the child now).
  static XmlElement& insertChild(XmlElement& parent, std::size_t index, std::unique_ptr<XmlElement> child);
  static XmlElement& insertElement(XmlElement& parent, std::size_t index, std::string_view tag,
                                   std::initializer_list<XmlAttrView> attributes);
  static void insertText(XmlElement& parent, std::size_t index, std::string_view text);
  static void setKidText(XmlElement& e, std::size_t index, std::string_view text);
  static std::unique_ptr<XmlElement> take(XmlElement& e, std::size_t index);
  static void eraseKids(XmlElement& e, std::size_t first, std::size_t last);
  static void removeKids(XmlElement& e, const std::vector<bool>& gone);
  static std::vector<std::unique_ptr<XmlElement>> takeKids(XmlElement& e, const std::vector<bool>& picked);
  // Every text entry removed, then a non-empty text inserted first.
  static void setText(XmlElement& e, std::string_view text);

  // A deep copy in a new store: its texts in one buffer of their own.
  static std::unique_ptr<XmlElement> clone(const XmlElement& e);

  XmlStore(const XmlStore&) = delete;
  XmlStore& operator=(const XmlStore&) = delete;

 private:
  XmlStore() = default;
  ~XmlStore() = default;

  struct Block;
  struct Large;
  struct Buffer;
  // A name's first 16 bytes as two words (zero beyond its end) and its length: short names are
  // told apart by these alone.
  struct NameKey {
    std::uint64_t w0 = 0, w1 = 0;
    std::size_t size = 0;
    bool operator==(const NameKey&) const = default;
  };
  struct NameSlot {
    std::uint64_t bits;
    NameKey key;
  };
  static NameKey nameKey(std::string_view text, bool readable);
  static constexpr std::size_t kSmallClasses = 20;  // 8..128 by 8, then 256, 512, 1024, 2048
  static constexpr std::size_t kLargestSmall = 2048;

  static std::size_t classOf(std::size_t rounded);
  void* bump(std::size_t bytes);
  void* allocateLarge(std::size_t bytes);
  void releaseLarge(void* memory);
  void growNames();
  void absorb(XmlStore& other);
  void freeAll();

  friend class XmlJournal;
  // The journal is told before an element's lists change.
  static void touch(XmlElement& e);
  void copyListsForChange(XmlElement& e);
  void freeAttrs(XmlAttrs::Block* block);
  void freeKids(std::uint64_t kids);
  // An element's lists as they are held (the attribute list, the content's bits), and back.
  static XmlAttrs::Block*& attrsHeld(XmlElement& e) { return e.attrs.block_; }
  // An attribute list read through a block the store keeps (a journal's kept list).
  static XmlAttrs attrsView(XmlAttrs::Block* block) {
    XmlAttrs attrs;
    attrs.block_ = block;
    return attrs;
  }
  static std::uint64_t& kidsHeld(XmlElement& e) { return e.kids.one_.text.bits_; }
  static std::size_t heldBytes(const XmlAttrs::Block* attrs, std::uint64_t kids);

  XmlStore* parent_ = this;       // union-find: the group's store is its own parent
  XmlJournal* recording_ = nullptr;  // the group's recording journal
  std::uint64_t changes_ = nextChange();  // stamp of the group's trees' last change
  bool keepsElements_ = false;       // a journal recorded the group: elements stay until it goes
  XmlStore* nextMember_ = nullptr;  // the group's other stores (their memory went to the group)
  std::size_t owners_ = 1;
  std::size_t footprint_ = 0;     // bytes of blocks, for joining the smaller group into the larger
  Block* blocks_ = nullptr;
  char* bump_ = nullptr;
  char* bumpEnd_ = nullptr;
  std::size_t nextBlock_ = 0;
  Large* large_ = nullptr;
  Buffer* buffers_ = nullptr;
  void* free_[kSmallClasses] = {};
  NameSlot* names_ = nullptr;
  std::size_t nameMask_ = 0;
  std::size_t nameCount_ = 0;
};

}  // namespace rw
