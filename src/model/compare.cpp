/*
 * Matches the objects of each compared collection between two documents by key, and reports the
 * removed, added and changed ones. KeyedObjects files a collection's children by matchKey.
 * compareDocuments walks older's keys for removals, then newer's keys for additions and changes. A
 * matched pair is first checked with sameTree; only if that fails is it flattened by flattenInto
 * into path/value pairs, which differences compares. Namer gives each entry a readable name from
 * the document that holds the object, and builds a DocumentIndex only when a family needs one.
 */
#include "model/compare.h"

#include <memory>
#include <optional>
#include <unordered_map>

#include "model/document_index.h"

namespace rw {

const std::vector<std::string_view> kComparedCollections = {
    "Individuals", "Families", "PedigreeLinks", "Twins", "EmotionalRelationships", "SocialRelationships",
    "SocialEntities", "Labels", "Shapes", "Households", "SpecialSymbols", "Secrets", "Pictures", "Places",
    "Contacts", "Educations", "Occupations", "MedicalHistory", "SourcesAndCitations", "Marriages", "Bookmarks",
    "GenoMaps",
};

std::string matchKey(const XmlElement& element) {
  if (std::string_view id = element.attr("ID"); !id.empty()) return std::string(id);
  if (std::string_view name = element.attr("Name"); !name.empty()) return std::string(name);
  std::string joined;
  for (std::string_view attribute : {"Individual", "Family", "Entity1", "Entity2", "EmotionalLink", "Connection"}) {
    std::string_view value = element.attr(attribute);
    if (value.empty()) continue;
    // Entity1 "a" and Entity2 "b" give "a→b"; empty values are skipped without leaving a
    // separator.
    if (!joined.empty()) joined += "→";
    joined += value;
  }
  // Because of the markup fallback, identical objects with no key attributes share a key, and
  // KeyedObjects keeps only the last of them.
  return joined.empty() ? serializeXml(element) : joined;
}

namespace {

void flattenInto(FlatElement& out, const XmlElement& element, const std::string& path) {
  for (const XmlAttr& a : element.attrs)
    if (a.name != "BoundaryRect") out.emplace_back(path + "@" + a.name, a.value);
  if (std::string text = textOf(&element); !text.empty()) out.emplace_back(path.empty() ? "(text)" : path, std::move(text));
  // How many children of each tag came so far; objects have few distinct tags.
  std::vector<std::pair<std::string_view, int>> seen;
  for (const XmlElement* child : childElements(&element)) {
    int number = 1;
    bool found = false;
    // A linear search over the tags seen so far. Children Comment, Date, Comment give the paths
    // Comment, Date and Comment[2].
    for (auto& [tag, count] : seen) {
      if (tag == child->tag) {
        number = ++count;
        found = true;
        break;
      }
    }
    if (!found) seen.emplace_back(child->tag, 1);
    std::string childPath = path.empty() ? child->tag : path + "/" + child->tag;
    if (number > 1) childPath += "[" + std::to_string(number) + "]";
    flattenInto(out, *child, childPath);
  }
}

// Two subtrees written alike. Equal trees flatten alike, so most unchanged objects need no
// flattening at all.
bool sameTree(const XmlElement& a, const XmlElement& b) {
  // Attributes must match in order as well as in value. Objects that differ only in attribute
  // order therefore go on to differences, which compares by path and finds nothing.
  if (a.tag != b.tag || a.attrs.size() != b.attrs.size() || a.kids.size() != b.kids.size()) return false;
  for (std::size_t i = 0; i < a.attrs.size(); ++i)
    if (a.attrs[i].name != b.attrs[i].name || a.attrs[i].value != b.attrs[i].value) return false;
  for (std::size_t i = 0; i < a.kids.size(); ++i) {
    const XmlNode& x = a.kids[i];
    const XmlNode& y = b.kids[i];
    if (x.isElement() != y.isElement()) return false;
    if (x.isElement() ? !sameTree(*x.element, *y.element) : x.text != y.text) return false;
  }
  return true;
}

std::string quoted(std::string_view value) { return "“" + std::string(value) + "”"; }

std::vector<std::string> differences(const XmlElement& older, const XmlElement& newer) {
  const FlatElement before = flattenElement(older);
  const FlatElement after = flattenElement(newer);
  // The maps hold views into before and after, which live to the end of the function. emplace
  // keeps the first value when a path repeats.
  std::unordered_map<std::string_view, std::string_view> beforeByPath, afterByPath;
  for (const auto& [path, value] : before) beforeByPath.emplace(path, value);
  for (const auto& [path, value] : after) afterByPath.emplace(path, value);
  std::vector<std::string> lines;
  // Lines for added and changed values come in newer's document order; removals follow in older's
  // order.
  for (const auto& [path, value] : after) {
    auto old = beforeByPath.find(path);
    if (old == beforeByPath.end())
      lines.push_back(path + ": added " + quoted(value));
    else if (old->second != value)
      lines.push_back(path + ": " + quoted(old->second) + " → " + quoted(value));
  }
  for (const auto& [path, value] : before)
    if (!afterByPath.count(path)) lines.push_back(path + ": removed " + quoted(value));
  return lines;
}

// The objects of one collection by key: keys in the order first met, each with the last object
// that has it.
struct KeyedObjects {
  std::vector<std::string> order;
  std::unordered_map<std::string, const XmlElement*> byKey;

  explicit KeyedObjects(const XmlElement* collection) {
    for (const XmlElement* object : childElements(collection)) {
      std::string key = matchKey(*object);
      // A repeated key keeps its first place in order but points at the later object, so earlier
      // duplicates are never compared.
      auto [at, added] = byKey.emplace(key, object);
      if (added)
        order.push_back(std::move(key));
      else
        at->second = object;
    }
  }
  const XmlElement* find(const std::string& key) const {
    auto at = byKey.find(key);
    return at == byKey.end() ? nullptr : at->second;
  }
};

// Readable names of one document's objects; the index for families is built on first use.
class Namer {
 public:
  explicit Namer(const GenogramDocument& doc) : doc_(doc) {}

  std::string operator()(const XmlElement& object) {
    if (object.tag == "Individual") return doc_.displayName(&object);
    if (object.tag == "Family") {
      // One DocumentIndex per Namer is built on the first family and reused for every later one.
      if (!index_) index_.emplace(doc_);
      return index_->parentNames(object.attr("ID"));
    }
    // Any other object is named by the first line of its Text child, or by its Name attribute when
    // that line is empty.
    std::string text = firstLine(textOf(firstChild(&object, "Text")));
    return text.empty() ? std::string(object.attr("Name")) : text;
  }

 private:
  const GenogramDocument& doc_;
  std::optional<DocumentIndex> index_;
};

}  // namespace

FlatElement flattenElement(const XmlElement& element) {
  FlatElement out;
  flattenInto(out, element, {});
  return out;
}

std::vector<DiffEntry> compareDocuments(const GenogramDocument& older, const GenogramDocument& newer) {
  std::vector<DiffEntry> entries;
  Namer olderName(older), newerName(newer);
  for (std::string_view collection : kComparedCollections) {
    const KeyedObjects before(firstChild(older.root.get(), collection));
    const KeyedObjects after(firstChild(newer.root.get(), collection));
    for (const std::string& key : before.order) {
      if (after.find(key)) continue;
      // Every key in order was added to byKey, so this lookup finds an object.
      const XmlElement& object = *before.find(key);
      // Removed objects are named from older, the only document that holds them.
      entries.push_back({"removed", object.tag, key, olderName(object), {}});
    }
    for (const std::string& key : after.order) {
      const XmlElement& object = *after.find(key);
      const XmlElement* old = before.find(key);
      if (!old) {
        entries.push_back({"added", object.tag, key, newerName(object), {}});
        continue;
      }
      if (sameTree(*old, object)) continue;
      std::vector<std::string> lines = differences(*old, object);
      // Trees that differ only in what flattening ignores or does not order (BoundaryRect,
      // attribute order) give no lines and therefore no entry.
      if (!lines.empty()) entries.push_back({"changed", object.tag, key, newerName(object), std::move(lines)});
    }
  }
  return entries;
}

}  // namespace rw
