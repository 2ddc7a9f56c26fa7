#include "ui/document_session.h"

#include <stdexcept>

#include "platform/json.h"

namespace rw::ui {

void DocumentSession::rememberBeforeEdit() {
  undo_.push(doc_.toXml(), undoLimit);
  redo_.clear();
  ++revision_;
}

void DocumentSession::replace(GenogramDocument doc, std::string name) {
  rememberBeforeEdit();
  doc_ = std::move(doc);
  name_ = std::move(name);
}

bool DocumentSession::undo() { return step(undo_, redo_); }

bool DocumentSession::redo() { return step(redo_, undo_); }

bool DocumentSession::step(SnapshotStack& from, SnapshotStack& to) {
  if (from.empty()) return false;
  std::string snapshot = from.pop();
  to.push(doc_.toXml(), undoLimit);
  doc_ = GenogramDocument::parse(std::move(snapshot));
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
    doc_ = std::move(doc);
    ++revision_;
    if (record["name"].isString()) name_ = record["name"].asString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace rw::ui
