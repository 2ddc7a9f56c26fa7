/*
 * Only the top entry is whole: push turns the old top into a difference against the new text, and
 * pop rebuilds the entry below from the text it returns.
 */
#include "ui/snapshots.h"

#include <algorithm>
#include <utility>

namespace rw::ui {

void SnapshotStack::push(std::string text, std::size_t limit) {
  if (!entries_.empty()) {
    // The previous newest text becomes its difference to the new one.
    Entry& older = entries_.back();
    const std::string& old = older.text;
    const std::size_t shortest = std::min(old.size(), text.size());
    std::size_t prefix = 0;
    while (prefix < shortest && old[prefix] == text[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shortest - prefix && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
    older.text = old.substr(prefix, old.size() - prefix - suffix);
    older.prefix = prefix;
    older.suffix = suffix;
  }
  entries_.push_back({std::move(text), 0, 0});
  // Trimming drops the oldest entries, which are differences to newer ones, so the remaining chain
  // can still be rebuilt.
  if (limit > 0 && entries_.size() > limit) entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(limit));
}

std::string SnapshotStack::pop() {
  std::string newest = std::move(entries_.back().text);
  entries_.pop_back();
  if (!entries_.empty()) {
    // The entry below becomes whole again, rebuilt from the text just taken.
    Entry& below = entries_.back();
    std::string whole;
    whole.reserve(below.prefix + below.text.size() + below.suffix);
    whole.append(newest, 0, below.prefix);
    whole += below.text;
    whole.append(newest, newest.size() - below.suffix, below.suffix);
    below = {std::move(whole), 0, 0};
  }
  return newest;
}

std::size_t SnapshotStack::bytes() const {
  std::size_t total = 0;
  for (const Entry& e : entries_) total += e.text.size();
  return total;
}

}  // namespace rw::ui
