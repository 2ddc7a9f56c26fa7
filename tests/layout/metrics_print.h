#pragma once

// Readable failure messages for the metrics' result records.

#include <ostream>

#include "layout/metrics.h"

namespace rw {

inline void PrintTo(const IntRect& r, std::ostream* os) {
  *os << "[" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "]";
}

inline void PrintTo(const MapExtent& e, std::ostream* os) {
  *os << "{" << e.x << ", " << e.y << ", " << e.w << ", " << e.h << "}";
}

}  // namespace rw
