#include "model/xml.h"
#include "platform/utf8.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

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

const char* const kRangeError = "Invalid character reference: code point beyond U+10FFFF";

// Appends text with references decoded. Returns false (out partly written) for a numeric
// reference beyond the Unicode range.
bool decodeInto(std::string& out, const char* p, const char* end) {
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
        appendUtf8(out, cp);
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
        if (c) {
          out.push_back(c);
        } else {
          out.append(amp, q + 1);  // unknown names stay as written
        }
        p = q + 1;
        matched = true;
      }
    }
    if (!matched) {
      out.push_back('&');
      p = amp + 1;
    }
  }
  return true;
}

// Finds a byte sequence from a position, remembering the last answer so that repeated searches
// from increasing positions (for example many "<?" without a closing "?>") stay linear overall.
class Finder {
 public:
  Finder(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}
  // Position of the next occurrence at or after from, or npos.
  std::size_t next(std::size_t from) {
    if (valid_ && from >= from_ && (found_ == std::string_view::npos || from <= found_)) return found_;
    from_ = from;
    found_ = text_.find(needle_, from);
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
  std::string_view value;
};

class Reader {
 public:
  explicit Reader(std::string_view text)
      : text_(text), piEnd_(text, "?>"), commentEnd_(text, "-->"), dquote_(text, "\""), squote_(text, "'") {}

  XmlParseResult run() {
    XmlElement pseudoRoot("#root");
    open(&pseudoRoot);
    const char* const base = text_.data();
    const char* const end = base + text_.size();
    const char* p = base;
    while (p < end) {
      if (*p != '<') {
        const char* q = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!q) q = end;
        if (!textRun(p, q)) return fail(kRangeError);
        p = q;
        continue;
      }
      std::size_t at = static_cast<std::size_t>(p - base);
      if (p + 1 < end && p[1] == '?') {
        std::size_t close = piEnd_.next(at + 2);
        if (close != std::string_view::npos) {
          p = base + close + 2;
          continue;
        }
      } else if (end - p >= 4 && p[1] == '!' && p[2] == '-' && p[3] == '-') {
        std::size_t close = commentEnd_.next(at + 4);
        if (close != std::string_view::npos) {
          p = base + close + 3;
          continue;
        }
      } else {
        const char* after = nullptr;
        const char* error = nullptr;
        if (tag(p, end, after, error)) {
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
    while (!stack_.empty()) close();
    XmlParseResult result;
    for (auto& kid : pseudoRoot.kids) {
      if (kid.element) {
        result.root = std::move(kid.element);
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

  static XmlParseResult fail(const char* message) {
    XmlParseResult r;
    r.error = message;
    return r;
  }

  // Appends the text run [p, q) to the innermost open element. Outside the document element it
  // is dropped, but still decoded so that a malformed reference fails wherever it is.
  bool textRun(const char* p, const char* q) {
    if (stack_.size() > 1) {
      std::vector<XmlNode>& kids = scratch_[stack_.size() - 1];
      kids.emplace_back();
      std::string& t = kids.back().text;
      if (!std::memchr(p, '&', static_cast<std::size_t>(q - p))) {
        t.assign(p, q);
        return true;
      }
      return decodeInto(t, p, q);
    }
    discarded_.clear();
    if (!decodeInto(discarded_, p, q)) return false;
    if (documentSeen_ && !trimWhiteSpace(discarded_).empty()) repairs_.note(XmlRepair::textAfterDocument);
    return true;
  }

  // Reads the tag at p ("<" ...) and applies it. Returns false when the text there is no tag;
  // otherwise sets after, and error when the tag is read but cannot be applied.
  bool tag(const char* p, const char* end, const char*& after, const char*& error) {
    const char* q = p + 1;
    const bool endTag = q < end && *q == '/';
    if (endTag) ++q;
    const char* name = q;
    while (q < end && is(*q, kName)) ++q;
    std::string_view tagName(name, static_cast<std::size_t>(q - name));
    std::size_t damaged = 0;
    bool selfClosing = false;
    if (tagName.empty() || !attributes(q, end, after, damaged, selfClosing)) {
      if (!endTag || !(after = damagedEndTagEnd(p, end))) return false;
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
    std::vector<XmlNode>& siblings = scratch_[stack_.size() - 1];
    siblings.emplace_back(std::make_unique<XmlElement>(std::string(tagName)));
    XmlElement* el = siblings.back().element.get();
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
  bool attributes(const char* q, const char* end, const char*& after, std::size_t& damaged, bool& selfClosing) {
    attrs_.clear();
    const char* const nameEnd = q;
    for (;;) {
      const char* r = q;
      std::size_t n;
      bool space = false;
      while ((n = whiteSpaceAt(r, end)) != 0) {
        r += n;
        space = true;
      }
      if (r >= end || *r == '<') return false;
      if (*r == '>') {
        after = r + 1;
        return true;
      }
      if (*r == '/' && r + 1 < end && r[1] == '>') {
        selfClosing = true;
        after = r + 2;
        return true;
      }
      if (!space && q == nameEnd) return false;
      if (space && is(*r, kName)) {
        if (const char* next = attribute(r, end)) {
          q = next;
          continue;
        }
      }
      ++damaged;
      while (r < end && *r != '>' && *r != '<' && !(*r == '/' && r + 1 < end && r[1] == '>') && !whiteSpaceAt(r, end))
        ++r;
      q = r;
    }
  }

  // Reads one attribute (name, "=", quoted value) at r into attrs_; the position after its
  // closing quote, or null when there is no such attribute.
  const char* attribute(const char* r, const char* end) {
    const char* name = r;
    while (r < end && is(*r, kName)) ++r;
    std::string_view attrName(name, static_cast<std::size_t>(r - name));
    std::size_t n;
    while ((n = whiteSpaceAt(r, end)) != 0) r += n;
    if (r >= end || *r != '=') return nullptr;
    ++r;
    while ((n = whiteSpaceAt(r, end)) != 0) r += n;
    if (r >= end || (*r != '"' && *r != '\'')) return nullptr;
    std::size_t valueStart = static_cast<std::size_t>(r - text_.data()) + 1;
    std::size_t close = (*r == '"' ? dquote_ : squote_).next(valueStart);
    if (close == std::string_view::npos) return nullptr;
    attrs_.push_back({attrName, text_.substr(valueStart, close - valueStart)});
    return text_.data() + close + 1;
  }

  // The end of a damaged end tag at p: "</" and text up to the next ">" on the same line, with no
  // "<" between. Null when there is none.
  static const char* damagedEndTagEnd(const char* p, const char* end) {
    for (const char* r = p + 2; r < end; ++r) {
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
      for (std::size_t i = 1; i < stack_.size(); ++i) ++openNames_[stack_[i]->tag];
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

  // The content of an open element is gathered in a list kept per depth and reused, then moved
  // into the element at once when it closes: one allocation of the right size per element.
  void open(XmlElement* el) {
    if (scratch_.size() <= stack_.size()) scratch_.emplace_back();
    scratch_[stack_.size()].clear();
    stack_.push_back(el);
    if (countingNames_) ++openNames_[el->tag];
  }

  void close() {
    std::vector<XmlNode>& kids = scratch_[stack_.size() - 1];
    XmlElement* el = stack_.back();
    if (countingNames_ && stack_.size() > 1) {
      auto it = openNames_.find(el->tag);
      if (--it->second == 0) openNames_.erase(it);
    }
    el->kids.reserve(kids.size());
    for (XmlNode& k : kids) el->kids.push_back(std::move(k));
    kids.clear();
    stack_.pop_back();
  }

  bool addAttrs(XmlElement& el) {
    auto& items = el.attrs.items;
    items.reserve(attrs_.size());
    // A repeated name keeps its first position and takes the later value. Small tags are checked
    // pairwise; an index keeps tags with very many attributes linear.
    std::unordered_map<std::string_view, std::size_t> index;
    const bool indexed = attrs_.size() > 16;
    for (const RawAttr& a : attrs_) {
      std::string* target = nullptr;
      if (indexed) {
        auto [it, inserted] = index.emplace(a.name, items.size());
        if (!inserted) target = &items[it->second].value;
      } else {
        for (auto& existing : items) {
          if (existing.name == a.name) {
            target = &existing.value;
            break;
          }
        }
      }
      if (!target) {
        items.push_back({std::string(a.name), std::string()});
        target = &items.back().value;
      } else {
        target->clear();
      }
      if (std::memchr(a.value.data(), '&', a.value.size())) {
        if (!decodeInto(*target, a.value.data(), a.value.data() + a.value.size())) return false;
      } else {
        target->assign(a.value.data(), a.value.size());
      }
    }
    return true;
  }

  std::string_view text_;
  Finder piEnd_, commentEnd_, dquote_, squote_;
  std::vector<XmlElement*> stack_;
  std::vector<std::vector<XmlNode>> scratch_;  // content of the open elements, by depth
  std::vector<RawAttr> attrs_;
  std::string discarded_;
  XmlRepairs repairs_;
  std::size_t elements_ = 0;
  bool documentSeen_ = false;  // an element was read: the document element
  // How many open elements (the pseudo-root aside) have each name; kept once an end tag has not
  // matched the innermost element. The names point into the elements, which outlive the reader.
  std::unordered_map<std::string_view, std::size_t> openNames_;
  bool countingNames_ = false;
};

// Bytes that need escaping: 1 in element content, 2 in attribute values.
struct EscapeTable {
  std::uint8_t c[256] = {};
  constexpr EscapeTable() {
    c[static_cast<unsigned char>('&')] = 3;
    c[static_cast<unsigned char>('<')] = 3;
    c[static_cast<unsigned char>('>')] = 3;
    c[static_cast<unsigned char>('"')] = 2;
    c[static_cast<unsigned char>('\'')] = 2;
  }
};
constexpr EscapeTable kEscapes;

inline void appendEscaped(std::string& out, std::string_view s, std::uint8_t mask) {
  const char* p = s.data();
  const char* end = p + s.size();
  const char* run = p;
  for (; p < end; ++p) {
    if (!(kEscapes.c[static_cast<unsigned char>(*p)] & mask)) continue;
    out.append(run, p);
    switch (*p) {
      case '&': out.append("&amp;", 5); break;
      case '<': out.append("&lt;", 4); break;
      case '>': out.append("&gt;", 4); break;
      case '"': out.append("&quot;", 6); break;
      default: out.append("&#39;", 5); break;
    }
    run = p + 1;
  }
  out.append(run, end);
}

// Extra bytes each character takes when escaped: element content (first), attributes (second).
struct EscapeGrowth {
  std::uint8_t text[256] = {};
  std::uint8_t attr[256] = {};
  constexpr EscapeGrowth() {
    text[static_cast<unsigned char>('&')] = attr[static_cast<unsigned char>('&')] = 4;
    text[static_cast<unsigned char>('<')] = attr[static_cast<unsigned char>('<')] = 3;
    text[static_cast<unsigned char>('>')] = attr[static_cast<unsigned char>('>')] = 3;
    attr[static_cast<unsigned char>('"')] = 5;
    attr[static_cast<unsigned char>('\'')] = 4;
  }
};
constexpr EscapeGrowth kGrowth;

std::size_t escapedSize(std::string_view s, const std::uint8_t* growth) {
  std::size_t n = s.size();
  for (char c : s) n += growth[static_cast<unsigned char>(c)];
  return n;
}

// The exact length writeElement produces, so the output is allocated once.
std::size_t measureElement(const XmlElement& e) {
  std::size_t n = 1 + e.tag.size();
  for (const XmlAttr& a : e.attrs) n += 4 + a.name.size() + escapedSize(a.value, kGrowth.attr);
  if (e.kids.empty()) return n + 2;
  n += 1 + 3 + e.tag.size();
  for (const XmlNode& k : e.kids) n += k.element ? measureElement(*k.element) : escapedSize(k.text, kGrowth.text);
  return n;
}

void writeElement(std::string& out, const XmlElement& e) {
  out.push_back('<');
  out.append(e.tag);
  for (const XmlAttr& a : e.attrs) {
    out.push_back(' ');
    out.append(a.name);
    out.append("=\"", 2);
    appendEscaped(out, a.value, 2);
    out.push_back('"');
  }
  if (e.kids.empty()) {
    out.append("/>", 2);
    return;
  }
  out.push_back('>');
  for (const XmlNode& k : e.kids) {
    if (k.element) writeElement(out, *k.element);
    else appendEscaped(out, k.text, 1);
  }
  out.append("</", 2);
  out.append(e.tag);
  out.push_back('>');
}

std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> steps;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      steps.push_back(path.substr(start));
      return steps;
    }
    steps.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

}  // namespace

bool isXmlName(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name)
    if (!is(ch, kName)) return false;
  return true;
}

// ---- XmlAttrs ----

const std::string* XmlAttrs::find(std::string_view name) const {
  for (const XmlAttr& a : items)
    if (a.name == name) return &a.value;
  return nullptr;
}

std::string* XmlAttrs::find(std::string_view name) {
  for (XmlAttr& a : items)
    if (a.name == name) return &a.value;
  return nullptr;
}

std::string_view XmlAttrs::get(std::string_view name) const {
  const std::string* v = find(name);
  return v ? std::string_view(*v) : std::string_view();
}

void XmlAttrs::set(std::string_view name, std::string_view value) {
  if (std::string* v = find(name)) {
    v->assign(value.data(), value.size());
  } else {
    items.push_back({std::string(name), std::string(value)});
  }
}

bool XmlAttrs::remove(std::string_view name) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->name == name) {
      items.erase(it);
      return true;
    }
  }
  return false;
}

XmlElement& XmlElement::append(std::unique_ptr<XmlElement> child) {
  XmlElement& ref = *child;
  kids.emplace_back(std::move(child));
  return ref;
}

// ---- Reading and writing ----

XmlParseResult tryParseXml(std::string_view text) { return Reader(text).run(); }

std::unique_ptr<XmlElement> parseXml(std::string_view text, XmlRepairs* repairs) {
  XmlParseResult r = tryParseXml(text);
  if (!r.root) throw XmlError(r.error);
  if (repairs) *repairs = r.repairs;
  return std::move(r.root);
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

std::string serializeXml(const XmlElement& root) {
  static constexpr std::string_view kDeclaration = "<?xml version='1.0' encoding='UTF-8'?>\n";
  std::string out;
  out.reserve(kDeclaration.size() + measureElement(root));
  out.append(kDeclaration);
  writeElement(out, root);
  return out;
}

void appendXml(std::string& out, const XmlElement& element) { writeElement(out, element); }

std::string decodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  if (!decodeInto(out, text.data(), text.data() + text.size())) throw XmlError(kRangeError);
  return out;
}

std::string escapeText(std::string_view text) {
  std::string out;
  appendEscaped(out, text, 1);
  return out;
}

std::string escapeAttr(std::string_view text) {
  std::string out;
  appendEscaped(out, text, 2);
  return out;
}

void appendEscapedText(std::string& out, std::string_view text) { appendEscaped(out, text, 1); }
void appendEscapedAttr(std::string& out, std::string_view text) { appendEscaped(out, text, 2); }

// ---- Building ----

std::unique_ptr<XmlElement> cloneElement(const XmlElement& e) {
  auto c = std::make_unique<XmlElement>(e.tag);
  c->attrs = e.attrs;
  c->kids.reserve(e.kids.size());
  for (const XmlNode& k : e.kids) {
    if (k.element) c->kids.emplace_back(cloneElement(*k.element));
    else c->kids.emplace_back(k.text);
  }
  return c;
}

// ---- Reading the tree ----

std::vector<XmlElement*> childElements(const XmlElement* e, std::string_view tag) {
  std::vector<XmlElement*> out;
  if (!e) return out;
  for (const XmlNode& k : e->kids)
    if (k.element && (tag.empty() || k.element->tag == tag)) out.push_back(k.element.get());
  return out;
}

XmlElement* firstChild(const XmlElement* e, std::string_view tag) {
  if (!e) return nullptr;
  for (const XmlNode& k : e->kids)
    if (k.element && (tag.empty() || k.element->tag == tag)) return k.element.get();
  return nullptr;
}

std::string textOf(const XmlElement* e) {
  if (!e) return {};
  const std::string* only = nullptr;
  std::size_t texts = 0;
  for (const XmlNode& k : e->kids) {
    if (!k.element) {
      only = &k.text;
      ++texts;
    }
  }
  if (texts == 0) return {};
  if (texts == 1) return std::string(trimWhiteSpace(*only));
  std::string all;
  for (const XmlNode& k : e->kids)
    if (!k.element) all += k.text;
  std::string_view t = trimWhiteSpace(all);
  return std::string(t);
}

XmlElement* getPath(const XmlElement* e, std::string_view path) {
  const XmlElement* cur = e;
  std::size_t start = 0;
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
  for (std::string_view step : splitPath(path)) {
    XmlElement* next = firstChild(cur, step);
    if (!next) next = &cur->append(std::make_unique<XmlElement>(std::string(step)));
    cur = next;
  }
  return *cur;
}

void setText(XmlElement& e, std::string_view text) {
  std::vector<XmlNode> kept;
  kept.reserve(e.kids.size() + 1);
  if (!text.empty()) kept.emplace_back(std::string(text));
  for (XmlNode& k : e.kids)
    if (k.element) kept.push_back(std::move(k));
  e.kids = std::move(kept);
}

void setPathText(XmlElement& e, std::string_view path, std::string_view text) {
  if (!text.empty()) {
    // Copied first: the text may lie in the tree that ensurePath is about to grow.
    std::string copy(text);
    setText(ensurePath(e, path), copy);
    return;
  }
  std::size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  XmlElement* parent = slash == std::string_view::npos ? &e : getPath(&e, path.substr(0, slash));
  if (!parent) return;
  auto& kids = parent->kids;
  std::size_t out = 0;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (kids[i].element && kids[i].element->tag == last) continue;
    if (out != i) kids[out] = std::move(kids[i]);
    ++out;
  }
  kids.resize(out);
}

std::unique_ptr<XmlElement> removeChild(XmlElement& parent, const XmlElement* child) {
  std::ptrdiff_t i = kidIndex(parent, child);
  if (i < 0) return nullptr;
  auto taken = std::move(parent.kids[static_cast<std::size_t>(i)].element);
  parent.kids.erase(parent.kids.begin() + i);
  return taken;
}

std::ptrdiff_t kidIndex(const XmlElement& parent, const XmlElement* child) {
  if (!child) return -1;
  for (std::size_t i = 0; i < parent.kids.size(); ++i)
    if (parent.kids[i].element.get() == child) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// ---- White space ----

std::size_t whiteSpaceAt(const char* p, const char* end) {
  if (p >= end) return 0;
  auto b = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  unsigned char c = b(0);
  if (c < 0x80) return is(static_cast<char>(c), kAsciiSpace) ? 1 : 0;
  std::size_t left = static_cast<std::size_t>(end - p);
  if (c == 0xC2) return left >= 2 && b(1) == 0xA0 ? 2 : 0;  // U+00A0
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
  if (static_cast<unsigned char>(end[-1]) < 0x80) return is(end[-1], kAsciiSpace) ? 1 : 0;
  if (len >= 2 && whiteSpaceAt(end - 2, end) == 2) return 2;
  if (len >= 3 && whiteSpaceAt(end - 3, end) == 3) return 3;
  return 0;
}

std::string_view trimWhiteSpace(std::string_view s) {
  const char* b = s.data();
  const char* e = b + s.size();
  std::size_t n;
  while ((n = whiteSpaceAt(b, e)) != 0) b += n;
  while ((n = whiteSpaceBefore(b, e)) != 0) e -= n;
  return std::string_view(b, static_cast<std::size_t>(e - b));
}

}  // namespace rw
