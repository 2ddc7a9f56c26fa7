// Collation over ICU: English, tertiary strength (case and accents distinguish), lower case first,
// punctuation and spaces ignored (alternate shifted), digits by value when asked.
#pragma once

#include <memory>

#include "platform/services.h"

namespace rw::platform {

class IcuCollation : public Collation {
 public:
  IcuCollation();
  ~IcuCollation() override;
  std::vector<int> ranks(const std::vector<std::string>& texts, CollationOptions options) override;
  int compare(std::string_view a, std::string_view b, CollationOptions options) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rw::platform
