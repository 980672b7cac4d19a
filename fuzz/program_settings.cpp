// The program's settings file: any text gives settings or EConvertError.
#include <string_view>

#include "Lib.Exceptions.h"
#include "Main.Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TProgramSettings settings =
        ParseProgramSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)settings;
  } catch (const EConvertError&) {
  }
  return 0;
}
