#pragma once

// The heights and lines of a chart laid out in rows, once its people have their x.
//
// Each family's couple line joins its partners: two partners set side by side in a chain are
// joined from the one to the other, any other parents from the leftmost to the rightmost, and a
// single parent stands at one end of a line of the reset width (a woman at the right end). The
// children hang from a children's line unless a single child stands between the partners. Lines of
// one row that would run over each other are drawn at different heights (tracks), so that two
// families never read as one. Rows are as far apart as their tallest people and their tracks
// need: parents above their couple line with room for the family's text, children below the
// lowest children's line.

#include <vector>

#include "layout/arrange_graph.h"

namespace rw {

// The chain neighbours whose couple line a family draws between, or -1 and -1.
struct CoupleEnds {
  int from = -1;
  int to = -1;
};

// Sets the y of the group's persons (its first row at y = 0) and every line of its families.
// `ends` is indexed by graph item.
void drawRowsAndLines(const FamilyGraph& graph, const std::vector<int>& group, const std::vector<int>& generation,
                      const std::vector<CoupleEnds>& ends);

}  // namespace rw
