// The element's methods, building, the helpers that read and edit the tree, and white space.
#include "model/xml.h"

#include <ostream>

#include "model/xml_store.h"

namespace rw {

std::ostream& operator<<(std::ostream& out, const XmlText& text) { return out << text.view(); }

// ---- XmlAttrs ----

const XmlText* XmlAttrs::find(std::string_view name) const {
  // Scans the attributes in order and returns the first with that name; the null result is how
  // has() tells an absent attribute from one whose value is empty.
  for (const XmlAttr& a : *this)
    if (a.name == name) return &a.value;
  return nullptr;
}

std::string_view XmlAttrs::get(std::string_view name) const {
  const XmlText* v = find(name);
  return v ? v->view() : std::string_view();
}

// ---- XmlElement ----

void XmlElement::setAttr(std::string_view name, std::string_view value) { XmlStore::setAttr(*this, name, value); }
bool XmlElement::removeAttr(std::string_view name) { return XmlStore::removeAttr(*this, name); }

XmlElement& XmlElement::append(std::unique_ptr<XmlElement> child) {
  // Inserting at kids.size(), one past the last entry, appends; the other appending methods below
  // pass the same index.
  return XmlStore::insertChild(*this, kids.size(), std::move(child));
}

XmlElement& XmlElement::insert(std::size_t index, std::unique_ptr<XmlElement> child) {
  return XmlStore::insertChild(*this, index, std::move(child));
}

XmlElement& XmlElement::appendElement(std::string_view tagName, std::initializer_list<XmlAttrView> attributes) {
  return XmlStore::insertElement(*this, kids.size(), tagName, attributes);
}

XmlElement& XmlElement::insertElement(std::size_t index, std::string_view tagName,
                                      std::initializer_list<XmlAttrView> attributes) {
  return XmlStore::insertElement(*this, index, tagName, attributes);
}

void XmlElement::appendText(std::string_view text) { XmlStore::insertText(*this, kids.size(), text); }
void XmlElement::setKidText(std::size_t index, std::string_view text) { XmlStore::setKidText(*this, index, text); }
std::unique_ptr<XmlElement> XmlElement::take(std::size_t index) { return XmlStore::take(*this, index); }
void XmlElement::eraseKids(std::size_t first, std::size_t last) { XmlStore::eraseKids(*this, first, last); }
void XmlElement::removeKidsAt(const std::vector<bool>& gone) { XmlStore::removeKids(*this, gone); }
std::vector<std::unique_ptr<XmlElement>> XmlElement::takeKidsAt(const std::vector<bool>& picked) {
  return XmlStore::takeKids(*this, picked);
}

// ---- Building ----

std::unique_ptr<XmlElement> newElement(std::string_view tag, const XmlAttrList& attrs) {
  // Each call makes a new store, so the element starts in memory of its own; attributes are set in
  // list order, so a repeated name keeps its first position and takes the last value.
  XmlStore* store = XmlStore::create();
  std::unique_ptr<XmlElement> e(store->newElement(tag));
  for (const auto& [name, value] : attrs) e->setAttr(name, value);
  return e;
}

std::unique_ptr<XmlElement> cloneElement(const XmlElement& e) { return XmlStore::clone(e); }

std::uint64_t treeChanges(const XmlElement& element) { return XmlStore::of(element).changes(); }

// ---- Reading the tree ----

std::vector<XmlElement*> childElements(const XmlElement* e, std::string_view tag) {
  std::vector<XmlElement*> out;
  if (!e) return out;
  for (const XmlNode& k : e->kids) {
    XmlElement* child = k.element.get();
    if (child && (tag.empty() || child->tag == tag)) out.push_back(child);
  }
  return out;
}

XmlElement* firstChild(const XmlElement* e, std::string_view tag) {
  if (!e) return nullptr;
  for (const XmlNode& k : e->kids) {
    XmlElement* child = k.element.get();
    if (child && (tag.empty() || child->tag == tag)) return child;
  }
  return nullptr;
}

std::string textOf(const XmlElement* e) {
  if (!e) return {};
  // The first pass counts text entries and remembers the last one, so a single text, the usual
  // case such as <Date>1900</Date>, is trimmed without building a joined copy.
  const XmlText* only = nullptr;
  std::size_t texts = 0;
  for (const XmlNode& k : e->kids) {
    if (!k.element) {
      only = &k.text;
      ++texts;
    }
  }
  if (texts == 0) return {};
  if (texts == 1) return std::string(trimWhiteSpace(*only));
  // Several texts are joined in order before trimming, so white space inside the joined text
  // stays: " x " then " y " gives "x  y".
  std::string all;
  for (const XmlNode& k : e->kids)
    if (!k.element) all += k.text.view();
  return std::string(trimWhiteSpace(all));
}

XmlElement* getPath(const XmlElement* e, std::string_view path) {
  const XmlElement* cur = e;
  std::size_t start = 0;
  // Each pass takes the text up to the next slash as one step ("Name/First" gives "Name", then
  // "First"); a step that finds nothing makes cur null, which ends the loop with null, and an
  // empty path is one empty step giving the first element child.
  while (cur) {
    std::size_t slash = path.find('/', start);
    std::string_view step = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    cur = firstChild(cur, step);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<XmlElement*>(cur);
}

std::string pathText(const XmlElement* e, std::string_view path) { return textOf(getPath(e, path)); }

// ---- Editing the tree ----

XmlElement& ensurePath(XmlElement& e, std::string_view path) {
  XmlElement* cur = &e;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view step = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // A step is created only when no child has its tag, and then at the end of cur's content, so
    // existing elements are reused where they are.
    XmlElement* next = firstChild(cur, step);
    if (!next) next = &cur->appendElement(step);
    cur = next;
    if (slash == std::string_view::npos) return *cur;
    start = slash + 1;
  }
}

void setText(XmlElement& e, std::string_view text) { XmlStore::setText(e, text); }

void setPathText(XmlElement& e, std::string_view path, std::string_view text) {
  if (!text.empty()) {
    // Copied first: the text may lie in the tree that ensurePath is about to grow.
    std::string copy(text);
    setText(ensurePath(e, path), copy);
    return;
  }
  // The empty text creates nothing: the parent is looked up with getPath, and when it is missing
  // nothing is removed. For "Birth/Date" every Date of the first Birth goes, and Birth stays.
  std::size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  XmlElement* parent = slash == std::string_view::npos ? &e : getPath(&e, path.substr(0, slash));
  if (!parent) return;
  // Text entries and elements with other tags are kept, in their order.
  parent->keepKids([last](const XmlNode& k) { return !(k.element && k.element->tag == last); });
}

std::unique_ptr<XmlElement> removeChild(XmlElement& parent, const XmlElement* child) {
  // The child is found by address, not by tag, so only that exact element is taken out.
  std::ptrdiff_t i = kidIndex(parent, child);
  if (i < 0) return nullptr;
  return parent.take(static_cast<std::size_t>(i));
}

std::ptrdiff_t kidIndex(const XmlElement& parent, const XmlElement* child) {
  // Without this test a null child would match the first text entry, whose element is null.
  if (!child) return -1;
  for (std::size_t i = 0; i < parent.kids.size(); ++i)
    if (parent.kids[i].element.get() == child) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// ---- White space ----

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
inline bool isAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::size_t whiteSpaceAt(const char* p, const char* end) {
  if (p >= end) return 0;
  auto b = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  unsigned char c = b(0);
  if (c < 0x80) return isAsciiSpace(c) ? 1 : 0;
  std::size_t left = static_cast<std::size_t>(end - p);
  if (c == 0xC2) return left >= 2 && b(1) == 0xA0 ? 2 : 0;  // U+00A0
  // Every case below reads three bytes, so this one bound check covers them all.
  if (left < 3) return 0;
  switch (c) {
    case 0xE1: return b(1) == 0x9A && b(2) == 0x80 ? 3 : 0;  // U+1680
    case 0xE2:
      if (b(1) == 0x80) {
        unsigned char t = b(2);
        return (t <= 0x8A || t == 0xA8 || t == 0xA9 || t == 0xAF) ? 3 : 0;  // U+2000-200A, 2028, 2029, 202F
      }
      return b(1) == 0x81 && b(2) == 0x9F ? 3 : 0;  // U+205F
    case 0xE3: return b(1) == 0x80 && b(2) == 0x80 ? 3 : 0;  // U+3000
    case 0xEF: return b(1) == 0xBB && b(2) == 0xBF ? 3 : 0;  // U+FEFF
    default: return 0;
  }
}

std::size_t whiteSpaceBefore(const char* begin, const char* end) {
  if (end <= begin) return 0;
  std::size_t len = static_cast<std::size_t>(end - begin);
  // An ASCII last byte can only end a one-byte character, so it decides alone.
  if (static_cast<unsigned char>(end[-1]) < 0x80) return isAsciiSpace(static_cast<unsigned char>(end[-1])) ? 1 : 0;
  // A multi-byte space ending at end starts two or three bytes back; the match must have exactly
  // that length, so the character reaches end rather than stopping short of it.
  if (len >= 2 && whiteSpaceAt(end - 2, end) == 2) return 2;
  if (len >= 3 && whiteSpaceAt(end - 3, end) == 3) return 3;
  return 0;
}

std::string_view trimWhiteSpace(std::string_view s) {
  // The front is trimmed first, then the back, which stops at b, so an all-white text gives an
  // empty view.
  const char* b = s.data();
  const char* e = b + s.size();
  std::size_t n;
  while ((n = whiteSpaceAt(b, e)) != 0) b += n;
  while ((n = whiteSpaceBefore(b, e)) != 0) e -= n;
  return std::string_view(b, static_cast<std::size_t>(e - b));
}

}  // namespace rw
