/*
 * Orders the people list by name. A first collation ranks all names kRankGap apart, and later new
 * names are fitted between known ranks by a binary search without collating again. When two
 * neighbouring ranks leave no room, all ranks are spaced out again. Entries sort by rank, then by
 * document position; search texts are built in lower case only when asked for, and the listing is
 * capped.
 */
#include "ui/people_order.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "model/values.h"

namespace rw::ui {

std::string searchHaystack(const XmlElement& person, std::string_view displayName) {
  // For example: the display name, " | ", the ID, then " | " and the text at each of the seven
  // paths in turn.
  std::string haystack(displayName);
  haystack += " | ";
  haystack += person.attr("ID");
  for (std::string_view path :
       {"Birth/Date", "Birth/Place", "Death/Date", "Death/Place", "Occupation", "Comment", "Name/Nick"}) {
    haystack += " | ";
    haystack += pathText(&person, path);
  }
  return haystack;
}

bool listedBefore(const PeopleOrder::Entry& a, const PeopleOrder::Entry& b) {
  // Equal ranks keep document order.
  return a.rank != b.rank ? a.rank < b.rank : a.position < b.position;
}

namespace {

// The ranks of the names from what the collation said before, when it knew every one.
std::optional<std::vector<std::int64_t>> knownRanks(const std::vector<std::string>& names, const NameRanks& known) {
  std::vector<std::int64_t> ranks;
  ranks.reserve(names.size());
  for (const std::string& name : names) {
    if (name.empty()) {
      // Empty names take kUnnamedRank and are never looked up.
      ranks.push_back(kUnnamedRank);
      continue;
    }
    auto it = known.rank.find(name);
    // One unknown name is enough to give up, and the caller then collates the whole list.
    if (it == known.rank.end()) return std::nullopt;
    ranks.push_back(it->second);
  }
  return ranks;
}

// The collation's ranks of the names (one call for the whole list), which become the known ones.
std::vector<std::int64_t> collatedRanks(const std::vector<std::string>& names, NameRanks& known) {
  const std::vector<int> collated = compareTextRanks(names);
  std::vector<std::int64_t> ranks(names.size(), kUnnamedRank);
  known.rank.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    // Spacing ranks kRankGap apart leaves room to fit later names between them.
    ranks[i] = collated[i] * kRankGap;
    known.rank.emplace(names[i], ranks[i]);
  }
  std::vector<std::pair<std::int64_t, const std::string*>> sorted;
  sorted.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty()) sorted.emplace_back(ranks[i], &names[i]);
  // Sorted by rank, then by text, so repeated names sit side by side and byRank keeps each
  // distinct name once, in rank order.
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : *a.second < *b.second; });
  known.byRank.clear();
  known.byRank.reserve(known.rank.size());
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (i == 0 || *sorted[i].second != *sorted[i - 1].second) known.byRank.push_back(*sorted[i].second);
  return ranks;
}

// Ranks kRankGap apart again, in the same order, names that shared a rank still sharing one.
void spaceOut(NameRanks& known) {
  // Ranks are renumbered from 0. For example, ranks 5, 5 and 7 become 0, 0 and kRankGap, since
  // next starts at -kRankGap.
  std::int64_t previous = 0, next = -kRankGap;
  for (std::size_t i = 0; i < known.byRank.size(); ++i) {
    std::int64_t& rank = known.rank.at(known.byRank[i]);
    if (i == 0 || rank != previous) next += kRankGap;
    previous = rank;
    rank = next;
  }
}

}  // namespace

std::int64_t rankOfName(NameRanks& known, const std::string& name) {
  if (name.empty()) return kUnnamedRank;
  if (auto it = known.rank.find(name); it != known.rank.end()) return it->second;
  std::vector<std::string>& byRank = known.byRank;
  // The first known name that does not sort before this one.
  const auto at = std::partition_point(byRank.begin(), byRank.end(),
                                       [&](const std::string& other) { return compareText(other, name) < 0; });
  std::int64_t rank;
  if (at != byRank.end() && compareText(*at, name) == 0) {
    rank = known.rank.at(*at);  // the collation holds them equal
  } else {
    // At either end there is no neighbour, so a rank one gap beyond the other side is used. For
    // example, neighbours 4 and 9 give 4 + 5 / 2 = 6.
    const std::int64_t below = at == byRank.begin() ? -kRankGap : known.rank.at(*(at - 1));
    const std::int64_t above = at == byRank.end() ? below + 2 * kRankGap : known.rank.at(*at);
    // A gap under 2 leaves no whole number strictly between the neighbours, so all ranks are
    // spaced out and the name is placed again.
    if (above - below < 2) {
      spaceOut(known);
      return rankOfName(known, name);
    }
    rank = below + (above - below) / 2;
  }
  known.rank.emplace(name, rank);
  // Inserting at `at` keeps byRank sorted for later searches.
  byRank.insert(at, name);
  return rank;
}

PeopleOrder sortPeople(const GenogramDocument& doc, NameRanks& known) {
  std::vector<XmlElement*> people = doc.people();
  std::vector<std::string> names;
  names.reserve(people.size());
  // People are no hyperlinks, so their names need no lookup of the person a copy stands for.
  for (const XmlElement* person : people) names.push_back(doc.displayName(person));
  // Known ranks are reused when they cover every name; otherwise one collation replaces everything
  // known.
  std::optional<std::vector<std::int64_t>> ranks = knownRanks(names, known);
  if (!ranks) ranks = collatedRanks(names, known);
  std::vector<std::size_t> indices(people.size());
  std::iota(indices.begin(), indices.end(), 0);
  // The stable sort keeps document order among equal ranks; each entry records its index as its
  // position.
  std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) { return (*ranks)[a] < (*ranks)[b]; });
  PeopleOrder order;
  order.entries.reserve(people.size());
  for (std::size_t i : indices) order.entries.push_back({people[i], std::move(names[i]), {}, (*ranks)[i], i});
  return order;
}

void addSearchTexts(PeopleOrder& order) {
  // sortPeople leaves the search texts empty, and the flag keeps them from being built twice.
  if (order.searchable) return;
  for (PeopleOrder::Entry& entry : order.entries) entry.haystack = lowerCase(searchHaystack(*entry.person, entry.name));
  order.searchable = true;
}

std::vector<const PeopleOrder::Entry*> listedPeople(const PeopleOrder& order, std::string_view searchText) {
  std::vector<const PeopleOrder::Entry*> listed;
  const std::string wanted = lowerCase(searchText);
  for (const PeopleOrder::Entry& entry : order.entries) {
    // The cap is checked before each entry, so at most kListedPeopleLimit entries are listed.
    if (listed.size() == kListedPeopleLimit) break;
    // An empty search lists every entry up to the cap; the search text is lower-cased just as the
    // search texts are.
    if (wanted.empty() || entry.haystack.find(wanted) != std::string::npos) listed.push_back(&entry);
  }
  return listed;
}

}  // namespace rw::ui
