#include "platform/native/icu_local_time.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>

namespace rw::platform {

namespace {

// The C library's own form, for a machine whose ICU cannot format dates.
std::string fallbackNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::array<char, 64> text{};
  if (!localtime_r(&now, &local) || std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local) == 0) return {};
  return text.data();
}

// Reads a run of digits of the given length at `at`; false when they are not all there.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Milliseconds since 1970 of "YYYY-MM-DDTHH:MM:SS[.mmm]Z"; nothing for any other text.
std::optional<double> utcMilliseconds(std::string_view iso) {
  int year, month, day, hour, minute, second, millis = 0;
  if (!digits(iso, 0, 4, year) || iso.size() < 20 || iso[4] != '-' || !digits(iso, 5, 2, month) || iso[7] != '-' ||
      !digits(iso, 8, 2, day) || iso[10] != 'T' || !digits(iso, 11, 2, hour) || iso[13] != ':' ||
      !digits(iso, 14, 2, minute) || iso[16] != ':' || !digits(iso, 17, 2, second))
    return std::nullopt;
  std::size_t end = 19;
  if (iso[end] == '.') {
    if (!digits(iso, 20, 3, millis)) return std::nullopt;
    end = 23;
  }
  if (end + 1 != iso.size() || iso[end] != 'Z') return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return static_cast<double>(((days * 24 + hour) * 60 + minute) * 60 + second) * 1000 + millis;
}

// The C library's form of a time given in milliseconds since 1970.
std::string fallbackFormat(double ms) {
  const std::time_t when = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  std::array<char, 64> text{};
  if (!localtime_r(&when, &local) || std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local) == 0) return {};
  return text.data();
}

// The default locale's medium date and short time of the moment; empty when ICU cannot write it.
std::string icuFormat(UDate when) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(UDAT_SHORT, UDAT_MEDIUM, nullptr, nullptr, -1, nullptr, 0, &status);
  if (U_FAILURE(status)) return {};
  std::array<UChar, 128> wide{};
  const int32_t length = udat_format(format, when, wide.data(), static_cast<int32_t>(wide.size()), nullptr, &status);
  udat_close(format);
  if (U_FAILURE(status)) return {};
  std::array<char, 512> text{};
  int32_t written = 0;
  u_strToUTF8(text.data(), static_cast<int32_t>(text.size()), &written, wide.data(), length, &status);
  if (U_FAILURE(status)) return {};
  return std::string(text.data(), static_cast<std::size_t>(written));
}

}  // namespace

std::string IcuLocalTime::now() {
  std::string text = icuFormat(ucal_getNow());
  return text.empty() ? fallbackNow() : text;
}

std::string IcuLocalTime::format(std::string_view isoUtc) {
  std::optional<double> ms = utcMilliseconds(isoUtc);
  if (!ms) return std::string(isoUtc);
  std::string text = icuFormat(*ms);
  if (text.empty()) text = fallbackFormat(*ms);
  return text.empty() ? std::string(isoUtc) : text;
}

}  // namespace rw::platform
