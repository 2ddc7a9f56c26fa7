#pragma once

// SvgRenderer draws one GenoMap of a document as SVG markup: a flat run of SVG elements without
// the enclosing svg element. Every drawn object is a group of class "obj" plus a kind class, with
// "sel" when selected and its object id in data-id; the canvas finds objects, the selection and
// the editing handles through these.
//
// A renderer is built for one drawing and thrown away: it indexes what it needs from the document
// when it is constructed, so a drawing costs time in proportion to the document's size.

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/document.h"
#include "render/markup.h"
#include "render/notation.h"

namespace rw {

// Options of the GenoPro-compatible notation's medical display.
struct MedicalFlags {
  bool diagonal = false;  // one diagonal line for the deceased
  bool diamond = false;   // a diamond for an unknown gender
  bool brackets = false;  // adopted children in brackets
  bool operator==(const MedicalFlags&) const = default;
};

// From a picture id to a displayable image reference; nothing when there is none.
using PictureResolver = std::function<std::optional<std::string>(std::string_view pictureId)>;

// A rectangle of the drawing (y down).
struct DrawingRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool intersects(const DrawingRect& o) const {
    return o.left <= right && o.right >= left && o.top <= bottom && o.bottom >= top;
  }
  bool operator==(const DrawingRect&) const = default;
};

struct RenderOptions {
  std::optional<Notation> notation;  // absent: the document's notation
  PictureResolver pictures;
  bool pictureMode = false;          // people show their primary picture inside their symbol
  bool hideEmotional = false;        // emotional relationships are not drawn
  std::optional<MedicalFlags> medical;
  bool kinship = false;              // men are drawn as triangles
  bool smooth = false;               // relationship lines are drawn smooth
  // When set, people and families that cannot show inside this rectangle are left out (the
  // editor draws only around what its window shows; a person's texts are allowed
  // cullMargin around its symbol).
  std::optional<DrawingRect> cullTo;
  // Texts with a smaller font size (drawing units) are left out: the editor's canvas leaves out
  // what its zoom makes too small to read, which is most of a large tree seen whole. 0 draws
  // every text (exports, printing).
  double smallestText = 0;
};

// Whether two sets of options draw the same markup of the same document. Options that resolve
// pictures never count as the same: a resolver may answer differently the next time.
bool drawSame(const RenderOptions& a, const RenderOptions& b);

// The font sizes a drawing held and left out, so that a view drawn with one smallest text size
// knows whether another would draw different texts.
struct TextSizes {
  double smallestDrawn = 0;  // 0: no text was drawn
  double largestLeftOut = 0;  // 0: no text was left out

  void drawn(double size) {
    if (smallestDrawn == 0 || size < smallestDrawn) smallestDrawn = size;
  }
  void leftOut(double size) { largestLeftOut = std::max(largestLeftOut, size); }
  // Takes in the sizes of another drawing (the part of the drawing made again).
  void add(const TextSizes& other) {
    if (other.smallestDrawn > 0) drawn(other.smallestDrawn);
    leftOut(other.largestLeftOut);
  }

  // Whether drawing with `smallestText` would add a text left out or leave out one drawn.
  bool differ(double smallestText) const {
    return (largestLeftOut > 0 && largestLeftOut >= smallestText) ||
           (smallestDrawn > 0 && smallestDrawn < smallestText);
  }
};

// How far a person's or family's drawing may reach beyond its symbols and lines (names and
// dates under a symbol, captions of couple lines).
inline constexpr double cullMargin = 600;

enum class PersonKind { triangle, dot, cross, square, circle, arch, diamond, unknown };
std::string_view personKindName(PersonKind kind);

// A person on the map: drawing centre (y down), half-size (scaled for dots and crosses), size
// number and kind.
struct IndRecord {
  double x = 0;
  double y = 0;
  double h = 8;
  int size = 7;
  PersonKind kind = PersonKind::square;
  const XmlElement* element = nullptr;
};

// "today" as YYYYMMDD in UTC.
std::string todayKey();

// The age shown inside a symbol: whole years from the birth date to the death date (or to today
// for the living), or "" when either end is unknown or the age is outside 0..149.
std::string ageText(std::string_view birth, std::string_view death, bool dead);
std::string ageText(std::string_view birth, std::string_view death, bool dead, std::string_view today);

// What an object of the drawing is drawn as.
enum class DrawnKind { household, shape, entity, label, family, socialRelationship, emotionalRelationship, individual, symbol };

// One object of the drawing, in the order render() draws them.
struct DrawnObject {
  const XmlElement* element = nullptr;
  DrawnKind kind = DrawnKind::individual;
};

class SvgRenderer {
 public:
  SvgRenderer(const GenogramDocument& doc, std::string map, std::unordered_set<std::string> sel = {},
              RenderOptions opts = {});

  // The markup of the whole GenoMap. Call once per renderer.
  std::string render();
  // The objects render() draws, in its order (some of them draw nothing: a relationship on
  // another map), and the drawing of one of them appended to `out`: render() is the two together.
  std::vector<DrawnObject> drawOrder() const;
  void draw(const DrawnObject& object);
  // The markup one object's group gets in render() (empty when render() leaves it out: another
  // map, culled, hidden), for a renderer kept to draw a few objects again.
  std::string objectMarkup(const XmlElement& object);
  // Reads a person's record (position, size, kind) again after the document changed it.
  void refreshPerson(const XmlElement& individual);

  PersonKind personKind(const XmlElement& individual) const;
  // Appends one person group.
  void individual(const XmlElement& individual);
  // Appends one family group: couple line, drops, child lines, twins, marks and caption.
  void family(const XmlElement& family);

  // Filled in by the relationship and box drawing (one group each, or nothing).
  void emotional(const XmlElement& relationship, std::string_view link);
  void socialRel(const XmlElement& relationship);
  void box(const XmlElement& element, std::string_view kind);  // kind: "label" or "entity"
  void household(const XmlElement& household);
  void shape(const XmlElement& shape);
  void symbol(const XmlElement& symbol);

  // Relationship line geometry (drawing coordinates, y down). anchor: a person's centre or the
  // middle of a box on the map; ends: the anchors of Entity1 and Entity2; pairOffset: the
  // sideways offset of one of several relationships between the same two entities; inside:
  // whether a point lies in an entity's symbol or box; clipLine: a polyline cut where it leaves
  // both entities; smoothLine: a route smoothed, offset by d in its middle, and cut.
  std::optional<Point> anchor(std::string_view id) const;
  std::optional<std::pair<Point, Point>> ends(const XmlElement& relationship) const;
  double pairOffset(const XmlElement& relationship);
  bool inside(std::string_view id, Point p) const;
  std::vector<Point> clipLine(const XmlElement& relationship, std::span<const Point> polyline) const;
  std::vector<Point> smoothLine(const XmlElement& relationship, std::span<const Point> route, double d) const;

  // The object id: its ID, else its collection's tag, "#" and its index there.
  std::string idOf(const XmlElement* element) const;
  bool selected(std::string_view id) const { return sel_.count(std::string(id)) != 0; }
  // The document's queries, identifiers looked up through the renderer's index.
  const XmlElement* byId(std::string_view id) const { return ids_.byId(id); }
  const XmlElement* real(const XmlElement* individual) const { return doc_.real(individual, &ids_); }
  std::string gender(const XmlElement* individual) const { return doc_.gender(individual, &ids_); }
  std::string displayName(const XmlElement* person) const { return doc_.displayName(person, &ids_); }
  bool onMap(const XmlElement* object) const { return onMap_(object); }
  // Today as YYYYMMDD (UTC), taken once per renderer; ages are counted to it.
  const std::string& today() const { return today_; }
  void setToday(std::string key) { today_ = std::move(key); }
  // The resolver's reference for a picture id; nothing for an empty id or without a resolver.
  std::optional<std::string> picUrl(std::string_view pictureId) const;

  // Appends text {x, y, font-size, fill, stroke="none", text-anchor} holding the escaped content,
  // unless the size is under the options' smallest text.
  void text(double x, double y, std::string_view content, double size, std::string_view fill,
            std::string_view anchor);
  // Ascent of a font size: the table value for the eight keys, round(size x 0.9) otherwise.
  static double asc(double size);

  Notation notation() const { return notation_; }
  const GenogramDocument& doc() const { return doc_; }
  const RenderOptions& options() const { return opts_; }
  const std::string& mapName() const { return map_; }
  // The font sizes drawn and left out so far.
  const TextSizes& textSizes() const { return textSizes_; }

  // People on the map by id (drawing centre, half-size, size number, kind).
  std::unordered_map<std::string_view, IndRecord> ind;
  // The markup drawn so far.
  std::string out;

 private:
  void buildIndex();
  IndRecord recordOf(const XmlElement& person) const;
  // Whether a person or family may show inside the cull rectangle (always, without one).
  bool mayShow(const IndRecord& person) const;
  bool mayShow(const XmlElement& family) const;
  void appendShape(PersonKind kind, double x, double y, double half);
  friend class PersonDrawing;  // renderer_person.cpp: the steps of one person's drawing
  friend class FamilyDrawing;  // renderer_family.cpp: the steps of one family's drawing

  const GenogramDocument& doc_;
  std::string map_;
  OnMap onMap_;
  std::unordered_set<std::string> sel_;
  RenderOptions opts_;
  Notation notation_;
  ObjectKeys keys_;
  std::string today_;

  IdIndex ids_;
  std::unordered_map<std::string_view, std::vector<const XmlElement*>> famLinks_;  // family id -> links
  std::unordered_set<std::string_view> adopted_;  // individuals with an Adopted link
  std::vector<const XmlElement*> people_;          // individuals on the map, document order
  // Document-wide settings read once.
  const XmlElement* docGender_ = nullptr;  // Global/Display/Colors/Gender
  const XmlElement* docLabel_ = nullptr;   // Global/Display/Colors/Label
  const XmlElement* docBorder_ = nullptr;  // Global/Display/Colors/Border
  std::string tagMode_;                    // Global/Display/Tag
  // Relationships without bends, by the pair of entities they join: position and count among
  // that pair's relationships. Built on the first pairOffset.
  std::unordered_map<const XmlElement*, std::pair<int, int>> pairSlots_;
  bool pairsBuilt_ = false;
  TextSizes textSizes_;
};

}  // namespace rw
