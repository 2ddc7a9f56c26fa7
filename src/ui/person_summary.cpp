/*
 * Builds the short life-dates text from a person's birth and death dates and maps a gender code to
 * an icon name, for the panels.
 */
#include "ui/person_summary.h"

namespace rw::ui {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The last run of exactly three or four digits in the text.
std::string_view lastYear(std::string_view text) {
  // A run longer than four digits, such as 12345, is skipped whole rather than cut, and a later
  // qualifying run replaces an earlier one, so "1900 or 1901" gives "1901".
  std::string_view year;
  for (std::size_t i = 0; i < text.size();) {
    if (!isDigit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end - i == 3 || end - i == 4) year = text.substr(i, end - i);
    i = end;
  }
  return year;
}

}  // namespace

std::string lifeDates(const XmlElement* person) {
  const std::string birth = pathText(person, "Birth/Date"), death = pathText(person, "Death/Date");
  std::string dates(lastYear(birth));
  const std::string_view died = lastYear(death);
  // The separator is added only when a death year exists: birth only gives "1900", death only
  // gives the separator followed by "1980".
  if (!died.empty()) {
    dates += "\xE2\x80\x93";
    dates += died;
  }
  return dates;
}

std::string_view genderIcon(std::string_view gender) {
  if (gender == "M") return "male";
  if (gender == "F") return "female";
  if (gender == "P") return "pet";
  // Any other code, including the empty one, falls back to "users".
  return "users";
}

}  // namespace rw::ui
