// The open document and what travels with it: its file name, the undo and redo stacks of earlier
// states (whole XML texts), and the recovery copy that lets the next start reopen it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"
#include "ui/snapshots.h"

namespace rw::ui {

class DocumentSession {
 public:
  static constexpr std::size_t undoLimit = 200;
  static constexpr std::string_view untitledName = "Untitled.gno";

  const GenogramDocument& document() const { return doc_; }
  GenogramDocument& document() { return doc_; }
  const std::string& name() const { return name_; }
  void rename(std::string name) { name_ = std::move(name); }

  // The state before an edit goes on the undo stack (the oldest beyond undoLimit goes) and the
  // redo stack empties.
  void rememberBeforeEdit();
  // Makes `doc` the document under `name`, the current one undoable.
  void replace(GenogramDocument doc, std::string name);
  // Move one state between the stacks; false (nothing changes) when the source stack is empty.
  bool undo();
  bool redo();

  const SnapshotStack& undoStack() const { return undo_; }
  const SnapshotStack& redoStack() const { return redo_; }

  // The recovery copy: a JSON record {"xml", "name"} of the document and its name.
  std::string recoveryRecord() const;
  // Takes the document and name of a recovery record; false (nothing changes) when the record is
  // not JSON or its XML cannot be read.
  bool restore(std::string_view record);

 private:
  // Takes the newest state off `from`, putting the current one on `to`.
  bool step(SnapshotStack& from, SnapshotStack& to);

  GenogramDocument doc_ = GenogramDocument::blank();
  std::string name_{untitledName};
  SnapshotStack undo_, redo_;
};

}  // namespace rw::ui
