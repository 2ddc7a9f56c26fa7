// The selected objects: object keys in the order they were selected, without duplicates. Keys are
// resolved against the document when asked, so a key whose object went away is simply skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw::ui {

class Selection {
 public:
  const std::vector<std::string>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  bool contains(std::string_view key) const;

  void clear() { keys_.clear(); }
  // Replaces the selection; repeated keys are kept once, at their first place.
  void replace(std::vector<std::string> keys);
  void add(std::string key);
  // Adds the key when it is not selected, removes it when it is.
  void toggle(const std::string& key);
  // Removes every key that no longer resolves in the document.
  void keepResolvable(const GenogramDocument& doc);

  // The elements the keys resolve to, in selection order; unresolvable keys are skipped.
  std::vector<XmlElement*> objects(const GenogramDocument& doc) const;
  // Those of them that are individuals.
  std::vector<XmlElement*> people(const GenogramDocument& doc) const;
  // The only resolved element when exactly one resolves and, when a tag is given, it has that
  // tag; else null.
  XmlElement* single(const GenogramDocument& doc, std::string_view tag = {}) const;

 private:
  std::vector<std::string> keys_;
};

}  // namespace rw::ui
