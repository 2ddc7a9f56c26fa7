// A record of the changes made to one tree, from which they can be taken back and made again.
//
// While a journal records, the first change to an element keeps that element's attribute and
// content lists in the journal, exactly as they were, and gives the element copies to change.
// So recording costs what a change touches, not the document, and `swap` puts every touched
// element's kept lists back (the tree is then as it was when recording began) while keeping the
// ones it took, for the next swap. Element identity survives both ways: an element is never
// copied, and pointers to it stay valid.
//
// Once a tree has been recorded, its elements are kept until the whole tree goes (an element
// removed by a change may come back with a swap); lists and texts that no journal and no element
// holds any more are reused as usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/xml.h"

namespace rw {

class XmlJournal {
 public:
  // A journal for the tree that `element` belongs to; it keeps that tree's memory alive.
  explicit XmlJournal(const XmlElement& element);
  ~XmlJournal();
  XmlJournal(const XmlJournal&) = delete;
  XmlJournal& operator=(const XmlJournal&) = delete;

  // Starts recording the tree's changes here; a journal that was recording pauses until stop.
  void record();
  // Stops recording here (the paused journal, if any, records again).
  void stop();
  bool recording() const { return recording_; }

  // Exchanges the touched elements' lists with the kept ones.
  void swap();
  // Whether any element was touched, and which (in the order they were first touched).
  bool empty() const { return kept_.empty(); }
  std::vector<const XmlElement*> touched() const;
  // Those touched (or swapped) after the tree had the change stamp `stamp` (treeChanges): stamps
  // only grow, so a view that noted the stamp learns what changed since.
  std::vector<const XmlElement*> touchedAfter(std::uint64_t stamp) const;
  // Bytes of the lists kept.
  std::size_t bytes() const;
  // The value an attribute of a touched element has in the kept lists (the tree as it was when
  // recording began, or before the last swap); nothing for an element the journal did not touch.
  std::optional<std::string_view> keptAttr(const XmlElement& element, std::string_view name) const;

  // A root element the recorded changes replaced (a document swapped for another inside one
  // change): its state before them is restored and it is handed back with an owner of its own.
  std::unique_ptr<XmlElement> reclaim(XmlElement* root);

 private:
  friend class XmlStore;
  struct Kept {
    XmlElement* element;
    XmlAttrs::Block* attrs;  // as the element's XmlAttrs holds it
    std::uint64_t kids;      // as the element's XmlKids holds it
    std::uint64_t lastTouched;  // the tree's change stamp at the element's latest change
  };
  // Called by the store before the element's lists change.
  void touch(XmlElement& element);

  XmlStore* group_;
  std::vector<Kept> kept_;
  std::unordered_map<const XmlElement*, std::size_t> index_;  // element to its entry in kept_
  XmlJournal* paused_ = nullptr;  // the journal that recorded before this one
  bool recording_ = false;
};

}  // namespace rw
