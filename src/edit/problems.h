// The problem spotter: checks a document for implausible data (dates, ages, links, family
// structure) and for layout that contradicts the genogram conventions (parents above the couple
// line, children below it). It only reads the document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

enum class ProblemCategory { data, display };

// "data" or "display".
std::string_view categoryName(ProblemCategory category);

struct Problem {
  ProblemCategory category = ProblemCategory::data;
  std::string id;  // the object the problem belongs to: its ID (its object key when it has none)
  std::string message;
  friend bool operator==(const Problem&, const Problem&) = default;
};

// Every problem of the document, in a fixed order: each individual in document order, then each
// family, then each twin group. today is the day number (edit/day_numbers.h) that ages of the
// living are counted to. Linear in the size of the document: the lookups it needs are indexed
// once per call. Unreadable dates are reported as problems, never thrown.
std::vector<Problem> findProblems(const GenogramDocument& doc, int today);
// The same, counted to the current local date.
std::vector<Problem> findProblems(const GenogramDocument& doc);
// How many problems findProblems gives, found by the same checks without making their messages.
std::size_t countProblems(const GenogramDocument& doc, int today);

// "CATEGORY<TAB>ID<TAB>MESSAGE", with control characters inside the id and the message (tabs,
// line breaks, escapes) written as blanks, so that a problem is always one line of three fields
// and document texts cannot steer the terminal it is printed on.
std::string problemLine(const Problem& problem);

}  // namespace rw
