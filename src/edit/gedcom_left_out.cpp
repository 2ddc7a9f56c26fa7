#include "edit/gedcom_left_out.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace rw {

namespace {

using Kind = GedcomLeftOutKind;

// What the count does with a line, by its tag.
enum class Line : unsigned char {
  kept,         // imported, or record keeping
  event,        // an event the import does not carry
  title,
  occupation,
  otherName,
  citation,
  media,
  note,         // imported when written in place; a pointer names a note record counted there
};

const std::unordered_map<std::string_view, Line>& lineKinds() {
  static const std::unordered_map<std::string_view, Line> table = [] {
    std::unordered_map<std::string_view, Line> t;
    for (std::string_view tag : {"CHAN", "RIN", "REFN", "RFN", "AFN", "UID", "_UID", "RESN", "SUBM", "ANCI", "DESI",
                                 "CONT", "CONC"})
      t.emplace(tag, Line::kept);
    // Events of people and families (GEDCOM 5.5.1, the ordinances included).
    for (std::string_view tag : {"BIRT", "CHR",  "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM", "BASM", "BLES",
                                 "CHRA", "CONF", "FCOM", "ORDN", "NATU", "EMIG", "IMMI", "CENS", "PROB", "WILL",
                                 "GRAD", "RETI", "EVEN", "BAPL", "CONL", "ENDL", "SLGC", "SLGS", "ANUL", "DIVF",
                                 "ENGA", "MARB", "MARC", "MARL", "MARS"})
      t.emplace(tag, Line::event);
    t.emplace("TITL", Line::title);
    t.emplace("OCCU", Line::occupation);
    t.emplace("ALIA", Line::otherName);
    t.emplace("SOUR", Line::citation);
    t.emplace("OBJE", Line::media);
    t.emplace("NOTE", Line::note);
    return t;
  }();
  return table;
}

bool isPointer(std::string_view value) { return !value.empty() && value.front() == '@'; }
bool among(std::string_view tag, std::initializer_list<std::string_view> tags) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

class Counter {
 public:
  GedcomLeftOut run(const std::vector<GedcomNode>& records) {
    for (const GedcomNode& record : records) {
      if (record.tag == "INDI") individual(record);
      else if (record.tag == "FAM") family(record);
      else if (among(record.tag, {"HEAD", "TRLR", "SUBM", "SUBN"})) continue;
      else if (record.tag == "SOUR") add(Kind::sources);
      else if (record.tag == "NOTE") add(Kind::notes);
      else if (isProgramSpecific(record.tag)) add(Kind::programSpecific);
      else add(Kind::otherRecords);
    }
    return counts_;
  }

 private:
  void add(Kind kind) { ++counts_.counts[static_cast<std::size_t>(kind)]; }
  static bool isProgramSpecific(std::string_view tag) { return !tag.empty() && tag.front() == '_'; }

  // The import reads the first NAME, SEX, the first BIRT and DEAT, notes, and the family links.
  void individual(const GedcomNode& record) {
    bool name = false, birth = false, death = false;
    for (const GedcomNode& line : record.kids) {
      const std::string& tag = line.tag;
      if (tag == "NAME") {
        if (name) add(Kind::otherNames);
        else nameDetails(line);
        name = true;
      } else if (tag == "BIRT" || tag == "DEAT") {
        bool& first = tag == "BIRT" ? birth : death;
        if (first) add(Kind::otherEvents);
        else details(line, {"DATE", "PLAC"});
        first = true;
      } else if (tag == "FAMC") {
        details(line, {"PEDI"});
      } else if (tag == "SEX" || tag == "FAMS") {
        details(line, {});
      } else {
        recordLine(line);
      }
    }
  }

  // The import reads the partners, the children, whether there is a divorce, and notes.
  void family(const GedcomNode& record) {
    for (const GedcomNode& line : record.kids) {
      if (line.tag == "MARR") details(line, {});
      else if (among(line.tag, {"HUSB", "WIFE", "CHIL", "DIV"})) details(line, {});
      else recordLine(line);
    }
  }

  // A line of a person's or family's record that the import does not read by itself.
  void recordLine(const GedcomNode& line) {
    auto it = lineKinds().find(line.tag);
    if (it == lineKinds().end()) {
      add(isProgramSpecific(line.tag) ? Kind::programSpecific : Kind::otherFacts);
      return;
    }
    switch (it->second) {
      case Line::kept: return;
      case Line::event: add(Kind::otherEvents); return;
      case Line::title: add(Kind::titles); return;
      case Line::occupation: add(Kind::occupations); return;
      case Line::otherName: add(Kind::otherNames); return;
      case Line::citation: add(Kind::sourceCitations); return;
      case Line::media: add(Kind::media); return;
      case Line::note:
        if (!isPointer(line.value)) details(line, {});
        return;
    }
  }

  // The name's pieces: given names, surname and nickname are read; a prefix or suffix is kept
  // only where the name's own value holds it.
  void nameDetails(const GedcomNode& name) {
    for (const GedcomNode& piece : name.kids) {
      if (among(piece.tag, {"NPFX", "NSFX", "SPFX"})) {
        if (!piece.value.empty() && name.value.find(piece.value) == std::string::npos) add(Kind::namePieces);
      } else {
        detail(piece, {"GIVN", "SURN", "NICK"}, false);
      }
    }
  }

  // The lines under an imported line; those with a tag in read are imported too.
  void details(const GedcomNode& line, std::initializer_list<std::string_view> read) {
    const bool marriage = line.tag == "MARR";
    for (const GedcomNode& kid : line.kids) detail(kid, read, marriage);
  }

  void detail(const GedcomNode& kid, std::initializer_list<std::string_view> read, bool marriage) {
    if (among(kid.tag, read)) return;
    if (marriage && (kid.tag == "DATE" || kid.tag == "PLAC")) {
      add(kid.tag == "DATE" ? Kind::marriageDates : Kind::marriagePlaces);
      return;
    }
    auto it = lineKinds().find(kid.tag);
    const bool known = it != lineKinds().end();
    if (known && (it->second == Line::kept || (it->second == Line::note && isPointer(kid.value)))) return;
    if (known && it->second == Line::citation) add(Kind::sourceCitations);
    else if (known && it->second == Line::media) add(Kind::media);
    else add(isProgramSpecific(kid.tag) ? Kind::programSpecific : Kind::otherDetails);
  }

  GedcomLeftOut counts_;
};

struct Label {
  const char* one;
  const char* many;
};

// In the order of GedcomLeftOutKind.
constexpr Label kLabels[kGedcomLeftOutKinds] = {
    {"title", "titles"},
    {"marriage date", "marriage dates"},
    {"marriage place", "marriage places"},
    {"other event", "other events"},
    {"occupation", "occupations"},
    {"other fact", "other facts"},
    {"other name", "other names"},
    {"name prefix or suffix", "name prefixes and suffixes"},
    {"other detail", "other details"},
    {"source citation", "source citations"},
    {"source", "sources"},
    {"note record", "note records"},
    {"media link", "media links"},
    {"program-specific line", "program-specific lines"},
    {"other record", "other records"},
};

}  // namespace

bool GedcomLeftOut::any() const {
  return std::any_of(counts.begin(), counts.end(), [](std::size_t n) { return n > 0; });
}

GedcomLeftOut countLeftOut(const std::vector<GedcomNode>& records) { return Counter().run(records); }

std::string describeLeftOut(const GedcomLeftOut& leftOut) {
  std::array<std::size_t, kGedcomLeftOutKinds> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // One program's own extensions matter least to a reader of the tree: they come last.
  auto rank = [&](std::size_t kind) {
    const bool own = kind == static_cast<std::size_t>(Kind::programSpecific);
    return std::pair<bool, std::size_t>(own, ~leftOut.counts[kind]);
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
  std::string out;
  for (std::size_t kind : order) {
    const std::size_t n = leftOut.counts[kind];
    if (n == 0) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(n) + " " + (n == 1 ? kLabels[kind].one : kLabels[kind].many);
  }
  return out;
}

}  // namespace rw
