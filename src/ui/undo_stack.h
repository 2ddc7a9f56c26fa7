// The undo and redo stacks. A step is the record of one change of the document's tree (the lists
// of the elements it touched, as they were: model/xml_journal.h), or, when a document took the
// place of another (open, import, new), the document it replaced. Undo and redo exchange a step's
// content with the document's, so a step costs what its change touched, not the document.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>

#include "model/document.h"
#include "model/xml_journal.h"

namespace rw::ui {

struct UndoStep {
  std::unique_ptr<XmlJournal> changes;       // the changes of one edit of the document's tree
  std::optional<GenogramDocument> replaced;  // or the whole document it replaced
};

class UndoStack {
 public:
  // Puts a step on top; beyond `limit` steps (0: no limit) the oldest goes.
  void push(UndoStep step, std::size_t limit);
  // Takes the newest step off; the stack must not be empty.
  UndoStep pop();
  UndoStep& top() { return steps_.back(); }
  std::size_t size() const { return steps_.size(); }
  bool empty() const { return steps_.empty(); }
  // Whether one of the steps holds the journal.
  bool holds(const XmlJournal* changes) const;
  void clear() { steps_.clear(); }
  // Bytes the steps' records hold (replaced documents not counted).
  std::size_t bytes() const;

 private:
  std::deque<UndoStep> steps_;
};

}  // namespace rw::ui
