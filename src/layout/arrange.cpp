/*
 * Arranges chosen persons and families of a chart on a grid of 5. arrangeItems resets each
 * family's lines, lets ChartArrangement split the items into groups, and for each engine group
 * builds an ArrangeRun, which wraps every item in a node with adjacency towards its linked items.
 * settleComponent then steps the families again and again: each step either hangs the children,
 * places the parents or places one union of a parent with several unions, and joins the placed
 * nodes into groups that move as one and keep a cached rectangle. Item node pointers are set only
 * during a run.
 */
#include "layout/arrange.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "layout/arrange_chart.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {
namespace {

// Rounding to the grid of 5: a remainder of 3 or more rounds away from zero.
int grid(int v) { return static_cast<int>(snapToGrid(v)); }

// Half the width of a person symbol of a size number.
int halfOf(int sizeNumber) { return halfSize(sizeNumber); }

bool isZero(const IntRect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

IntRect unite(const IntRect& a, const IntRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Grows a running rectangle to cover another; an all-zero running rectangle counts as empty.
void cover(IntRect& a, const IntRect& b) { a = isZero(a) ? b : unite(a, b); }

void shiftRect(IntRect& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

// A person's other end is the link's family and a family's is its person; the result may be null.
ArrangeItem* otherEnd(const ArrangeItem& item, const ArrangeLink& link) {
  return item.kind == ArrangeKind::ind ? link.fam : link.ind;
}

// Gap between the couple line and the family's display text.
int textGap(const ArrangeItem& fam) {
  // Relations 8, 11, 15 and 18 use a fixed gap: size 3 gives 8. Otherwise size 7 gives 3, and
  // relation 21 doubles that to 6; size 12 gives 5.
  switch (fam.relation) {
    case 8:
    case 11:
    case 15:
    case 18:
      return fam.size < 5 ? 8 : 10;
    default:
      break;
  }
  int g = fam.size < 5 ? 4 : fam.size < 10 ? 3 : 5;
  return fam.relation == 21 ? 2 * g : g;
}

// Where the children hang from: the left end of the children's line, or of the couple line.
int childLineStartX(const ArrangeItem& fam) {
  return hasBottomLine(fam) ? fam.bx + fam.bl : fam.x + fam.tl;
}
int childLineY(const ArrangeItem& fam) { return hasBottomLine(fam) ? fam.by : fam.y; }

// Moves a node so that its item's centre lands on (x, y), taking its group along.
void placeAt(ArrangeRun& run, ArrangeNode& n, int x, int y) {
  run.moveGroup(n, x - n.obj->x, y - n.obj->y);
}

// Pulls a value onto the target when it lies within 5 of it: nearSnap(103, 100) is 100,
// nearSnap(106, 100) stays 106.
int nearSnap(int v, int t) { return std::abs(v - t) < 6 ? t : v; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Family geometry

IntRect drawnRect(const ArrangeItem& person) {
  const IntRect& r = person.rect;
  // The margin is taken off every side, so the drawn rectangle is smaller than the item's
  // rectangle.
  return {r.left + person.margin, r.top + person.margin, r.right - person.margin, r.bottom - person.margin};
}

// A family has a children's line only when it lies below the couple line; resetFamilyLines removes
// it by setting by to y.
bool hasBottomLine(const ArrangeItem& fam) { return fam.by > fam.y; }

IntRect familyBox(const ArrangeItem& fam) {
  // The couple line's ends are padded by 10 and widened to the children's line if there is one;
  // the box then gets 4 extra on the left, 6 on the right, 14 above the couple line and 15 below
  // the children's line.
  int left = fam.x + fam.tl - 10;
  int right = fam.x + fam.tr + 10;
  if (hasBottomLine(fam)) {
    left = std::min(left, fam.bx + fam.bl);
    right = std::max(right, fam.bx + fam.br);
  }
  return {left - 4, fam.y - 14, right + 6, fam.by + 15};
}

IntRect familyTextRect(const ArrangeItem& fam) {
  if (fam.textW <= 0) return {};
  const int g = textGap(fam);
  // The text is centred over the couple line's midpoint and ends g above it: x 100, tl -30, tr 30
  // and textW 41 give a span from 79 to 121.
  const int cx = (fam.tr + fam.tl) / 2 + fam.x;
  const int hw = (fam.textW + 1) / 2;
  return {cx - hw, fam.y - g - fam.textH, cx + hw, fam.y - g};
}

// At least 60 wide, otherwise the text width plus 30: textW 50 gives 80.
int resetLineWidth(const ArrangeItem& fam) { return std::max(fam.textW + 30, 60); }

void resetFamilyLines(ArrangeItem& fam) {
  const int width = resetLineWidth(fam);
  fam.tr = width / 2;
  // The line is exactly width long with the centre at 0: width 80 gives -40..40, and an odd width
  // 61 gives -31..30.
  fam.tl = width / 2 - width;
  fam.bx = fam.x;
  fam.by = fam.y;
  fam.rect = familyBox(fam);
  if (fam.textW > 0) fam.rect = unite(fam.rect, familyTextRect(fam));
}

void refreshFamilyRect(ArrangeItem& fam) {
  fam.rect = familyBox(fam);
  // Raises the top so that the family text, with 8 to spare above it, stays inside the rectangle.
  if (fam.textH > 0 && fam.y - fam.textH - 8 < fam.rect.top) fam.rect.top = fam.y - fam.textH - 8;
}

void makeBottomLine(ArrangeItem& fam, int w, int d) {
  // r is half the width missing from the couple line, and the children's line overhangs both ends
  // by r: tl -30, tr 30 and w 100 give r 20, so bl -50 and br 50, drawn d below the couple line.
  const int r = (fam.tl - fam.tr + w) / 2;
  fam.br = fam.tr + r;
  fam.bl = fam.tl - r;
  fam.bx = fam.x;
  fam.by = fam.y + d;
}

void moveItem(ArrangeItem& item, int dx, int dy) {
  shiftRect(item.rect, dx, dy);
  item.x += dx;
  item.y += dy;
  // Only families carry a children's line; a person moves by its centre and rectangle alone.
  if (item.kind == ArrangeKind::fam) {
    item.bx += dx;
    item.by += dy;
  }
}

void snapItem(ArrangeItem& item) {
  // A person snaps its centre. A family first shifts its centre inside [tl, tr] (x 100, tl 5, tr
  // 40 becomes x 105, tl 0, tr 35) and then snaps its centre and every line end.
  if (item.kind == ArrangeKind::ind) {
    moveItem(item, grid(item.x) - item.x, grid(item.y) - item.y);
    return;
  }
  // Keep the centre on the couple line.
  if (item.tl > 0) {
    item.x += item.tl;
    item.tr -= item.tl;
    item.tl = 0;
  }
  if (item.tr < 0) {
    item.x += item.tr;
    item.tl -= item.tr;
    item.tr = 0;
  }
  const int x0 = item.x;
  moveItem(item, grid(item.x) - item.x, grid(item.y) - item.y);
  // The ends are computed as absolute positions from the centre before the move, then turned back
  // into offsets, so each end lands on the grid and not just its offset.
  item.tl = grid(x0 + item.tl) - item.x;
  item.tr = grid(x0 + item.tr) - item.x;
  const int b0 = item.bx;
  item.bx = grid(item.bx);
  item.by = grid(item.by);
  item.bl = grid(b0 + item.bl) - item.bx;
  item.br = grid(b0 + item.br) - item.bx;
}

// ---------------------------------------------------------------------------------------------
// The run

ArrangeRun::ArrangeRun(const std::vector<ArrangeItem*>& arranged) : items_(arranged) {
  // Clearing first means that only items of this run get a node, so links to items outside the run
  // give no adjacency.
  for (ArrangeItem* item : items_) item->node = nullptr;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    ArrangeItem* item = items_[i];
    ArrangeNode& n = nodes_.emplace_back();
    n.obj = item;
    n.rect = item->rect;
    n.half = halfOf(item->size);
    n.index = i;
    item->node = &n;
  }
  // Scratch space indexed by node index, refilled for each family by stepFamily.
  linkType_.assign(nodes_.size(), 0);

  for (ArrangeNode& n : nodes_) {
    if (n.obj->kind == ArrangeKind::ind) {
      n.ind = n.obj;
      n.indFams = sortedUnions(*n.obj);
    } else {
      n.fam = n.obj;
      n.kids = sortedChildren(*n.obj);
      n.parents = sortedParents(*n.obj);
    }
  }

  // Adjacency: one entry per link, towards the other end.
  for (ArrangeNode& n : nodes_) {
    for (const ArrangeLink& link : n.obj->links) {
      ArrangeItem* other = otherEnd(*n.obj, link);
      if (other && other->node) n.adj.push_back(other->node);
    }
  }

  // Pivot: the first parent (in sorted order) with the most unions, when it has two or more.
  for (ArrangeNode& n : nodes_) {
    if (!n.fam) continue;
    // best starts at 1, so a parent with a single union never becomes the pivot; the strict
    // comparison keeps the first of equal parents.
    std::size_t best = 1;
    for (ArrangeItem* parent : n.parents) {
      if (parent->node && parent->node->indFams.size() > best) {
        n.pivot = parent;
        best = parent->node->indFams.size();
      }
    }
  }
}

ArrangeRun::~ArrangeRun() {
  // Items outlive the run, so their node pointers are cleared instead of being left to point at
  // destroyed nodes.
  for (ArrangeItem* item : items_) item->node = nullptr;
}

void ArrangeRun::settleComponent(const std::vector<ArrangeItem*>& component) {
  std::vector<ArrangeNode*> families;
  for (ArrangeItem* item : component) {
    if (item->kind == ArrangeKind::fam && item->node) families.push_back(item->node);
  }
  // A family leaves the loop once its adjacency is empty. Any shrink resets level to 1, and a pass
  // without one raises it. The loop gives up once level exceeds the largest adjacency left: with 2
  // everywhere, level 2 passes without change and level 3 stops.
  int level = 1;
  std::vector<ArrangeNode*> unfinished;
  while (!families.empty()) {
    bool progress = false;
    std::size_t largest = 0;
    unfinished.clear();
    for (ArrangeNode* f : families) {
      const std::size_t before = f->adj.size();
      stepFamily(*f, level);
      const std::size_t after = f->adj.size();
      if (after < before) {
        progress = true;
        level = 1;
      }
      if (after > 0) {
        unfinished.push_back(f);
        largest = std::max(largest, after);
      }
    }
    families.swap(unfinished);
    if (families.empty()) break;
    if (!progress) {
      ++level;
      if (largest < static_cast<std::size_t>(level)) break;
    }
  }
}

void ArrangeRun::stepFamily(ArrangeNode& f, int level) {
  if (f.adj.empty()) return;
  const std::size_t adjAtStart = f.adj.size();

  // The type of the first link towards each neighbour: written in reverse link order so that
  // the first link wins.
  const std::vector<ArrangeLink>& links = f.obj->links;
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    ArrangeItem* other = otherEnd(*f.obj, *it);
    if (other && other->node) linkType_[other->node->index] = it->type;
  }

  ArrangeNode* pivotNode = f.pivot ? f.pivot->node : nullptr;
  int parentCount = 0;
  int kidCount = 0;
  long long parentExtra = 0;
  long long childExtra = 0;
  ArrangeNode* busyParent = nullptr;
  ArrangeNode* busyOther = nullptr;
  ArrangeNode* busyChild = nullptr;
  for (ArrangeNode* a : f.adj) {
    // A link of type 1 counts the neighbour as a parent; every other type counts it as a child.
    const bool isParent = linkType_[a->index] == 1;
    // The neighbour's links other than this one; a neighbour with one link adds nothing.
    const long long extra = a->adj.size() > 1 ? static_cast<long long>(a->adj.size()) - 1 : 0;
    if (isParent) {
      ++parentCount;
      if (extra > 0) {
        parentExtra += extra;
        busyParent = a;
        if (a != pivotNode) busyOther = a;
      }
    } else {
      ++kidCount;
      if (extra > 0) {
        childExtra += extra;
        busyChild = a;
      }
    }
  }

  const bool hasParents = parentCount > 0;
  const bool hasKids = kidCount > 0;
  const bool hasPivot = f.pivot != nullptr;
  const long long lv = level;
  // Busy parents and busy children together hold the family back while level squared is below
  // twice their product: childExtra 2 and parentExtra 3 wait through level 3 (9 < 12) and go on at
  // 4.
  if (hasParents && hasKids && parentExtra > 0 && lv * lv < 2 * childExtra * parentExtra) return;
  if (hasParents && lv < parentExtra - (hasPivot ? 1 : 0)) return;
  // Children are hung once their extra fits the level, unless the family has parents, none of them
  // busy, and no pivot; then the parents are placed first.
  if (hasKids && childExtra <= lv && !(hasParents && parentExtra == 0 && !hasPivot)) {
    placeChildren(f, pivotNode, busyChild);
    return;
  }
  if (!hasParents) return;
  if (hasPivot) {
    placeUnion(f, level, adjAtStart, kidCount, busyOther);
  } else {
    placeParents(f, busyParent);
  }
}

void ArrangeRun::placeChildren(ArrangeNode& f, ArrangeNode* pivotNode, ArrangeNode* busyChild) {
  ArrangeItem& fam = *f.obj;
  const std::vector<ArrangeItem*>& kids = f.kids;
  if (kids.empty()) return;
  ArrangeItem* c0 = kids.front();
  // The first child's gap is six of its half-widths; half of it indents the first child when there
  // is no children's line.
  const int gap0 = 6 * halfOf(c0->size);
  int lo = fam.x + fam.tl;
  int hi = fam.x + fam.tr;
  int shift = 0;

  if (pivotNode) {
    // Wait until the pivot's earlier unions are settled; this union's children then leave
    // room on the side where the neighbouring unions stand.
    const std::vector<ArrangeItem*>& unions = pivotNode->indFams;
    std::size_t j = unions.size();
    for (std::size_t i = 0; i < unions.size(); ++i) {
      if (unions[i] == &fam) {
        j = i;
        break;
      }
      // An earlier union of the pivot still has neighbours, so this family waits and is stepped
      // again next pass.
      if (unions[i]->node && !unions[i]->node->adj.empty()) return;
    }
    if (j == unions.size()) return;
    // With a gender 2 pivot the open sides swap and the line grows leftwards from its right end.
    const bool female = pivotNode->obj->gender == 2;
    bool leftOpen = j > 0;
    bool rightOpen = j + 1 < unions.size();
    if (female) std::swap(leftOpen, rightOpen);
    // The first child's centre sits this far from its block's left edge, so the whole block starts
    // at the line's start.
    if (leftOpen && c0->node) shift = c0->x - c0->node->rect.left;
    const int need = spanWidth(kids, leftOpen, rightOpen) + gap0;
    if (hi - lo < need) {
      if (female) {
        lo = hi - need;
      } else {
        hi = lo + need;
      }
      fam.tl = lo - fam.x;
      fam.tr = hi - fam.x;
    }
  } else {
    const int w = spanWidth(kids, false, false);
    if (hi - lo < w + gap0 && kids.size() > 1) makeBottomLine(fam, w, 30);
  }
  snapItem(fam);
  refreshFamilyRect(fam);

  const int firstX = childLineStartX(fam) + (hasBottomLine(fam) ? 0 : gap0 / 2) + shift;
  const int lineY = childLineY(fam);
  ArrangeNode* prev = nullptr;
  for (ArrangeItem* kid : kids) {
    ArrangeNode* n = kid->node;
    if (!n) continue;
    const int gap = 6 * halfOf(kid->size);
    // The centre follows the previous block: right edge 200, halves 10 and 10, and the centre 15
    // from this block's left edge give x = 235.
    const int x = prev ? prev->rect.right + n->half + prev->half + (kid->x - n->rect.left) : firstX;
    // At least the gap below the line, and lower when the child's block reaches above its centre
    // by more.
    const int y = lineY + std::max(gap, 2 * n->half + kid->y - n->rect.top);
    placeAt(*this, *n, x, y);
    joinNodes(f, *n);
    prev = n;
  }
  // The busy child's rectangle grows to cover the family, without joining the two.
  if (busyChild) attach(f, *busyChild);
}

void ArrangeRun::placeParents(ArrangeNode& f, ArrangeNode* busyParent) {
  ArrangeItem& fam = *f.obj;
  // A lone parent of gender 2 stands at the right end of the couple line; every other first parent
  // stands at the left.
  const bool single = f.parents.size() == 1 && f.parents.front()->gender == 2;
  ArrangeNode* prev = nullptr;
  for (std::size_t i = 0; i < f.parents.size(); ++i) {
    ArrangeItem* q = f.parents[i];
    ArrangeNode* n = q->node;
    if (!n) continue;
    const int lx = fam.x + fam.tl;
    const int rx = fam.x + fam.tr;
    const int y = fam.y;
    int x;
    if (!prev) {
      x = single ? rx : lx;
    } else {
      x = prev->rect.right + prev->half + n->half + (q->x - n->rect.left);
      // The second parent stands at least a reset line width to the right of the line's left end.
      if (i == 1) x = std::max(x, lx + resetLineWidth(fam));
    }
    // Lifts the parent so that its block's bottom clears the family's box, and by no less than
    // eight of its half-widths.
    const int need = n->rect.bottom - q->y + f.half + (y - fam.rect.top);
    const int dist = std::max(8 * halfOf(q->size), need);
    placeAt(*this, *n, x, y - dist);
    joinNodes(f, *n);
    prev = n;
  }
  // The couple line is stretched right to reach the last parent's centre.
  if (f.parents.size() > 1 && prev && fam.x + fam.tr < prev->obj->x) {
    fam.tr = prev->obj->x - fam.x;
    refreshFamilyRect(fam);
  }
  if (busyParent) attach(f, *busyParent);
}

// Lengthens the family's couple line to `need`, away from the pivot's side, and moves the children
// back under it where it stays open towards another union.
void ArrangeRun::widenCoupleLine(ArrangeNode& f, bool female, bool leftOpen, bool rightOpen, int need) {
  ArrangeItem& fam = *f.obj;
  const int lx = fam.x + fam.tl;
  const int rx = fam.x + fam.tr;
  if (rx - lx >= need) return;
  if (female) {
    fam.tl = rx - need - fam.x;
  } else {
    fam.tr = lx + need - fam.x;
  }
  refreshFamilyRect(fam);
  if (f.kids.empty()) return;
  const int lo = fam.x + fam.tl;
  const int hi = fam.x + fam.tr;
  int s = 0;
  const ArrangeNode* first = f.kids.front()->node;
  const ArrangeNode* last = f.kids.back()->node;
  // Open sides move the children back under the line: a first child 12 left of lo moves them right
  // by 12, and a last child past hi moves them left.
  if (leftOpen && first && lo - first->rect.left > 0) s = lo - first->rect.left;
  if (rightOpen && last && last->rect.right > hi) s = hi - last->rect.right;
  if (s == 0) return;
  for (ArrangeItem* kid : f.kids) {
    if (kid->node) moveGroup(*kid->node, s, 0);
  }
}

void ArrangeRun::placeUnion(ArrangeNode& f, int level, std::size_t adjAtStart, int kidCount,
                            ArrangeNode* busyOther) {
  ArrangeItem& fam = *f.obj;
  ArrangeItem* pivot = f.pivot;
  if (!pivot || !pivot->node) return;
  ArrangeNode& pn = *pivot->node;
  const bool female = pivot->gender == 2;
  const std::vector<ArrangeItem*>& unions = pn.indFams;
  const long long a = static_cast<long long>(adjAtStart);

  // 1. The earlier unions must be settled; remember the partner of the previous one.
  long long extra = 0;
  ArrangeItem* spouse = nullptr;
  std::size_t j = unions.size();
  for (std::size_t i = 0; i < unions.size(); ++i) {
    if (unions[i] == &fam) {
      j = i;
      break;
    }
    ArrangeNode* un = unions[i]->node;
    if (!un) continue;
    if (!un->adj.empty()) return;
    if (un->parents.size() > 1) spouse = female ? un->parents.front() : un->parents.back();
    for (ArrangeItem* q : un->parents) {
      // Each parent of an earlier union other than the pivot adds the family's starting adjacency
      // minus one; step 2 compares this with the level.
      if (q->node != &pn && a > 1) extra += a - 1;
    }
  }
  if (j == unions.size()) return;

  // 2. Wait while the pivot's block is represented by a partner of another union.
  const ArrangeGroup* pg = pn.group;
  if (level <= extra && pg && pg->rep && pg->rep->obj->kind == ArrangeKind::ind &&
      std::find(f.parents.begin(), f.parents.end(), pg->rep->obj) == f.parents.end()) {
    return;
  }

  // 3. Later unions abut the previous union's couple line.
  std::vector<ArrangeItem*> rowParents = f.parents;
  if (j > 0) {
    const ArrangeItem& before = *unions[j - 1];
    // Without gender 2 the left end of this couple line meets the previous union's right end; with
    // gender 2 its right end meets the previous union's left end.
    const int dx = female ? (before.x + before.tl) - (fam.x + fam.tr)
                          : (before.x + before.tr) - (fam.x + fam.tl);
    moveGroup(f, dx, before.y - fam.y);
    auto at = std::find(rowParents.begin(), rowParents.end(), pivot);
    if (at != rowParents.end()) {
      if (spouse) {
        *at = spouse;
      } else {
        rowParents.erase(at);
      }
    }
    if (spouse && spouse->node) setNodeRect(*spouse->node, groupRect(spouse->node->group));
  }

  // 4. Make the couple line long enough for the parents and the children.
  bool leftOpen = j > 0;
  bool rightOpen = j + 1 < unions.size();
  if (female) std::swap(leftOpen, rightOpen);
  const int need = std::max(spanWidth(rowParents, false, false), spanWidth(f.kids, leftOpen, rightOpen));
  widenCoupleLine(f, female, leftOpen, rightOpen, need);

  // 5. The children still hold the family back.
  if (level <= kidCount) return;

  // 6. Place the parents: the pivot only with its first union.
  for (ArrangeItem* q : f.parents) {
    ArrangeNode* n = q->node;
    if (!n) continue;
    const int lx = fam.x + fam.tl;
    const int rx = fam.x + fam.tr;
    const int y = fam.y;
    int x;
    if (q == pivot) {
      // A later union leaves the pivot where its first union put it.
      if (j != 0) continue;
      x = female ? rx : lx;
    } else {
      x = female ? lx : rx;
    }
    const int need = n->rect.bottom - q->y + f.half + (y - fam.rect.top);
    const int dist = std::max(8 * halfOf(q->size), need);
    placeAt(*this, *n, x, y - dist);
    if (q != pivot) joinNodes(f, *n);
  }

  // 7. The pivot takes the whole union into its block.
  joinNodes(pn, f);

  // 8. The parents of the unions placed so far stand for the whole block.
  const IntRect s = groupRect(f.group);
  // Every union up to this one gets the group's rectangle on its parents' nodes, so later spacing
  // treats them as one block.
  for (std::size_t i = 0; i <= j; ++i) {
    ArrangeNode* un = unions[i]->node;
    if (!un) continue;
    for (ArrangeItem* q : un->parents) {
      if (q->node) setNodeRect(*q->node, s);
    }
  }
  if (busyOther && f.group) {
    setNodeRect(*busyOther, s);
    // busyOther now stands for the group, which step 2 checks for later unions.
    f.group->rep = busyOther;
  }
}

void ArrangeRun::fitLines(ArrangeNode& f) const {
  ArrangeItem& fam = *f.obj;
  // A couple line without a pivot snaps its ends onto the outer parents' centres when they are
  // within 5; the children's line does the same with the outer children.
  if (!f.pivot && !f.parents.empty()) {
    fam.tl = nearSnap(fam.x + fam.tl, f.parents.front()->x) - fam.x;
    fam.tr = nearSnap(fam.x + fam.tr, f.parents.back()->x) - fam.x;
  }
  if (hasBottomLine(fam) && !f.kids.empty()) {
    fam.bl = nearSnap(fam.bx + fam.bl, f.kids.front()->x) - fam.bx;
    fam.br = nearSnap(fam.bx + fam.br, f.kids.back()->x) - fam.bx;
  }
  refreshFamilyRect(fam);
}

int ArrangeRun::spanWidth(const std::vector<ArrangeItem*>& row, bool leftOpen, bool rightOpen) const {
  if (row.empty()) return 0;
  // A row whose members already form one block needs no room of its own.
  int withNode = 0;
  bool oneGroup = true;
  const ArrangeGroup* group = nullptr;
  for (const ArrangeItem* item : row) {
    const ArrangeNode* n = item->node;
    if (!n) continue;
    ++withNode;
    if (!n->group) {
      oneGroup = false;
    } else if (!group) {
      group = n->group;
    } else if (group != n->group) {
      oneGroup = false;
    }
  }
  // At least two nodes, all in the same group, need no width.
  if (oneGroup && withNode >= 2) return 0;

  // A closed end is measured from the outermost symbol's centre, an open one from the far
  // side of the outermost block.
  int sum = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const ArrangeNode* n = row[i]->node;
    if (!n) continue;
    // A block's width plus both half margins. A closed first end counts only from the centre: x
    // 100, right edge 130 and half 10 give 40.
    const int full = n->rect.right - n->rect.left + 2 * n->half;
    if (i == 0) {
      sum += leftOpen ? full : (n->rect.right - row[i]->x) + n->half;
    } else if (i + 1 == row.size()) {
      sum += rightOpen ? full : (row[i]->x - n->rect.left) + n->half;
    } else {
      sum += full;
    }
  }
  return sum;
}

void ArrangeRun::moveNode(ArrangeNode& n, int dx, int dy) {
  // A zero move keeps the group's cached rectangle valid.
  if (dx == 0 && dy == 0) return;
  moveItem(*n.obj, dx, dy);
  shiftRect(n.rect, dx, dy);
  if (n.group) n.group->rectKnown = false;
}

void ArrangeRun::setNodeRect(ArrangeNode& n, const IntRect& r) {
  if (n.rect == r) return;
  n.rect = r;
  if (n.group) n.group->rectKnown = false;
}

void ArrangeRun::moveGroup(ArrangeNode& n, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  if (!n.group) {
    moveNode(n, dx, dy);
    return;
  }
  // The group's rectangle is folded again on the way, in member order.
  ArrangeGroup& g = *n.group;
  IntRect r;
  for (ArrangeNode* member : g.nodes) {
    moveItem(*member->obj, dx, dy);
    shiftRect(member->rect, dx, dy);
    cover(r, member->rect);
  }
  g.rect = r;
  g.rectKnown = true;
}

void ArrangeRun::joinNodes(ArrangeNode& a, ArrangeNode& b) {
  // Only the first entry is removed, so nodes joined by two links stay adjacent through the
  // second, and settleComponent sees the drop by one.
  auto dropFirst = [](std::vector<ArrangeNode*>& list, const ArrangeNode* n) {
    auto at = std::find(list.begin(), list.end(), n);
    if (at != list.end()) list.erase(at);
  };
  dropFirst(b.adj, &a);
  dropFirst(a.adj, &b);
  // a's rectangle now covers b's, so a stands for both in later spacing.
  IntRect grown = a.rect;
  cover(grown, b.rect);
  setNodeRect(a, grown);
  if (!a.group) {
    ArrangeGroup& g = groups_.emplace_back();
    g.nodes.push_back(&a);
    a.group = &g;
  }
  if (!b.group) {
    a.group->nodes.push_back(&b);
    b.group = a.group;
    a.group->rectKnown = false;
  } else if (b.group != a.group) {
    // b's whole group moves into a's; the old group is emptied and loses its representative.
    ArrangeGroup* old = b.group;
    for (ArrangeNode* member : old->nodes) {
      member->group = a.group;
      a.group->nodes.push_back(member);
    }
    old->nodes.clear();
    old->rep = nullptr;
    old->rectKnown = false;
    a.group->rectKnown = false;
  }
}

void ArrangeRun::attach(ArrangeNode& f, ArrangeNode& n) {
  // Only n's rectangle grows; adjacency and groups stay as they are.
  IntRect grown = n.rect;
  cover(grown, f.rect);
  setNodeRect(n, grown);
}

IntRect ArrangeRun::groupRect(ArrangeGroup* group) const {
  if (!group) return {};
  // The rectangle is rebuilt only when a move or resize has marked it stale; the group is written
  // through its pointer, so the const method can refresh it.
  if (!group->rectKnown) {
    IntRect r;
    for (const ArrangeNode* n : group->nodes) cover(r, n->rect);
    group->rect = r;
    group->rectKnown = true;
  }
  return group->rect;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Each item takes part once, in the order of its first mention.
std::vector<ArrangeItem*> distinctItems(const std::vector<ArrangeItem*>& arranged) {
  std::vector<ArrangeItem*> items;
  items.reserve(arranged.size());
  std::unordered_set<const ArrangeItem*> seen;
  seen.reserve(arranged.size());
  for (ArrangeItem* item : arranged) {
    // Null entries are skipped.
    if (item && seen.insert(item).second) items.push_back(item);
  }
  return items;
}

// The engine's run over one linked group: settle it, snap it to the grid, fit its lines.
void settleByEngine(const std::vector<ArrangeItem*>& group) {
  ArrangeRun run(group);
  run.settleComponent(group);
  // Snapping follows settling, and line fitting follows snapping, so the near-snap compares grid
  // positions.
  for (ArrangeItem* item : group) snapItem(*item);
  for (ArrangeItem* item : group) {
    if (item->kind == ArrangeKind::fam) run.fitLines(*item->node);
  }
}

}  // namespace

void arrangeItems(const std::vector<ArrangeItem*>& arranged, const std::vector<ArrangeItem*>& all) {
  const std::vector<ArrangeItem*> items = distinctItems(arranged);
  // With fewer than two distinct items nothing changes, not even the family lines.
  if (items.size() < 2) return;
  for (ArrangeItem* item : items) {
    if (item->kind == ArrangeKind::fam) resetFamilyLines(*item);
  }
  // Every item's node is cleared, not only the arranged ones, so no pointer from an earlier run is
  // followed.
  for (ArrangeItem* item : all) {
    if (item) item->node = nullptr;
  }
  ChartArrangement chart(items);
  for (const std::vector<ArrangeItem*>& group : chart.engineGroups()) settleByEngine(group);
  for (ArrangeItem* item : all) {
    // Items that no engine group settled are only snapped to the grid, before the chart finishes.
    if (item && !chart.settledByEngine(item)) snapItem(*item);
  }
  chart.finish();
}

}  // namespace rw
