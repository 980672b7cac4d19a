/*
 * Turns a false condition into an exception that names the calling file and line.
 */
#include "Lib.Assert.h"

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"

void Assert(bool condition, std::string_view message, std::source_location where) {
  if (condition) return;
  throw EAssertionFailed(
      FormatString("%s (%s, line %u)", {message, where.file_name(), uint32_t(where.line())}));
}
