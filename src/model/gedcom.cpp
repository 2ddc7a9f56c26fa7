#include "model/gedcom.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/values.h"
#include "model/vocabulary.h"
#include "platform/utf8.h"

namespace rw {

// ---- Reading ----

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence at s[i], or the negated length of its maximal invalid
// subpart (at least one byte).
int utf8SequenceAt(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = b(i);
  if (b0 < 0x80) return 1;
  int need;
  unsigned char lower = 0x80, upper = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 == 0xE0) {
    need = 2;
    lower = 0xA0;
  } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
    need = 2;
  } else if (b0 == 0xED) {
    need = 2;
    upper = 0x9F;
  } else if (b0 == 0xF0) {
    need = 3;
    lower = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    need = 3;
  } else if (b0 == 0xF4) {
    need = 3;
    upper = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return -k;
    unsigned char c = b(i + k);
    if (c < lower || c > upper) return -k;
    lower = 0x80;
    upper = 0xBF;
  }
  return need + 1;
}

// Whether the text is UTF-16, and in which byte order: by its byte-order mark, or by the level
// "0" that begins every GEDCOM file, written as two bytes.
enum class Utf16 { none, littleEndian, bigEndian };
Utf16 utf16Order(std::string_view raw) {
  if (raw.size() < 2) return Utf16::none;
  const auto b0 = static_cast<unsigned char>(raw[0]), b1 = static_cast<unsigned char>(raw[1]);
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '0' && b1 == 0)) return Utf16::littleEndian;
  if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '0')) return Utf16::bigEndian;
  return Utf16::none;
}

// UTF-16 text as UTF-8. Unpaired surrogates and a final odd byte become U+FFFD; a byte-order
// mark becomes U+FEFF, which the line parser drops.
std::string utf16ToUtf8(std::string_view raw, Utf16 order) {
  std::string out;
  out.reserve(raw.size());
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(raw[i]), b = static_cast<unsigned char>(raw[i + 1]);
    return order == Utf16::bigEndian ? static_cast<std::uint32_t>(a << 8 | b) : static_cast<std::uint32_t>(b << 8 | a);
  };
  std::size_t i = 0;
  for (; i + 1 < raw.size(); i += 2) {
    std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < raw.size()) {
      std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, u);
  }
  if (i < raw.size()) out.append(kReplacement);
  return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the white-space character at p (the same set the element tree trims).
std::size_t spaceAt(const char* p, const char* end) { return p < end ? whiteSpaceAt(p, end) : 0; }

const char* skipSpace(const char* p, const char* end) {
  std::size_t n;
  while ((n = spaceAt(p, end)) != 0) p += n;
  return p;
}

const char* skipNonSpace(const char* p, const char* end) {
  while (p < end && spaceAt(p, end) == 0) ++p;
  return p;
}

struct ParsedLine {
  long level = 0;
  std::string_view xref;
  std::string_view tag;
  std::string_view value;
};

// level, white space, optionally "@...@" and white space, a tag, optionally one white-space
// character and the value. The line is already trimmed.
bool parseLine(std::string_view line, ParsedLine& out) {
  const char* p = line.data();
  const char* end = p + line.size();
  if (p == end || !isAsciiDigit(*p)) return false;
  long level = 0;
  while (p < end && isAsciiDigit(*p)) {
    if (level < 1000000000L) level = level * 10 + (*p - '0');
    ++p;
  }
  const char* afterLevel = skipSpace(p, end);
  if (afterLevel == p || afterLevel == end) return false;
  p = afterLevel;
  out.level = level;
  out.xref = {};

  // An optional cross-reference counts only when white space and a tag follow it; otherwise the
  // line reads as if it had none (the "@...@" text is then the tag).
  if (*p == '@') {
    const char* q = p + 1;
    while (q < end && *q != '@') ++q;
    if (q < end && q > p + 1) {
      const char* afterXref = q + 1;
      const char* tagStart = skipSpace(afterXref, end);
      if (tagStart != afterXref && tagStart < end) {
        out.xref = std::string_view(p, static_cast<std::size_t>(afterXref - p));
        p = tagStart;
      }
    }
  }
  const char* tagEnd = skipNonSpace(p, end);
  out.tag = std::string_view(p, static_cast<std::size_t>(tagEnd - p));
  std::size_t n = spaceAt(tagEnd, end);
  out.value = n ? trimWhiteSpace(std::string_view(tagEnd + n, static_cast<std::size_t>(end - tagEnd - n)))
                : std::string_view();
  return true;
}

}  // namespace

std::string cleanGedcomText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') out.append(kReplacement);
      else out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    int len = utf8SequenceAt(s, i);
    if (len > 0) {
      out.append(s.substr(i, static_cast<std::size_t>(len)));
      i += static_cast<std::size_t>(len);
    } else {
      out.append(kReplacement);
      i += static_cast<std::size_t>(-len);
    }
  }
  return out;
}

std::vector<GedcomNode> parseGedcomLines(std::string_view raw) {
  const Utf16 order = utf16Order(raw);
  const std::string decoded = order == Utf16::none ? std::string() : utf16ToUtf8(raw, order);
  std::string cleaned = cleanGedcomText(order == Utf16::none ? raw : std::string_view(decoded));
  std::string_view text = cleaned;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  GedcomNode top;
  // The chain of open lines, the pseudo-node at level -1 first. Only the deepest node ever gets
  // new children, so the pointers to its ancestors stay valid.
  std::vector<std::pair<long, GedcomNode*>> stack;
  stack.reserve(kMaxGedcomDepth + 1);
  stack.emplace_back(-1, &top);

  std::size_t pos = 0;
  ParsedLine line;
  while (pos <= text.size()) {
    std::size_t stop = text.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view raw_line = text.substr(pos, stop - pos);
    pos = stop + 1;
    if (stop < text.size() && text[stop] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

    if (!parseLine(trimWhiteSpace(raw_line), line)) {
      if (stop >= text.size()) break;
      continue;
    }
    while (stack.size() > 1 && stack.back().first >= line.level) stack.pop_back();
    if (stack.size() > kMaxGedcomDepth) stack.pop_back();
    GedcomNode& parent = *stack.back().second;
    parent.kids.emplace_back();
    GedcomNode& node = parent.kids.back();
    node.tag.assign(line.tag);
    node.value.assign(line.xref.empty() ? line.value : line.xref);
    stack.emplace_back(line.level, &node);
    if (stop >= text.size()) break;
  }
  return std::move(top.kids);
}

const GedcomNode* gedcomChild(const GedcomNode& node, std::string_view tag) {
  for (const GedcomNode& k : node.kids)
    if (k.tag == tag) return &k;
  return nullptr;
}

std::string gedcomFullText(const GedcomNode& node) {
  std::string s = node.value;
  for (const GedcomNode& k : node.kids) {
    if (k.tag == "CONT") {
      s.push_back('\n');
      s.append(k.value);
    } else if (k.tag == "CONC") {
      s.append(k.value);
    }
  }
  return s;
}

bool isGedcomName(std::string_view fileName) { return endsWithNoCase(fileName, ".ged"); }

// ---- Writing ----

std::string gedcomXref(char letter, std::string_view id) {
  std::string body;
  for (char c : id)
    if (isAsciiDigit(c)) body.push_back(c);
  if (body.empty()) {
    // Without digits the identifier itself names the record; "@" and white space would end the
    // cross-reference early, so they are left out.
    const char* p = id.data();
    const char* end = p + id.size();
    while (p < end) {
      std::size_t n = whiteSpaceAt(p, end);
      if (n) {
        p += n;
        continue;
      }
      if (*p != '@' && static_cast<unsigned char>(*p) >= 0x20) body.push_back(*p);
      ++p;
    }
  }
  std::string x;
  x.reserve(body.size() + 3);
  x.push_back('@');
  x.push_back(letter);
  x.append(body);
  x.push_back('@');
  return x;
}

namespace {

// Cross-references for the identifiers met while writing. Two identifiers that would give the
// same cross-reference (ind1 and p1, say) must not name the same record, so a later one gets a
// suffix ("_2", "_3", ...).
class XrefTable {
 public:
  // The cross-reference that names the identifier everywhere.
  const std::string& get(char letter, const std::string& id) {
    auto& table = letter == 'I' ? ind_ : fam_;
    auto it = table.find(id);
    if (it != table.end()) return it->second;
    return table.emplace(id, unused(gedcomXref(letter, id))).first->second;
  }

  // The cross-reference of a record line. Two objects sharing an identifier (or both without
  // one) still get records of their own; references name the first.
  std::string record(char letter, const std::string& id) {
    auto& written = letter == 'I' ? indWritten_ : famWritten_;
    if (written.insert(id).second) return get(letter, id);
    return unused(gedcomXref(letter, id));
  }

 private:
  std::string unused(std::string x) {
    if (used_.insert(x).second) return x;
    std::string stem = x.substr(0, x.size() - 1);
    for (int n = 2;; ++n) {
      std::string candidate = stem + "_" + std::to_string(n) + "@";
      if (used_.insert(candidate).second) return candidate;
    }
  }

  std::unordered_map<std::string, std::string> ind_, fam_;
  std::unordered_set<std::string> used_, indWritten_, famWritten_;
};

// Upper case for ASCII and the Latin-1 letters (the letters dates are written with).
std::string upperDate(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    char& c = out[i];
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < out.size()) {
      unsigned char n = static_cast<unsigned char>(out[i + 1]);
      if (n >= 0xA0 && n <= 0xBE && n != 0xB7) out[i + 1] = static_cast<char>(n - 0x20);
      ++i;
    }
  }
  return out;
}

// A value written on one line: line breaks inside it would start lines of their own.
void appendOneLine(std::string& out, std::string_view value) {
  for (char c : value) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
}

class GedcomWriter {
 public:
  explicit GedcomWriter(const GenogramDocument& doc) : doc_(doc), ids_(doc) {}

  std::string run() {
    index();
    out_.reserve(256 * (people_.size() + families_.size()) + 256);
    line(0, "HEAD");
    line(1, "SOUR", "Rootweaver");
    line(1, "GEDC");
    line(2, "VERS", "5.5.1");
    line(2, "FORM", "LINEAGE-LINKED");
    line(1, "CHAR", "UTF-8");
    for (const XmlElement* p : people_) person(*p);
    for (const XmlElement* f : families_) family(*f);
    line(0, "TRLR");
    return std::move(out_);
  }

 private:
  void index() {
    for (XmlElement* i : doc_.individuals()) {
      std::string_view target = i->attr("IndividualInternalHyperlink");
      std::string_view id = i->attr("ID");
      if (!target.empty() && !id.empty()) hyperlinks_[std::string(target)].emplace_back(id);
    }
    people_ = doc_.people();
    families_ = doc_.familiesNotLabels();
    links_ = doc_.links();
    for (std::size_t n = 0; n < links_.size(); ++n) {
      const XmlElement* l = links_[n];
      std::string_view ind = l->attr("Individual");
      std::string_view fam = l->attr("Family");
      if (!ind.empty()) linksByInd_[std::string(ind)].push_back(n);
      if (!fam.empty()) linksByFam_[std::string(fam)].push_back(n);
    }
  }

  const XmlElement* find(std::string_view id) const { return ids_.byId(id); }
  const XmlElement* real(const XmlElement* ind) const { return doc_.real(ind, &ids_); }
  std::string gender(const XmlElement* ind) const { return doc_.gender(ind, &ids_); }

  void line(int level, std::string_view tag, std::string_view value = {}) {
    out_.push_back(static_cast<char>('0' + level));
    out_.push_back(' ');
    out_.append(tag);
    if (!value.empty()) {
      out_.push_back(' ');
      appendOneLine(out_, value);
    }
    out_.append("\r\n");
  }

  // A multi-line text as one NOTE line and a CONT line for every further line.
  void note(int level, const std::string& text) {
    if (text.empty()) return;
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
      std::size_t stop = text.find_first_of("\r\n", start);
      if (stop == std::string::npos) stop = text.size();
      std::string_view piece(text.data() + start, stop - start);
      if (first) line(level, "NOTE", piece);
      else line(level + 1, "CONT", piece);
      first = false;
      if (stop >= text.size()) break;
      start = stop + 1;
      if (text[stop] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
  }

  void event(const XmlElement& p, std::string_view element, std::string_view tag) {
    const XmlElement* e = firstChild(&p, element);
    std::string date = pathText(e, "Date");
    std::string place = pathText(e, "Place");
    if (date.empty() && place.empty()) return;
    line(1, tag);
    if (!date.empty()) line(2, "DATE", upperDate(date));
    if (!place.empty()) line(2, "PLAC", place);
  }

  void person(const XmlElement& p) {
    const std::string id(p.attr("ID"));
    out_.append("0 ").append(xrefs_.record('I', id)).append(" INDI\r\n");

    // 1 NAME given /surname/, the display name standing in for a person with neither part.
    const XmlElement* name = firstChild(&p, "Name");
    std::string given = pathText(name, "First");
    std::string middle = pathText(name, "Middle");
    if (!middle.empty()) given = given.empty() ? middle : given + " " + middle;
    std::string surname = pathText(name, "Last");
    std::string value = given.empty() && surname.empty() ? doc_.displayName(&p, &ids_) : given;
    value += " /" + surname + "/";
    // The first run of white space in front of a "/" shrinks to one blank, so an empty given
    // part leaves "1 NAME /surname/" rather than two blanks.
    for (std::size_t slash = value.find('/'); slash != std::string::npos; slash = value.find('/', slash + 1)) {
      std::size_t start = slash;
      while (std::size_t n = whiteSpaceBefore(value.data(), value.data() + start)) start -= n;
      if (start == slash) continue;
      value.replace(start, slash - start, " ");
      break;
    }
    out_.append("1 NAME ");
    appendOneLine(out_, value[0] == ' ' ? std::string_view(value).substr(1) : std::string_view(value));
    out_.append("\r\n");
    std::string nick = pathText(name, "Nick");
    if (!nick.empty()) line(2, "NICK", nick);

    std::string g = gender(&p);
    line(1, "SEX", g == "M" || g == "F" ? g : "U");

    event(p, "Birth", "BIRT");
    std::size_t before = out_.size();
    event(p, "Death", "DEAT");
    // Deceased without a date or place: the flag, or a Death element holding only other facts.
    if (out_.size() == before && (isFlag(pathText(&p, "IsDead")) || firstChild(&p, "Death")))
      line(1, "DEAT", "Y");

    note(1, pathText(&p, "Comment"));

    // Links of the person and of its hyperlinks, in document order.
    std::vector<std::size_t> mine;
    auto add = [&](const std::string& ind) {
      auto it = linksByInd_.find(ind);
      if (it != linksByInd_.end()) mine.insert(mine.end(), it->second.begin(), it->second.end());
    };
    if (!id.empty()) {
      add(id);
      auto h = hyperlinks_.find(id);
      if (h != hyperlinks_.end())
        for (const std::string& other : h->second)
          if (other != id) add(other);
    }
    std::sort(mine.begin(), mine.end());
    mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
    for (std::size_t n : mine) {
      const XmlElement* l = links_[n];
      std::string_view type = l->attr("PedigreeLink");
      const std::string& fam = xrefs_.get('F', std::string(l->attr("Family")));
      if (isParentLink(type)) {
        line(1, "FAMS", fam);
      } else {
        line(1, "FAMC", fam);
        if (type == "Adopted") line(2, "PEDI", "adopted");
        else if (type != "Biological") line(2, "PEDI", "foster");
      }
    }
  }

  // The cross-reference of a family member: its real person, or the identifier itself when no
  // individual has it.
  const std::string& member(const std::string& id) {
    const XmlElement* e = find(id);
    if (e && e->tag == "Individual") return xrefs_.get('I', std::string(real(e)->attr("ID")));
    return xrefs_.get('I', id);
  }

  void family(const XmlElement& f) {
    const std::string id(f.attr("ID"));
    out_.append("0 ").append(xrefs_.record('F', id)).append(" FAM\r\n");
    std::vector<std::string> parents, children;
    if (!id.empty()) {
      auto it = linksByFam_.find(id);
      if (it != linksByFam_.end()) {
        for (std::size_t n : it->second) {
          const XmlElement* l = links_[n];
          (isParentLink(l->attr("PedigreeLink")) ? parents : children).emplace_back(l->attr("Individual"));
        }
      }
    }
    for (const std::string& p : parents) {
      const XmlElement* e = find(p);
      bool wife = e && e->tag == "Individual" && gender(e) == "F";
      line(1, wife ? "WIFE" : "HUSB", member(p));
    }
    for (const std::string& c : children) line(1, "CHIL", member(c));

    std::string relation = pathText(&f, "Relation");
    if (relation.empty()) relation = "Marriage";
    auto has = [&](std::string_view word) { return relation.find(word) != std::string::npos; };
    if (relation == "Marriage" || has("Divorce") || has("Separation") || has("Widowed") || has("Nullity"))
      line(1, "MARR", "Y");
    if (has("Divorce") || has("Nullity")) line(1, "DIV", "Y");
    note(1, pathText(&f, "Comment"));
  }

  const GenogramDocument& doc_;
  const IdIndex ids_;
  std::string out_;
  XrefTable xrefs_;
  std::unordered_map<std::string, std::vector<std::string>> hyperlinks_;
  std::unordered_map<std::string, std::vector<std::size_t>> linksByInd_, linksByFam_;
  std::vector<XmlElement*> people_, families_, links_;
};

}  // namespace

std::string writeGedcom(const GenogramDocument& doc) { return GedcomWriter(doc).run(); }

}  // namespace rw
