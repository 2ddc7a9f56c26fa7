#include "edit/problems.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "edit/day_numbers.h"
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

// What the checks read of a person's dates, read once per run.
struct PersonDates {
  std::string birthText;
  std::string birthKey;
  std::optional<DayRecord> birth;
  std::string deathText;
  std::optional<DayRecord> death;
};

PersonDates readDates(const XmlElement* element) {
  PersonDates dates;
  dates.birthText = pathText(element, "Birth/Date");
  dates.birthKey = dateSortKey(dates.birthText);
  dates.birth = dayRecordOfKey(dates.birthKey);
  dates.deathText = pathText(element, "Death/Date");
  dates.death = dayRecordOf(dates.deathText);
  return dates;
}

using Links = std::vector<const XmlElement*>;

// One parent of a family as the child checks see it.
struct ParentRole {
  const XmlElement* element = nullptr;
  std::string_view role;  // "mother" or "father"
  int ageLimitYears = 0;
  int daysAfterDeath = 0;
};

// A family as its checks see it.
struct FamilyView {
  const XmlElement* family = nullptr;
  std::string id;
  double lineY = 0;                             // the y of the family's centre (y up)
  Links links;                                  // the family's pedigree links, document order
  std::vector<std::string_view> parentIds;      // parentsOf
  std::vector<const XmlElement*> parents;       // the parent elements that exist
  std::vector<const XmlElement*> childLinks;    // the links of childrenOf, in its order
  std::array<ParentRole, 2> roles;              // the mother, then the father
};

// A child of a family with a birth record, for the sibling checks.
struct DatedChild {
  std::string_view id;
  const XmlElement* element = nullptr;
  DayRecord birth;
};

class ProblemSpotter {
 public:
  ProblemSpotter(const GenogramDocument& doc, int today) : doc_(doc), today_(today) {
    indexObjects();
    indexLinks();
  }

  std::vector<Problem> run() {
    const std::vector<XmlElement*> individuals = doc_.individuals();
    individualCount_ = individuals.size();
    for (const XmlElement* person : individuals) checkIndividual(*person);
    for (const XmlElement* family : doc_.families()) checkFamily(*family);
    for (const XmlElement* twin : doc_.twins()) checkTwinDates(*twin);
    return std::move(problems_);
  }

 private:
  // ---- Indexes built once per run ----

  // Every grandchild of the root by its ID, the first in document order winning (as byId).
  void indexObjects() {
    for (const XmlNode& collection : doc_.root->kids) {
      if (!collection.element) continue;
      for (const XmlNode& object : collection.element->kids) {
        if (!object.element) continue;
        const std::string* id = object.element->attrs.find("ID");
        if (id && !id->empty()) byId_.emplace(*id, object.element.get());
      }
    }
  }

  // Pedigree links by individual, family and twin group; and the ids linked otherwise: targets
  // of hyperlink copies and ends of emotional and social relationships.
  void indexLinks() {
    for (const XmlElement* link : doc_.links()) {
      if (std::string_view id = link->attr("Individual"); !id.empty()) linksByIndividual_[id].push_back(link);
      if (std::string_view id = link->attr("Family"); !id.empty()) linksByFamily_[id].push_back(link);
      if (std::string_view id = link->attr("Twin"); !id.empty()) linksByTwin_[id].push_back(link);
    }
    for (const XmlElement* person : doc_.individuals())
      linkedOtherwise_.insert(person->attr("IndividualInternalHyperlink"));
    for (const auto& relationships : {doc_.emotional(), doc_.socialRel()}) {
      for (const XmlElement* relationship : relationships) {
        linkedOtherwise_.insert(relationship->attr("Entity1"));
        linkedOtherwise_.insert(relationship->attr("Entity2"));
      }
    }
    linkedOtherwise_.erase(std::string_view());
  }

  const XmlElement* element(std::string_view id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
  }

  const Links& linksOf(const std::unordered_map<std::string_view, Links>& index, std::string_view id) const {
    static const Links kNone;
    auto found = index.find(id);
    return found == index.end() ? kNone : found->second;
  }

  // The dates of an individual are read in the individual pass; any other element found by an
  // id is read when first asked for.
  const PersonDates& datesOf(const XmlElement* element) {
    auto found = dates_.find(element);
    if (found == dates_.end()) found = dates_.emplace(element, readDates(element)).first;
    return found->second;
  }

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

  void report(ProblemCategory category, std::string id, std::string message) {
    problems_.push_back({category, std::move(id), std::move(message)});
  }

  // ---- Per individual ----

  void checkIndividual(const XmlElement& person) {
    const std::string id = keyOf(person);
    const PersonDates& dates = datesOf(&person);
    checkDateText(person, id, dates.birthText, dates.birth.has_value(), "birth");  // 1
    checkDateText(person, id, dates.deathText, dates.death.has_value(), "death");
    checkDiedBeforeBorn(person, id, dates);                                        // 2
    checkTooOldToBeAlive(person, id, dates);                                       // 3
    const Links& links = linksOf(linksByIndividual_, person.attr("ID"));
    checkBiologicalFamilies(person, id, links);                                    // 4
    checkUnlinked(person, id, links);                                              // 5
    checkPetAdoption(person, id, links);                                           // 6
  }

  // 1. A date text that names no year and no month.
  void checkDateText(const XmlElement& person, const std::string& id, const std::string& text, bool readable,
                     std::string_view which) {
    if (text.empty() || readable || hasMonthWord(text)) return;
    report(ProblemCategory::data, id,
           "The date '" + text + "' is invalid for the " + std::string(which) + " of " + nameOf(&person, id));
  }

  // 2.
  void checkDiedBeforeBorn(const XmlElement& person, const std::string& id, const PersonDates& dates) {
    if (!dates.birth || !dates.death || dates.death->day >= dates.birth->day) return;
    report(ProblemCategory::data, id, nameOf(&person, id) + " died before being born");
  }

  // 3. A living person more than 120 years old.
  void checkTooOldToBeAlive(const XmlElement& person, const std::string& id, const PersonDates& dates) {
    const bool dead = isFlag(pathText(&person, "IsDead")) || firstChild(&person, "Death");
    if (!dates.birth || dead || today_ - dates.birth->day <= kOldestLivingDays) return;
    report(ProblemCategory::data, id,
           nameOf(&person, id) + " is " + ageText(today_ - dates.birth->day) + " old and still alive");
  }

  static int countOfType(const Links& links, std::string_view type) {
    return static_cast<int>(std::count_if(links.begin(), links.end(),
                                          [&](const XmlElement* link) { return link->attr("PedigreeLink") == type; }));
  }

  // 4.
  void checkBiologicalFamilies(const XmlElement& person, const std::string& id, const Links& links) {
    const int biological = countOfType(links, "Biological");
    if (biological <= 1) return;
    report(ProblemCategory::data, id,
           nameOf(&person, id) + " is linked to " + std::to_string(biological) + " biological families");
  }

  // 5. Nobody else in the document is connected to the person in any way.
  void checkUnlinked(const XmlElement& person, const std::string& id, const Links& links) {
    if (!links.empty() || doc_.isHyperlink(&person) || linkedOtherwise_.count(person.attr("ID")) ||
        isFlag(person.attr("IsLabel")) || individualCount_ <= 1)
      return;
    report(ProblemCategory::data, id, nameOf(&person, id) + " is not linked to anyone in the family tree");
  }

  // 6.
  void checkPetAdoption(const XmlElement& person, const std::string& id, const Links& links) {
    if (doc_.gender(&person) != "P" || countOfType(links, "Biological") == 0) return;
    report(ProblemCategory::data, id, "A pet is always 'adopted' by a family (" + nameOf(&person, id) + ")");
  }

  // ---- Per family ----

  FamilyView viewOf(const XmlElement& family) {
    FamilyView view;
    view.family = &family;
    view.id = keyOf(family);
    view.lineY = doc_.pos(&family).y;
    std::string_view familyId = family.attr("ID");
    if (!familyId.empty()) view.links = linksOf(linksByFamily_, familyId);
    for (const XmlElement* link : view.links) {
      if (!isParentLink(link->attr("PedigreeLink"))) {
        view.childLinks.push_back(link);
        continue;
      }
      view.parentIds.push_back(link->attr("Individual"));
      if (const XmlElement* parent = element(link->attr("Individual"))) view.parents.push_back(parent);
    }
    view.roles[0] = {nullptr, "mother", kMotherAgeLimitYears, kMotherDaysAfterDeath};
    view.roles[1] = {nullptr, "father", kFatherAgeLimitYears, kFatherDaysAfterDeath};
    for (const XmlElement* parent : view.parents) {
      const std::string gender = doc_.gender(parent);
      if (gender == "F" && !view.roles[0].element) view.roles[0].element = parent;
      if (gender == "M" && !view.roles[1].element) view.roles[1].element = parent;
    }
    return view;
  }

  void checkFamily(const XmlElement& family) {
    const FamilyView view = viewOf(family);
    checkParentCount(view);               // 7
    checkOneChildWithoutParents(view);    // 8
    checkChildrenWithoutParents(view);    // 9
    checkSameSexParents(view);            // 10
    checkParentsAboveLine(view);          // 11
    checkRepeatedLinks(view);             // 12
    for (const XmlElement* link : view.childLinks) checkChild(view, *link);
    checkSiblings(view);                  // 17, 18
  }

  // 7.
  void checkParentCount(const FamilyView& view) {
    if (view.parentIds.size() <= 2) return;
    report(ProblemCategory::data, view.id, "The family has " + std::to_string(view.parentIds.size()) + " parents");
  }

  // 8.
  void checkOneChildWithoutParents(const FamilyView& view) {
    if (!view.parentIds.empty() || view.childLinks.size() != 1) return;
    report(ProblemCategory::data, view.id, "The family has one child however without parents");
  }

  // 9.
  void checkChildrenWithoutParents(const FamilyView& view) {
    if (!view.parentIds.empty() || view.childLinks.size() < 2) return;
    report(ProblemCategory::data, view.id,
           "The family has " + std::to_string(view.childLinks.size()) + " children however without parents");
  }

  // 10.
  void checkSameSexParents(const FamilyView& view) {
    if (view.parents.size() != 2) return;
    const std::string first = doc_.gender(view.parents[0]);
    const int biological = countOfType(view.links, "Biological");
    if (first.empty() || first != doc_.gender(view.parents[1]) || biological == 0) return;
    report(ProblemCategory::data, view.id,
           "Same sex parents with " + std::to_string(biological) + " biological child" + (biological > 1 ? "ren" : ""));
  }

  // 11.
  void checkParentsAboveLine(const FamilyView& view) {
    for (const XmlElement* parent : view.parents) {
      if (doc_.pos(parent).y >= view.lineY) continue;
      const std::string id = keyOf(*parent);
      report(ProblemCategory::display, id, "The parent " + nameOf(parent, id) + " should appear above the family line");
    }
  }

  // 12.
  void checkRepeatedLinks(const FamilyView& view) {
    std::unordered_set<std::string_view> seen;
    for (const XmlElement* link : view.links) {
      std::string_view individual = link->attr("Individual");
      if (seen.insert(individual).second) continue;
      report(ProblemCategory::data, std::string(individual),
             "Two pedigree links are connecting the same individual with the family");
    }
  }

  // ---- Per child of a family ----

  void checkChild(const FamilyView& view, const XmlElement& link) {
    const std::string id(link.attr("Individual"));
    const XmlElement* child = element(id);
    checkChildBelowLine(view, id, child);  // 13
    if (!child) return;
    const std::optional<DayRecord> birth = datesOf(child).birth;
    if (!birth) return;
    const bool adopted = link.attr("PedigreeLink") == "Adopted";
    for (const ParentRole& parent : view.roles) {
      if (!parent.element) continue;
      const PersonDates& parentDates = datesOf(parent.element);
      checkBornBeforeParent(id, child, birth->day, parent, parentDates);              // 14
      if (adopted) continue;
      checkParentAge(id, child, birth->day, parent, parentDates);                     // 15
      checkBornAfterParentDied(id, child, birth->day, parent, parentDates);           // 16
    }
  }

  // 13.
  void checkChildBelowLine(const FamilyView& view, const std::string& id, const XmlElement* child) {
    if (!child || doc_.pos(child).y <= view.lineY) return;
    report(ProblemCategory::display, id, "The child " + nameOf(child, id) + " should appear below the family line");
  }

  // 14.
  void checkBornBeforeParent(const std::string& id, const XmlElement* child, int born, const ParentRole& parent,
                             const PersonDates& parentDates) {
    if (!parentDates.birth || born - parentDates.birth->day >= 0) return;
    report(ProblemCategory::data, id,
           nameOf(child, id) + " was born " + ageText(parentDates.birth->day - born) + " before her/his " +
               std::string(parent.role));
  }

  // 15. A parent younger than 10 years or older than the parent's limit.
  void checkParentAge(const std::string& id, const XmlElement* child, int born, const ParentRole& parent,
                      const PersonDates& parentDates) {
    if (!parentDates.birth) return;
    const int age = born - parentDates.birth->day;
    if (age < 0 || (age >= kYoungestParentDays && age <= parent.ageLimitYears * 365)) return;
    report(ProblemCategory::data, id,
           nameOf(child, id) + " was born when the " + std::string(parent.role) + " was " + ageText(age) + " old");
  }

  // 16.
  void checkBornAfterParentDied(const std::string& id, const XmlElement* child, int born, const ParentRole& parent,
                                const PersonDates& parentDates) {
    if (!parentDates.death) return;
    const int afterDeath = born - parentDates.death->day;
    if (afterDeath <= parent.daysAfterDeath) return;
    report(ProblemCategory::data, id,
           nameOf(child, id) + " was born " + std::to_string(afterDeath) + " days after her/his " +
               std::string(parent.role) + " died");
  }

  // ---- Siblings ----

  // Whether the earlier child has a link in a twin group that the later child also has a link in.
  bool areTwins(std::string_view earlier, std::string_view later) const {
    const Links& laterLinks = linksOf(linksByIndividual_, later);
    for (const XmlElement* link : linksOf(linksByIndividual_, earlier)) {
      std::string_view twin = link->attr("Twin");
      if (twin.empty()) continue;
      for (const XmlElement* other : laterLinks)
        if (other->attr("Twin") == twin) return true;
    }
    return false;
  }

  // The children with a birth record, each child once, sorted by birth (stable).
  std::vector<DatedChild> datedChildren(const FamilyView& view) {
    std::vector<DatedChild> children;
    std::unordered_set<const XmlElement*> seen;
    for (const XmlElement* link : view.childLinks) {
      std::string_view id = link->attr("Individual");
      const XmlElement* child = element(id);
      if (!child || !seen.insert(child).second) continue;
      if (const std::optional<DayRecord> birth = datesOf(child).birth) children.push_back({id, child, *birth});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const DatedChild& a, const DatedChild& b) { return a.birth.day < b.birth.day; });
    return children;
  }

  void checkSiblings(const FamilyView& view) {
    const std::vector<DatedChild> children = datedChildren(view);
    for (std::size_t i = 1; i < children.size(); ++i) {
      const DatedChild& earlier = children[i - 1];
      const DatedChild& later = children[i];
      if (!earlier.birth.exact || !later.birth.exact) continue;
      checkSameBirthDate(earlier, later);  // 17
      checkSiblingGap(earlier, later);     // 18
    }
  }

  // 17.
  void checkSameBirthDate(const DatedChild& earlier, const DatedChild& later) {
    if (later.birth.day != earlier.birth.day || areTwins(earlier.id, later.id)) return;
    report(ProblemCategory::data, std::string(later.id), "Children having the same date of birth should be twins");
  }

  // 18.
  void checkSiblingGap(const DatedChild& earlier, const DatedChild& later) {
    const int gap = later.birth.day - earlier.birth.day;
    if (gap <= 0 || gap >= kSiblingGapDays || areTwins(earlier.id, later.id)) return;
    report(ProblemCategory::data, std::string(later.id),
           nameOf(later.element, later.id) + " was born " + std::to_string(gap) + " days after an older sibling");
  }

  // ---- Per twin group ----

  // 19. The members' birth dates, where written, give more than one sort key.
  void checkTwinDates(const XmlElement& twin) {
    std::string_view twinId = twin.attr("ID");
    if (twinId.empty()) return;
    std::set<std::string_view> keys;
    for (const XmlElement* link : linksOf(linksByTwin_, twinId)) {
      const XmlElement* member = element(link->attr("Individual"));
      if (!member) continue;
      const PersonDates& dates = datesOf(member);
      if (!dates.birthText.empty()) keys.insert(dates.birthKey);
    }
    if (keys.size() <= 1) return;
    report(ProblemCategory::data, keyOf(twin), "All twins should have the same date of birth");
  }

  const GenogramDocument& doc_;
  const int today_;
  std::size_t individualCount_ = 0;
  std::unordered_map<std::string_view, const XmlElement*> byId_;
  std::unordered_map<std::string_view, Links> linksByIndividual_;
  std::unordered_map<std::string_view, Links> linksByFamily_;
  std::unordered_map<std::string_view, Links> linksByTwin_;
  std::unordered_set<std::string_view> linkedOtherwise_;
  std::unordered_map<const XmlElement*, PersonDates> dates_;
  std::vector<Problem> problems_;
};

}  // namespace

std::string_view categoryName(ProblemCategory category) {
  return category == ProblemCategory::display ? "display" : "data";
}

std::vector<Problem> findProblems(const GenogramDocument& doc, int today) {
  if (!doc.root) return {};
  return ProblemSpotter(doc, today).run();
}

std::vector<Problem> findProblems(const GenogramDocument& doc) { return findProblems(doc, localToday()); }

std::string problemLine(const Problem& problem) {
  std::string line(categoryName(problem.category));
  auto appendField = [&](std::string_view field) {
    line += '\t';
    for (char c : field) line += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
  };
  appendField(problem.id);
  appendField(problem.message);
  return line;
}

}  // namespace rw
