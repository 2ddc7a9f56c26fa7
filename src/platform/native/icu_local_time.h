// The local date and time through ICU: the default locale's medium date and short time, in the
// default time zone (both taken from the environment, as every ICU program does), of now or of a
// given UTC time.
#pragma once

#include "platform/services.h"

namespace rw::platform {

class IcuLocalTime : public LocalTime {
 public:
  std::string now() override;
  std::string format(std::string_view isoUtc) override;
};

}  // namespace rw::platform
