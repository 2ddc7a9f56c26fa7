// The people of a document in the people list's order, and the texts a search looks in.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"

namespace rw::ui {

// The list shows at most this many people.
inline constexpr std::size_t kListedPeopleLimit = 500;

// The people of the whole document in the list's order: those with a display name first, then
// by display name with the platform's collation, document order among equals (so entries are
// sorted by rank, then position). Kept between redraws (ui/kept_people_order.h); the texts a
// search looks in are added at the first search.
struct PeopleOrder {
  struct Entry {
    XmlElement* person = nullptr;
    std::string name;      // the display name, empty when the person has none
    std::string haystack;  // lower-cased: name, ID, birth and death dates and places, occupation,
                           // comment and nickname, joined by " | " (see addSearchTexts)
    std::int64_t rank = 0;      // the name's rank (NameRanks), kUnnamedRank for the unnamed
    std::size_t position = 0;   // the person's place among the document's people
  };
  std::vector<Entry> entries;
  bool searchable = false;  // the entries' haystacks are filled
};

// The collation's order of the names it was asked about, by name. A sort whose names are all
// known takes their order from here without asking the collation again: an order of names holds
// for any of them. Names never met before make the collation order the whole list anew, or, for
// a few names, find their place among the known ones (rankOfName). Ranks are spaced kRankGap
// apart when the collation gives them, so that a name placed later fits between two.
struct NameRanks {
  std::unordered_map<std::string, std::int64_t> rank;
  std::vector<std::string> byRank;  // the names known, in the order of their ranks
};
inline constexpr std::int64_t kRankGap = std::int64_t{1} << 20;
inline constexpr std::int64_t kUnnamedRank = INT64_MAX;  // after every name

// The rank of a name: kUnnamedRank for the empty name; the known rank; else the name's place
// among the known names by the collation (one comparison per halving), where it is known from
// then on. When no rank is left between its neighbours, the known names are spaced out again.
std::int64_t rankOfName(NameRanks& names, const std::string& name);

// The text a search looks in for a person, not yet lower-cased.
std::string searchHaystack(const XmlElement& person, std::string_view displayName);
// The people of the document in the list's order (see PeopleOrder), without search texts.
PeopleOrder sortPeople(const GenogramDocument& doc, NameRanks& names);
// Fills the entries' search texts, once.
void addSearchTexts(PeopleOrder& order);
// The entries the list shows for a search text (matched literally, case-insensitively, in the
// haystack), at most kListedPeopleLimit, in the order's order. The empty text keeps everyone;
// any other needs the search texts.
std::vector<const PeopleOrder::Entry*> listedPeople(const PeopleOrder& order, std::string_view searchText);
// Whether a sorts before b in the list.
bool listedBefore(const PeopleOrder::Entry& a, const PeopleOrder::Entry& b);

}  // namespace rw::ui
