// What the arrangement's tests expect of every chart they measure with the layout checker.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "layout/layout_quality.h"

namespace rw::testing {

// A row of named people with year tags, their couple lines and children's lines needs about 165
// to 185 units; 200 leaves room for the extra line heights of crowded rows.
inline constexpr int kGenerationSpacing = 200;

// No overlaps, nobody on the wrong side of a line, every generation of a group on one row, no
// couple line longer than its partners stand apart, and no higher than the generations need.
inline void expectReadable(const LayoutQuality& q, const std::string& name) {
  EXPECT_EQ(q.overlaps, 0) << name;
  EXPECT_EQ(q.childrenNotBelow, 0) << name;
  EXPECT_EQ(q.parentsNotAbove, 0) << name;
  EXPECT_EQ(q.offRow, 0) << name;
  EXPECT_EQ(q.longCoupleLines, 0) << name;
  EXPECT_LE(q.height, (q.generations + 1) * kGenerationSpacing) << name;
}

}  // namespace rw::testing
