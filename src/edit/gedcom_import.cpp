#include "edit/gedcom_import.h"

#include <unordered_map>
#include <unordered_set>

#include "edit/create.h"
#include "layout/arrange_document.h"
#include "model/values.h"

namespace rw {

namespace {

// The identifier newId gives the n-th object of a collection that started empty. The import
// numbers its people and families itself rather than rescanning the collection for each one.
std::string numberedId(std::string_view prefix, unsigned long n) {
  std::string digits = std::to_string(n);
  std::string id(prefix);
  if (digits.size() < 5) id.append(5 - digits.size(), '0');
  return id + digits;
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    std::size_t n = whiteSpaceAt(p, end);
    if (n) {
      p += n;
      continue;
    }
    const char* start = p;
    while (p < end && whiteSpaceAt(p, end) == 0) ++p;
    out.emplace_back(start, p);
  }
  return out;
}

// The value of the node's first child with the tag, or the empty text.
std::string_view childValue(const GedcomNode& node, std::string_view tag) {
  const GedcomNode* c = gedcomChild(node, tag);
  return c ? std::string_view(c->value) : std::string_view();
}

// The full texts of the node's NOTE children, joined by line breaks; pointers to note records
// are left out.
std::string notes(const GedcomNode& node) {
  std::string out;
  bool first = true;
  for (const GedcomNode& k : node.kids) {
    if (k.tag != "NOTE" || k.value.rfind('@', 0) == 0) continue;
    if (!first) out.push_back('\n');
    out += gedcomFullText(k);
    first = false;
  }
  return out;
}

void readName(XmlElement& person, const GedcomNode& name) {
  // given /surname/ suffix
  std::string_view value = name.value;
  std::string_view given = value, surname, suffix;
  std::size_t a = value.find('/');
  if (a != std::string_view::npos) {
    given = value.substr(0, a);
    std::size_t b = value.find('/', a + 1);
    if (b == std::string_view::npos) {
      surname = value.substr(a + 1);
    } else {
      surname = value.substr(a + 1, b - a - 1);
      suffix = value.substr(b + 1);
    }
  }
  std::string_view givn = childValue(name, "GIVN");
  std::vector<std::string> givenWords = words(givn.empty() ? given : givn);
  std::string first = givenWords.empty() ? std::string() : givenWords.front();
  std::string middle;
  for (std::size_t i = 1; i < givenWords.size(); ++i) {
    if (i > 1) middle.push_back(' ');
    middle += givenWords[i];
  }
  std::string_view surn = childValue(name, "SURN");
  setNameParts(person, {{"First", first},
                        {"Middle", middle},
                        {"Last", std::string(trimWhiteSpace(surn.empty() ? surname : surn))},
                        {"Suffix", std::string(trimWhiteSpace(suffix))},
                        {"Nick", std::string(childValue(name, "NICK"))}});
}

void readEvent(XmlElement& person, const GedcomNode& record, std::string_view tag, std::string_view element) {
  const GedcomNode* event = gedcomChild(record, tag);
  if (!event) return;
  const std::string e(element);
  setPathText(person, e + "/Date", childValue(*event, "DATE"));
  setPathText(person, e + "/Place", childValue(*event, "PLAC"));
}

struct KnownPerson {
  XmlElement* individual = nullptr;
  const GedcomNode* record = nullptr;
};

// The child link type the child's own record gives for this family: its FAMC line naming the
// family, then that line's first PEDI value.
std::string childLinkType(const GedcomNode* childRecord, const std::string& familyXref) {
  if (childRecord) {
    for (const GedcomNode& k : childRecord->kids) {
      if (k.tag != "FAMC" || k.value != familyXref) continue;
      std::string pedi = asciiLower(childValue(k, "PEDI"));
      if (pedi == "adopted") return "Adopted";
      if (pedi == "foster") return "Foster";
      break;
    }
  }
  return "Biological";
}

}  // namespace

GenogramDocument readGedcom(std::string_view text, GedcomLeftOut* leftOut) {
  const std::vector<GedcomNode> records = parseGedcomLines(text);
  if (leftOut) *leftOut = countLeftOut(records);
  GenogramDocument doc = GenogramDocument::blank();
  Appender to(doc, doc.activeMap());
  std::unordered_map<std::string_view, KnownPerson> people;
  unsigned long personCount = 0, familyCount = 0;

  for (const GedcomNode& record : records) {
    if (record.tag != "INDI") continue;
    std::string_view sexValue = childValue(record, "SEX");
    char sex = sexValue.empty() ? '\0' : sexValue.front();
    if (sex >= 'a' && sex <= 'z') sex = static_cast<char>(sex - 'a' + 'A');
    std::string_view gender = sex == 'M' ? "M" : sex == 'F' ? "F" : "";

    XmlElement& person = appendIndividual(to, numberedId("ind", ++personCount), gender, {0, 0});
    if (const GedcomNode* name = gedcomChild(record, "NAME")) readName(person, *name);
    readEvent(person, record, "BIRT", "Birth");
    readEvent(person, record, "DEAT", "Death");
    if (gedcomChild(record, "DEAT")) setPathText(person, "IsDead", "Y");
    setPathText(person, "Comment", notes(record));
    // A later record with the same cross-reference takes its place.
    if (!record.value.empty()) people[record.value] = {&person, &record};
  }

  for (const GedcomNode& record : records) {
    if (record.tag != "FAM") continue;
    // Members in the order HUSB, WIFE, CHIL. Unknown references are dropped, and a person named
    // twice keeps only the first role: the same person twice in one family (or as their own
    // parent) is not a family structure anything can draw or arrange.
    std::vector<XmlElement*> parents;
    std::vector<KnownPerson> children;
    std::unordered_set<const XmlElement*> members;
    auto collect = [&](std::string_view tag, bool asParent) {
      for (const GedcomNode& k : record.kids) {
        if (k.tag != tag) continue;
        auto it = people.find(k.value);
        if (it == people.end() || !members.insert(it->second.individual).second) continue;
        if (asParent) parents.push_back(it->second.individual);
        else children.push_back(it->second);
      }
    };
    collect("HUSB", true);
    collect("WIFE", true);
    collect("CHIL", false);
    if (parents.empty() && children.empty()) continue;

    const std::string familyId = numberedId("fam", ++familyCount);
    XmlElement& family = appendFamily(to, familyId, parents, gedcomChild(record, "DIV") ? "Divorce" : "Marriage");
    for (const KnownPerson& child : children)
      appendLink(to, familyId, child.individual->attr("ID"), childLinkType(child.record, record.value));
    setPathText(family, "Comment", notes(record));
  }

  autoArrange(doc);
  return doc;
}

std::string importMessage(std::size_t people, std::size_t families, const GedcomLeftOut& leftOut) {
  std::string message = "Imported " + std::to_string(people) + " people and " + std::to_string(families) + " families";
  if (leftOut.any()) message += ". Not imported: " + describeLeftOut(leftOut) + ".";
  return message;
}

}  // namespace rw
