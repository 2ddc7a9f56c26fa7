#include "platform/native/icu_local_time.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <array>
#include <ctime>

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

}  // namespace

std::string IcuLocalTime::now() {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(UDAT_SHORT, UDAT_MEDIUM, nullptr, nullptr, -1, nullptr, 0, &status);
  if (U_FAILURE(status)) return fallbackNow();
  std::array<UChar, 128> wide{};
  const int32_t length = udat_format(format, ucal_getNow(), wide.data(), static_cast<int32_t>(wide.size()), nullptr, &status);
  udat_close(format);
  if (U_FAILURE(status)) return fallbackNow();
  std::array<char, 512> text{};
  int32_t written = 0;
  u_strToUTF8(text.data(), static_cast<int32_t>(text.size()), &written, wide.data(), length, &status);
  if (U_FAILURE(status)) return fallbackNow();
  return std::string(text.data(), static_cast<std::size_t>(written));
}

}  // namespace rw::platform
