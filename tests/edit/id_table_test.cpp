// The identifier table: every identifier found again with its number after growing, duplicates
// refused, absent and empty identifiers not found.
#include <gtest/gtest.h>

#include <string>

#include "edit/id_table.h"

namespace rw {
namespace {

TEST(IdTable, FindsEveryIdentifierAfterGrowing) {
  IdTable table;  // room for few: it grows many times
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(table.insert("ind" + std::to_string(i), i));
  EXPECT_EQ(table.size(), 5000u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(table.find("ind" + std::to_string(i)), i);
  EXPECT_EQ(table.find("ind5000"), -1);
  EXPECT_EQ(table.find("ind"), -1);
  EXPECT_EQ(table.find(""), -1);
}

TEST(IdTable, KeepsTheFirstNumberOfAnIdentifier) {
  IdTable table(2);
  EXPECT_TRUE(table.insert("fam1", 7));
  EXPECT_FALSE(table.insert("fam1", 8));
  EXPECT_TRUE(table.insert("", 9));  // the empty text is an identifier like any other
  EXPECT_TRUE(table.insert("fam10", 10));
  EXPECT_TRUE(table.insert("Fam1", 11));
  EXPECT_EQ(table.find("fam1"), 7);
  EXPECT_EQ(table.find(""), 9);
  EXPECT_EQ(table.find("Fam1"), 11);
  EXPECT_EQ(table.find("fam"), -1);
  EXPECT_EQ(table.size(), 4u);
}

}  // namespace
}  // namespace rw
