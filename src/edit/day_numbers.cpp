#include "edit/day_numbers.h"

#include <ctime>

#include "model/values.h"

namespace rw {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number of a run of digits (the caller has checked they are digits).
int digitsValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Floor division, so that years before 1 and days before the epoch fall into the right era.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int daysFromCivil(int year, int month, int day) {
  // Months beyond the year carry into it; then the civil-to-days count of a 400-year era, with
  // March as the first month so that the leap day ends the year.
  year += floorDiv(month - 1, 12);
  month = month - 1 - floorDiv(month - 1, 12) * 12 + 1;
  const int y = month <= 2 ? year - 1 : year;
  const int era = floorDiv(y, 400);
  const int yearOfEra = y - era * 400;
  const int shiftedMonth = month > 2 ? month - 3 : month + 9;
  const int dayOfYear = (153 * shiftedMonth + 2) / 5;  // of the 1st of the month
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468 + (day - 1);
}

std::optional<DayRecord> dayRecordOfKey(std::string_view key) {
  if (key.size() != 8) return std::nullopt;
  for (char c : key)
    if (!isDigit(c)) return std::nullopt;
  const int year = digitsValue(key.substr(0, 4));
  const int month = digitsValue(key.substr(4, 2));
  const int day = digitsValue(key.substr(6, 2));
  const int countedMonth = month == 0 ? 7 : month;
  const int countedDay = day != 0 ? day : month != 0 ? 15 : 1;
  return DayRecord{daysFromCivil(year, countedMonth, countedDay), month != 0 && day != 0};
}

std::optional<DayRecord> dayRecordOf(std::string_view dateText) { return dayRecordOfKey(dateSortKey(dateText)); }

int localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return daysFromCivil(1970, 1, 1);
  return daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<int> parseIsoDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!isDigit(text[i])) return std::nullopt;
  const int year = digitsValue(text.substr(0, 4));
  const int month = digitsValue(text.substr(5, 2));
  const int day = digitsValue(text.substr(8, 2));
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  return daysFromCivil(year, month, day);
}

}  // namespace rw
