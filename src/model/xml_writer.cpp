// The XML writer: the exact length first, then one pass that writes into a buffer of that size.
#include <cstdint>
#include <cstring>

#include "model/xml.h"
#include "model/xml_store.h"

namespace rw {

namespace {

// Bytes that need escaping: 1 in element content, 2 in attribute values.
enum : std::uint8_t { kInText = 1, kInAttr = 2 };
// Compile-time tables indexed by byte. c holds the kInText/kInAttr mask of each byte that needs
// escaping, and the growth arrays hold the extra length its entity adds. Measuring and writing
// read the same tables, so they cannot disagree about which bytes change.
struct EscapeTable {
  std::uint8_t c[256] = {};
  // Extra bytes each character takes when escaped.
  std::uint8_t textGrowth[256] = {};
  std::uint8_t attrGrowth[256] = {};
  constexpr EscapeTable() {
    c[static_cast<unsigned char>('&')] = kInText | kInAttr;
    c[static_cast<unsigned char>('<')] = kInText | kInAttr;
    c[static_cast<unsigned char>('>')] = kInText | kInAttr;
    // Quotes are escaped only in attribute values. Their textGrowth stays 0, matching
    // writeEscaped, which leaves them alone under kInText.
    c[static_cast<unsigned char>('"')] = kInAttr;
    c[static_cast<unsigned char>('\'')] = kInAttr;
    // Growth is the entity's length minus the one byte it replaces: "&amp;" 5−1=4, "&lt;" and
    // "&gt;" 4−1=3, "&quot;" 6−1=5, "&#39;" 5−1=4. These must stay equal to the entities
    // writeEscaped emits, or a measured buffer will not match what is written into it.
    textGrowth[static_cast<unsigned char>('&')] = attrGrowth[static_cast<unsigned char>('&')] = 4;
    textGrowth[static_cast<unsigned char>('<')] = attrGrowth[static_cast<unsigned char>('<')] = 3;
    textGrowth[static_cast<unsigned char>('>')] = attrGrowth[static_cast<unsigned char>('>')] = 3;
    attrGrowth[static_cast<unsigned char>('"')] = 5;
    attrGrowth[static_cast<unsigned char>('\'')] = 4;
  }
};
constexpr EscapeTable kEscapes;

// A text's bytes: counted, or ended by a NUL (a view into a read buffer, whose length is found
// while the bytes are scanned anyway).
struct Bytes {
  const char* p;
  std::size_t size;  // for counted bytes
  bool nulEnded;
};

Bytes bytesOf(const XmlText& t) {
  const std::uint64_t bits = XmlStore::bitsOf(t);
  // A text that views a read buffer carries kInRead, with its address in the kAddress bits. Its
  // length is not kept, so size stays 0 and the NUL end is used instead.
  if (bits & XmlText::kInRead) return {reinterpret_cast<const char*>(static_cast<std::uintptr_t>(bits & XmlText::kAddress)), 0, true};
  const std::string_view v = t.view();
  return {v.data(), v.size(), false};
}

// The escaped size of a text ended by a NUL.
std::size_t escapedSizeToNul(const char* p, const std::uint8_t* growth) {
  const char* start = p;
  std::size_t extra = 0;
  // One pass counts the bytes and their growth together; the terminating NUL adds nothing.
  for (;;) {
    const auto c = static_cast<unsigned char>(*p);
    if (!c) break;
    extra += growth[c];
    ++p;
  }
  return static_cast<std::size_t>(p - start) + extra;
}

// Writes a text ended by a NUL, escaped for the mask; the position after it.
char* writeEscapedToNul(char* w, const char* p, std::uint8_t mask);

std::size_t escapedSize(std::string_view s, const std::uint8_t* growth) {
  std::size_t n = s.size();
  for (char c : s) n += growth[static_cast<unsigned char>(c)];
  return n;
}

// Writes s escaped for the mask at w; the position after it.
char* writeEscaped(char* w, std::string_view s, std::uint8_t mask) {
  const char* p = s.data();
  const char* end = p + s.size();
  const char* run = p;
  for (; p < end; ++p) {
    // Bytes that need no escape under this mask stay in the pending run. The run is copied with
    // one memcpy when an escaped byte or the end is reached.
    if (!(kEscapes.c[static_cast<unsigned char>(*p)] & mask)) continue;
    if (p != run) std::memcpy(w, run, static_cast<std::size_t>(p - run));
    w += p - run;
    const char* entity;
    std::size_t length;
    switch (*p) {
      case '&': entity = "&amp;", length = 5; break;
      case '<': entity = "&lt;", length = 4; break;
      case '>': entity = "&gt;", length = 4; break;
      case '"': entity = "&quot;", length = 6; break;
      // Only bytes marked in kEscapes for the mask reach this switch, so the default case is the
      // apostrophe.
      default: entity = "&#39;", length = 5; break;
    }
    std::memcpy(w, entity, length);
    w += length;
    run = p + 1;
  }
  if (end != run) std::memcpy(w, run, static_cast<std::size_t>(end - run));
  return w + (end - run);
}

char* writeRaw(char* w, std::string_view s) {
  if (!s.empty()) std::memcpy(w, s.data(), s.size());
  return w + s.size();
}

char* writeEscapedToNul(char* w, const char* p, std::uint8_t mask) {
  for (;;) {
    const auto c = static_cast<unsigned char>(*p);
    if (!(kEscapes.c[c] & mask)) {
      // NUL has no bit in kEscapes.c, so it lands in this branch and ends the text without being
      // written.
      if (!c) return w;
      *w++ = static_cast<char>(c);
      ++p;
      continue;
    }
    // An escaped byte goes to writeEscaped as a one-byte view, so the entity spellings live in one
    // place.
    w = writeEscaped(w, std::string_view(p, 1), mask);
    ++p;
  }
}

std::size_t measureText(const XmlText& t, const std::uint8_t* growth) {
  const Bytes b = bytesOf(t);
  return b.nulEnded ? escapedSizeToNul(b.p, growth) : escapedSize(std::string_view(b.p, b.size), growth);
}

char* writeText(char* w, const XmlText& t, std::uint8_t mask) {
  const Bytes b = bytesOf(t);
  return b.nulEnded ? writeEscapedToNul(w, b.p, mask) : writeEscaped(w, std::string_view(b.p, b.size), mask);
}

// The exact length writeElement produces.
std::size_t measureElement(const XmlElement& e) {
  const std::size_t tag = e.tag.size();
  std::size_t n = 1 + tag;
  // Each attribute adds a space, '=' and two quotes (4), plus its raw name and its escaped value.
  for (const XmlAttr& a : e.attrs) n += 4 + a.name.size() + measureText(a.value, kEscapes.attrGrowth);
  // An empty element ends in "/>" (2). For <a b="x&y"/>: "<a" is 1+1, the attribute is
  // 4+1+(3+4)=12, and "/>" is 2, giving 16 in all.
  if (e.kids.empty()) return n + 2;
  // An element with content adds '>' (1) and the closing "</tag>" (3 plus the tag's length).
  n += 1 + 3 + tag;
  for (const XmlNode& k : e.kids) n += k.element ? measureElement(*k.element) : measureText(k.text, kEscapes.textGrowth);
  return n;
}

char* writeElement(char* w, const XmlElement& e) {
  const std::string_view tag = e.tag;
  *w++ = '<';
  // Tags and attribute names are copied unescaped, exactly as measureElement counts them.
  w = writeRaw(w, tag);
  for (const XmlAttr& a : e.attrs) {
    *w++ = ' ';
    w = writeRaw(w, a.name);
    *w++ = '=';
    *w++ = '"';
    w = writeText(w, a.value, kInAttr);
    *w++ = '"';
  }
  if (e.kids.empty()) {
    *w++ = '/';
    *w++ = '>';
    return w;
  }
  *w++ = '>';
  for (const XmlNode& k : e.kids) {
    if (k.element) w = writeElement(w, *k.element);
    else w = writeText(w, k.text, kInText);
  }
  *w++ = '<';
  *w++ = '/';
  w = writeRaw(w, tag);
  *w++ = '>';
  return w;
}

void appendEscaped(std::string& out, std::string_view text, std::uint8_t mask) {
  const std::size_t at = out.size();
  // The growth table is picked to match the mask, so the resize is exactly the length writeEscaped
  // fills.
  out.resize(at + escapedSize(text, mask == kInText ? kEscapes.textGrowth : kEscapes.attrGrowth));
  writeEscaped(out.data() + at, text, mask);
}

constexpr std::string_view kDeclaration = "<?xml version='1.0' encoding='UTF-8'?>\n";

}  // namespace

// Gives the size serializeInto writes: the declaration, then the root element, with no trailing
// newline.
std::size_t serializedSize(const XmlElement& root) { return kDeclaration.size() + measureElement(root); }

// out must have room for serializedSize(root) bytes. No NUL is added after them.
void serializeInto(const XmlElement& root, char* out) { writeElement(writeRaw(out, kDeclaration), root); }

// Measures first, so the string is sized once and then filled in place.
std::string serializeXml(const XmlElement& root) {
  std::string out;
  out.resize(serializedSize(root));
  serializeInto(root, out.data());
  return out;
}

// Appends one element without the declaration. The write pointer is taken after the resize,
// because resizing may move the buffer.
void appendXml(std::string& out, const XmlElement& element) {
  const std::size_t at = out.size();
  out.resize(at + measureElement(element));
  writeElement(out.data() + at, element);
}

std::string escapeText(std::string_view text) {
  std::string out;
  appendEscaped(out, text, kInText);
  return out;
}

std::string escapeAttr(std::string_view text) {
  std::string out;
  appendEscaped(out, text, kInAttr);
  return out;
}

void appendEscapedText(std::string& out, std::string_view text) { appendEscaped(out, text, kInText); }
void appendEscapedAttr(std::string& out, std::string_view text) { appendEscaped(out, text, kInAttr); }

}  // namespace rw
