/*
 * Gives typed access to a genogram's GenoPro XML tree, whose objects are the element grandchildren
 * of the root, grouped in collections such as Individuals and Families. Readers treat a missing
 * root or element as empty and fall back to defaults, while writers create the root and missing
 * children as they go. Objects are named by their ID attribute or, lacking one, by a tag#index key
 * that objectKey and ObjectKeys make and findObject and findObjects resolve. IdIndex and
 * ObjectKeys build their tables once, so many lookups avoid a walk of the tree each.
 */
#include "model/document.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace rw {

// The XML that blank parses: one map, GenoMap1, set active, and empty Individuals, Families and
// PedigreeLinks collections.
const std::string_view kBlankDocumentXml =
    "<GenoPro><Software>Rootweaver<Name>Rootweaver</Name><Version>0.1</Version></Software>\n"
    "<Global><Name><Full Format=\"%T %F (%N) %M %L (%L2) %S\"/>"
    "<Display Format=\"%F %M %L (%L2)\" Lines=\"3\"/></Name>\n"
    "<Font>Arial</Font><Display><Tag>YoB_YoD</Tag></Display><ActiveGenoMap>GenoMap1</ActiveGenoMap></Global>\n"
    "<GenoMaps><GenoMap Name=\"GenoMap1\" Zoom=\"100\" Position=\"0,0\"/></GenoMaps>\n"
    "<Individuals/><Families/><PedigreeLinks/></GenoPro>";

namespace {

// The steps displayNameAt follows along IndividualInternalHyperlink before giving up. A cycle such
// as A to B to A ends after 16 steps and falls back to formatting the name.
constexpr int kMaxHyperlinkDepth = 16;

// The first child with the tag, appended when there is none: ensurePath of a single step, without
// splitting a path (positions are written for every object an arrangement moves).
XmlElement& childOrNew(XmlElement& e, std::string_view tag) {
  if (XmlElement* child = firstChild(&e, tag)) return *child;
  return e.appendElement(tag);
}

// Digits of an identifier without leading zeros ("" for none or zero).
std::string significantDigits(std::string_view id) {
  // Every digit in the identifier is kept in order, wherever it stands, and only zeros before the
  // first nonzero digit are skipped. For example, "ind00102" gives "102" and "ind00000" gives "".
  std::string d;
  for (char c : id) {
    if (c >= '0' && c <= '9' && !(d.empty() && c == '0')) d.push_back(c);
  }
  return d;
}

bool lessNumber(const std::string& a, const std::string& b) {
  // Compares digit strings without leading zeros as numbers of any length: the longer is larger,
  // and equal lengths compare by characters, so "99" comes before "100". The empty string is
  // smaller than any other.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Adds one with carry from the last digit, growing the string instead of overflowing: "199" gives
// "200", "999" gives "1000" and "" gives "1".
std::string incrementDecimal(std::string n) {
  if (n.empty()) return "1";
  for (std::size_t i = n.size(); i-- > 0;) {
    if (n[i] != '9') {
      ++n[i];
      return n;
    }
    n[i] = '0';
  }
  return "1" + n;
}

}  // namespace

GenogramDocument GenogramDocument::parse(std::string&& xml, XmlRepairs* repairs) {
  return GenogramDocument(parseXml(std::move(xml), repairs));
}

GenogramDocument GenogramDocument::parse(std::string_view xml, XmlRepairs* repairs) {
  return GenogramDocument(parseXml(xml, repairs));
}

GenogramDocument GenogramDocument::blank() { return parse(kBlankDocumentXml); }

std::string GenogramDocument::toXml() const { return root ? serializeXml(*root) : std::string(); }

GenogramDocument GenogramDocument::clone() const { return GenogramDocument(root ? cloneElement(*root) : nullptr); }

// Returns the first collection with the tag, creating the root and the collection when missing, so
// the reference is always usable; list and the other readers never create anything.
XmlElement& GenogramDocument::coll(std::string_view collectionTag) {
  if (!root) root = makeElement("GenoPro");
  XmlElement* c = firstChild(root.get(), collectionTag);
  return c ? *c : root->append(makeElement(collectionTag));
}

std::vector<XmlElement*> GenogramDocument::list(std::string_view collectionTag, std::string_view elementTag) const {
  const XmlElement* c = firstChild(root.get(), collectionTag);
  if (!c) return {};
  return childElements(c, elementTag);
}

std::string GenogramDocument::firstMapName() const {
  const XmlElement* maps = firstChild(root.get(), "GenoMaps");
  const XmlElement* first = firstChild(maps, "GenoMap");
  std::string_view name = first ? first->attr("Name") : std::string_view();
  return name.empty() ? std::string("GenoMap1") : std::string(name);
}

std::string GenogramDocument::activeMap() const {
  std::string name = pathText(root.get(), "Global/ActiveGenoMap");
  return name.empty() ? firstMapName() : name;
}

void GenogramDocument::activeMap(std::string_view name) {
  if (!root) root = makeElement("GenoPro");
  setPathText(*root, "Global/ActiveGenoMap", name);
}

// Searches every collection, not one kind, and gives the first match in document order. Each call
// walks the tree, so IdIndex serves repeated lookups.
XmlElement* GenogramDocument::byId(std::string_view id) const {
  if (id.empty() || !root) return nullptr;
  for (const XmlNode& c : root->kids) {
    if (!c.element) continue;
    for (const XmlNode& k : c.element->kids) {
      if (!k.element) continue;
      const XmlText* v = k.element->attrs.find("ID");
      if (v && *v == id) return k.element.get();
    }
  }
  return nullptr;
}

// An object without a Position, or without its GenoMap attribute, belongs to the first map, the
// same rule OnMap applies.
std::string GenogramDocument::mapOf(const XmlElement* object) const {
  std::string_view map = firstChild(object, "Position") ? firstChild(object, "Position")->attr("GenoMap") : std::string_view();
  return map.empty() ? firstMapName() : std::string(map);
}

std::string GenogramDocument::newId(std::string_view prefix, std::string_view collectionTag,
                                    std::string_view elementTag) const {
  return newIds(prefix, collectionTag, elementTag, 1).front();
}

// The largest numeric part of any existing ID in the collection, whatever its prefix, is counted
// up once per new ID and zero-padded to at least five digits. With ind00042 the largest, a count
// of 2 gives the prefix plus 00043 and 00044, and an empty collection starts at 00001. Longer
// numbers are not cut, so 123456 yields 123457.
std::vector<std::string> GenogramDocument::newIds(std::string_view prefix, std::string_view collectionTag,
                                                  std::string_view elementTag, std::size_t count) const {
  std::string largest;
  for (const XmlElement* e : list(collectionTag, elementTag)) {
    std::string n = significantDigits(e->attr("ID"));
    if (lessNumber(largest, n)) largest = std::move(n);
  }
  std::vector<std::string> ids;
  ids.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    largest = incrementDecimal(std::move(largest));
    std::string id(prefix);
    for (std::size_t digits = largest.size(); digits < 5; ++digits) id.push_back('0');
    ids.push_back(id + largest);
  }
  return ids;
}

Point GenogramDocument::pos(const XmlElement* object) const { return parsePoint(textOf(firstChild(object, "Position"))); }

// Reuses an existing Position element, so attributes on it such as GenoMap and Size, read by mapOf
// and sizeOf, stay in place.
void GenogramDocument::setPos(XmlElement& object, Point p) { setText(childOrNew(object, "Position"), formatPoint(p)); }

// Missing Top corners default to 30 units either side of the centre, so centre 100,50 gives 70,50
// and 130,50. The bottom corners and the bottom point are set only when stored, and Points is kept
// as raw text.
FamGeom GenogramDocument::famGeom(const XmlElement* family) const {
  FamGeom g;
  const XmlElement* n = firstChild(family, "Position");
  g.c = parsePoint(textOf(n));
  const XmlElement* tl = getPath(n, "Top/Left");
  const XmlElement* tr = getPath(n, "Top/Right");
  g.tl = tl ? parsePoint(textOf(tl)) : Point{g.c.x - 30, g.c.y};
  g.tr = tr ? parsePoint(textOf(tr)) : Point{g.c.x + 30, g.c.y};
  if (const XmlElement* bl = getPath(n, "Bottom/Left")) g.bl = parsePoint(textOf(bl));
  if (const XmlElement* br = getPath(n, "Bottom/Right")) g.br = parsePoint(textOf(br));
  std::string bottom = textOf(firstChild(n, "Bottom"));
  if (!bottom.empty()) g.bottom = parsePoint(bottom);
  g.points = textOf(firstChild(n, "Points"));
  return g;
}

// Top is rewritten in place, while Bottom is always removed and rebuilt only when both bottom
// corners are set, so a geometry without them drops any stored Bottom.
void GenogramDocument::setFamGeom(XmlElement& family, const FamGeom& g) {
  XmlElement& n = childOrNew(family, "Position");
  setText(n, formatPoint(g.c));
  XmlElement& top = childOrNew(n, "Top");
  setText(childOrNew(top, "Left"), formatPoint(g.tl));
  setText(childOrNew(top, "Right"), formatPoint(g.tr));
  removeChild(n, firstChild(&n, "Bottom"));
  if (g.bl && g.br) {
    const std::ptrdiff_t points = kidIndex(n, firstChild(&n, "Points"));
    XmlElement& bottom = n.insertElement(points < 0 ? n.kids.size() : static_cast<std::size_t>(points), "Bottom");
    if (g.bottom) bottom.appendText(formatPoint(*g.bottom));
    bottom.appendElement("Left").appendText(formatPoint(*g.bl));
    bottom.appendElement("Right").appendText(formatPoint(*g.br));
  }
}

int GenogramDocument::sizeOf(const XmlElement* object) const {
  const XmlElement* p = firstChild(object, "Position");
  return p ? sizeNumber(p->attr("Size")) : kDefaultSizeNumber;
}

// A link matches on either its Individual or its Family attribute, so the same call serves a
// person and a family.
std::vector<XmlElement*> GenogramDocument::linksOf(std::string_view id) const {
  std::vector<XmlElement*> out;
  if (id.empty()) return out;
  for (XmlElement* l : links()) {
    const XmlText* ind = l->attrs.find("Individual");
    const XmlText* fam = l->attrs.find("Family");
    if ((ind && *ind == id) || (fam && *fam == id)) out.push_back(l);
  }
  return out;
}

std::vector<std::string> GenogramDocument::parentsOf(std::string_view familyId) const {
  std::vector<std::string> out;
  if (familyId.empty()) return out;
  for (const XmlElement* l : links())
    if (l->attr("Family") == familyId && isParentLink(l->attr("PedigreeLink"))) out.emplace_back(l->attr("Individual"));
  return out;
}

std::vector<std::string> GenogramDocument::childrenOf(std::string_view familyId) const {
  std::vector<std::string> out;
  if (familyId.empty()) return out;
  for (const XmlElement* l : links())
    if (l->attr("Family") == familyId && !isParentLink(l->attr("PedigreeLink"))) out.emplace_back(l->attr("Individual"));
  return out;
}

// Follows one IndividualInternalHyperlink step, through the index when given or a tree walk
// otherwise. A missing target gives the individual itself, so a non-null input never yields null.
XmlElement* GenogramDocument::real(const XmlElement* individual, const IdIndex* index) const {
  if (!individual) return nullptr;
  std::string_view target = individual->attr("IndividualInternalHyperlink");
  if (!target.empty()) {
    if (XmlElement* r = index ? index->byId(target) : byId(target)) return r;
  }
  return const_cast<XmlElement*>(individual);
}

bool GenogramDocument::isHyperlink(const XmlElement* individual) const {
  return individual && !individual->attr("IndividualInternalHyperlink").empty();
}

std::vector<XmlElement*> GenogramDocument::people() const {
  std::vector<XmlElement*> out;
  for (XmlElement* i : individuals())
    if (!isFlag(i->attr("IsLabel")) && !isHyperlink(i)) out.push_back(i);
  return out;
}

std::vector<XmlElement*> GenogramDocument::familiesNotLabels() const {
  std::vector<XmlElement*> out;
  for (XmlElement* family : families())
    if (!isFlag(family->attr("IsLabel"))) out.push_back(family);
  return out;
}

// Read from the hyperlink's target; a GenderIdentity of NonBinary overrides Gender with "N".
std::string GenogramDocument::gender(const XmlElement* individual, const IdIndex* index) const {
  const XmlElement* r = real(individual, index);
  if (pathText(r, "GenderIdentity") == "NonBinary") return "N";
  return pathText(r, "Gender");
}

std::string GenogramDocument::displayName(const XmlElement* individual, const IdIndex* index) const {
  return displayNameAt(individual, 0, index);
}

// Stored Display text wins. Otherwise a hyperlink is followed, then the name is formatted with the
// individual's Display format, the Global one or a built-in default, and an empty result falls
// back to the Name element's whole text.
std::string GenogramDocument::displayNameAt(const XmlElement* individual, int depth, const IdIndex* index) const {
  if (!individual) return {};
  const XmlElement* name = firstChild(individual, "Name");
  const XmlElement* d = firstChild(name, "Display");
  std::string shown = textOf(d);
  if (!shown.empty()) return shown;
  // A chain of hyperlinks is followed a bounded number of steps, so a cycle cannot loop.
  if (isHyperlink(individual) && depth < kMaxHyperlinkDepth) {
    const XmlElement* r = real(individual, index);
    if (r != individual) return displayNameAt(r, depth + 1, index);
  }
  std::string_view format = d ? d->attr("Format") : std::string_view();
  if (format.empty()) {
    const XmlElement* global = getPath(root.get(), "Global/Name/Display");
    format = global ? global->attr("Format") : std::string_view();
  }
  if (format.empty()) format = "%F %M %L (%L2)";
  std::string s = formatName(format, name);
  return s.empty() ? textOf(name) : s;
}

// Lines comes from the individual's Name/Display, then from Global's, else it is 3. A value
// readLeadingInt cannot read, or a negative one, gives 0, and anything above 1000000 is capped
// there, so 2000000 gives 1000000.
int GenogramDocument::displayLines(const XmlElement* individual) const {
  const XmlText* lines = nullptr;
  if (const XmlElement* d = getPath(individual, "Name/Display")) lines = d->attrs.find("Lines");
  if (!lines) {
    if (const XmlElement* g = getPath(root.get(), "Global/Name/Display")) lines = g->attrs.find("Lines");
  }
  if (!lines) return 3;
  double v;
  if (!readLeadingInt(*lines, v) || v < 0) return 0;
  return v > 1000000 ? 1000000 : static_cast<int>(v);
}

// ---- Object keys ----

namespace {

std::string indexKey(std::string_view tag, std::size_t index) { return std::string(tag) + "#" + std::to_string(index); }

}  // namespace

// An element without an ID is keyed by its position among the element children of its collection,
// counting those with IDs too, the same count elementAt uses to find it again. Each call walks the
// tree, so ObjectKeys serves many keys.
std::string objectKey(const GenogramDocument& doc, const XmlElement* object) {
  if (!object || !doc.root) return {};
  std::string_view id = object->attr("ID");
  if (!id.empty()) return std::string(id);
  for (const XmlNode& c : doc.root->kids) {
    if (!c.element) continue;
    std::size_t index = 0;
    for (const XmlNode& k : c.element->kids) {
      if (!k.element) continue;
      if (k.element.get() == object) return indexKey(c.element->tag, index);
      ++index;
    }
  }
  return {};
}

// Built on the first key asked for an element without an ID and never rebuilt, so keys reflect the
// tree as it was then. The list is sorted by address with std::less, which orders any pointers, so
// key can binary-search it.
void ObjectKeys::indexUnnamed() const {
  std::vector<Unnamed>& unnamed = unnamed_.emplace();
  if (!doc_.root) return;
  for (const XmlNode& c : doc_.root->kids) {
    if (!c.element) continue;
    std::size_t index = 0;
    for (const XmlNode& k : c.element->kids) {
      if (!k.element) continue;
      if (k.element->attr("ID").empty()) unnamed.push_back({k.element.get(), c.element->tag, index});
      ++index;
    }
  }
  std::sort(unnamed.begin(), unnamed.end(),
            [](const Unnamed& a, const Unnamed& b) { return std::less<>()(a.object, b.object); });
}

std::string ObjectKeys::key(const XmlElement* object) const {
  if (!object) return {};
  std::string_view id = object->attr("ID");
  if (!id.empty()) return std::string(id);
  if (!unnamed_) indexUnnamed();
  auto it = std::lower_bound(unnamed_->begin(), unnamed_->end(), object,
                             [](const Unnamed& entry, const XmlElement* o) { return std::less<>()(entry.object, o); });
  // An element not found among the grandchildren, such as a nested one, gets the empty key.
  return it != unnamed_->end() && it->object == object ? indexKey(it->collection, it->index) : std::string();
}

namespace {

// A key of the form tag#index (a word of letters, digits or underscores, "#" and a decimal
// number): the collection tag and the index; nothing for any other key.
struct IndexedKey {
  std::string_view tag;
  std::size_t index = 0;
};
// Digits accumulate into the index, which is held at 2^30 so a long number cannot overflow; for
// example, "Families#99999999999" becomes 1073741824.
std::optional<IndexedKey> parseIndexedKey(std::string_view key) {
  std::size_t hash = key.find('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 >= key.size()) return std::nullopt;
  for (std::size_t i = 0; i < hash; ++i) {
    char ch = key[i];
    bool word = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    if (!word) return std::nullopt;
  }
  for (std::size_t i = hash + 1; i < key.size(); ++i)
    if (key[i] < '0' || key[i] > '9') return std::nullopt;
  IndexedKey parsed{key.substr(0, hash), 0};
  for (std::size_t i = hash + 1; i < key.size(); ++i) {
    parsed.index = parsed.index * 10 + static_cast<std::size_t>(key[i] - '0');
    if (parsed.index > (1u << 30)) parsed.index = 1u << 30;  // far beyond any collection
  }
  return parsed;
}

FoundObject elementAt(const GenogramDocument& doc, const IndexedKey& key) {
  FoundObject found;
  XmlElement* coll = firstChild(doc.root.get(), key.tag);
  if (!coll) return found;
  std::size_t index = key.index;
  for (const XmlNode& k : coll->kids) {
    if (!k.element) continue;
    if (index-- == 0) {
      found.object = k.element.get();
      found.collection = coll;
      return found;
    }
  }
  return found;
}

// Calls visit(object, collection) for every grandchild of the root, in document order, until it
// returns false.
template <class Visit>
void forEachGrandchild(const GenogramDocument& doc, Visit&& visit) {
  // Dereferences doc.root, so callers check for a root first.
  for (const XmlNode& c : doc.root->kids) {
    if (!c.element) continue;
    for (const XmlNode& k : c.element->kids)
      if (k.element && !visit(k.element.get(), c.element.get())) return;
  }
}

}  // namespace

FoundObject findObject(const GenogramDocument& doc, std::string_view key) {
  FoundObject found;
  if (!doc.root) return found;
  // The tag#index form is tried before the empty check and the ID search, so an ID shaped like one
  // is never searched for. The search stops at the first match in document order.
  if (auto indexed = parseIndexedKey(key)) return elementAt(doc, *indexed);
  if (key.empty()) return found;
  forEachGrandchild(doc, [&](XmlElement* object, XmlElement* collection) {
    const XmlText* v = object->attrs.find("ID");
    if (v && *v == key) found = {object, collection};
    return !found;
  });
  return found;
}

std::vector<FoundObject> findObjects(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  std::vector<FoundObject> out;
  // Results follow the order of keys, leaving out keys that find nothing and objects already
  // given. The same element named by ID and by tag#index therefore appears once, and the result
  // can be shorter than keys.
  if (!doc.root || keys.empty()) return out;
  // The identifiers asked for, each found by one walk over the objects (the first in document
  // order, as findObject does), and the element children of each collection named by a
  // tag#index key, listed once.
  std::unordered_map<std::string_view, FoundObject> byId;
  std::unordered_map<std::string_view, std::vector<FoundObject>> byIndex;
  for (const std::string& key : keys) {
    // The maps hold views into the strings of keys, which outlive them within this call.
    if (auto indexed = parseIndexedKey(key)) byIndex.try_emplace(indexed->tag);
    else if (!key.empty()) byId.try_emplace(key);
  }
  // The walk stops once every identifier is found: a later object cannot be the first.
  if (std::size_t missing = byId.size()) {
    forEachGrandchild(doc, [&](XmlElement* object, XmlElement* collection) {
      const XmlText* id = object->attrs.find("ID");
      if (!id || id->empty()) return true;
      auto it = byId.find(*id);
      // An ID already filled keeps its first object, and only that first occurrence counts down
      // missing.
      if (it != byId.end() && !it->second) {
        it->second = {object, collection};
        --missing;
      }
      return missing > 0;
    });
  }
  for (auto& [tag, objects] : byIndex)
    if (XmlElement* coll = firstChild(doc.root.get(), tag))
      for (XmlElement* object : childElements(coll)) objects.push_back({object, coll});

  std::unordered_set<const XmlElement*> seen;
  for (const std::string& key : keys) {
    FoundObject found;
    if (auto indexed = parseIndexedKey(key)) {
      const std::vector<FoundObject>& objects = byIndex[indexed->tag];
      if (indexed->index < objects.size()) found = objects[indexed->index];
    } else if (auto it = byId.find(key); it != byId.end()) {
      found = it->second;
    }
    if (found && seen.insert(found.object).second) out.push_back(found);
  }
  return out;
}

std::size_t collectionObjectCount(const GenogramDocument& doc) {
  std::size_t objects = 0;
  if (!doc.root) return objects;
  for (const XmlNode& collection : doc.root->kids) {
    if (!collection.element) continue;
    for (const XmlNode& object : collection.element->kids) objects += object.element != nullptr;
  }
  return objects;
}

// An object is stored only when add returns the next unused slot, objects_.size(). Otherwise its
// number already has an object, and that earlier one, first in document order, is kept, as
// GenogramDocument::byId would find.
IdIndex::IdIndex(const GenogramDocument& doc) {
  if (!doc.root) return;
  const std::size_t objects = collectionObjectCount(doc);
  numbers_.reserve(objects);
  objects_.reserve(objects);
  for (const XmlNode& collection : doc.root->kids) {
    if (!collection.element) continue;
    for (const XmlNode& kid : collection.element->kids) {
      if (!kid.element) continue;
      const XmlText* id = kid.element->attrs.find("ID");
      if (!id || id->empty()) continue;
      const int number = numbers_.add(*id);
      if (static_cast<std::size_t>(number) == objects_.size()) objects_.push_back(kid.element.get());
    }
  }
}

XmlElement* IdIndex::byId(std::string_view id) const {
  if (id.empty()) return nullptr;
  const int number = numbers_.find(id);
  return number < 0 ? nullptr : objects_[static_cast<std::size_t>(number)];
}

// Whether the map is the first one is settled once here, since every object without a GenoMap
// attribute is tested against it.
OnMap::OnMap(const GenogramDocument& doc, std::string map) : map_(std::move(map)) {
  firstIsMap_ = doc.firstMapName() == map_;
}

bool OnMap::operator()(const XmlElement* object) const {
  const XmlElement* position = firstChild(object, "Position");
  const std::string_view name = position ? position->attr("GenoMap") : std::string_view();
  return name.empty() ? firstIsMap_ : name == map_;
}

}  // namespace rw
