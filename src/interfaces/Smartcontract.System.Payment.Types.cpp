#include "Smartcontract.System.Payment.Types.h"

#include <cstring>

namespace {
// The bytes of an 80-bit extended real; a long double's others are padding.
constexpr size_t kExtendedSize = 10;
static_assert(sizeof(long double) >= kExtendedSize);
}  // namespace

void TPayData::SetCommission(long double value) {
  std::memset(Commission, 0, sizeof Commission);
  std::memcpy(Commission, &value, kExtendedSize);
}

long double TPayData::GetCommission() const {
  long double value = 0;
  std::memcpy(&value, Commission, kExtendedSize);
  return value;
}
