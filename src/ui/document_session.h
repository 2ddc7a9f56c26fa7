// The open document and what travels with it: its file name, the undo and redo stacks of earlier
// states (ui/undo_stack.h), and the recovery copy that lets the next start reopen it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "ui/undo_stack.h"

namespace rw::ui {

class DocumentSession {
 public:
  static constexpr std::size_t undoLimit = 200;
  static constexpr std::string_view untitledName = "Untitled.gno";

  DocumentSession() = default;
  DocumentSession(const DocumentSession&) = delete;
  DocumentSession& operator=(const DocumentSession&) = delete;
  ~DocumentSession();

  const GenogramDocument& document() const { return doc_; }
  GenogramDocument& document() { return doc_; }
  const std::string& name() const { return name_; }
  void rename(std::string name) { name_ = std::move(name); }

  // A new undo step begins (the oldest beyond undoLimit goes) and the redo stack empties. The
  // step records every change of the document from now on (those made outside edits too, such as
  // switching GenoMaps), until the next step, undo or redo: undoing it returns to this moment.
  void rememberBeforeEdit();
  // Closes the edit that rememberBeforeEdit began: when the edit put another document in place of
  // this one, the step keeps the document it replaced instead.
  void finishEdit();
  // Makes `doc` the document under `name`, the current one undoable.
  void replace(GenogramDocument doc, std::string name);
  // Move one state between the stacks; false (nothing changes) when the source stack is empty.
  bool undo();
  bool redo();

  // Counts the states the document has been in: it grows at every edit, replacement, undo, redo
  // and restore, so a view that holds the document's elements can tell that it must look again.
  std::uint64_t revision() const { return revision_; }

  // A moment of the document, for a view that keeps something made from it: the revision, the
  // root element and the tree's change stamp (treeChanges).
  struct Moment {
    std::uint64_t revision = 0;
    const XmlElement* root = nullptr;
    std::uint64_t stamp = 0;
  };
  Moment moment() const;
  // The elements that changes of the document since `then` touched, as the undo records tell
  // them (in no particular order, with repeats, and with elements no longer in the tree): for
  // changes within the same revision, or across one edit, undo or redo of recorded changes. An
  // empty list when the tree has not changed. Nothing when the records cannot tell: another
  // document, changes while nothing recorded (after an open or a restore), more than one step.
  std::optional<std::vector<const XmlElement*>> touchedSince(const Moment& then) const;
  // The journals whose records make up touchedSince (none when the tree has not changed): what
  // each touched after `then.stamp` (touchedAfter), and what the attributes of those elements
  // were before it.
  std::optional<std::vector<const XmlJournal*>> journalsSince(const Moment& then) const;

  const UndoStack& undoStack() const { return undo_; }
  const UndoStack& redoStack() const { return redo_; }

  // The recovery copy: a JSON record {"xml", "name"} of the document and its name.
  std::string recoveryRecord() const;
  // Takes the document and name of a recovery record (the stacks empty, their steps belonging
  // to the document it replaces); false (nothing changes) when the record is not JSON or its XML
  // cannot be read.
  bool restore(std::string_view record);

 private:
  // Takes the newest step off `from`, exchanges it with the document's state and puts it on `to`.
  bool step(UndoStack& from, UndoStack& to);
  // The step that records the document's changes from now on (none for a replaced document).
  void recordInto(UndoStep& step);
  void stopRecording();
  // After a step from one revision to the next: the journal that recorded before it stays known
  // while a stack keeps it, with the tree's stamp before the step and whether the step changed
  // only what journals recorded.
  void followFrom(const XmlJournal* before, std::uint64_t stampBefore, bool recordedStep);
  std::uint64_t stamp() const;

  GenogramDocument doc_ = GenogramDocument::blank();
  std::string name_{untitledName};
  UndoStack undo_, redo_;
  XmlJournal* recording_ = nullptr;
  const XmlJournal* recordedBefore_ = nullptr;  // recorded the revision before this one (see followFrom)
  bool recordedStep_ = false;                     // the step into this revision is in the records
  std::uint64_t stampBeforeStep_ = 0;              // the tree's change stamp just before that step
  const XmlElement* editRoot_ = nullptr;  // the root an edit began with
  std::uint64_t revision_ = 0;
};

}  // namespace rw::ui
