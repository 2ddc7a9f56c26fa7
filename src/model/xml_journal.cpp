/*
 * Implements the journal: the constructor holds the tree's store and makes it keep elements.
 * record installs this journal as the store's recorder, saving the previous one in paused_, and
 * stop puts that one back. The store calls touch before changing an element's lists, and swap
 * exchanges the lists held with the ones kept. The destructor stops recording, frees the kept
 * lists and drops the store.
 */
#include "model/xml_journal.h"

#include <utility>

#include "model/xml_store.h"

namespace rw {

XmlJournal::XmlJournal(const XmlElement& element) : group_(&XmlStore::of(element)) {
  group_->hold();
  group_->keepsElements_ = true;
}

XmlJournal::~XmlJournal() {
  stop();
  XmlStore& store = *group_->group();
  for (const Kept& k : kept_) {
    store.freeAttrs(k.attrs);
    store.freeKids(k.kids);
  }
  store.drop();
}

void XmlJournal::record() {
  XmlStore& store = *group_->group();
  if (recording_) return;
  paused_ = store.recording_;
  store.recording_ = this;
  recording_ = true;
}

void XmlJournal::stop() {
  if (!recording_) return;
  XmlStore& store = *group_->group();
  // Only restores the paused journal if no later journal has replaced this one as recorder.
  if (store.recording_ == this) store.recording_ = paused_;
  paused_ = nullptr;
  recording_ = false;
}

void XmlJournal::touch(XmlElement& element) {
  const std::uint64_t stamp = group_->group()->changes_;
  // A repeat touch only refreshes the stamp, since the first touch already kept the lists as they
  // were.
  if (auto it = index_.find(&element); it != index_.end()) {
    kept_[it->second].lastTouched = stamp;
    return;
  }
  index_.emplace(&element, kept_.size());
  // The held lists must be saved before copyListsForChange gives the element copies, or the kept
  // entry would hold the changed ones.
  kept_.push_back({&element, XmlStore::attrsHeld(element), XmlStore::kidsHeld(element), stamp});
  group_->group()->copyListsForChange(element);
}

void XmlJournal::swap() {
  // A fresh stamp makes touchedAfter report every swapped element for any earlier noted stamp.
  const std::uint64_t stamp = XmlStore::nextChange();
  group_->group()->changes_ = stamp;
  for (Kept& k : kept_) {
    std::swap(XmlStore::attrsHeld(*k.element), k.attrs);
    std::swap(XmlStore::kidsHeld(*k.element), k.kids);
    k.lastTouched = stamp;
  }
}

std::vector<const XmlElement*> XmlJournal::touchedAfter(std::uint64_t stamp) const {
  std::vector<const XmlElement*> out;
  for (const Kept& k : kept_)
    if (k.lastTouched > stamp) out.push_back(k.element);
  return out;
}

std::optional<std::string_view> XmlJournal::keptAttr(const XmlElement& element, std::string_view name) const {
  auto it = index_.find(&element);
  if (it == index_.end()) return std::nullopt;
  return XmlStore::attrsView(kept_[it->second].attrs).get(name);
}

std::vector<const XmlElement*> XmlJournal::touched() const {
  std::vector<const XmlElement*> out;
  out.reserve(kept_.size());
  for (const Kept& k : kept_) out.push_back(k.element);
  return out;
}

std::size_t XmlJournal::bytes() const {
  std::size_t total = 0;
  for (const Kept& k : kept_) total += XmlStore::heldBytes(k.attrs, k.kids);
  return total;
}

std::unique_ptr<XmlElement> XmlJournal::reclaim(XmlElement* root) {
  if (!root) return nullptr;
  stop();
  swap();
  // Takes a hold on the root's store before the returned pointer owns root.
  XmlStore::of(*root).hold();
  return std::unique_ptr<XmlElement>(root);
}

}  // namespace rw
