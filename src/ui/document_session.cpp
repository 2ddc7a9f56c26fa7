#include "ui/document_session.h"

#include <stdexcept>
#include <utility>

#include "platform/json.h"

namespace rw::ui {

DocumentSession::~DocumentSession() { stopRecording(); }

void DocumentSession::recordInto(UndoStep& step) {
  stopRecording();
  if (!step.changes) return;
  step.changes->record();
  recording_ = step.changes.get();
}

void DocumentSession::stopRecording() {
  if (recording_) recording_->stop();
  recording_ = nullptr;
}

void DocumentSession::rememberBeforeEdit() {
  stopRecording();
  UndoStep step;
  if (doc_.root) step.changes = std::make_unique<XmlJournal>(*doc_.root);
  else step.replaced = GenogramDocument();  // nothing to record in: undo brings back no document
  editRoot_ = doc_.root.get();
  undo_.push(std::move(step), undoLimit);
  redo_.clear();
  recordInto(undo_.top());
  latest_ = undo_.top().changes.get();
  ++revision_;
}

void DocumentSession::finishEdit() {
  if (undo_.empty() || doc_.root.get() == editRoot_) return;
  UndoStep& step = undo_.top();
  if (!step.changes) return;
  // The edit replaced the document: the step keeps the one it replaced, as it was before.
  stopRecording();
  step.replaced = GenogramDocument(step.changes->reclaim(const_cast<XmlElement*>(editRoot_)));
  step.changes.reset();
  latest_ = nullptr;
  editRoot_ = doc_.root.get();
}

void DocumentSession::replace(GenogramDocument doc, std::string name) {
  stopRecording();
  UndoStep step;
  step.replaced = std::move(doc_);
  doc_ = std::move(doc);
  name_ = std::move(name);
  undo_.push(std::move(step), undoLimit);
  redo_.clear();
  latest_ = nullptr;
  ++revision_;
}

bool DocumentSession::undo() { return step(undo_, redo_); }

bool DocumentSession::redo() { return step(redo_, undo_); }

bool DocumentSession::step(UndoStack& from, UndoStack& to) {
  if (from.empty()) return false;
  stopRecording();
  UndoStep step = from.pop();
  if (step.changes) step.changes->swap();
  else std::swap(doc_, *step.replaced);
  to.push(std::move(step), 0);
  recordInto(to.top());
  latest_ = to.top().changes.get();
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
    GenogramDocument doc = GenogramDocument::parse(record["xml"].asString());
    stopRecording();
    undo_.clear();
    redo_.clear();
    latest_ = nullptr;
    doc_ = std::move(doc);
    ++revision_;
    if (record["name"].isString()) name_ = record["name"].asString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace rw::ui
