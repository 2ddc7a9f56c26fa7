// The element tree every document is held in, its reader and writer, and the path helpers the
// rest of the program reads and edits documents with.
//
// The reader is one left-to-right scan without validation, namespaces or document types; markup it
// does not understand degrades to text. The writer is exact for everything the reader keeps:
// element order, attribute order and the white space between elements survive a read and a write.
//
// Memory. A tree lives in one store (model/xml_store.h) rather than in one heap block per element,
// attribute and text: the reader keeps the text it read and points names' and values' views into
// it (entities are decoded in place, where they occur), and elements, attribute lists and content
// lists come from the store's blocks. An element handed around on its own is a
// `std::unique_ptr<XmlElement>` as usual; destroying it gives its memory back to its store, and
// appending it into another tree joins the two stores, so an element never outlives its memory
// and its address never changes while it is in a tree.
//
// Reading the tree is as with plain structs: `e.tag`, `e.attrs` (find, get, iterate), `e.kids`
// (iterate `XmlNode`s with `text` and `element`). Changing it goes through the element's methods
// and the helpers below, which know the store; the lists themselves are read-only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

struct XmlElement;
class XmlStore;

// Gives a detached element's memory back to its store (the whole store once nothing else holds it).
void releaseElement(XmlElement* element) noexcept;

}  // namespace rw

// Owning pointers to elements give them back to their store instead of deleting them.
template <>
struct std::default_delete<rw::XmlElement> {
  constexpr default_delete() noexcept = default;
  void operator()(rw::XmlElement* element) const noexcept { rw::releaseElement(element); }
};

namespace rw {

// A failed read (or a failed entity decoding). The message is English and shown to the user.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text held by the tree (a tag, an attribute's name or value, a text child): a view of bytes
// the tree owns, valid until that text is replaced or its element goes. Reads like a
// std::string_view; it cannot be assigned to: change texts through the element.
class XmlText {
 public:
  XmlText() = default;
  XmlText(const XmlText&) = default;
  XmlText& operator=(const XmlText&) = delete;

  std::string_view view() const;
  operator std::string_view() const { return view(); }  // NOLINT: reads as a string_view
  operator std::string() const { return std::string(view()); }  // NOLINT: and copies as a string
  std::string str() const { return std::string(view()); }
  const char* data() const { return view().data(); }
  std::size_t size() const { return view().size(); }
  bool empty() const;
  char operator[](std::size_t i) const { return view()[i]; }

  friend bool operator==(const XmlText& a, const XmlText& b) { return a.view() == b.view(); }
  friend bool operator==(const XmlText& a, std::string_view b) { return a.view() == b; }
  friend bool operator<(const XmlText& a, const XmlText& b) { return a.view() < b.view(); }
  friend std::string operator+(std::string a, const XmlText& b) { return a.append(b.view()); }
  friend std::string operator+(const char* a, const XmlText& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const XmlText& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(const XmlText& a, const XmlText& b) { return a.str().append(b.view()); }

  // Which kind of text the bits hold (the top two bits; a view's address never reaches them).
  static constexpr std::uint64_t kInRead = std::uint64_t{1} << 63;  // bytes ending in NUL, in a read buffer
  static constexpr std::uint64_t kRecord = std::uint64_t{1} << 62;  // a counted record of the store
  static constexpr std::uint64_t kAddress = kRecord - 1;

 private:
  friend class XmlStore;
  friend struct XmlNode;
  explicit XmlText(std::uint64_t bits) : bits_(bits) {}
  std::uint64_t bits_ = 0;  // 0: the empty text
};

std::ostream& operator<<(std::ostream& out, const XmlText& text);

// The element of a content entry, or null for a text. Reads like the owning pointer it replaces
// (`get`, `->`, `*`, a test for null); the tree owns the element.
class XmlChild {
 public:
  XmlChild(const XmlChild&) = default;
  XmlChild& operator=(const XmlChild&) = delete;

  XmlElement* get() const {
    return (bits_ & ~XmlText::kAddress) ? nullptr : reinterpret_cast<XmlElement*>(static_cast<std::uintptr_t>(bits_));
  }
  XmlElement* operator->() const { return get(); }
  XmlElement& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const XmlChild& a, const XmlElement* b) { return a.get() == b; }
  friend bool operator==(const XmlChild& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  friend struct XmlNode;
  XmlChild() = default;
  std::uint64_t bits_ = 0;
};

// One entry of an element's content: a text (element is null) or a child element (text is empty).
// Both names view the same eight bytes.
struct XmlNode {
  union {
    XmlText text;
    XmlChild element;
  };

  bool isElement() const { return element.get() != nullptr; }
  bool isText() const { return !isElement(); }

 private:
  friend class XmlStore;
  friend class XmlKids;
  XmlNode() : text() {}
  explicit XmlNode(std::uint64_t bits) : text(bits) {}
  std::uint64_t bits() const { return text.bits_; }
};
static_assert(sizeof(XmlNode) == 8);

struct XmlAttr {
  XmlText name;
  XmlText value;
};

// An element's attributes in the order first seen; a name occurs at most once. Read-only: set and
// remove them through XmlElement::setAttr and removeAttr.
class XmlAttrs {
 public:
  using const_iterator = const XmlAttr*;
  using iterator = const XmlAttr*;

  // The value, or null when the attribute is absent.
  const XmlText* find(std::string_view name) const;
  // The value, or the empty text when absent.
  std::string_view get(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  const XmlAttr* begin() const;
  const XmlAttr* end() const { return begin() + size(); }
  const XmlAttr& operator[](std::size_t i) const { return begin()[i]; }
  const XmlAttr& back() const { return end()[-1]; }

  struct Block;  // the store's layout of the list

 private:
  friend class XmlStore;
  Block* block_ = nullptr;
};

// An element's content in document order. Read-only: change it through XmlElement's methods and
// the editing helpers. (A single entry, such as the text of <Date>1900</Date>, is kept in place
// of the list: references to entries last, as with any list, until the content changes.)
class XmlKids {
 public:
  using const_iterator = const XmlNode*;
  using iterator = const XmlNode*;

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  const XmlNode* begin() const;
  const XmlNode* end() const { return begin() + size(); }
  const XmlNode& operator[](std::size_t i) const { return begin()[i]; }
  const XmlNode& front() const { return *begin(); }
  const XmlNode& back() const { return end()[-1]; }

  struct Block;  // the store's layout of the list

 private:
  friend class XmlStore;
  // Nothing (0), the one entry itself, or the address of the store's list with its lowest bit set:
  // a text's bits have a top bit set, and an element's address has its lowest bit clear.
  static constexpr std::uint64_t kList = 1;
  bool isList() const { return (one_.bits() & kList) && !(one_.bits() & ~XmlText::kAddress); }
  Block* list() const {
    return isList() ? reinterpret_cast<Block*>(static_cast<std::uintptr_t>(one_.bits() & ~kList)) : nullptr;
  }
  XmlNode one_;
};

// Attributes of a new element, given as views (see XmlElement::appendElement).
struct XmlAttrView {
  std::string_view name;
  std::string_view value;
};

struct XmlElement {
  XmlText tag;
  XmlAttrs attrs;
  XmlKids kids;

  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;

  // Attribute shortcuts: the value or the empty text; set replaces a value in place or appends the
  // name at the end.
  std::string_view attr(std::string_view name) const { return attrs.get(name); }
  bool hasAttr(std::string_view name) const { return attrs.has(name); }
  void setAttr(std::string_view name, std::string_view value);
  // Removes the attribute; false when it was absent.
  bool removeAttr(std::string_view name);

  // Appends a child element and gives it back (the same element, now in this tree).
  XmlElement& append(std::unique_ptr<XmlElement> child);
  // Inserts a child element before the entry at `index` (at the end for size()).
  XmlElement& insert(std::size_t index, std::unique_ptr<XmlElement> child);
  // Appends (inserts before the entry at `index`) a new element made in this tree's memory: the
  // quick way to build a tree.
  XmlElement& appendElement(std::string_view tag, std::initializer_list<XmlAttrView> attributes = {});
  XmlElement& insertElement(std::size_t index, std::string_view tag, std::initializer_list<XmlAttrView> attributes = {});
  // Appends a text entry; the empty text too (an element holding it is written with an end tag).
  void appendText(std::string_view text);
  // Replaces the text of the text entry at `index`.
  void setKidText(std::size_t index, std::string_view text);
  // Takes the child element at `index` out and hands it back; null for a text entry (which stays).
  std::unique_ptr<XmlElement> take(std::size_t index);
  // Removes the entries [first, last); elements among them go.
  void eraseKids(std::size_t first, std::size_t last);
  void clearKids() { eraseKids(0, kids.size()); }
  // Removes every entry for which keep(node) is false, keeping the order of the others.
  template <class Keep>
  void keepKids(Keep keep);
  // Takes out every child element for which pick(element) holds, in one pass, and hands them
  // back in their order.
  template <class Pick>
  std::vector<std::unique_ptr<XmlElement>> takeKids(Pick pick);

 private:
  friend class XmlStore;
  XmlElement() = default;
  void removeKidsAt(const std::vector<bool>& gone);
  std::vector<std::unique_ptr<XmlElement>> takeKidsAt(const std::vector<bool>& picked);
  XmlStore* store_ = nullptr;
};
static_assert(sizeof(XmlElement) == 32);

template <class Keep>
void XmlElement::keepKids(Keep keep) {
  std::vector<bool> gone(kids.size());
  bool any = false;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    gone[i] = !keep(kids[i]);
    any = any || gone[i];
  }
  if (any) removeKidsAt(gone);
}

template <class Pick>
std::vector<std::unique_ptr<XmlElement>> XmlElement::takeKids(Pick pick) {
  std::vector<bool> picked(kids.size());
  bool any = false;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    XmlElement* child = kids[i].element.get();
    picked[i] = child && pick(*child);
    any = any || picked[i];
  }
  if (!any) return {};
  return takeKidsAt(picked);
}


// ---- Layout of the tree's memory, for the inline readers above ----

// A text the store made (a value set by an edit, a name): its length, then its bytes and a NUL.
// A capacity of 0 marks a shared name, which is never given back on its own.
struct XmlTextRecord {
  std::uint32_t size;
  std::uint32_t capacity;
  const char* chars() const { return reinterpret_cast<const char*>(this + 1); }
  char* chars() { return reinterpret_cast<char*>(this + 1); }
};

struct XmlAttrs::Block {
  std::uint32_t size;
  std::uint32_t capacity;
  XmlAttr* items() { return reinterpret_cast<XmlAttr*>(this + 1); }
};

struct XmlKids::Block {
  std::uint32_t size;
  std::uint32_t capacity;
  XmlNode* items() { return reinterpret_cast<XmlNode*>(this + 1); }
};

inline std::string_view XmlText::view() const {
  if (bits_ & kInRead) {
    const char* p = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(bits_ & kAddress));
    return std::string_view(p);
  }
  if (bits_ & kRecord) {
    const auto* r = reinterpret_cast<const XmlTextRecord*>(static_cast<std::uintptr_t>(bits_ & kAddress));
    return std::string_view(r->chars(), r->size);
  }
  return {};
}

inline bool XmlText::empty() const {
  if (bits_ & kInRead) return *reinterpret_cast<const char*>(static_cast<std::uintptr_t>(bits_ & kAddress)) == '\0';
  if (bits_ & kRecord) return reinterpret_cast<const XmlTextRecord*>(static_cast<std::uintptr_t>(bits_ & kAddress))->size == 0;
  return true;
}

inline std::size_t XmlAttrs::size() const { return block_ ? block_->size : 0; }
inline const XmlAttr* XmlAttrs::begin() const { return block_ ? block_->items() : nullptr; }
inline std::size_t XmlKids::size() const {
  if (Block* b = list()) return b->size;
  return one_.bits() ? 1 : 0;
}
inline const XmlNode* XmlKids::begin() const {
  if (Block* b = list()) return b->items();
  return one_.bits() ? &one_ : nullptr;
}


// ---- Reading and writing ----

// The element nesting the reader accepts; deeper input is refused rather than risking the stack
// of every recursive walk over the tree.
inline constexpr std::size_t kMaxXmlDepth = 1000;

// Damage the reader mends rather than lose what the text holds. A well-formed text needs none.
enum class XmlRepair : std::uint8_t {
  mistypedDeclaration,  // "<xml version=...?>" before the document element, read as the declaration
  damagedAttribute,     // an attribute without name, "=", quotes or white space before it: dropped
  damagedEndTag,        // "</" and a line's worth of text that is no end tag: closes the innermost element
  strayEndTag,          // an end tag naming no open element: ignored
  unclosedElement,      // an element without end tag, closed by the end tag of an element around it
  unclosedAtEnd,        // an element still open where the text ends (the file may be cut short)
  unreadableMarkup,     // a "<" inside the document that starts no tag, comment or instruction: text
  textAfterDocument,    // text other than white space after the document element: dropped
};
inline constexpr std::size_t kXmlRepairKinds = 8;

// How often the reader made each repair.
struct XmlRepairs {
  std::array<std::size_t, kXmlRepairKinds> counts{};

  void note(XmlRepair kind, std::size_t times = 1) { counts[static_cast<std::size_t>(kind)] += times; }
  std::size_t count(XmlRepair kind) const { return counts[static_cast<std::size_t>(kind)]; }
  bool any() const;
};

// One English sentence for the repairs of one kind, for example "2 end tags that match no open
// element were ignored".
std::string describeXmlRepair(XmlRepair kind, std::size_t count);

// Reads XML text. Fails with "Empty XML" when the text holds no element, and with a message for a
// numeric reference beyond U+10FFFF, nesting deeper than kMaxXmlDepth, or elements after the end
// of the document element (which the tree could not keep). Other damage is repaired and, when
// repairs is given, counted there. A text handed over as a std::string rvalue is read in place and
// kept by the tree; any other text is copied once first.
std::unique_ptr<XmlElement> parseXml(std::string&& text, XmlRepairs* repairs = nullptr);
std::unique_ptr<XmlElement> parseXml(std::string_view text, XmlRepairs* repairs = nullptr);
inline std::unique_ptr<XmlElement> parseXml(const char* text, XmlRepairs* repairs = nullptr) {
  return parseXml(std::string_view(text), repairs);
}

// The same without exceptions: a null root and the message on failure.
struct XmlParseResult {
  std::unique_ptr<XmlElement> root;
  std::string error;
  XmlRepairs repairs;
  std::size_t elements = 0;  // elements read; on success every one of them is in root
};
XmlParseResult tryParseXml(std::string&& text);
XmlParseResult tryParseXml(std::string_view text);
inline XmlParseResult tryParseXml(const char* text) { return tryParseXml(std::string_view(text)); }

// The declaration line and the element, without indentation, in one buffer of the exact size.
std::string serializeXml(const XmlElement& root);
// The same in two steps, for a caller that owns the buffer: the exact length, then the text
// written into that many bytes at out.
std::size_t serializedSize(const XmlElement& root);
void serializeInto(const XmlElement& root, char* out);
// Appends the markup of one element (no declaration) to out.
void appendXml(std::string& out, const XmlElement& element);

// Replaces character references and the five predefined entities; other "&" stay as they are.
// Throws XmlError for a numeric reference beyond U+10FFFF.
std::string decodeEntities(std::string_view text);
std::string escapeText(std::string_view text);
std::string escapeAttr(std::string_view text);
void appendEscapedText(std::string& out, std::string_view text);
void appendEscapedAttr(std::string& out, std::string_view text);

// Whether the text is a tag or attribute name the reader reads back as one: ASCII letters,
// digits, "_", ":", "." and "-", at least one.
bool isXmlName(std::string_view name);

// ---- Building ----

using XmlAttrList = std::vector<std::pair<std::string, std::string>>;

// A new element on its own (in a small store of its own), with exactly these attributes.
std::unique_ptr<XmlElement> newElement(std::string_view tag, const XmlAttrList& attrs = {});

namespace detail {
inline void addKid(XmlElement& e, std::unique_ptr<XmlElement> child) { e.append(std::move(child)); }
inline void addKid(XmlElement& e, std::string_view text) { e.appendText(text); }
inline void addKid(XmlElement& e, const std::string& text) { e.appendText(text); }
inline void addKid(XmlElement& e, const char* text) { e.appendText(text); }
}  // namespace detail

// A new element with exactly these attributes and children (texts or elements), in order.
template <class... Kids>
std::unique_ptr<XmlElement> makeElement(std::string_view tag, const XmlAttrList& attrs = {}, Kids&&... kids) {
  std::unique_ptr<XmlElement> e = newElement(tag, attrs);
  (detail::addKid(*e, std::forward<Kids>(kids)), ...);
  return e;
}

// A deep copy, in a store of its own.
std::unique_ptr<XmlElement> cloneElement(const XmlElement& e);

// A number that changes whenever the element's tree changes (any change of an element's lists,
// a journal swap), never the same for two states of any trees: with the root's address it tells
// whatever was derived from a tree whether it must look again.
std::uint64_t treeChanges(const XmlElement& element);

// ---- Reading the tree ----
// Every helper taking a pointer accepts null ("nothing") and then gives nothing or the empty text.

// Element children, in order; only those with the tag when a non-empty tag is given.
std::vector<XmlElement*> childElements(const XmlElement* e, std::string_view tag = {});
// The first element child with the tag (any element child for the empty tag), or null.
XmlElement* firstChild(const XmlElement* e, std::string_view tag);
// All text children joined, white space (Unicode, no-break space and byte-order mark included)
// trimmed from both ends.
std::string textOf(const XmlElement* e);
// The value of an attribute of an element that may be null; empty for none.
inline std::string_view attrOf(const XmlElement* e, std::string_view name) { return e ? e->attr(name) : std::string_view(); }
// Follows a path of tags joined by "/"; each step takes the first element child with that tag
// (an empty step takes the first element child whatever its tag).
XmlElement* getPath(const XmlElement* e, std::string_view path);
std::string pathText(const XmlElement* e, std::string_view path);

// ---- Editing the tree ----

// The element at the path, appending empty elements where a step finds none.
XmlElement& ensurePath(XmlElement& e, std::string_view path);
// Removes every text child; a non-empty text is then inserted before all element children.
void setText(XmlElement& e, std::string_view text);
// A non-empty text is set at the path (created as needed); the empty text removes every element
// with the last step's tag from the parent the other steps reach, creating nothing.
void setPathText(XmlElement& e, std::string_view path, std::string_view text);
// Removes that very child from the parent and hands it back (null when it was not a child).
std::unique_ptr<XmlElement> removeChild(XmlElement& parent, const XmlElement* child);
// The position of the child in parent.kids, or -1.
std::ptrdiff_t kidIndex(const XmlElement& parent, const XmlElement* child);

// ---- Text helpers shared with the document model ----

// Length in bytes of the white-space character at the start of [p, end), or 0. White space is
// ASCII space, tab, line feed, carriage return, vertical tab, form feed, the no-break space, the
// byte-order mark, the line and paragraph separators and the other Unicode space separators.
std::size_t whiteSpaceAt(const char* p, const char* end);
// Length in bytes of the white-space character ending at end, or 0.
std::size_t whiteSpaceBefore(const char* begin, const char* end);
std::string_view trimWhiteSpace(std::string_view s);

}  // namespace rw
