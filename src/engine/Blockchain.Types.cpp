#include "Blockchain.Types.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string_view>

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"
#include "Lib.Math.h"
#include "Lib.Types.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMSecsPerDay = kSecondsPerDay * 1000;
// TDateTime of 1970-01-01.
constexpr int64_t kUnixDateDelta = 25569;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct TCivilDate {
  int64_t Year, Month, Day;
};

TCivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return {yearOfEra + era * 400 + (month <= 2), month, dayOfYear - (153 * mp + 2) / 5 + 1};
}

// The moments ToString can write: years 1 to 9999 UTC, as milliseconds since 1970.
constexpr int64_t kFirstWritableMSecs = DaysFromCivil(1, 1, 1) * kMSecsPerDay;
constexpr int64_t kEndWritableMSecs = DaysFromCivil(10000, 1, 1) * kMSecsPerDay;

bool IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int64_t DaysInMonth(int64_t year, int64_t month) {
  static constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Cursor over ISO 8601 text; every read either consumes what it asked for or
// leaves the position alone.
class TIsoReader {
 public:
  explicit TIsoReader(std::string_view text) : FText(text) {}

  bool AtEnd() const { return FPos == FText.size(); }
  bool NextIsDigit() const { return !AtEnd() && FText[FPos] >= '0' && FText[FPos] <= '9'; }
  bool Skip(char c) {
    if (AtEnd() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }
  // Exactly `count` digits.
  bool Number(int count, int64_t& value) {
    if (FText.size() - FPos < size_t(count)) return false;
    int64_t v = 0;
    for (int i = 0; i < count; ++i) {
      const char c = FText[FPos + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    FPos += size_t(count);
    value = v;
    return true;
  }
  // A fraction's digits as milliseconds, rounded half up at the fourth digit.
  bool Milliseconds(int64_t& ms) {
    if (!NextIsDigit()) return false;
    int64_t scaled = 0;  // the first four digits, as tenths of a millisecond
    for (int i = 0; i < 4; ++i) scaled = scaled * 10 + (NextIsDigit() ? FText[FPos++] - '0' : 0);
    while (NextIsDigit()) ++FPos;
    ms = (scaled + 5) / 10;
    return true;
  }

 private:
  std::string_view FText;
  size_t FPos = 0;
};

// Milliseconds since 1970 of ISO 8601 text; false when the text is not of that form.
bool TryParseIso8601(std::string_view text, int64_t& result) {
  TIsoReader r(text);
  int64_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0, offset = 0;
  if (!r.Number(4, year)) return false;
  if (r.Skip('-')) {
    if (!r.Number(2, month)) return false;
    if (r.Skip('-') && !r.Number(2, day)) return false;
  } else if (r.NextIsDigit() && !(r.Number(2, month) && r.Number(2, day))) {
    return false;
  }
  if (r.Skip('T')) {
    if (!r.Number(2, hour)) return false;
    // The first separator after the hour fixes the form of the whole time.
    const bool extended = r.Skip(':');
    bool hasSeconds = false;
    if (extended || r.NextIsDigit()) {
      if (!r.Number(2, minute)) return false;
      if (extended ? r.Skip(':') : r.NextIsDigit()) {
        if (!r.Number(2, second)) return false;
        hasSeconds = true;
      }
    }
    if (hasSeconds && (r.Skip('.') || r.Skip(',')) && !r.Milliseconds(ms)) return false;
    if (!r.Skip('Z')) {
      const bool east = r.Skip('+');
      if (east || r.Skip('-')) {
        int64_t offsetHours = 0, offsetMinutes = 0;
        if (!r.Number(2, offsetHours)) return false;
        const bool colon = r.Skip(':');
        if ((colon || r.NextIsDigit()) && !r.Number(2, offsetMinutes)) return false;
        if (offsetHours > 23 || offsetMinutes > 59) return false;
        offset = (offsetHours * 60 + offsetMinutes) * 60000 * (east ? 1 : -1);
      }
    }
  }
  if (!r.AtEnd()) return false;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  if (hour > 24 || minute > 60 || second > 59) return false;
  // Hour 24, minute 60 and 1000 ms carry into the next unit by plain addition.
  result = DaysFromCivil(year, month, day) * kMSecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + ms -
           offset;
  // An offset or a roll-over may leave the years a four-digit year can name; such
  // a time could be read but never written back, so it is refused here.
  return result >= kFirstWritableMSecs && result < kEndWritableMSecs;
}

}  // namespace

namespace TAmountHelper {

TAmount MaxIntValue(uint8_t decimals) {
  // 10^19 is the last power of ten within 64 bits.
  if (decimals > 19) return 0;
  TAmount unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  return MaxValue() / unit * unit;
}

TAmount SafeAdd(TAmount self, TAmount amount) {
  Require(MaxValue() - amount >= self, "amount overflow");
  return self + amount;
}

TAmount SafeSub(TAmount self, TAmount amount) {
  Require(self >= amount, "amount overflow");
  return self - amount;
}

// NaN compares false, so it does not fit either.
bool Fits(long double amount, uint8_t decimals) {
  return amount * std::pow(10.0L, decimals) <= (long double)MaxValue();
}

void SafeSet(TAmount& self, long double amount, uint8_t decimals) {
  Require(Fits(amount, decimals), "amount overflow");
  self = AmountToInt(amount, decimals);
}

long double Unit(uint8_t decimals) { return std::pow(10.0L, decimals); }

long double SafeGet(TAmount self, uint8_t decimals) { return (long double)self / Unit(decimals); }

std::string ToString(TAmount self, uint8_t decimals, char decimalSeparator) {
  const std::string digits = std::to_string(self);
  if (self == 0 || decimals == 0) return digits;
  return DecimalDigitsToStr(digits.substr(0, digits.find_last_not_of('0') + 1), int(digits.size()) - decimals,
                            decimalSeparator);
}

}  // namespace TAmountHelper

TUnixTime TUnixTime::Now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return TUnixTime{std::chrono::duration_cast<std::chrono::seconds>(now).count()};
}

TUnixTime TUnixTime::FromDateTime(TDateTime dateTime) {
  // Beyond ±10^11 days the count of milliseconds no longer fits 64 bits.
  if (!(std::fabs(dateTime) < 1e11))
    throw EConvertError(FormatString("%g is not a valid date and time", {dateTime}));
  const int64_t msecs = std::llround(dateTime * kMSecsPerDay);
  // Before 1899-12-30 the whole part counts days back while the fraction still
  // counts time forward, so the two are taken apart.
  const int64_t dayMSecs = msecs / kMSecsPerDay * kMSecsPerDay + std::llabs(msecs) % kMSecsPerDay;
  return TUnixTime{(dayMSecs - kUnixDateDelta * kMSecsPerDay) / 1000};
}

TUnixTime TUnixTime::FromString(const std::string& text) {
  int64_t msecs = 0;
  if (!TryParseIso8601(text, msecs))
    throw EConvertError(FormatString("'%s' is not a valid ISO 8601 date and time", {text}));
  // Fractions of a second are dropped toward zero, as for a date-time.
  return TUnixTime{msecs / 1000};
}

TDateTime TUnixTime::ToDateTime() const { return kUnixDateDelta + double(Data) / kSecondsPerDay; }

TDateTime TUnixTime::ToLocalDateTime() const {
  const std::time_t time = std::time_t(Data);
  std::tm local{};
  // The zone's offset at that moment, daylight saving included.
  if (::localtime_r(&time, &local) == nullptr) return ToDateTime();
  return TUnixTime{Data + local.tm_gmtoff}.ToDateTime();
}

std::string TUnixTime::ToString() const {
  // Floor division, so that times before 1970 fall into their own day; the
  // remainder is taken from Data directly, since days × 86400 may not fit 64 bits.
  int64_t days = Data / kSecondsPerDay;
  int64_t secs = Data % kSecondsPerDay;
  if (secs < 0) {
    --days;
    secs += kSecondsPerDay;
  }
  const TCivilDate date = CivilFromDays(days);
  return FormatString("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
                      {date.Year, date.Month, date.Day, secs / 3600, secs / 60 % 60, secs % 60, 0});
}

bool TUnixTime::InRange(TUnixTime fromTime, TUnixTime toTime) const {
  return fromTime <= *this && *this <= toTime;
}
