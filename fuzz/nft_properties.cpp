// An NFT's attribute names and an item's values as the chain keeps them: texts
// of at most 100 and 150 characters, unchecked. The input's first byte says
// where the names end.
#include <algorithm>
#include <string>

#include "Nft.Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t split = std::min<size_t>(data[0], text.size());
  const std::string keys = text.substr(0, std::min<size_t>(split, 100));
  const std::string values = text.substr(split, 150);
  NftPropertiesText(keys, values);
  NftPropertiesJson(keys, values);
  NftMarketLink(values);
  return 0;
}
