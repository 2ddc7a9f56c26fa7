// An index of a document's pedigree for operations that follow many links (the problem spotter):
// every object with an ID, every pedigree link with the objects it names, the links naming each
// object, and the facts of people (dates, gender, height) read once. Built at the start of the
// operation and dropped at its end, so its cost grows with the document, not with its square;
// valid only while the document does not change.
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/day_numbers.h"
#include "model/id_table.h"
#include "model/document.h"

namespace rw {

// What the checks read of a person.
struct PersonFacts {
  std::string birthText;  // Birth/Date
  std::string birthKey;   // its dateSortKey
  std::optional<DayRecord> birth;
  std::string deathText;  // Death/Date
  std::optional<DayRecord> death;
  bool dead = false;   // IsDead is "Y" or there is a Death element
  std::string gender;  // as GenogramDocument::gender
  double y = 0;        // of its Position (y up), as GenogramDocument::pos
};

// Reads the facts of an element.
PersonFacts readPersonFacts(const GenogramDocument& doc, const XmlElement* element);

// A pedigree link: its texts, and the entries its Individual, Family and Twin name (-1 where no
// object has that ID).
struct LinkRecord {
  std::string_view individualId;
  std::string_view type;
  std::string_view twin;
  int individual = -1;
  int family = -1;
  int twinGroup = -1;
};

class PedigreeIndex {
 public:
  explicit PedigreeIndex(const GenogramDocument& doc);

  // The entry of an ID: the first object in document order that carries it, as byId finds it;
  // -1 for none and for the empty ID. Entries are numbered from 0.
  int entryOf(std::string_view id) const;
  const XmlElement* element(int entry) const { return entries_[entry].element; }
  // Whether an individual's IndividualInternalHyperlink, or an end (Entity1, Entity2) of an
  // emotional or social relationship, names the entry.
  bool linkedOtherwise(int entry) const { return entries_[entry].linkedOtherwise; }

  // Every pedigree link in document order.
  const std::vector<LinkRecord>& links() const { return links_; }
  // The indices (into links()) of the links whose Individual, Family or Twin names the entry, in
  // document order; empty for -1.
  std::span<const int> linksOfIndividual(int entry) const { return ofEntry(byIndividual_, entry); }
  std::span<const int> linksOfFamily(int entry) const { return ofEntry(byFamily_, entry); }
  std::span<const int> linksOfTwin(int entry) const { return ofEntry(byTwin_, entry); }

  // The facts of the entry's element, read when first asked for; the reference stays valid.
  const PersonFacts& facts(int entry);

 private:
  struct Entry {
    const XmlElement* element = nullptr;
    int facts = -1;  // index into facts_, -1 until read
    bool linkedOtherwise = false;
  };
  // For every entry, the indices of the links naming it, all in one array: entry e's list is
  // items[start[e]] to items[start[e + 1]].
  struct LinkLists {
    std::vector<int> start;
    std::vector<int> items;
  };

  void indexObjects();
  void readLinks();
  LinkLists listLinks(int LinkRecord::*names) const;
  void markLinkedOtherwise();
  static std::span<const int> ofEntry(const LinkLists& lists, int entry);

  const GenogramDocument& doc_;
  IdTable entryById_;
  std::vector<Entry> entries_;
  std::vector<LinkRecord> links_;
  LinkLists byIndividual_, byFamily_, byTwin_;
  std::deque<PersonFacts> facts_;  // a deque: facts handed out stay where they are
};

}  // namespace rw
