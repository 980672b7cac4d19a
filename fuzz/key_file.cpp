// A key file as found on disk, raw or protected.
#include <fstream>

#include "Accounts.KeyFile.h"
#include "FuzzSupport.h"
#include "Lib.Exceptions.h"

namespace {

// Writes the input to a file and has ReadKeyFile read it with a fixed secret of 64 characters,
// accepting any failure that arrives as an Exception.
struct TFixedCredentials final : ICredentialStore {
  std::string KeyFileSecret() override { return std::string(64, 'a'); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFolder folder;
  static TFixedCredentials credentials;
  const std::string fileName = folder.File("key");
  {
    // Truncation removes a longer earlier input, and the scope's end flushes the stream before the
    // read.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  try {
    ReadKeyFile(fileName, credentials);
  } catch (const Exception&) {
  }
  return 0;
}
