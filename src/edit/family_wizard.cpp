/*
 * Turns the wizard's input into document edits. childrenFromText reads a child field either as a
 * count or as a list of names. createPlannedFamily builds the two partners and their family
 * through the create operations, then adds the children one at a time, so each child is placed
 * beside the one before it. Finally it arranges all the new ids as a group.
 */
#include "edit/family_wizard.h"

#include <algorithm>

#include "edit/create.h"
#include "layout/arrange_document.h"
#include "model/values.h"

namespace rw {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The names a person gets: nothing when neither is given.
void nameIfGiven(XmlElement& person, const std::string& first, const std::string& last) {
  if (first.empty() && last.empty()) return;
  setNameParts(person, {{"First", first}, {"Last", last}});
}

}  // namespace

std::vector<std::string> childrenFromText(std::string_view text) {
  const std::string_view trimmed = trimWhiteSpace(text);
  if (!trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), isDigit)) {
    // Leading zeros and very long numbers both end at the limit without overflowing.
    int count = 0;
    // Clamping at each step keeps the value at 30 or less, so count * 10 + 9 cannot overflow:
    // "007" gives 7, and "12345" stops at 30.
    for (char digit : trimmed) count = std::min(kMostUnnamedChildren, count * 10 + (digit - '0'));
    return std::vector<std::string>(static_cast<std::size_t>(count));
  }
  std::vector<std::string> names;
  std::size_t start = 0;
  // The <= also visits the empty part after a trailing comma, which is then dropped: "Ann, ,Bo,"
  // gives Ann and Bo.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = trimWhiteSpace(text.substr(start, comma - start));
    if (!part.empty()) names.emplace_back(part);
    start = comma + 1;
  }
  return names;
}

std::vector<std::string> createPlannedFamily(GenogramDocument& doc, const FamilyPlan& plan, Point centre,
                                             const std::string& map) {
  XmlElement& father = newIndividual(doc, "M", {snapToGrid(centre.x - 40), snapToGrid(centre.y)}, map);
  XmlElement& mother = newIndividual(doc, "F", {snapToGrid(centre.x + 40), snapToGrid(centre.y)}, map);
  nameIfGiven(father, plan.fatherFirst, plan.fatherLast);
  nameIfGiven(mother, plan.motherFirst, plan.motherLast);
  // The family must exist before the children, because newChild places each one under its couple
  // line.
  XmlElement& family = newFamily(doc, {&father, &mother}, map, plan.relation);

  std::vector<std::string> ids{std::string(father.attr("ID")), std::string(mother.attr("ID"))};
  auto addChildren = [&](const std::vector<std::string>& names, std::string_view gender) {
    for (const std::string& first : names) {
      XmlElement& child = newChild(doc, family, gender);
      // A named child always takes the father's last name; when that name is empty, setNameParts
      // removes Last.
      if (!first.empty()) setNameParts(child, {{"First", first}, {"Last", plan.fatherLast}});
      ids.emplace_back(child.attr("ID"));
    }
  };
  addChildren(plan.sons, "M");
  addChildren(plan.daughters, "F");
  ids.emplace_back(family.attr("ID"));
  autoArrange(doc, map, ids);
  return ids;
}

}  // namespace rw
