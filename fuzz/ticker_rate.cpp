// The public ticker's answer, and the saved rate table read back from disk.
#include <cmath>
#include <cstdlib>
#include <string>

#include "Stock.Core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<long double> rate = ParseTickerRate(text);
  if (rate && !(std::isfinite(*rate) && *rate > 0)) std::abort();
  const auto rates = ReadSavedRates(text);
  if (rates.size() > kStockMaxRates) std::abort();
  for (const auto& entry : rates)
    if (!std::isfinite(entry.second)) std::abort();
  return 0;
}
