// The web API's store of used signed commands read from its file: either the
// opening raises EReadError or what it read reads the same when opened again
// (a torn last record is cut off by the first opening).
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "WebApi.Core.Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TFuzzFolder folder;
  std::ofstream(folder.File(kReplayFileName), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  TReplayStore store;
  try {
    store.Open(folder.File(""));
  } catch (const EReadError&) {
    return 0;
  }
  const size_t signs = store.SignCount();
  store.Open(folder.File(""));
  if (store.SignCount() != signs) std::abort();
  return 0;
}
