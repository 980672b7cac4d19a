// The web-account service's answers to the native-coin import: log-in, balances
// and import, each fed the same bytes.
#include <string>

#include "ImportToken.Core.h"
#include "Lib.Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  for (auto read :
       {+[](const std::string& b) { ReadLoginReply(b); }, +[](const std::string& b) { ReadBalanceReply(b); },
        +[](const std::string& b) { ReadImportReply(b); }}) {
    try {
      read(body);
    } catch (const Exception&) {
    }
  }
  return 0;
}
