#pragma once
// Date-times (days since 30 December 1899, local time) as the rows of the
// wallet, payment, storage and exchange lists write them.

#include <string>

#include "Lib.Types.h"

// The date as the date field writes it (day first, four-digit year) and the
// time with seconds on the 24-hour clock; the number itself for a value too
// far out to be a date; a dash for day zero, a date never given.
std::string DateTimeToStr(TDateTime value);
