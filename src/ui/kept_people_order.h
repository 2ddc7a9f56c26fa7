// The people list's order kept from one redraw to the next and brought up to date from what a
// change touched, so that a change costs what it touched rather than every person's name.
//
// Each element of every individual's subtree is known with its individual, so the touched
// elements name the people whose entries are made again. A change that touched no individual,
// nothing inside one and not the Individuals collection keeps the order as it is; a change of a
// few people makes their entries again and moves them to their new place; a change of the
// collection (people added, removed, reordered) walks the collection, keeps the entries of the
// people it still holds and makes only the new ones. What cannot be followed (another document,
// changes that no record tells, the document's name format, many people at once) makes the order
// anew. Either way the order is the one sortPeople makes of the document as it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/document.h"
#include "ui/people_order.h"

namespace rw::ui {

class KeptPeopleOrder {
 public:
  // How the last update went.
  enum class Update { kept, entries, collection, anew };

  // Brings the order up to date with the document: `touched` holds the elements changed since
  // the last update (DocumentSession::touchedSince); without it, the order is made anew.
  const PeopleOrder& update(const GenogramDocument& doc, const std::optional<std::vector<const XmlElement*>>& touched);
  // Forgets the order: the next update makes it anew.
  void clear() { made_ = false; }

  PeopleOrder& order() { return order_; }
  const PeopleOrder& order() const { return order_; }
  Update lastUpdate() const { return last_; }

 private:
  void makeAnew(const GenogramDocument& doc);
  // false when the change cannot be followed.
  bool follow(const GenogramDocument& doc, const std::vector<const XmlElement*>& touched);
  // Makes the entries of the changed people again, each moved to its new place.
  void remakeEntries(const GenogramDocument& doc, const std::vector<const XmlElement*>& changed);
  // Walks the collection: entries of the people it still holds are kept (made again for the
  // changed ones), new people get theirs, and the order is sorted again.
  void followCollection(const GenogramDocument& doc, const std::vector<const XmlElement*>& changed);
  PeopleOrder::Entry entryFor(const GenogramDocument& doc, XmlElement* person, std::size_t position);
  void learnSubtree(const XmlElement& individual);

  PeopleOrder order_;
  NameRanks names_;
  std::unordered_map<const XmlElement*, const XmlElement*> individualOf_;  // every element of
                                                                            // every individual's subtree
  const XmlElement* collection_ = nullptr;  // the Individuals element the order was made from
  std::string nameFormat_;                  // the document's name format then
  bool made_ = false;
  Update last_ = Update::anew;
};

}  // namespace rw::ui
