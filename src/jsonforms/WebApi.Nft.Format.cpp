/*
 * Works on decimal digits rather than floating point, so large amounts keep every digit.
 */
#include "WebApi.Nft.Format.h"

#include "Lib.Math.h"

std::string DecimalText(uint64_t amount, int decimals) {
  std::string digits = std::to_string(amount);
  // Taken before the zeros go: 125000000000 with 10 decimals has 12 digits, so 2 stand before the
  // point, giving 12.5.
  const int exponent = int(digits.size()) - decimals;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return DecimalDigitsToStr(digits, exponent, '.');
}
