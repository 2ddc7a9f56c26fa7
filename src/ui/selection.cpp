/*
 * Keeps the selection as a plain vector of keys that is searched linearly. contains, add and
 * toggle work on keys alone, while objects, people and single resolve the keys against the
 * document on each call.
 */
#include "ui/selection.h"

#include <algorithm>

namespace rw::ui {

bool Selection::contains(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void Selection::replace(std::vector<std::string> keys) {
  keys_.clear();
  // The keys are taken by value, so their strings are moved in rather than copied.
  for (auto& key : keys) add(std::move(key));
}

void Selection::add(std::string key) {
  if (!contains(key)) keys_.push_back(std::move(key));
}

void Selection::toggle(const std::string& key) {
  auto it = std::find(keys_.begin(), keys_.end(), key);
  // Unlike add, toggle appends a returning key at the end, so a key toggled off and on again moves
  // to the newest place.
  if (it == keys_.end()) keys_.push_back(key);
  else keys_.erase(it);
}

void Selection::keepResolvable(const GenogramDocument& doc) {
  std::erase_if(keys_, [&doc](const std::string& key) { return !findObject(doc, key); });
}

std::vector<XmlElement*> Selection::objects(const GenogramDocument& doc) const {
  std::vector<XmlElement*> found;
  for (const auto& key : keys_)
    if (FoundObject object = findObject(doc, key)) found.push_back(object.object);
  return found;
}

std::vector<XmlElement*> Selection::people(const GenogramDocument& doc) const {
  std::vector<XmlElement*> found;
  for (XmlElement* object : objects(doc))
    if (object->tag == "Individual") found.push_back(object);
  return found;
}

XmlElement* Selection::single(const GenogramDocument& doc, std::string_view tag) const {
  std::vector<XmlElement*> found = objects(doc);
  // Counts resolved objects, not keys, so with two keys where one no longer resolves, the other is
  // still returned.
  if (found.size() != 1) return nullptr;
  if (!tag.empty() && found[0]->tag != tag) return nullptr;
  return found[0];
}

}  // namespace rw::ui
