// The undo and redo stacks keep earlier texts as differences to the next newer one; whatever the
// texts, what comes off is exactly what went on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/snapshots.h"

namespace rw::ui {
namespace {

TEST(SnapshotStack, TextsComeBackExactly) {
  const std::vector<std::vector<std::string>> sequences = {
      {"<a/>"},
      {"<doc><x/></doc>", "<doc><x/><y/></doc>", "<doc><y/></doc>", "<doc><y/></doc>"},  // insert, remove, same
      {"abc", "abcabc", "abc", "bc", "abc"},  // overlaps that tempt a prefix and suffix to cross
      {"", "x", "", ""},                         // empty texts
      {"aaaa", "aa", "aaaa", "a", "aaaaaaaa"},    // repeated bytes
      {"first text", "completely different"},     // nothing in common
  };
  for (const auto& texts : sequences) {
    SnapshotStack stack;
    for (const auto& t : texts) stack.push(t, 200);
    ASSERT_EQ(stack.size(), texts.size());
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) EXPECT_EQ(stack.pop(), *it) << *it;
    EXPECT_TRUE(stack.empty());
  }
}

TEST(SnapshotStack, PushesAndPopsInterleavedLikeUndoAndRedo) {
  SnapshotStack stack;
  std::vector<std::string> model;  // the same stack kept whole
  std::string doc = "<GenoPro><Individuals></Individuals><Families></Families></GenoPro>";
  for (int step = 0; step < 300; ++step) {
    if (step % 7 == 3 && !model.empty()) {
      ASSERT_EQ(stack.pop(), model.back()) << step;
      model.pop_back();
      continue;
    }
    stack.push(doc, 50);
    model.push_back(doc);
    if (model.size() > 50) model.erase(model.begin());
    // The next state: a person added in the middle, a family at the end.
    doc.insert(doc.find("</Individuals>"), "<Individual ID=\"i" + std::to_string(step) + "\"/>");
    if (step % 5 == 0) doc.insert(doc.find("</Families>"), "<Family/>");
  }
  EXPECT_EQ(stack.size(), model.size()) << "the oldest entries beyond the limit are gone";
  std::size_t whole = 0;
  for (const auto& t : model) whole += t.size();
  EXPECT_LT(stack.bytes() * 4, whole) << "differences take far less than the whole texts";
  while (!model.empty()) {
    ASSERT_EQ(stack.pop(), model.back());
    model.pop_back();
  }
}

}  // namespace
}  // namespace rw::ui
