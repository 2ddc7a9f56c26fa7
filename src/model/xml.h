// The element tree every document is held in, its reader and writer, and the path helpers the
// rest of the program reads and edits documents with.
//
// The reader is one left-to-right scan without validation, namespaces or document types; markup it
// does not understand degrades to text. The writer is exact for everything the reader keeps:
// element order, attribute order and the white space between elements survive a read and a write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

struct XmlElement;

// A failed read (or a failed entity decoding). The message is English and shown to the user.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct XmlAttr {
  std::string name;
  std::string value;
};

// Attributes in the order first seen; a name occurs at most once.
class XmlAttrs {
 public:
  using iterator = std::vector<XmlAttr>::iterator;
  using const_iterator = std::vector<XmlAttr>::const_iterator;

  // The value, or null when the attribute is absent.
  const std::string* find(std::string_view name) const;
  std::string* find(std::string_view name);
  // The value, or the empty text when absent.
  std::string_view get(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // Replaces the value in place, or appends the attribute at the end.
  void set(std::string_view name, std::string_view value);
  // Removes the attribute; false when it was absent.
  bool remove(std::string_view name);

  std::size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  iterator begin() { return items.begin(); }
  iterator end() { return items.end(); }
  const_iterator begin() const { return items.begin(); }
  const_iterator end() const { return items.end(); }

  std::vector<XmlAttr> items;
};

// One entry of an element's content: a text (element is null) or a child element.
struct XmlNode {
  std::string text;
  std::unique_ptr<XmlElement> element;

  XmlNode() = default;
  explicit XmlNode(std::string t) : text(std::move(t)) {}
  explicit XmlNode(std::unique_ptr<XmlElement> e) : element(std::move(e)) {}
  bool isElement() const { return element != nullptr; }
  bool isText() const { return element == nullptr; }
};

struct XmlElement {
  std::string tag;
  XmlAttrs attrs;
  std::vector<XmlNode> kids;

  XmlElement() = default;
  explicit XmlElement(std::string t) : tag(std::move(t)) {}
  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;
  XmlElement(XmlElement&&) = default;
  XmlElement& operator=(XmlElement&&) = default;

  // Attribute shortcuts: the value or the empty text; set appends new names at the end.
  std::string_view attr(std::string_view name) const { return attrs.get(name); }
  bool hasAttr(std::string_view name) const { return attrs.has(name); }
  void setAttr(std::string_view name, std::string_view value) { attrs.set(name, value); }
  bool removeAttr(std::string_view name) { return attrs.remove(name); }

  // Appends a child element and gives it back.
  XmlElement& append(std::unique_ptr<XmlElement> child);
  void appendText(std::string text) { kids.emplace_back(std::move(text)); }
};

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
// repairs is given, counted there.
std::unique_ptr<XmlElement> parseXml(std::string_view text, XmlRepairs* repairs = nullptr);

// The same without exceptions: a null root and the message on failure.
struct XmlParseResult {
  std::unique_ptr<XmlElement> root;
  std::string error;
  XmlRepairs repairs;
  std::size_t elements = 0;  // elements read; on success every one of them is in root
};
XmlParseResult tryParseXml(std::string_view text);

// The declaration line and the element, without indentation.
std::string serializeXml(const XmlElement& root);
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

namespace detail {
inline void addKid(XmlElement& e, std::unique_ptr<XmlElement> child) { e.kids.emplace_back(std::move(child)); }
inline void addKid(XmlElement& e, std::string text) { e.kids.emplace_back(std::move(text)); }
inline void addKid(XmlElement& e, std::string_view text) { e.kids.emplace_back(std::string(text)); }
inline void addKid(XmlElement& e, const char* text) { e.kids.emplace_back(std::string(text)); }
}  // namespace detail

// A new element with exactly these attributes and children (texts or elements), in order.
template <class... Kids>
std::unique_ptr<XmlElement> makeElement(std::string tag, const XmlAttrList& attrs = {}, Kids&&... kids) {
  auto e = std::make_unique<XmlElement>(std::move(tag));
  for (const auto& [name, value] : attrs) e->attrs.set(name, value);
  (detail::addKid(*e, std::forward<Kids>(kids)), ...);
  return e;
}

// A deep copy.
std::unique_ptr<XmlElement> cloneElement(const XmlElement& e);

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
