/*
 * Sorts and compares UTF-8 text with two ICU collators opened once, one reading runs of digits by
 * value and one not; CollationOptions::numeric picks which one each call uses. compare asks ICU
 * for each pair, while ranks turns every text into a sort key once, orders the indexes by key and
 * gives equal keys one rank. Impl owns both collators and closes them when it goes.
 */
#include "platform/native/icu_collation.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace rw::platform {

namespace {

UCollator* openCollator(bool numeric) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = ucol_open("en", &status);
  if (U_FAILURE(status)) throw std::runtime_error("Could not open the English collator");
  ucol_setAttribute(c, UCOL_STRENGTH, UCOL_TERTIARY, &status);
  ucol_setAttribute(c, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
  ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, &status);
  // ICU calls do nothing when the status they are given already holds a failure, so this one check
  // covers all four settings; the collator is closed before the throw.
  if (U_FAILURE(status)) {
    ucol_close(c);
    throw std::runtime_error("Could not configure the English collator");
  }
  return c;
}

// A sort key of UTF-8 text, computed incrementally so no UTF-16 copy is needed.
std::string sortKey(UCollator* c, std::string_view s) {
  UCharIterator it;
  uiter_setUTF8(&it, s.data(), static_cast<int32_t>(s.size()));
  uint32_t state[2] = {0, 0};
  std::string key;
  uint8_t buf[256];
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    // state carries the iterator's place between calls; a part shorter than the buffer is the last
    // one, and an error ends the key with the bytes gathered so far.
    int32_t n = ucol_nextSortKeyPart(c, &it, state, buf, sizeof buf, &status);
    if (U_FAILURE(status) || n <= 0) break;
    key.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    if (n < static_cast<int32_t>(sizeof buf)) break;
  }
  return key;
}

}  // namespace

struct IcuCollation::Impl {
  UCollator* plain = nullptr;
  UCollator* numeric = nullptr;
  UCollator* get(CollationOptions o) const { return o.numeric ? numeric : plain; }
  ~Impl() {
    if (plain) ucol_close(plain);
    if (numeric) ucol_close(numeric);
  }
};

// impl_ exists before either collator opens, so when the second open throws, the destroyed Impl
// still closes the first.
IcuCollation::IcuCollation() : impl_(std::make_unique<Impl>()) {
  impl_->plain = openCollator(false);
  impl_->numeric = openCollator(true);
}

IcuCollation::~IcuCollation() = default;

int IcuCollation::compare(std::string_view a, std::string_view b, CollationOptions options) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = ucol_strcollUTF8(impl_->get(options), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                        static_cast<int32_t>(b.size()), &status);
  // On an ICU error the texts are ordered by their raw bytes, so the result is still -1, 0 or 1.
  if (U_FAILURE(status)) return a < b ? -1 : (a == b ? 0 : 1);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

std::vector<int> IcuCollation::ranks(const std::vector<std::string>& texts, CollationOptions options) {
  UCollator* c = impl_->get(options);
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const std::string& t : texts) keys.push_back(sortKey(c, t));
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<int> ranks(texts.size());
  // Ranks are dense: for {"b","a","b"} the order is 1,0,2 and the ranks are {1,0,1}.
  int rank = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || keys[order[i]] != keys[order[i - 1]]) ++rank;
    ranks[order[i]] = rank;
  }
  return ranks;
}

}  // namespace rw::platform
