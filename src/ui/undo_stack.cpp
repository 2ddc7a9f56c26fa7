/*
 * Keeps the steps in a deque with the newest at the back, so push can drop the oldest from the
 * front once a nonzero limit is passed; holds and bytes look through every step.
 */
#include "ui/undo_stack.h"

#include <utility>

namespace rw::ui {

void UndoStack::push(UndoStep step, std::size_t limit) {
  steps_.push_back(std::move(step));
  while (limit > 0 && steps_.size() > limit) steps_.pop_front();
}

UndoStep UndoStack::pop() {
  UndoStep step = std::move(steps_.back());
  steps_.pop_back();
  return step;
}

bool UndoStack::holds(const XmlJournal* changes) const {
  for (const UndoStep& step : steps_)
    if (step.changes.get() == changes) return true;
  return false;
}

std::size_t UndoStack::bytes() const {
  std::size_t total = 0;
  for (const UndoStep& step : steps_)
    if (step.changes) total += step.changes->bytes();
  return total;
}

}  // namespace rw::ui
