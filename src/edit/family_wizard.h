// The family the Family Wizard creates in one edit: two partners, their couple with a relation,
// sons and daughters, named as given and arranged as a group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

// The most unnamed children one whole number asks for.
inline constexpr int kMostUnnamedChildren = 30;

struct FamilyPlan {
  std::string fatherFirst, fatherLast;
  std::string motherFirst, motherLast;
  std::string relation = "Marriage";
  // One entry per child, in order: its first name, or empty for an unnamed child.
  std::vector<std::string> sons, daughters;
};

// The children a text asks for: a text that is only a whole number (blanks allowed around it)
// gives that many unnamed children, at most kMostUnnamedChildren; any other text its
// comma-separated parts, trimmed, empty parts dropped.
std::vector<std::string> childrenFromText(std::string_view text);

// Creates the plan on the map around the centre: a man 40 left and a woman 40 right of it (on the
// grid of 5), each named with the first and last names given (a person without either keeps no
// name), their family with the relation, then each son and each daughter as a child of it, named
// with the given first name and, when it has one, the father's last name. The new people and the
// family are arranged as a group. Gives their ids: the partners, the children in order, the
// family.
std::vector<std::string> createPlannedFamily(GenogramDocument& doc, const FamilyPlan& plan, Point centre,
                                             const std::string& map);

}  // namespace rw
