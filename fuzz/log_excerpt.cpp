// A peer's text made into a log excerpt: the first byte chooses the length it is
// cut at (in steps of 8 bytes), the rest is the text. The excerpt must be one
// line of printable, valid UTF-8 that grows at most fourfold.
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "Lib.Log.h"
#include "Lib.Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const size_t maxBytes = size_t(input.Byte()) * 8;
  const TBytes rest = input.Rest();
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  const std::string excerpt = LogExcerpt(text, maxBytes);
  for (const char c : excerpt)
    if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) std::abort();
  if (ValidUtf8(excerpt) != excerpt) std::abort();
  if (excerpt.size() > 4 * std::min(maxBytes, text.size()) + 32) std::abort();
  return 0;
}
