// The web API's store of used signed commands read from its file: either it
// raises EReadError or what it read writes back to a text that reads the same.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "WebApi.Core.Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TReplayStore store;
  try {
    store.Parse(text, 1'800'000'000);
  } catch (const EReadError&) {
    return 0;
  }
  const std::string written = store.Text();
  TReplayStore again;
  again.Parse(written, 1'800'000'000);
  if (again.Text() != written) std::abort();
  return 0;
}
