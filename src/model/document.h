// The genogram document: a thin class over the GenoPro root element. Every query reads the tree
// afresh and nothing derived from it is kept, so an edit through the element helpers is seen at
// once everywhere and content this program does not understand survives untouched.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/id_table.h"
#include "model/values.h"
#include "model/vocabulary.h"
#include "model/xml.h"

namespace rw {

// The geometry of a family's lines (document coordinates).
struct FamGeom {
  Point c;                      // where the children's line leaves the couple line
  Point tl, tr;                 // the ends of the couple line
  std::optional<Point> bl, br;  // the ends of a separate children's line
  std::optional<Point> bottom;  // where the drop meets that line
  std::string points;           // the Points text (a point list), possibly empty
};

// An object found by its key, with the collection it lies in.
struct FoundObject {
  XmlElement* object = nullptr;
  XmlElement* collection = nullptr;
  explicit operator bool() const { return object != nullptr; }
};

class IdIndex;

// The text of the document a new file starts from.
extern const std::string_view kBlankDocumentXml;

class GenogramDocument {
 public:
  std::unique_ptr<XmlElement> root;

  GenogramDocument() = default;
  explicit GenogramDocument(std::unique_ptr<XmlElement> r) : root(std::move(r)) {}

  // Reads XML text; throws XmlError as parseXml does, and counts its repairs in repairs. A text
  // handed over as a std::string rvalue is read in place and kept by the document.
  static GenogramDocument parse(std::string&& xml, XmlRepairs* repairs = nullptr);
  static GenogramDocument parse(std::string_view xml, XmlRepairs* repairs = nullptr);
  static GenogramDocument parse(const char* xml, XmlRepairs* repairs = nullptr) { return parse(std::string_view(xml), repairs); }
  static GenogramDocument blank();
  std::string toXml() const;
  GenogramDocument clone() const;

  // The collection element, appended at the end of the root when missing.
  XmlElement& coll(std::string_view collectionTag);
  // The elements with elementTag in the first root child with collectionTag.
  std::vector<XmlElement*> list(std::string_view collectionTag, std::string_view elementTag) const;

  std::vector<XmlElement*> individuals() const { return list("Individuals", "Individual"); }
  std::vector<XmlElement*> families() const { return list("Families", "Family"); }
  std::vector<XmlElement*> links() const { return list("PedigreeLinks", "PedigreeLink"); }
  std::vector<XmlElement*> twins() const { return list("Twins", "Twin"); }
  std::vector<XmlElement*> emotional() const { return list("EmotionalRelationships", "EmotionalRelationship"); }
  std::vector<XmlElement*> socialRel() const { return list("SocialRelationships", "SocialRelationship"); }
  std::vector<XmlElement*> socialEntities() const { return list("SocialEntities", "SocialEntity"); }
  std::vector<XmlElement*> labels() const { return list("Labels", "Label"); }
  std::vector<XmlElement*> shapes() const { return list("Shapes", "Shape"); }
  std::vector<XmlElement*> households() const { return list("Households", "Household"); }
  std::vector<XmlElement*> specialSymbols() const { return list("SpecialSymbols", "SpecialSymbol"); }
  std::vector<XmlElement*> secrets() const { return list("Secrets", "Secret"); }
  std::vector<XmlElement*> genoMaps() const { return list("GenoMaps", "GenoMap"); }

  // The first GenoMap's name, "GenoMap1" when it has none or there is no GenoMap; objects
  // without a GenoMap attribute lie on it.
  std::string firstMapName() const;
  // The name of the GenoMap shown: Global/ActiveGenoMap, else the first GenoMap's name, else
  // "GenoMap1".
  std::string activeMap() const;
  // Sets Global/ActiveGenoMap; the empty name removes it.
  void activeMap(std::string_view name);

  // The first grandchild of the root whose ID equals id; null for none or an empty id.
  XmlElement* byId(std::string_view id) const;
  // The GenoMap an object is on: its Position's GenoMap, else the first GenoMap.
  std::string mapOf(const XmlElement* object) const;
  bool onMap(const XmlElement* object) const { return mapOf(object) == activeMap(); }
  bool onMap(const XmlElement* object, std::string_view map) const { return mapOf(object) == map; }
  // The prefix and one more than the largest number among the collection's identifiers, at
  // least five digits.
  std::string newId(std::string_view prefix, std::string_view collectionTag, std::string_view elementTag) const;
  // The identifiers newId gives count objects appended one after the other (for a prefix
  // without digits): newId and the numbers after it, from one scan of the collection.
  std::vector<std::string> newIds(std::string_view prefix, std::string_view collectionTag, std::string_view elementTag,
                                  std::size_t count) const;

  Point pos(const XmlElement* object) const;
  void setPos(XmlElement& object, Point p);
  FamGeom famGeom(const XmlElement* family) const;
  void setFamGeom(XmlElement& family, const FamGeom& g);
  // The size number of the Position's Size code (7 when absent or unknown).
  int sizeOf(const XmlElement* object) const;

  // Pedigree links whose Individual or Family is id.
  std::vector<XmlElement*> linksOf(std::string_view id) const;
  // Individual identifiers of the family's "Parent" links, in link order.
  std::vector<std::string> parentsOf(std::string_view familyId) const;
  // Individual identifiers of the family's other links, in link order.
  std::vector<std::string> childrenOf(std::string_view familyId) const;

  // The queries below that follow identifiers take an optional IdIndex of this document: an
  // operation that asks many of them builds one first instead of scanning per lookup.

  // The person a hyperlink stands for, or the individual itself.
  XmlElement* real(const XmlElement* individual, const IdIndex* index = nullptr) const;
  bool isHyperlink(const XmlElement* individual) const;
  // Individuals that are neither label-persons nor hyperlinks.
  std::vector<XmlElement*> people() const;
  // The families that are not labels (IsLabel is not "Y"), and their number.
  std::vector<XmlElement*> familiesNotLabels() const;
  std::size_t familyCount() const { return familiesNotLabels().size(); }
  // "N" for a non-binary person, else the Gender text of the real person.
  std::string gender(const XmlElement* individual, const IdIndex* index = nullptr) const;
  // Name/Display when set; for a hyperlink, the name shown for the person it stands for; else
  // the name formatted by its own or the document's display format.
  std::string displayName(const XmlElement* individual, const IdIndex* index = nullptr) const;
  // Maximum lines of the displayed name; 0 means automatic.
  int displayLines(const XmlElement* individual) const;

 private:
  std::string displayNameAt(const XmlElement* individual, int depth, const IdIndex* index) const;
};

// How many objects the root's collections hold (their element children): room enough for an
// index of every object with an ID.
std::size_t collectionObjectCount(const GenogramDocument& doc);

// The object's ID, else its collection's tag, "#" and its index among the collection's element
// children; the empty text when it lies in no collection.
std::string objectKey(const GenogramDocument& doc, const XmlElement* object);
// objectKey for many objects at once: built in one pass over the document, for operations that
// key every object they visit (drawing, checks). Valid until the document changes.
class ObjectKeys {
 public:
  explicit ObjectKeys(const GenogramDocument& doc) : doc_(doc) {}
  std::string key(const XmlElement* object) const;

 private:
  // An object without ID: its collection's tag and its index there, from which its key is made
  // when asked (most are never asked for).
  struct Unnamed {
    const XmlElement* object;
    std::string_view collection;
    std::size_t index;
  };
  // Indexes the objects without ID, at the first key asked for one (people and families carry
  // IDs, so many users of the keys never need it).
  void indexUnnamed() const;

  const GenogramDocument& doc_;
  mutable std::optional<std::vector<Unnamed>> unnamed_;  // sorted by element address
};

// The document's objects by ID (the root's grandchildren; the first of a repeated ID wins), built
// in one pass. Valid until the document changes.
class IdIndex {
 public:
  explicit IdIndex(const GenogramDocument& doc);
  // Null for none or an empty id.
  XmlElement* byId(std::string_view id) const;

 private:
  IdTable numbers_;
  std::vector<XmlElement*> objects_;  // by number
};

// Whether objects lie on one GenoMap, with the name of the first GenoMap (the map of objects that
// name none) looked up once instead of once per object.
class OnMap {
 public:
  OnMap(const GenogramDocument& doc, std::string map);
  bool operator()(const XmlElement* object) const;
  const std::string& map() const { return map_; }

 private:
  std::string map_;
  bool firstIsMap_ = false;
};

// Resolves a key made by objectKey.
FoundObject findObject(const GenogramDocument& doc, std::string_view key);
// Resolves many keys at once, each as findObject would, with one index built for the whole call
// (so an operation on a large selection costs the document's size, not its square). The objects
// come in key order; keys that resolve to nothing or to an object already found are left out.
std::vector<FoundObject> findObjects(const GenogramDocument& doc, const std::vector<std::string>& keys);

}  // namespace rw
