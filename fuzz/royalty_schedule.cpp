// The royalty schedule of a network's configuration.
#include <string>

#include "Lib.Exceptions.h"
#include "Tasks.Schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TSchedule schedule = TSchedule::Create(std::string(reinterpret_cast<const char*>(data), size));
    // Reached only when Create accepts the text; the argument is fixed, so runs differ in the
    // schedule alone.
    schedule.GetNextTime(45000.5);
  } catch (const Exception&) {
  }
  return 0;
}
