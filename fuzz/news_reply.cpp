// A reply of the web site's news list.
#include <string>

#include "Lib.Exceptions.h"
#include "News.Core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ParseNewsList(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
  }
  return 0;
}
