#include "Mic.Types.h"

#include <algorithm>

TBytesRange TBytesRange::Create(const TBytes& data) {
  if (data.empty()) return {};
  const auto [low, high] = std::minmax_element(data.begin(), data.end());
  return {*low, *high};
}
