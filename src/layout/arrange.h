#pragma once

// AutoArrange engine: lays out persons and families so that every family's parents stand above
// its couple line and its children below it, the unions of a person with several partners sit
// side by side, and everything ends on the grid of 5.
//
// The engine works on arrangement records only. The layout is built bottom-up out of rigid
// blocks: a family that places its children or parents gathers them into its group, and from
// then on the whole group moves as one whenever a member is placed by another family.
//
// Coordinates are drawing coordinates (y pointing down). All arithmetic is on integers, every
// division truncates toward zero and every sort is stable, so the same records in the same
// order always give the same coordinates.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "layout/metrics.h"

namespace rw {

struct ArrangeItem;
struct ArrangeNode;
struct ArrangeGroup;

enum class ArrangeKind { ind, fam };

// Coordinates far beyond any drawing are held back to this size, so that integer layout
// arithmetic cannot overflow on a damaged file.
inline constexpr int kCoordinateLimit = 100000000;

// One pedigree link between a person and a family.
struct ArrangeLink {
  int type = 2;  // 1: the person is a parent; 2, 3, 4: a child (biological, adopted, foster)
  ArrangeItem* ind = nullptr;
  ArrangeItem* fam = nullptr;
};

// A person or a family to lay out. The caller owns the records; links point at records that
// must stay where they are in memory for the whole run.
struct ArrangeItem {
  ArrangeKind kind = ArrangeKind::ind;
  std::string id;
  int x = 0;  // centre: a person's symbol centre, a family's position
  int y = 0;
  IntRect rect;  // the item's own occupied rectangle, absolute
  int size = 7;  // size number
  std::vector<ArrangeLink> links;  // links touching the item, in document order
  ArrangeNode* node = nullptr;     // only while a run is under way

  // Person.
  int gender = 0;                        // 1 male, 2 female, 0 anything else
  std::string birth;                     // date sort key of the birth date
  std::vector<std::string> spouseOrder;  // preferred order of the person's unions (family ids)
  int margin = 7;                        // room `rect` leaves around the symbol and texts

  // Family. The couple line runs from x + tl to x + tr at height y. The children's line runs
  // from bx + bl to bx + br at height by; a family has one exactly when by > y.
  int tl = 0;
  int tr = 0;
  int bx = 0;
  int by = 0;
  int bl = 0;
  int br = 0;
  int textW = 0;  // width and line height of the display text, 0 without one
  int textH = 0;
  int relation = 0;
  std::vector<std::string> childOrder;  // preferred order of the children (person ids)
  std::string marriageDate;             // date sort key of the union's date
};

// The working state of one item during a run.
struct ArrangeNode {
  ArrangeItem* obj = nullptr;
  IntRect rect;  // starts as the item's rectangle, moves with it, grows to cover its block
  int half = 8;  // half size of the item's size number
  std::vector<ArrangeNode*> adj;  // neighbours not yet settled, one entry per link
  ArrangeGroup* group = nullptr;

  ArrangeItem* ind = nullptr;         // person: the item
  std::vector<ArrangeItem*> indFams;  // person: its unions, sorted

  ArrangeItem* fam = nullptr;         // family: the item
  std::vector<ArrangeItem*> parents;  // family: sorted parents
  std::vector<ArrangeItem*> kids;     // family: sorted children
  ArrangeItem* pivot = nullptr;       // family: the parent with several unions, or none

  std::size_t index = 0;  // position among the run's nodes
};

// A rigid block of nodes that move together.
struct ArrangeGroup {
  std::vector<ArrangeNode*> nodes;
  ArrangeNode* rep = nullptr;
  // The run keeps the union of the members' rectangles here while no member's rectangle or the
  // membership has changed since it was computed.
  IntRect rect;
  bool rectKnown = false;
};

// Arranges items. `arranged` (E) are the items to lay out, `all` (A) every item of the map; E is
// A itself or a part of it, and links join only items of E. Items of A outside E are only
// snapped to the grid. Fewer than two items in E change nothing at all.
//
// The engine settles each small linked group of E; the chart then keeps or replaces each group's
// placement and sets the groups side by side (ChartArrangement, arrange_chart.h).
void arrangeItems(const std::vector<ArrangeItem*>& arranged, const std::vector<ArrangeItem*>& all);

// What a person's symbol and texts cover: its rectangle without the margin.
IntRect drawnRect(const ArrangeItem& person);

// Family geometry helpers, exposed for the document operations and for tests.
bool hasBottomLine(const ArrangeItem& fam);
// The width of a family's couple line after a reset: max(textW + 30, 60).
int resetLineWidth(const ArrangeItem& fam);
// Resets a family to a couple line of width resetLineWidth centred on x, without a
// children's line, and sets its rectangle to the family box joined with its text rectangle.
void resetFamilyLines(ArrangeItem& fam);
IntRect familyBox(const ArrangeItem& fam);
// The rectangle of the family's display text above its couple line; all zero without text.
IntRect familyTextRect(const ArrangeItem& fam);
// Recomputes a family's rectangle after its lines changed: the box, raised to make room for
// the display text when needed.
void refreshFamilyRect(ArrangeItem& fam);
// Gives the family a children's line about w wide, centred like its couple line, d below it.
void makeBottomLine(ArrangeItem& fam, int w, int d);
void moveItem(ArrangeItem& item, int dx, int dy);
// Puts an item on the grid of 5 (a family's centre, couple line and children's line).
void snapItem(ArrangeItem& item);

// The orders the arrangement takes things in. A person's unions: the distinct families it is a
// parent of, by the person's preferred order, then by marriage date. A family's parents: the
// distinct persons linked as parents, men first, then women, then everybody else. A family's
// children: the distinct persons linked as children, by the family's preferred order, then by
// birth, then by current x (the engine) or not (the row layout, so that arranging its result
// again changes nothing). Every sort is stable over link order.
enum class ChildTies { byX, byLinks };
std::vector<ArrangeItem*> sortedUnions(const ArrangeItem& person);
std::vector<ArrangeItem*> sortedParents(const ArrangeItem& fam);
std::vector<ArrangeItem*> sortedChildren(const ArrangeItem& fam, ChildTies ties = ChildTies::byX);

// Date sort keys compare as texts, except that an empty key sorts after any other.
int compareDateKeys(const std::string& a, const std::string& b);
// 1-based position of an id in a preference list, 4294967295 when it is not listed.
std::uint32_t listPositionKey(const std::vector<std::string>& list, const std::string& id);

// One run of the engine over the items to arrange: owns the nodes and groups and the passes
// that place them. arrangeItems drives it; it is public so that its steps can be tested.
class ArrangeRun {
 public:
  // Creates a node for every item, in order, with its sorted lists, adjacency and pivot.
  explicit ArrangeRun(const std::vector<ArrangeItem*>& arranged);
  // Discards the nodes: every item's node is cleared.
  ~ArrangeRun();
  ArrangeRun(const ArrangeRun&) = delete;
  ArrangeRun& operator=(const ArrangeRun&) = delete;

  void settleComponent(const std::vector<ArrangeItem*>& component);
  void stepFamily(ArrangeNode& f, int level);
  void placeChildren(ArrangeNode& f, ArrangeNode* pivotNode, ArrangeNode* busyChild);
  void placeParents(ArrangeNode& f, ArrangeNode* busyParent);
  void widenCoupleLine(ArrangeNode& f, bool female, bool leftOpen, bool rightOpen, int need);
  void placeUnion(ArrangeNode& f, int level, std::size_t adjAtStart, int kidCount,
                  ArrangeNode* busyOther);
  // Fits a family's lines to its outermost parents and children after snapping.
  void fitLines(ArrangeNode& f) const;

  int spanWidth(const std::vector<ArrangeItem*>& row, bool leftOpen, bool rightOpen) const;
  void moveNode(ArrangeNode& n, int dx, int dy);
  // Replaces a node's rectangle (every change of a node rectangle goes through here or a move).
  void setNodeRect(ArrangeNode& n, const IntRect& r);
  void moveGroup(ArrangeNode& n, int dx, int dy);
  void joinNodes(ArrangeNode& a, ArrangeNode& b);
  void attach(ArrangeNode& f, ArrangeNode& n);
  IntRect groupRect(ArrangeGroup* group) const;

 private:
  std::vector<ArrangeItem*> items_;
  std::deque<ArrangeNode> nodes_;
  std::deque<ArrangeGroup> groups_;
  std::vector<int> linkType_;  // scratch: link type towards each node, filled per family step
};

}  // namespace rw
