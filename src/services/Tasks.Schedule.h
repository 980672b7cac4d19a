#pragma once
// A run schedule in the form "minute hour days ...": days of the month as a
// comma list of days and ranges ("1,15", "5-10"), taken in the order written;
// the fields after the third are read by nothing. Times are UTC.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

struct TSchedule {
  using TValues = std::vector<uint8_t>;

  TValues Days;  // 1 to 31
  uint8_t Hours = 0;
  uint8_t Minutes = 0;

  // Fields are separated by blanks, tabs and U+0008; a missing minute or hour
  // is 0, a day that is not a number is day 1 ("*"), a day above 31 is 31 and
  // a range whose end comes before its start gives no day. A range end, hour or
  // minute that is not a number, an hour above 23 or a minute above 59 raises
  // EConvertError "invalid value "tasks.royalty.schedule"".
  static TSchedule Create(const std::string& text);
  // The first time after `from` on a listed day of from's month (a day past
  // the month's end is its last day), else on the first listed day of the next
  // month; 0 when there is no day.
  TDateTime GetNextTime(TDateTime from) const;
};
