// Calendar day numbers for the date checks: a free-text date read through its sort key becomes a
// count of days from 1970-01-01, so that ages and gaps between dates are plain subtractions.
#pragma once

#include <optional>
#include <string_view>

namespace rw {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (negative before it). The
// year is taken as written; a month beyond 12 carries into the following years and a day beyond
// the month's end into the following months, so the unvalidated keys of free-text dates still
// give a day.
int daysFromCivil(int year, int month, int day);

// A date read from a document: its day number, and whether month and day were both written.
struct DayRecord {
  int day = 0;
  bool exact = false;
};

// The day record of an eight-digit sort key (dateSortKey): nothing for the empty key; a missing
// month counts as July, a missing day as the 15th of a known month and the 1st otherwise (so a
// bare year is 1 July).
std::optional<DayRecord> dayRecordOfKey(std::string_view sortKey);
// The same from a date text.
std::optional<DayRecord> dayRecordOf(std::string_view dateText);

// The day number of the current local calendar date.
int localToday();

// The day number of a strict "YYYY-MM-DD" date (a real calendar date); nothing otherwise.
std::optional<int> parseIsoDay(std::string_view text);

}  // namespace rw
