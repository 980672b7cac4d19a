#pragma once
// Date-times (days since 30 December 1899, local time) as the user's locale
// writes them in the rows of the wallet and payment lists.

#include <string>

#include "Lib.Types.h"

// The short date and the time with seconds: under Russian day.month.year,
// otherwise as the user's locale writes them (the one the environment names
// for dates, LC_ALL, else LC_TIME, else LANG); the number
// itself for a value too far out to be a date.
std::string DateTimeToStr(TDateTime value);
