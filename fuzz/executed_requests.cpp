// The dispatcher's record of executed requests read from its file: what is
// kept after the read is written back whole, and reads again the same.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "Smartcontract.Executed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFolder folder;
  const std::string file = folder.File("executed-requests");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const TUnixTime now{1'800'000'000};
  const std::string probe = TExecutedRequests::DigestOf(TBytes(data, data + std::min<size_t>(size, 16)));
  TExecutedRequests executed;
  executed.Use(file, now);
  const bool found = executed.Contains(probe);
  TExecutedRequests again;
  again.Use(file, now);
  if (again.Contains(probe) != found) std::abort();
  return 0;
}
