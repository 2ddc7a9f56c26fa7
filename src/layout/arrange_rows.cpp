#include "layout/arrange_rows.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "layout/arrange_layers.h"
#include "layout/arrange_row_lines.h"
#include "layout/row_contour.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {
namespace {

constexpr int kNeighbourGap = 7;  // between the drawn symbols and texts of neighbours in a row
constexpr int kLineageGap = 30;    // between the blocks of separate ancestors of one group

int grid(int v) { return static_cast<int>(snapToGrid(v)); }


// One union of a block's chain of partners.
struct ChainStep {
  int family = -1;
  int anchor = -1;  // the person its couple line starts from, -1 for a family without parents
  int spouse = -1;  // the partner this step sets down beside the anchor, or -1
  std::vector<int> kidBlocks;
};

// A person with the partners it brings and, below, its unions' children.
struct Block {
  int principal = -1;  // -1 for a family without parents
  int direction = 1;   // partners go to the right (1) or to the left (-1)
  std::vector<ChainStep> steps;
  int parent = -1;      // the block it hangs in, -1 for a block of its own
  int homeFamily = -1;  // the union of `parent` whose children it stands among
  int offset = 0;   // its origin relative to the origin of `parent` (or of the group)
  RowContour outline;
};

}  // namespace

struct RowLayout::Work {
  const FamilyGraph& graph;
  const std::vector<int>& generation;
  std::vector<char> placed;    // person: set down in a block
  std::vector<char> owned;     // family: taken by a chain
  std::vector<int> blockOf;    // person: the block it is set down in
  std::vector<int> localX;     // person: x relative to that block's origin
  std::vector<int> stepBlock;  // family: the block whose chain holds it
  std::vector<int> stepIndex;  // family: its step in that chain
  std::vector<Block> blocks;   // of the group being laid out, parents before children
  std::vector<int> roots;
  std::vector<int> rootOf;     // block: the block of its own it hangs in
  std::vector<int> frameX;     // block: its origin relative to the origin of that root block
  RowTightener tightener;
  std::vector<CoupleEnds> ends;  // family: the chain neighbours its couple line joins
  std::vector<int> siblings;     // person: the block of its brothers' and sisters' union, or -1

  Work(const FamilyGraph& g, const std::vector<int>& gen)
      : graph(g),
        generation(gen),
        placed(g.size(), 0),
        owned(g.size(), 0),
        blockOf(g.size(), -1),
        localX(g.size(), 0),
        stepBlock(g.size(), -1),
        stepIndex(g.size(), -1),
        tightener(g, gen, kNeighbourGap),
        ends(g.size()),
        siblings(g.size(), -1) {}

  ArrangeItem& item(int i) const { return graph.item(i); }
  int row(int i) const { return generation[i]; }
  int leftOf(int p) const { return drawnRect(item(p)).left - item(p).x; }
  int rightOf(int p) const { return drawnRect(item(p)).right - item(p).x; }

  void layOut(const std::vector<int>& group);

  // Structure: which block sets each person down.
  void buildBlocks(const std::vector<int>& group);
  int newBlock(int principal, int parent);
  void growFrom(int root);
  std::vector<int> expand(int block);
  void buildChain(int block);

  // Shape: blocks packed from the children up.
  void shapeBlock(int block);
  void placeStep(Block& b, ChainStep& step, RowContour& outline);
  RowContour siblingRow(const ChainStep& step, int& middle);
  int partnerX(const RowContour& outline, int person, int anchor, int direction) const;
  void coverPerson(RowContour& outline, int person, int x) const;
  void findFrames();
  int xInRoot(int person) const { return frameX[blockOf[person]] + localX[person]; }
  int placedX(int person) const { return blocks[rootOf[blockOf[person]]].offset + xInRoot(person); }
  std::vector<std::vector<std::pair<int, int>>> rootLinks(const std::vector<int>& group) const;
  void placeLineages(const std::vector<int>& group);

  // Coordinates.
  void setPeople(const std::vector<int>& group);
  void tightenWhereNarrower(const std::vector<int>& group);
  int widthOf(const std::vector<int>& people) const;
  int widestRowPacked(const std::vector<int>& people) const;
  const std::vector<CoupleEnds>& coupleEnds(const std::vector<int>& group);
  const std::vector<int>& siblingKeys(const std::vector<int>& people);
};

RowLayout::RowLayout(const FamilyGraph& graph, const std::vector<int>& generation)
    : work_(std::make_unique<Work>(graph, generation)) {}

RowLayout::~RowLayout() = default;

void RowLayout::layOut(const std::vector<int>& group) { work_->layOut(group); }

void RowLayout::Work::layOut(const std::vector<int>& group) {
  blocks.clear();
  roots.clear();
  buildBlocks(group);
  for (int b = static_cast<int>(blocks.size()) - 1; b >= 0; --b) shapeBlock(b);
  findFrames();
  placeLineages(group);
  setPeople(group);
  tightenWhereNarrower(group);
  drawRowsAndLines(graph, group, generation, coupleEnds(group));
}

// ---------------------------------------------------------------------------------------------
// Structure

// Blocks grow depth first from the oldest ancestors (people and families without parents, the
// earlier generations first); people left over sit in a cycle and start blocks of their own.
void RowLayout::Work::buildBlocks(const std::vector<int>& group) {
  std::vector<int> starts;
  for (int i : group) {
    if (graph.above(i).empty()) starts.push_back(i);
  }
  std::stable_sort(starts.begin(), starts.end(), [this](int a, int b) { return row(a) < row(b); });
  for (int i : group) {
    if (!graph.isFamily(i) && !graph.above(i).empty()) starts.push_back(i);
  }
  for (int start : starts) {
    if (graph.isFamily(start)) {
      if (owned[start]) continue;
      owned[start] = 1;
      const int b = newBlock(-1, -1);
      blocks[b].steps.push_back({start, -1, -1, {}});
      stepBlock[start] = b;
      stepIndex[start] = 0;
      growFrom(b);
    } else if (!placed[start]) {
      placed[start] = 1;
      growFrom(newBlock(start, -1));
    }
  }
}

int RowLayout::Work::newBlock(int principal, int parent) {
  const int b = static_cast<int>(blocks.size());
  Block& block = blocks.emplace_back();
  block.principal = principal;
  block.parent = parent;
  if (parent < 0) roots.push_back(b);
  if (principal >= 0) {
    block.direction = item(principal).gender == 2 ? -1 : 1;
    blockOf[principal] = b;
    localX[principal] = 0;
  }
  return b;
}

void RowLayout::Work::growFrom(int root) {
  std::vector<int> pending{root};
  while (!pending.empty()) {
    const int b = pending.back();
    pending.pop_back();
    std::vector<int> kids = expand(b);
    pending.insert(pending.end(), kids.rbegin(), kids.rend());
  }
}

// Builds a block's chain of partners, then claims the children of its unions that no block has
// yet, each as a new block.
std::vector<int> RowLayout::Work::expand(int b) {
  if (blocks[b].principal >= 0) buildChain(b);
  std::vector<int> made;
  for (std::size_t s = 0; s < blocks[b].steps.size(); ++s) {
    for (int kid : graph.below(blocks[b].steps[s].family)) {
      if (placed[kid]) continue;
      placed[kid] = 1;
      const int k = newBlock(kid, b);
      blocks[k].homeFamily = blocks[b].steps[s].family;
      blocks[b].steps[s].kidBlocks.push_back(k);
      made.push_back(k);
    }
  }
  return made;
}

// The principal's unions in order; a partner not set down yet joins the chain beside the last
// person of it and brings its own other unions next, depth first.
void RowLayout::Work::buildChain(int b) {
  struct Cursor {
    int person;
    std::size_t next;
  };
  std::vector<Cursor> cursors{{blocks[b].principal, 0}};
  int last = blocks[b].principal;
  while (!cursors.empty()) {
    const int person = cursors.back().person;
    const std::vector<int>& unions = graph.below(person);
    if (cursors.back().next == unions.size()) {
      cursors.pop_back();
      continue;
    }
    const int f = unions[cursors.back().next++];
    if (owned[f]) continue;
    owned[f] = 1;
    ChainStep step{f, person, -1, {}};
    for (int partner : graph.above(f)) {
      if (partner == person || placed[partner]) continue;
      // A relative from another generation stays with its own family; the couple line bends.
      if (row(partner) != row(last) && !graph.above(partner).empty()) continue;
      placed[partner] = 1;
      blockOf[partner] = b;
      step.anchor = last;
      step.spouse = partner;
      break;
    }
    stepBlock[f] = b;
    stepIndex[f] = static_cast<int>(blocks[b].steps.size());
    blocks[b].steps.push_back(step);
    if (step.spouse >= 0) {
      last = step.spouse;
      cursors.push_back({step.spouse, 0});
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Shape

void RowLayout::Work::coverPerson(RowContour& outline, int person, int x) const {
  outline.cover(row(person), x + leftOf(person), x + rightOf(person));
}

void RowLayout::Work::shapeBlock(int b) {
  Block& block = blocks[b];
  RowContour outline;
  if (block.principal >= 0) coverPerson(outline, block.principal, 0);
  for (ChainStep& step : block.steps) placeStep(block, step, outline);
  block.outline = std::move(outline);
}

// Sets down one union of a chain: its partner outward of everything so far, and its children
// centred under the couple line as far as the outline allows; when they must go further out,
// the partner follows so that the couple stays centred over them.
void RowLayout::Work::placeStep(Block& block, ChainStep& step, RowContour& outline) {
  const int d = block.direction;
  const int anchorX = step.anchor >= 0 ? localX[step.anchor] : 0;
  int spouseX = step.spouse >= 0 ? partnerX(outline, step.spouse, step.anchor, d) : 0;
  const int stub = resetLineWidth(item(step.family));
  int target = step.spouse >= 0 ? (anchorX + spouseX) / 2 : step.anchor >= 0 ? anchorX + d * stub / 2 : 0;

  int middle = 0;
  RowContour kids = siblingRow(step, middle);
  if (!kids.empty()) {
    int move = target - middle;
    const std::optional<int> clear = outline.clearance(kids, d, kNeighbourGap);
    if (clear && d * (move - *clear) < 0) {
      move = *clear;
      target = move + middle;
      if (step.spouse >= 0 && d * (2 * target - anchorX - spouseX) > 0) spouseX = 2 * target - anchorX;
    }
    kids.shift(move);
    for (int k : step.kidBlocks) blocks[k].offset += move;
    outline.absorb(kids);
  }
  if (step.spouse >= 0) {
    // Children standing on the partner's row (a partner from a younger generation) push it out.
    const int again = partnerX(outline, step.spouse, step.anchor, d);
    if (d * (again - spouseX) > 0) spouseX = again;
    localX[step.spouse] = spouseX;
    coverPerson(outline, step.spouse, spouseX);
  } else if (step.anchor < 0) {
    // A family without parents keeps its couple line's place on its row.
    outline.cover(row(step.family), target - stub / 2, target + stub / 2);
  }
}

// The x of a partner joining the chain: beside the anchor, or further out where the outline
// reaches on the partner's row.
int RowLayout::Work::partnerX(const RowContour& outline, int person, int anchor, int d) const {
  const int anchorX = localX[anchor];
  int x = d > 0 ? anchorX + rightOf(anchor) + kNeighbourGap - leftOf(person)
                : anchorX + leftOf(anchor) - kNeighbourGap - rightOf(person);
  const int r = row(person);
  if (outline.covers(r)) {
    const int clear = d > 0 ? outline.rightAt(r) + kNeighbourGap - leftOf(person)
                            : outline.leftAt(r) - kNeighbourGap - rightOf(person);
    if (d * (clear - x) > 0) x = clear;
  }
  return x;
}

// The blocks of a union's children side by side in their order; `middle` is set to halfway
// between the first and the last child. Offsets are relative to the first child.
RowContour RowLayout::Work::siblingRow(const ChainStep& step, int& middle) {
  RowContour row;
  int first = 0;
  int last = 0;
  bool any = false;
  for (int k : step.kidBlocks) {
    Block& kid = blocks[k];
    int at = 0;
    if (any) {
      const std::optional<int> clear = row.clearance(kid.outline, 1, kNeighbourGap);
      at = clear ? std::max(*clear, last) : row.rightmost() + kNeighbourGap - kid.outline.leftmost();
    }
    kid.offset = at;
    kid.outline.shift(at);
    row.absorb(kid.outline);
    if (!any) first = at;
    last = at;
    any = true;
  }
  middle = (first + last) / 2;
  return row;
}

void RowLayout::Work::findFrames() {
  rootOf.assign(blocks.size(), -1);
  frameX.assign(blocks.size(), 0);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const int parent = blocks[b].parent;
    rootOf[b] = parent >= 0 ? rootOf[parent] : static_cast<int>(b);
    frameX[b] = parent >= 0 ? frameX[parent] + blocks[b].offset : 0;
  }
}

// For each root block, the people through whom it is linked to other root blocks: pairs of
// (person in this block, person in the other), in the order of the families that link them.
std::vector<std::vector<std::pair<int, int>>> RowLayout::Work::rootLinks(const std::vector<int>& group) const {
  std::vector<std::vector<std::pair<int, int>>> links(blocks.size());
  for (int f : group) {
    if (!graph.isFamily(f)) continue;
    const int owner = rootOf[stepBlock[f]];
    int inside = -1;
    std::vector<int> outside;
    for (const std::vector<int>* members : {&graph.above(f), &graph.below(f)}) {
      for (int m : *members) {
        if (rootOf[blockOf[m]] == owner) {
          if (inside < 0) inside = m;
        } else {
          outside.push_back(m);
        }
      }
    }
    if (inside < 0) continue;
    for (int m : outside) {
      links[owner].emplace_back(inside, m);
      links[rootOf[blockOf[m]]].emplace_back(m, inside);
    }
  }
  return links;
}

// The first root block stays at the origin. Every other one, taken in the order in which links
// reach it, goes to the free place nearest to the person it is linked to (its outline clear of the
// blocks placed before on every row), so that a line of ancestors stands above the person who
// married into the family rather than at the far end of the chart.
void RowLayout::Work::placeLineages(const std::vector<int>& group) {
  const std::vector<std::vector<std::pair<int, int>>> links = rootLinks(group);
  RowOccupancy occupied;
  std::vector<char> done(blocks.size(), 0);
  std::vector<int> order;
  for (int start : roots) {
    if (done[start]) continue;
    done[start] = 1;
    order.push_back(start);
    for (std::size_t head = order.size() - 1; head < order.size(); ++head) {
      for (const auto& [here, there] : links[order[head]]) {
        const int other = rootOf[blockOf[there]];
        if (!done[other]) {
          done[other] = 1;
          order.push_back(other);
        }
      }
    }
  }
  std::vector<char> placed(blocks.size(), 0);
  for (int r : order) {
    Block& root = blocks[r];
    int ideal = 0;
    bool linked = false;
    for (const auto& [here, there] : links[r]) {
      if (!placed[rootOf[blockOf[there]]]) continue;
      ideal = placedX(there) - xInRoot(here);
      linked = true;
      break;
    }
    if (!linked && !occupied.empty()) ideal = occupied.rightmost() + kLineageGap - root.outline.leftmost();
    root.offset = occupied.nearestFree(root.outline, ideal, kLineageGap);
    occupied.take(root.outline, root.offset);
    placed[r] = 1;
  }
}

// ---------------------------------------------------------------------------------------------
// Coordinates

void RowLayout::Work::setPeople(const std::vector<int>& group) {
  for (int i : group) {
    if (graph.isFamily(i)) continue;
    ArrangeItem& p = item(i);
    moveItem(p, grid(placedX(i)) - p.x, 0);
  }
}

// The rows tightened (RowTightener) when that makes the group at least a tenth narrower. Rows
// cannot be packed narrower than the widest of them, so when the blocks come within a tenth of
// that there is nothing to gain (a line of generations, a small family).
void RowLayout::Work::tightenWhereNarrower(const std::vector<int>& group) {
  std::vector<int> people;
  for (int i : group) {
    if (!graph.isFamily(i)) people.push_back(i);
  }
  const int blocksWide = widthOf(people);
  if (widestRowPacked(people) > blocksWide - blocksWide / 10) return;
  std::vector<int> inBlocks;
  inBlocks.reserve(people.size());
  for (int p : people) inBlocks.push_back(item(p).x);
  tightener.tighten(group, blockOf, siblingKeys(people));
  if (widthOf(people) <= blocksWide - blocksWide / 10) return;
  for (std::size_t k = 0; k < people.size(); ++k) moveItem(item(people[k]), inBlocks[k] - item(people[k]).x, 0);
}

int RowLayout::Work::widthOf(const std::vector<int>& people) const {
  int lo = INT_MAX, hi = INT_MIN;
  for (int p : people) {
    lo = std::min(lo, drawnRect(item(p)).left);
    hi = std::max(hi, drawnRect(item(p)).right);
  }
  return hi - lo;
}

// The width of the widest row with its people side by side at the least spacing.
int RowLayout::Work::widestRowPacked(const std::vector<int>& people) const {
  std::vector<int> packed;
  for (int p : people) {
    const int r = row(p);
    if (r >= static_cast<int>(packed.size())) packed.resize(r + 1, -kNeighbourGap);
    packed[r] += rightOf(p) - leftOf(p) + kNeighbourGap;
  }
  return packed.empty() ? 0 : *std::max_element(packed.begin(), packed.end());
}

// The people set down in one block share its parent block's key when that block set them down
// among the children of one of its unions (brothers and sisters stay together in their order).
const std::vector<int>& RowLayout::Work::siblingKeys(const std::vector<int>& people) {
  for (int p : people) {
      siblings[p] = blocks[blockOf[p]].homeFamily;
  }
  return siblings;
}

const std::vector<CoupleEnds>& RowLayout::Work::coupleEnds(const std::vector<int>& group) {
  for (int i : group) ends[i] = {};
  for (const Block& b : blocks) {
    for (const ChainStep& step : b.steps) {
      if (step.spouse >= 0) ends[step.family] = {step.anchor, step.spouse};
    }
  }
  return ends;
}

}  // namespace rw
