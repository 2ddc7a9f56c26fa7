/*
 * Holds the open document with undo and redo stacks whose steps either record changes in an
 * `XmlJournal` or keep a whole replaced document. `rememberBeforeEdit` pushes a step whose journal
 * records the tree from then on, and `finishEdit` turns it into a replaced-document step when the
 * edit swapped the root. `undo` and `redo` exchange a step's state with the document and start
 * recording into the step they moved. `recording_` points into that step's journal. `followFrom`
 * notes the previous journal, stamp and kind of step, so that `journalsSince` can answer across
 * exactly one revision. Every change of state increments `revision_`.
 */
#include "ui/document_session.h"

#include <stdexcept>
#include <utility>

#include "platform/json.h"

namespace rw::ui {

// Stops the journal recording into the tree before the stacks that own it are destroyed.
DocumentSession::~DocumentSession() { stopRecording(); }

void DocumentSession::recordInto(UndoStep& step) {
  stopRecording();
  // A replaced-document step has no journal, so `recording_` stays null and `journalsSince` cannot
  // answer until the next recorded step.
  if (!step.changes) return;
  step.changes->record();
  recording_ = step.changes.get();
}

void DocumentSession::stopRecording() {
  if (recording_) recording_->stop();
  recording_ = nullptr;
}

void DocumentSession::followFrom(const XmlJournal* before, std::uint64_t stampBefore, bool recordedStep) {
  // The earlier journal is kept only while a stack still owns it; a step dropped by `undoLimit` or
  // by clearing redo would leave it dangling.
  recordedBefore_ = before && (undo_.holds(before) || redo_.holds(before)) ? before : nullptr;
  stampBeforeStep_ = stampBefore;
  recordedStep_ = recordedStep;
}

std::uint64_t DocumentSession::stamp() const { return doc_.root ? treeChanges(*doc_.root) : 0; }

DocumentSession::Moment DocumentSession::moment() const {
  return {revision_, doc_.root.get(), stamp()};
}

std::optional<std::vector<const XmlJournal*>> DocumentSession::journalsSince(const Moment& then) const {
  using Journals = std::vector<const XmlJournal*>;
  if (!doc_.root || then.root != doc_.root.get()) return std::nullopt;
  if (then.stamp == treeChanges(*doc_.root)) return Journals();
  if (!recording_) return std::nullopt;
  // Within one revision the same journal records from its start to its end.
  if (then.revision == revision_) return Journals{recording_};
  // Moments two or more revisions back, or a step that swapped whole documents, are beyond the
  // records.
  if (then.revision + 1 != revision_ || !recordedStep_) return std::nullopt;
  // Nothing changed between then and the step (the first edit after an open): what records now.
  if (then.stamp == stampBeforeStep_) return Journals{recording_};
  if (!recordedBefore_) return std::nullopt;
  // An undo or redo records into the same step it just swapped, so the journal appears once.
  if (recordedBefore_ == recording_) return Journals{recording_};
  return Journals{recordedBefore_, recording_};
}

std::optional<std::vector<const XmlElement*>> DocumentSession::touchedSince(const Moment& then) const {
  const std::optional<std::vector<const XmlJournal*>> journals = journalsSince(then);
  if (!journals) return std::nullopt;
  std::vector<const XmlElement*> touched;
  for (const XmlJournal* journal : *journals) {
    const std::vector<const XmlElement*> some = journal->touchedAfter(then.stamp);
    touched.insert(touched.end(), some.begin(), some.end());
  }
  return touched;
}

void DocumentSession::rememberBeforeEdit() {
  const XmlJournal* before = recording_;
  // Captured before `stopRecording` and the push, which end the journal recording up to now.
  const std::uint64_t stampBefore = stamp();
  stopRecording();
  UndoStep step;
  // An empty document has no root to record in, so the step keeps a fresh document instead.
  if (doc_.root) step.changes = std::make_unique<XmlJournal>(*doc_.root);
  else step.replaced = GenogramDocument();  // nothing to record in: undo brings back no document
  editRoot_ = doc_.root.get();
  undo_.push(std::move(step), undoLimit);
  redo_.clear();
  recordInto(undo_.top());
  // Called after the push and the redo clear, so a previous journal that has just been dropped is
  // forgotten rather than kept.
  followFrom(before, stampBefore, true);
  ++revision_;
}

void DocumentSession::finishEdit() {
  if (undo_.empty() || doc_.root.get() == editRoot_) return;
  UndoStep& step = undo_.top();
  if (!step.changes) return;
  // The edit replaced the document: the step keeps the one it replaced, as it was before.
  stopRecording();
  // The journal hands back the root the edit began with, and it becomes the document this step
  // restores.
  step.replaced = GenogramDocument(step.changes->reclaim(const_cast<XmlElement*>(editRoot_)));
  step.changes.reset();
  editRoot_ = doc_.root.get();
  followFrom(nullptr, 0, false);
}

void DocumentSession::replace(GenogramDocument doc, std::string name) {
  stopRecording();
  UndoStep step;
  step.replaced = std::move(doc_);
  doc_ = std::move(doc);
  name_ = std::move(name);
  undo_.push(std::move(step), undoLimit);
  redo_.clear();
  // A swap of whole documents is not in any record, so `touchedSince` answers nothing across it.
  followFrom(nullptr, 0, false);
  ++revision_;
}

bool DocumentSession::undo() { return step(undo_, redo_); }

bool DocumentSession::redo() { return step(redo_, undo_); }

bool DocumentSession::step(UndoStack& from, UndoStack& to) {
  if (from.empty()) return false;
  const XmlJournal* before = recording_;
  const std::uint64_t stampBefore = stamp();
  stopRecording();
  UndoStep step = from.pop();
  // A swap of recorded changes touches what its journal holds; a swap of documents is no change
  // of this tree that any record tells.
  const bool recorded = step.changes != nullptr;
  // A journal swaps its recorded changes in the tree; a replaced-document step exchanges the whole
  // document.
  if (step.changes) step.changes->swap();
  else std::swap(doc_, *step.replaced);
  to.push(std::move(step), 0);
  recordInto(to.top());
  followFrom(before, stampBefore, recorded);
  ++revision_;
  return true;
}

std::string DocumentSession::recoveryRecord() const {
  json::Value record = json::Value::object();
  record.set("xml", json::Value::string(doc_.toXml()));
  record.set("name", json::Value::string(name_));
  return json::write(record);
}

bool DocumentSession::restore(std::string_view text) {
  try {
    json::Value record = json::parse(text);
    // Parsing can throw before anything is touched, so a bad record leaves the stacks and the
    // document as they were.
    GenogramDocument doc = GenogramDocument::parse(record["xml"].asString());
    stopRecording();
    undo_.clear();
    redo_.clear();
    doc_ = std::move(doc);
    followFrom(nullptr, 0, false);
    ++revision_;
    // A record without a string name keeps the current name.
    if (record["name"].isString()) name_ = record["name"].asString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace rw::ui
