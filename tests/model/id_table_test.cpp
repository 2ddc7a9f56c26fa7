// The identifier table: every identifier found again with its number after growing, each
// identifier numbered once, absent identifiers not found.
#include <gtest/gtest.h>

#include <string>

#include "model/id_table.h"

namespace rw {
namespace {

TEST(IdTable, FindsEveryIdentifierAfterGrowing) {
  IdTable table;  // it starts with room for few and grows many times
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(table.add("ind" + std::to_string(i)), i);
  EXPECT_EQ(table.size(), 5000u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(table.find("ind" + std::to_string(i)), i);
  EXPECT_EQ(table.find("ind5000"), -1);
  EXPECT_EQ(table.find("ind"), -1);
  EXPECT_EQ(table.find(""), -1);
}

TEST(IdTable, NumbersEachIdentifierOnce) {
  IdTable table;
  EXPECT_EQ(table.add("fam1"), 0);
  EXPECT_EQ(table.add("fam1"), 0);
  EXPECT_EQ(table.add(""), 1);  // the empty text is an identifier like any other
  EXPECT_EQ(table.add("fam10"), 2);
  EXPECT_EQ(table.add("Fam1"), 3);
  EXPECT_EQ(table.add("fam10"), 2);
  EXPECT_EQ(table.find("fam1"), 0);
  EXPECT_EQ(table.find(""), 1);
  EXPECT_EQ(table.find("Fam1"), 3);
  EXPECT_EQ(table.find("fam"), -1);
  EXPECT_EQ(table.size(), 4u);
}

}  // namespace
}  // namespace rw
