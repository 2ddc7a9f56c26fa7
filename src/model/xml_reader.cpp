// The XML reader: one left-to-right scan over a text the tree keeps. Names are shared per store;
// values and texts are views of the read text itself, decoded in place where they hold
// references (a reference never decodes to more bytes than it takes) and ended by a NUL written
// over the byte that ended them (a quote, or the "<" of the next token, which the scan has read).
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "model/xml.h"
#include "model/xml_store.h"
#include "platform/utf8.h"

namespace rw {

namespace {

// Character classes of the reader, one table lookup per byte.
enum : std::uint8_t { kName = 1, kAsciiSpace = 2, kRefName = 4, kHex = 8, kDigit = 16 };

struct CharTable {
  std::uint8_t c[256] = {};
  constexpr CharTable() {
    for (int i = 'a'; i <= 'z'; ++i) c[i] |= kName | kRefName;
    for (int i = 'A'; i <= 'Z'; ++i) c[i] |= kName | kRefName;
    for (int i = '0'; i <= '9'; ++i) c[i] |= kName | kRefName | kHex | kDigit;
    for (int i = 'a'; i <= 'f'; ++i) c[i] |= kHex;
    for (int i = 'A'; i <= 'F'; ++i) c[i] |= kHex;
    c[static_cast<unsigned char>('_')] |= kName | kRefName;
    c[static_cast<unsigned char>(':')] |= kName;
    c[static_cast<unsigned char>('.')] |= kName;
    c[static_cast<unsigned char>('-')] |= kName;
    for (char s : {' ', '\t', '\n', '\r', '\v', '\f'}) c[static_cast<unsigned char>(s)] |= kAsciiSpace;
  }
};
constexpr CharTable kChars;

inline bool is(char ch, std::uint8_t cls) { return (kChars.c[static_cast<unsigned char>(ch)] & cls) != 0; }

// What a text run's bytes tell the scan: where it stops and what it must look at again.
enum : std::uint8_t { kRunStop = 1, kRunReference = 2, kRunNul = 4 };
struct RunTable {
  std::uint8_t c[256] = {};
  constexpr RunTable() {
    c[static_cast<unsigned char>('<')] = kRunStop;
    c[static_cast<unsigned char>('&')] = kRunReference;
    c[0] = kRunNul;
  }
};
constexpr RunTable kRun;

// White space at r (ASCII at once, other characters through the shared helper).
inline std::size_t spaceAt(const char* r, const char* end) {
  if (r >= end) return 0;
  const auto c = static_cast<unsigned char>(*r);
  if (c < 0x80) return is(static_cast<char>(c), kAsciiSpace) ? 1 : 0;
  return whiteSpaceAt(r, end);
}

const char* const kRangeError = "Invalid character reference: code point beyond U+10FFFF";

// Decodes references from p to end into out (a string, or the same bytes when decoding in place:
// out never runs ahead of p). Returns false for a numeric reference beyond the Unicode range.
template <class Out>
bool decodeReferences(const char* p, const char* end, Out& out) {
  while (p < end) {
    const char* amp = static_cast<const char*>(std::memchr(p, '&', static_cast<std::size_t>(end - p)));
    if (!amp) {
      out.append(p, end);
      return true;
    }
    out.append(p, amp);
    const char* q = amp + 1;
    bool matched = false;
    if (q < end && *q == '#') {
      ++q;
      bool hex = q < end && (*q == 'x' || *q == 'X');
      if (hex) ++q;
      const char* digits = q;
      std::uint32_t cp = 0;
      bool tooBig = false;
      if (hex) {
        while (q < end && is(*q, kHex)) {
          int v = *q <= '9' ? *q - '0' : (*q | 0x20) - 'a' + 10;
          if (cp > 0x10FFFF) tooBig = true; else cp = cp * 16 + static_cast<std::uint32_t>(v);
          ++q;
        }
      } else {
        while (q < end && is(*q, kDigit)) {
          if (cp > 0x10FFFF) tooBig = true; else cp = cp * 10 + static_cast<std::uint32_t>(*q - '0');
          ++q;
        }
      }
      if (q > digits && q < end && *q == ';') {
        if (tooBig || cp > 0x10FFFF) return false;
        out.codePoint(cp);
        p = q + 1;
        matched = true;
      }
    } else {
      while (q < end && is(*q, kRefName)) ++q;
      if (q > amp + 1 && q < end && *q == ';') {
        std::string_view name(amp + 1, static_cast<std::size_t>(q - amp - 1));
        char c = 0;
        if (name == "amp") c = '&';
        else if (name == "lt") c = '<';
        else if (name == "gt") c = '>';
        else if (name == "quot") c = '"';
        else if (name == "apos") c = '\'';
        if (c) out.push(c);
        else out.append(amp, q + 1);  // unknown names stay as written
        p = q + 1;
        matched = true;
      }
    }
    if (!matched) {
      out.push('&');
      p = amp + 1;
    }
  }
  return true;
}

struct StringOut {
  std::string& s;
  void append(const char* a, const char* b) { s.append(a, b); }
  void push(char c) { s.push_back(c); }
  void codePoint(std::uint32_t cp) { appendUtf8(s, cp); }
};

struct InPlaceOut {
  char* w;
  void append(const char* a, const char* b) {
    if (w != a) std::memmove(w, a, static_cast<std::size_t>(b - a));
    w += b - a;
  }
  void push(char c) { *w++ = c; }
  void codePoint(std::uint32_t cp) { w += writeUtf8(w, cp); }
};

// Decodes [p, end) in place; the new end, or null for a reference beyond the Unicode range.
char* decodeInPlace(char* p, char* end) {
  InPlaceOut out{p};
  if (!decodeReferences(p, end, out)) return nullptr;
  return out.w;
}

// Finds a byte sequence from a position, remembering the last answer so that repeated searches
// from increasing positions (for example many "<?" without a closing "?>") stay linear overall.
// The reader only ever changes bytes behind its scan, never where a remembered answer lies.
class Finder {
 public:
  Finder(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}
  // Position of the next occurrence at or after from, or npos.
  std::size_t next(std::size_t from) {
    if (valid_ && from >= from_ && (found_ == std::string_view::npos || from <= found_)) return found_;
    from_ = from;
    found_ = needle_.size() == 1 ? text_.find(needle_[0], from) : text_.find(needle_, from);
    valid_ = true;
    return found_;
  }

 private:
  std::string_view text_;
  std::string_view needle_;
  std::size_t from_ = 0;
  std::size_t found_ = 0;
  bool valid_ = false;
};

struct RawAttr {
  std::string_view name;
  char* value;       // the bytes between the quotes
  std::size_t size;  // the closing quote is at value + size
};

class Reader {
 public:
  Reader(XmlStore& store, char* text, std::size_t size)
      : store_(store),
        base_(text),
        end_(text + size),
        text_(text, size),
        piEnd_(text_, "?>"),
        commentEnd_(text_, "-->"),
        dquote_(text_, "\""),
        squote_(text_, "'") {}

  XmlParseResult run() {
    open(nullptr);  // the place outside the document element
    char* p = base_;
    while (p < end_) {
      if (*p != '<') {
        char* q = p;
        std::uint8_t seen = 0;
        while (q < end_) {
          const std::uint8_t k = kRun.c[static_cast<unsigned char>(*q)];
          if (k) {
            if (k & kRunStop) break;
            seen |= k;
          }
          ++q;
        }
        if (!textRun(p, q, seen)) return fail(kRangeError);
        p = q;
        continue;
      }
      // Nothing reads this "<" again: it ends the text before it, if any.
      *p = '\0';
      std::size_t at = static_cast<std::size_t>(p - base_);
      if (p + 1 < end_ && p[1] == '?') {
        std::size_t close = piEnd_.next(at + 2);
        if (close != std::string_view::npos) {
          p = base_ + close + 2;
          continue;
        }
      } else if (end_ - p >= 4 && p[1] == '!' && p[2] == '-' && p[3] == '-') {
        std::size_t close = commentEnd_.next(at + 4);
        if (close != std::string_view::npos) {
          p = base_ + close + 3;
          continue;
        }
      } else {
        char* after = nullptr;
        const char* error = nullptr;
        if (tag(p, after, error)) {
          if (error) return fail(error);
          p = after;
          continue;
        }
      }
      // A "<" that starts no token is dropped; what follows is read as text.
      if (stack_.size() > 1) repairs_.note(XmlRepair::unreadableMarkup);
      ++p;
    }
    if (stack_.size() > 1) repairs_.note(XmlRepair::unclosedAtEnd, stack_.size() - 1);
    while (stack_.size() > 1) close();
    XmlParseResult result;
    for (std::uint64_t bits : pending_) {
      XmlNode node = XmlStore::node(bits);
      if (XmlElement* root = node.element.get()) {
        result.root.reset(root);
        result.repairs = repairs_;
        result.elements = elements_;
        return result;
      }
    }
    result.error = "Empty XML";
    return result;
  }

 private:
  static constexpr const char* kAfterDocument =
      "Damaged XML: elements follow the end of the document element and cannot be kept";
  static constexpr const char* kTooDeep = "Malformed XML: elements are nested too deeply";

  // Whether 16 bytes from the name's start lie in the text (see XmlStore::name).
  bool readable(std::string_view name) const { return end_ - name.data() >= 16; }

  static XmlParseResult fail(const char* message) {
    XmlParseResult r;
    r.error = message;
    return r;
  }

  // The text run [p, q) of the innermost open element. Outside the document element it is
  // dropped, but still decoded so that a malformed reference fails wherever it is.
  bool textRun(char* p, char* q, std::uint8_t seen) {
    if (stack_.size() > 1) {
      char* last = q;
      if (seen & kRunReference) {
        last = decodeInPlace(p, q);
        if (!last) return false;
        if (last < q) *last = '\0';  // (a "<" at q is ended when the scan reaches it)
      }
      // A text holding a NUL byte (as read, or made by a reference) cannot end in one: it gets a
      // counted copy.
      if ((seen & (kRunNul | kRunReference)) && std::memchr(p, '\0', static_cast<std::size_t>(last - p)))
        pending_.push_back(store_.record(std::string_view(p, static_cast<std::size_t>(last - p))));
      else
        pending_.push_back(XmlStore::inRead(p));
      return true;
    }
    discarded_.clear();
    StringOut out{discarded_};
    if (!decodeReferences(p, q, out)) return false;
    if (documentSeen_ && !trimWhiteSpace(discarded_).empty()) repairs_.note(XmlRepair::textAfterDocument);
    return true;
  }

  // Reads the tag at p ("<" ...) and applies it. Returns false when the text there is no tag;
  // otherwise sets after, and error when the tag is read but cannot be applied.
  bool tag(char* p, char*& after, const char*& error) {
    char* q = p + 1;
    const bool endTag = q < end_ && *q == '/';
    if (endTag) ++q;
    const char* name = q;
    while (q < end_ && is(*q, kName)) ++q;
    std::string_view tagName(name, static_cast<std::size_t>(q - name));
    std::size_t damaged = 0;
    bool selfClosing = false;
    if (tagName.empty() || !attributes(q, after, damaged, selfClosing)) {
      if (!endTag || !(after = damagedEndTagEnd(p))) return false;
      // An end tag damaged beyond reading most likely ends the innermost element.
      repairs_.note(XmlRepair::damagedEndTag);
      if (stack_.size() > 1) close();
      return true;
    }
    if (endTag) {
      if (damaged) repairs_.note(XmlRepair::damagedEndTag);
      closeNamed(tagName);
      return true;
    }
    if (isMistypedDeclaration(tagName)) {
      repairs_.note(XmlRepair::mistypedDeclaration);
      return true;
    }
    if (documentSeen_ && stack_.size() == 1) {
      error = kAfterDocument;
      return true;
    }
    if (!selfClosing && stack_.size() > kMaxXmlDepth) {
      error = kTooDeep;
      return true;
    }
    if (damaged) repairs_.note(XmlRepair::damagedAttribute, damaged);
    documentSeen_ = true;
    ++elements_;
    XmlElement* el = store_.newElement(store_.name(tagName, readable(tagName)));
    pending_.push_back(XmlStore::bitsOf(XmlStore::node(el)));
    if (!attrs_.empty() && !addAttrs(*el)) {
      error = kRangeError;
      return true;
    }
    if (!selfClosing) open(el);
    return true;
  }

  // Reads the attributes after a tag's name up to and including ">" or "/>" into attrs_, and sets
  // after behind them. An attribute that cannot be read (no "=", no quoted value, no white space
  // before it) is skipped up to the next white space and counted in damaged. Returns false (no
  // tag) when something other than white space or the tag's end follows the name directly, or
  // when a "<" or the end of the text comes before the tag's end.
  bool attributes(char* q, char*& after, std::size_t& damaged, bool& selfClosing) {
    attrs_.clear();
    const char* const nameEnd = q;
    for (;;) {
      char* r = q;
      std::size_t n;
      bool space = false;
      while ((n = spaceAt(r, end_)) != 0) {
        r += n;
        space = true;
      }
      if (r >= end_ || *r == '<') return false;
      if (*r == '>') {
        after = r + 1;
        return true;
      }
      if (*r == '/' && r + 1 < end_ && r[1] == '>') {
        selfClosing = true;
        after = r + 2;
        return true;
      }
      if (!space && q == nameEnd) return false;
      if (space && is(*r, kName)) {
        if (char* next = attribute(r)) {
          q = next;
          continue;
        }
      }
      ++damaged;
      while (r < end_ && *r != '>' && *r != '<' && !(*r == '/' && r + 1 < end_ && r[1] == '>') && !spaceAt(r, end_))
        ++r;
      q = r;
    }
  }

  // Reads one attribute (name, "=", quoted value) at r into attrs_; the position after its
  // closing quote, or null when there is no such attribute.
  char* attribute(char* r) {
    const char* name = r;
    while (r < end_ && is(*r, kName)) ++r;
    std::string_view attrName(name, static_cast<std::size_t>(r - name));
    std::size_t n;
    while ((n = spaceAt(r, end_)) != 0) r += n;
    if (r >= end_ || *r != '=') return nullptr;
    ++r;
    while ((n = spaceAt(r, end_)) != 0) r += n;
    if (r >= end_ || (*r != '"' && *r != '\'')) return nullptr;
    std::size_t valueStart = static_cast<std::size_t>(r - base_) + 1;
    std::size_t close = (*r == '"' ? dquote_ : squote_).next(valueStart);
    if (close == std::string_view::npos) return nullptr;
    attrs_.push_back({attrName, base_ + valueStart, close - valueStart});
    return base_ + close + 1;
  }

  // The end of a damaged end tag at p: "</" and text up to the next ">" on the same line, with no
  // "<" between. Null when there is none.
  char* damagedEndTagEnd(char* p) const {
    for (char* r = p + 2; r < end_; ++r) {
      if (*r == '>') return r + 1;
      if (*r == '<' || *r == '\n' || *r == '\r') return nullptr;
    }
    return nullptr;
  }

  // A tag named "xml" (any letter case) with a version attribute, where the document element
  // should begin, is a declaration that lost its first "?" (its last "?" reads as a damaged
  // attribute and goes with it).
  bool isMistypedDeclaration(std::string_view tagName) const {
    if (documentSeen_ || tagName.size() != 3 || (tagName[0] | 0x20) != 'x' || (tagName[1] | 0x20) != 'm' ||
        (tagName[2] | 0x20) != 'l')
      return false;
    for (const RawAttr& a : attrs_)
      if (a.name == "version") return true;
    return false;
  }

  // An end tag closes the nearest open element of its name and every element opened inside it;
  // with no open element of that name it is ignored.
  void closeNamed(std::string_view name) {
    if (stack_.size() > 1 && stack_.back()->tag == name) {
      close();
      return;
    }
    // From the first mismatch on, the names of the open elements are counted, so that a stray end
    // tag costs one lookup rather than a walk down the stack, and the walk below only ever passes
    // elements that it then closes.
    if (!countingNames_) {
      countingNames_ = true;
      for (std::size_t i = 1; i < stack_.size(); ++i) ++openNames_[stack_[i]->tag.view()];
    }
    if (!openNames_.count(name)) {
      repairs_.note(XmlRepair::strayEndTag);
      return;
    }
    std::size_t i = stack_.size() - 1;
    while (stack_[i]->tag != name) --i;
    repairs_.note(XmlRepair::unclosedElement, stack_.size() - 1 - i);
    while (stack_.size() > i) close();
  }

  // The content of the open elements is gathered on one list, each element's part from where it
  // began, and given to the element in one piece of the exact size when it closes.
  void open(XmlElement* el) {
    stack_.push_back(el);
    starts_.push_back(pending_.size());
    if (countingNames_ && el) ++openNames_[el->tag.view()];
  }

  void close() {
    XmlElement* el = stack_.back();
    const std::size_t start = starts_.back();
    if (countingNames_) {
      auto it = openNames_.find(el->tag.view());
      if (--it->second == 0) openNames_.erase(it);
    }
    if (const std::size_t count = pending_.size() - start) store_.setReadKids(*el, pending_.data() + start, count);
    pending_.resize(start);
    stack_.pop_back();
    starts_.pop_back();
  }

  bool addAttrs(XmlElement& el) {
    // A repeated name keeps its first position and takes the later value. Small tags are checked
    // pairwise; an index keeps tags with very many attributes linear.
    pairs_.clear();
    std::unordered_map<std::string_view, std::size_t> index;
    const bool indexed = attrs_.size() > 16;
    for (const RawAttr& a : attrs_) {
      char* end = a.value + a.size;
      if (std::memchr(a.value, '&', a.size)) {
        end = decodeInPlace(a.value, end);
        if (!end) return false;
      }
      const std::size_t length = static_cast<std::size_t>(end - a.value);
      std::uint64_t value;
      if (std::memchr(a.value, '\0', length)) {
        value = store_.record(std::string_view(a.value, length));
      } else {
        *end = '\0';  // over the closing quote, or inside the decoded bytes
        value = XmlStore::inRead(a.value);
      }
      std::size_t existing = pairs_.size();
      if (indexed) {
        auto [it, inserted] = index.emplace(a.name, pairs_.size());
        if (!inserted) existing = it->second;
      } else {
        for (std::size_t i = 0; i < pairs_.size(); i += 2) {
          if (XmlStore::textOf(pairs_[i]) == a.name) {
            existing = i;
            break;
          }
        }
      }
      if (existing == pairs_.size()) {
        pairs_.push_back(store_.name(a.name, readable(a.name)));
        pairs_.push_back(value);
      } else {
        store_.releaseText(pairs_[existing + 1]);
        pairs_[existing + 1] = value;
      }
    }
    store_.setReadAttrs(el, pairs_.data(), pairs_.size() / 2);
    return true;
  }

  XmlStore& store_;
  char* const base_;
  char* const end_;
  std::string_view text_;
  Finder piEnd_, commentEnd_, dquote_, squote_;
  std::vector<XmlElement*> stack_;     // open elements; the first is the place outside the document
  std::vector<std::size_t> starts_;    // where each open element's content begins in pending_
  std::vector<std::uint64_t> pending_;  // content entries of the open elements
  std::vector<RawAttr> attrs_;
  std::vector<std::uint64_t> pairs_;    // name and value of each attribute of the tag
  std::string discarded_;
  XmlRepairs repairs_;
  std::size_t elements_ = 0;
  bool documentSeen_ = false;  // an element was read: the document element
  // How many open elements (the place outside aside) have each name; kept once an end tag has
  // not matched the innermost element. The names are the store's shared ones.
  std::unordered_map<std::string_view, std::size_t> openNames_;
  bool countingNames_ = false;
};

// Reads the text the store keeps; on failure the store goes with whatever was read.
XmlParseResult readKept(XmlStore* store, char* text, std::size_t size) {
  XmlParseResult result;
  try {
    result = Reader(*store, text, size).run();
  } catch (...) {
    store->destroy();
    throw;
  }
  if (!result.root) store->destroy();
  return result;
}

}  // namespace

XmlParseResult tryParseXml(std::string&& text) {
  const std::size_t size = text.size();
  XmlStore* store = XmlStore::create(size);
  char* kept = store->keep(std::move(text));
  return readKept(store, kept, size);
}

XmlParseResult tryParseXml(std::string_view text) { return tryParseXml(std::string(text)); }

std::unique_ptr<XmlElement> parseXml(std::string&& text, XmlRepairs* repairs) {
  XmlParseResult r = tryParseXml(std::move(text));
  if (!r.root) throw XmlError(r.error);
  if (repairs) *repairs = r.repairs;
  return std::move(r.root);
}

std::unique_ptr<XmlElement> parseXml(std::string_view text, XmlRepairs* repairs) {
  return parseXml(std::string(text), repairs);
}

bool XmlRepairs::any() const {
  for (std::size_t n : counts)
    if (n) return true;
  return false;
}

std::string describeXmlRepair(XmlRepair kind, std::size_t count) {
  const bool one = count == 1;
  auto counted = [&](const char* singular, const char* plural) {
    return std::to_string(count) + " " + (one ? singular : plural);
  };
  switch (kind) {
    case XmlRepair::mistypedDeclaration:
      return "the XML declaration at the start was mistyped and was read as a declaration";
    case XmlRepair::damagedAttribute:
      return counted("damaged attribute was", "damaged attributes were") + " dropped";
    case XmlRepair::damagedEndTag:
      return counted("damaged end tag was", "damaged end tags were") + " read as the end of the innermost element";
    case XmlRepair::strayEndTag:
      return counted("end tag that matches", "end tags that match") + " no open element " + (one ? "was" : "were") +
             " ignored";
    case XmlRepair::unclosedElement:
      return counted("element without its end tag was", "elements without their end tags were") +
             " closed with the element around " + (one ? "it" : "them");
    case XmlRepair::unclosedAtEnd:
      return "the text ends while " + counted("element is", "elements are") + " still open: it may be cut short";
    case XmlRepair::unreadableMarkup:
      return counted("piece of unreadable markup was", "pieces of unreadable markup were") + " kept as text";
    case XmlRepair::textAfterDocument:
      return "text after the end of the document was dropped";
  }
  return {};
}

std::string decodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  StringOut sink{out};
  if (!decodeReferences(text.data(), text.data() + text.size(), sink)) throw XmlError(kRangeError);
  return out;
}

bool isXmlName(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name)
    if (!is(ch, kName)) return false;
  return true;
}

}  // namespace rw
