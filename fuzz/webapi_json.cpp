// JSON text from a request rewritten in both forms: either it raises
// EConvertError or the rewriting reads back as JSON and rewrites to itself.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Lib.Exceptions.h"
#include "Lib.JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string reply = RewriteJSON(text, TJSONForm::Reply);
    if (RewriteJSON(reply, TJSONForm::Reply) != reply) std::abort();
    RewriteJSON(text, TJSONForm::Signing);
  } catch (const EConvertError&) {
  }
  return 0;
}
