// The undo and redo stacks: whole XML texts of earlier states of the document. Consecutive states
// differ in few places, so only the newest entry of a stack is kept whole; every other entry is
// kept as its difference to the next newer one (the common beginning and end are not stored
// twice). For a 600 KB document that is the difference between some 120 MB and a few MB for 200
// steps.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rw::ui {

class SnapshotStack {
 public:
  // Puts a text on top; beyond `limit` entries the oldest goes.
  void push(std::string text, std::size_t limit);
  // Takes the newest text off; the stack must not be empty.
  std::string pop();
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  // Bytes of text held.
  std::size_t bytes() const;

 private:
  struct Entry {
    std::string text;        // the whole text (newest entry) or the part that differs
    std::size_t prefix = 0;  // bytes shared with the next newer text at the start
    std::size_t suffix = 0;  // and at the end
  };
  std::vector<Entry> entries_;
};

}  // namespace rw::ui
