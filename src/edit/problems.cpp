#include "edit/problems.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <span>

#include "edit/day_numbers.h"
#include "edit/pedigree_index.h"
#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

namespace {

constexpr int kOldestLivingDays = 43830;     // 120 years: older living people are reported
constexpr int kYoungestParentDays = 3650;    // a parent younger than 10 years is reported
constexpr int kMotherAgeLimitYears = 60;     // a mother older than this is reported
constexpr int kFatherAgeLimitYears = 80;
constexpr int kMotherDaysAfterDeath = 0;     // a child born after its mother's death is reported
constexpr int kFatherDaysAfterDeath = 300;   // after its father's, only beyond 300 days
constexpr int kSiblingGapDays = 240;         // siblings born closer together are reported

// A span of days as an age: floor((days + 1) / 365.25) and " years".
std::string ageText(int days) {
  const double years = std::floor((static_cast<double>(days) + 1) / 365.25);
  return std::to_string(static_cast<long long>(years)) + " years";
}

bool isWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Whether some word of the text begins with a month abbreviation ("jan" to "dec", any case): a
// text such as "Mar" names a month without a year, which is not an invalid date.
bool hasMonthWord(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                            "jul", "aug", "sep", "oct", "nov", "dec"};
  for (std::size_t i = 0; i < text.size();) {
    if (!isWordChar(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && isWordChar(text[i])) ++i;
    if (i - start < 3) continue;
    const std::string prefix = asciiLower(text.substr(start, 3));
    if (std::find(kMonths.begin(), kMonths.end(), prefix) != kMonths.end()) return true;
  }
  return false;
}

// One parent of a family as the child checks see it.
struct ParentRole {
  int entry = -1;
  std::string_view role;  // "mother" or "father"
  int ageLimitYears = 0;
  int daysAfterDeath = 0;
};

// A family as its checks see it.
struct FamilyView {
  std::string id;
  double lineY = 0;                   // the y of the family's centre (y up)
  std::span<const int> links;         // its link records, document order
  std::size_t parentLinks = 0;        // parentsOf
  std::vector<int> parents;           // the entries of the parents that exist
  std::vector<int> childLinks;        // the link records of childrenOf, in its order
  std::array<ParentRole, 2> roles;    // the mother, then the father
};

// A child of a family with a birth record, for the sibling checks.
struct DatedChild {
  const LinkRecord* link = nullptr;
  DayRecord birth;
};

// One run of the checks over a document. Each check is a member of its own, numbered in the
// order its problems are listed: per individual 1 to 6, per family 7 to 12, per child of the
// family 13 to 16, per pair of siblings 17 and 18, per twin group 19.
class ProblemSpotter {
 public:
  // A spotter that lists the problems, or one that only counts them (listing false).
  ProblemSpotter(const GenogramDocument& doc, int today, bool listing)
      : doc_(doc), today_(today), listing_(listing), index_(doc) {}

  void run() {
    const std::vector<XmlElement*> individuals = doc_.individuals();
    individualCount_ = individuals.size();
    for (const XmlElement* person : individuals) checkIndividual(*person);
    for (const XmlElement* family : doc_.families()) checkFamily(*family);
    for (const XmlElement* twin : doc_.twins()) checkTwinDates(*twin);
  }
  std::vector<Problem> takeProblems() { return std::move(problems_); }
  std::size_t count() const { return count_; }

 private:
  // ---- Names and keys ----

  std::string keyOf(const XmlElement& object) const {
    std::string_view id = object.attr("ID");
    return id.empty() ? objectKey(doc_, &object) : std::string(id);
  }

  // The display name of the element, or the id when it has none.
  std::string nameOf(const XmlElement* element, std::string_view id) const {
    std::string name = element ? doc_.displayName(element) : std::string();
    return name.empty() ? std::string(id) : name;
  }
  std::string nameOf(int entry, std::string_view id) const { return nameOf(index_.element(entry), id); }

  // Counts a problem; its message is made only when the problems are listed.
  template <class Message>
  void report(ProblemCategory category, std::string id, Message&& message) {
    ++count_;
    if (listing_) problems_.push_back({category, std::move(id), std::string(message())});
  }

  // ---- Per individual ----

  void checkIndividual(const XmlElement& person) {
    const std::string id = keyOf(person);
    const int own = index_.entryOf(person.attr("ID"));
    // The facts of this very element: another object may carry the same ID before it.
    const bool indexed = own >= 0 && index_.element(own) == &person;
    PersonFacts unindexed;
    const PersonFacts& facts = indexed ? index_.facts(own) : (unindexed = readPersonFacts(doc_, &person));
    const std::span<const int> links = index_.linksOfIndividual(own);
    const bool linkedOtherwise = own >= 0 && index_.linkedOtherwise(own);
    checkDateText(person, id, facts.birthText, facts.birth.has_value(), "birth");  // 1
    checkDateText(person, id, facts.deathText, facts.death.has_value(), "death");
    checkDiedBeforeBorn(person, id, facts);                                        // 2
    checkTooOldToBeAlive(person, id, facts);                                       // 3
    checkBiologicalFamilies(person, id, links);                                    // 4
    checkUnlinked(person, id, links, linkedOtherwise);                             // 5
    checkPetAdoption(person, id, facts, links);                                    // 6
  }

  // 1. A date text that names no year and no month.
  void checkDateText(const XmlElement& person, const std::string& id, const std::string& text, bool readable,
                     std::string_view which) {
    if (text.empty() || readable || hasMonthWord(text)) return;
    report(ProblemCategory::data, id, [&] {
      return "The date '" + text + "' is invalid for the " + std::string(which) + " of " + nameOf(&person, id);
    });
  }

  // 2. Death before birth.
  void checkDiedBeforeBorn(const XmlElement& person, const std::string& id, const PersonFacts& facts) {
    if (!facts.birth || !facts.death || facts.death->day >= facts.birth->day) return;
    report(ProblemCategory::data, id, [&] { return nameOf(&person, id) + " died before being born"; });
  }

  // 3. A living person more than 120 years old.
  void checkTooOldToBeAlive(const XmlElement& person, const std::string& id, const PersonFacts& facts) {
    if (!facts.birth || facts.dead || today_ - facts.birth->day <= kOldestLivingDays) return;
    report(ProblemCategory::data, id, [&] {
      return nameOf(&person, id) + " is " + ageText(today_ - facts.birth->day) + " old and still alive";
    });
  }

  int countOfType(std::span<const int> links, std::string_view type) const {
    return static_cast<int>(
        std::count_if(links.begin(), links.end(), [&](int link) { return index_.links()[link].type == type; }));
  }

  // 4. More than one biological family.
  void checkBiologicalFamilies(const XmlElement& person, const std::string& id, std::span<const int> links) {
    const int biological = countOfType(links, "Biological");
    if (biological <= 1) return;
    report(ProblemCategory::data, id, [&] {
      return nameOf(&person, id) + " is linked to " + std::to_string(biological) + " biological families";
    });
  }

  // 5. Nobody else in the document is connected to the person in any way.
  void checkUnlinked(const XmlElement& person, const std::string& id, std::span<const int> links,
                     bool linkedOtherwise) {
    if (!links.empty() || doc_.isHyperlink(&person) || linkedOtherwise || isFlag(person.attr("IsLabel")) ||
        individualCount_ <= 1)
      return;
    report(ProblemCategory::data, id, [&] {
      return nameOf(&person, id) + " is not linked to anyone in the family tree";
    });
  }

  // 6. A pet born into a family.
  void checkPetAdoption(const XmlElement& person, const std::string& id, const PersonFacts& facts,
                        std::span<const int> links) {
    if (facts.gender != "P" || countOfType(links, "Biological") == 0) return;
    report(ProblemCategory::data, id, [&] {
      return "A pet is always 'adopted' by a family (" + nameOf(&person, id) + ")";
    });
  }

  // ---- Per family ----

  // Fills view (its lists reused from family to family, so that they are allocated once).
  void readFamily(const XmlElement& family, FamilyView& view) {
    view.id = keyOf(family);
    view.lineY = doc_.pos(&family).y;
    view.links = index_.linksOfFamily(index_.entryOf(family.attr("ID")));
    view.parentLinks = 0;
    view.parents.clear();
    view.childLinks.clear();
    view.roles[0] = {-1, "mother", kMotherAgeLimitYears, kMotherDaysAfterDeath};
    view.roles[1] = {-1, "father", kFatherAgeLimitYears, kFatherDaysAfterDeath};
    for (int index : view.links) {
      const LinkRecord& link = index_.links()[index];
      if (!isParentLink(link.type)) {
        view.childLinks.push_back(index);
        continue;
      }
      ++view.parentLinks;
      if (link.individual < 0) continue;
      view.parents.push_back(link.individual);
      const std::string& gender = index_.facts(link.individual).gender;
      if (gender == "F" && view.roles[0].entry < 0) view.roles[0].entry = link.individual;
      if (gender == "M" && view.roles[1].entry < 0) view.roles[1].entry = link.individual;
    }
  }

  void checkFamily(const XmlElement& family) {
    readFamily(family, family_);
    const FamilyView& view = family_;
    checkParentCount(view);               // 7
    checkOneChildWithoutParents(view);    // 8
    checkChildrenWithoutParents(view);    // 9
    checkSameSexParents(view);            // 10
    checkParentsAboveLine(view);          // 11
    checkRepeatedLinks(view);             // 12
    for (int link : view.childLinks) checkChild(view, index_.links()[link]);
    checkSiblings(view);                  // 17, 18
  }

  // 7. More than two parents.
  void checkParentCount(const FamilyView& view) {
    if (view.parentLinks <= 2) return;
    report(ProblemCategory::data, view.id, [&] {
      return "The family has " + std::to_string(view.parentLinks) + " parents";
    });
  }

  // 8. One child and no parents.
  void checkOneChildWithoutParents(const FamilyView& view) {
    if (view.parentLinks != 0 || view.childLinks.size() != 1) return;
    report(ProblemCategory::data, view.id, [&] { return "The family has one child however without parents"; });
  }

  // 9. Several children and no parents.
  void checkChildrenWithoutParents(const FamilyView& view) {
    if (view.parentLinks != 0 || view.childLinks.size() < 2) return;
    report(ProblemCategory::data, view.id, [&] {
      return "The family has " + std::to_string(view.childLinks.size()) + " children however without parents";
    });
  }

  // 10. Two parents of the same sex with biological children.
  void checkSameSexParents(const FamilyView& view) {
    if (view.parents.size() != 2) return;
    const std::string& first = index_.facts(view.parents[0]).gender;
    const int biological = countOfType(view.links, "Biological");
    if (first.empty() || first != index_.facts(view.parents[1]).gender || biological == 0) return;
    report(ProblemCategory::data, view.id, [&] {
      return "Same sex parents with " + std::to_string(biological) + " biological child" +
             (biological > 1 ? "ren" : "");
    });
  }

  // 11. A parent drawn below the family line.
  void checkParentsAboveLine(const FamilyView& view) {
    for (int parent : view.parents) {
      if (index_.facts(parent).y >= view.lineY) continue;
      const std::string id = keyOf(*index_.element(parent));
      report(ProblemCategory::display, id, [&] {
        return "The parent " + nameOf(parent, id) + " should appear above the family line";
      });
    }
  }

  // 12. An individual linked to the family twice.
  void checkRepeatedLinks(const FamilyView& view) {
    std::vector<std::string_view>& seen = seenIndividuals_;  // a family has few links
    seen.clear();
    for (int link : view.links) {
      std::string_view individual = index_.links()[link].individualId;
      if (std::find(seen.begin(), seen.end(), individual) == seen.end()) {
        seen.push_back(individual);
        continue;
      }
      report(ProblemCategory::data, std::string(individual), [&] {
        return "Two pedigree links are connecting the same individual with the family";
      });
    }
  }

  // ---- Per child of a family ----

  void checkChild(const FamilyView& view, const LinkRecord& link) {
    const std::string id(link.individualId);
    if (link.individual < 0) return;
    checkChildBelowLine(view, id, link.individual);  // 13
    const std::optional<DayRecord> birth = index_.facts(link.individual).birth;
    if (!birth) return;
    const bool adopted = link.type == "Adopted";
    for (const ParentRole& parent : view.roles) {
      if (parent.entry < 0) continue;
      const PersonFacts& parentFacts = index_.facts(parent.entry);
      checkBornBeforeParent(id, link.individual, birth->day, parent, parentFacts);     // 14
      if (adopted) continue;
      checkParentAge(id, link.individual, birth->day, parent, parentFacts);            // 15
      checkBornAfterParentDied(id, link.individual, birth->day, parent, parentFacts);  // 16
    }
  }

  // 13. A child drawn above the family line.
  void checkChildBelowLine(const FamilyView& view, const std::string& id, int child) {
    if (index_.facts(child).y <= view.lineY) return;
    report(ProblemCategory::display, id, [&] {
      return "The child " + nameOf(child, id) + " should appear below the family line";
    });
  }

  // 14. A child born before the parent.
  void checkBornBeforeParent(const std::string& id, int child, int born, const ParentRole& parent,
                             const PersonFacts& parentFacts) {
    if (!parentFacts.birth || born - parentFacts.birth->day >= 0) return;
    report(ProblemCategory::data, id, [&] {
      return nameOf(child, id) + " was born " + ageText(parentFacts.birth->day - born) + " before her/his " +
             std::string(parent.role);
    });
  }

  // 15. A parent younger than 10 years or older than the parent's limit.
  void checkParentAge(const std::string& id, int child, int born, const ParentRole& parent,
                      const PersonFacts& parentFacts) {
    if (!parentFacts.birth) return;
    const int age = born - parentFacts.birth->day;
    if (age < 0 || (age >= kYoungestParentDays && age <= parent.ageLimitYears * 365)) return;
    report(ProblemCategory::data, id, [&] {
      return nameOf(child, id) + " was born when the " + std::string(parent.role) + " was " + ageText(age) + " old";
    });
  }

  // 16. A child born after the parent's death (the father's within 300 days allowed).
  void checkBornAfterParentDied(const std::string& id, int child, int born, const ParentRole& parent,
                                const PersonFacts& parentFacts) {
    if (!parentFacts.death) return;
    const int afterDeath = born - parentFacts.death->day;
    if (afterDeath <= parent.daysAfterDeath) return;
    report(ProblemCategory::data, id, [&] {
      return nameOf(child, id) + " was born " + std::to_string(afterDeath) + " days after her/his " +
             std::string(parent.role) + " died";
    });
  }

  // ---- Siblings ----

  // Whether the earlier child has a link in a twin group that the later child also has a link in.
  bool areTwins(int earlier, int later) {
    const std::vector<LinkRecord>& links = index_.links();
    for (int link : index_.linksOfIndividual(earlier)) {
      std::string_view twin = links[link].twin;
      if (twin.empty()) continue;
      for (int other : index_.linksOfIndividual(later))
        if (links[other].twin == twin) return true;
    }
    return false;
  }

  // The children with a birth record, each child once, sorted by birth (stable).
  const std::vector<DatedChild>& datedChildren(const FamilyView& view) {
    std::vector<DatedChild>& children = datedChildren_;
    std::vector<int>& seen = seenChildren_;
    children.clear();
    seen.clear();
    for (int index : view.childLinks) {
      const LinkRecord& link = index_.links()[index];
      if (link.individual < 0 || std::find(seen.begin(), seen.end(), link.individual) != seen.end()) continue;
      seen.push_back(link.individual);
      if (const std::optional<DayRecord> birth = index_.facts(link.individual).birth) children.push_back({&link, *birth});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const DatedChild& a, const DatedChild& b) { return a.birth.day < b.birth.day; });
    return children;
  }

  void checkSiblings(const FamilyView& view) {
    const std::vector<DatedChild>& children = datedChildren(view);
    for (std::size_t i = 1; i < children.size(); ++i) {
      const DatedChild& earlier = children[i - 1];
      const DatedChild& later = children[i];
      if (!earlier.birth.exact || !later.birth.exact) continue;
      checkSameBirthDate(earlier, later);  // 17
      checkSiblingGap(earlier, later);     // 18
    }
  }

  // 17. Siblings born the same day who are not twins.
  void checkSameBirthDate(const DatedChild& earlier, const DatedChild& later) {
    if (later.birth.day != earlier.birth.day || areTwins(earlier.link->individual, later.link->individual)) return;
    report(ProblemCategory::data, std::string(later.link->individualId), [&] {
      return "Children having the same date of birth should be twins";
    });
  }

  // 18. Siblings born less than 240 days apart.
  void checkSiblingGap(const DatedChild& earlier, const DatedChild& later) {
    const int gap = later.birth.day - earlier.birth.day;
    if (gap <= 0 || gap >= kSiblingGapDays || areTwins(earlier.link->individual, later.link->individual)) return;
    const std::string id(later.link->individualId);
    report(ProblemCategory::data, id, [&] {
      return nameOf(later.link->individual, id) + " was born " + std::to_string(gap) + " days after an older sibling";
    });
  }

  // ---- Per twin group ----

  // 19. The members' birth dates, where written, give more than one sort key.
  void checkTwinDates(const XmlElement& twin) {
    const int own = index_.entryOf(twin.attr("ID"));
    if (own < 0) return;
    std::set<std::string_view> keys;
    for (int link : index_.linksOfTwin(own)) {
      const int member = index_.links()[link].individual;
      if (member < 0) continue;
      const PersonFacts& facts = index_.facts(member);
      if (!facts.birthText.empty()) keys.insert(facts.birthKey);
    }
    if (keys.size() <= 1) return;
    report(ProblemCategory::data, keyOf(twin), [&] { return "All twins should have the same date of birth"; });
  }

  const GenogramDocument& doc_;
  const int today_;
  const bool listing_;
  PedigreeIndex index_;
  std::size_t individualCount_ = 0;
  // Working lists of the family pass, reused from family to family.
  FamilyView family_;
  std::vector<std::string_view> seenIndividuals_;
  std::vector<DatedChild> datedChildren_;
  std::vector<int> seenChildren_;
  std::vector<Problem> problems_;
  std::size_t count_ = 0;
};

}  // namespace

std::string_view categoryName(ProblemCategory category) {
  return category == ProblemCategory::display ? "display" : "data";
}

std::vector<Problem> findProblems(const GenogramDocument& doc, int today) {
  if (!doc.root) return {};
  ProblemSpotter spotter(doc, today, true);
  spotter.run();
  return spotter.takeProblems();
}

std::size_t countProblems(const GenogramDocument& doc, int today) {
  if (!doc.root) return 0;
  ProblemSpotter spotter(doc, today, false);
  spotter.run();
  return spotter.count();
}

std::vector<Problem> findProblems(const GenogramDocument& doc) { return findProblems(doc, localToday()); }

std::string problemLine(const Problem& problem) {
  std::string line(categoryName(problem.category));
  auto appendField = [&](std::string_view field) {
    line += '\t';
    for (char c : field) line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
  };
  appendField(problem.id);
  appendField(problem.message);
  return line;
}

}  // namespace rw
