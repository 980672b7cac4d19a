/*
 * Checks amount arithmetic and Unix-time conversions against tables that lean on the ends of the
 * ranges. Amounts are unsigned 64-bit integers scaled by a number of decimals; an overflow raises
 * ERequireException, which RequireMessage turns into an optional text so that one table can hold
 * both successes and failures. Times are whole seconds, converted to and from ISO 8601 text and
 * TDateTime, with EConvertError for input that cannot be converted. The last test changes the time
 * zone of the process and puts it back.
 */
#include "Blockchain.Types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "Lib.Exceptions.h"
#include "Lib.Types.h"

namespace {

constexpr TAmount kMax = TAmountHelper::MaxValue();

// Runs `op`; returns the ERequireException message it raised, if any.
template <typename F>
std::optional<std::string> RequireMessage(F op) {
  // Other exception types pass through and fail the calling test, so an empty result means that
  // the operation ran to its end.
  try {
    op();
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Code(), 0);
    return e.Message();
  }
  return std::nullopt;
}

}  // namespace

TEST(Amount, SafeAddAndSub) {
  const struct {
    bool add;
    TAmount self, amount;
    std::optional<TAmount> expected;  // none: "amount overflow"
  } cases[] = {
      {true, kMax, 0, kMax},         {true, kMax, 1, std::nullopt},
      {true, 1, kMax, std::nullopt}, {true, 2, 3, 5},
      {false, 0, 1, std::nullopt},   {false, 7, 7, 0},
      {false, kMax, kMax - 1, 1},
  };
  // Going below zero raises the same message as going above the maximum. If no exception comes
  // where one is expected, the error is empty and differs from the text, which fails the row.
  for (const auto& c : cases) {
    TAmount result = 0;
    const auto error = RequireMessage([&] {
      result = c.add ? TAmountHelper::SafeAdd(c.self, c.amount) : TAmountHelper::SafeSub(c.self, c.amount);
    });
    if (c.expected) {
      EXPECT_FALSE(error) << c.self << (c.add ? " + " : " - ") << c.amount;
      EXPECT_EQ(result, *c.expected);
    } else {
      EXPECT_EQ(error, "amount overflow") << c.self << (c.add ? " + " : " - ") << c.amount;
    }
  }
}

TEST(Amount, SafeSetWritesOnlyOnSuccess) {
  TAmount amount = 42;
  // The value is scaled by a power of ten: 1.5 with two decimals is stored as 150.
  TAmountHelper::SafeSet(amount, 1.5, 2);
  EXPECT_EQ(amount, 150u);
  TAmountHelper::SafeSet(amount, 18446744073709551615.0L, 0);
  // The result is 15 below the value passed in, so the largest amount does not survive SafeSet
  // unchanged.
  EXPECT_EQ(amount, 18446744073709551600u);

  // Set back to a known value that the failing calls below must leave alone. They cover a value
  // one above the maximum, 1.9e11 scaled by 10^8 to 1.9e19, which is also too large, then NaN and
  // a negative number.
  amount = 42;
  EXPECT_EQ(RequireMessage([&] { TAmountHelper::SafeSet(amount, 18446744073709551616.0L, 0); }),
            "amount overflow");
  EXPECT_EQ(RequireMessage([&] { TAmountHelper::SafeSet(amount, 1.9e11L, 8); }), "amount overflow");
  EXPECT_EQ(RequireMessage([&] { TAmountHelper::SafeSet(amount, NAN, 2); }), "amount overflow");
  EXPECT_THROW(TAmountHelper::SafeSet(amount, -1, 2), Exception);
  EXPECT_EQ(amount, 42u);
}

TEST(Amount, ToStringAndScale) {
  const struct {
    TAmount amount;
    uint8_t decimals;
    char separator;
    const char* expected;
  } cases[] = {
      {0, 8, '.', "0"},
      {5, 3, '.', "0.005"},
      {1000, 3, '.', "1"},
      {1234500, 4, '.', "123.45"},
      {1234500, 0, '.', "1234500"},
      {120, 1, '.', "12"},
      {kMax, 18, '.', "18.446744073709551615"},
      {kMax, 18, ',', "18,446744073709551615"},
      {kMax, 25, '.', "0.0000018446744073709551615"},
  };
  // Zeros at the end of the fraction are dropped, and the separator with them if nothing remains:
  // 1234500 with four decimals is 123.4500, written "123.45", while with none its zeros belong to
  // the whole number and stay. With 25 decimals, the 20 digits of kMax need five zeros in front.
  for (const auto& c : cases)
    EXPECT_EQ(TAmountHelper::ToString(c.amount, c.decimals, c.separator), c.expected) << c.amount;
  EXPECT_EQ(TAmountHelper::SafeGet(150, 2), 1.5L);
  EXPECT_EQ(TAmountHelper::SafeGet(kMax, 0), 18446744073709551615.0L);
}

TEST(Amount, MaxIntValue) {
  const struct {
    uint8_t decimals;
    TAmount expected;
  } cases[] = {{0, kMax},
               {2, 18446744073709551600u},
               {18, 18000000000000000000u},
               {19, 10000000000000000000u},
               {20, 0},
               {255, 0}};
  // The largest whole number of units that fits, in scaled form: with two decimals the last two
  // digits of kMax become 00, with 19 only one unit of 10^19 fits, and from 20 on not even one
  // does.
  for (const auto& c : cases)
    EXPECT_EQ(TAmountHelper::MaxIntValue(c.decimals), c.expected) << int(c.decimals);
}

TEST(UnixTime, InRangeIncludesBothEnds) {
  const TUnixTime t{100};
  EXPECT_TRUE(t.InRange(TUnixTime{100}, TUnixTime{200}));
  EXPECT_TRUE(t.InRange(TUnixTime{0}, TUnixTime{100}));
  EXPECT_FALSE(t.InRange(TUnixTime{101}, TUnixTime{200}));
  EXPECT_FALSE(t.InRange(TUnixTime{200}, TUnixTime{0}));
  // A range whose end lies before its start contains nothing, not even its own start.
  EXPECT_FALSE(t.InRange(TUnixTime{100}, TUnixTime{99}));
}

TEST(UnixTime, ToString) {
  const struct {
    int64_t data;
    const char* expected;
  } cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {2147483647, "2038-01-19T03:14:07.000Z"},
      {-1, "1969-12-31T23:59:59.000Z"},
      {951782400, "2000-02-29T00:00:00.000Z"},
      {253402300799, "9999-12-31T23:59:59.000Z"},
      {-62135596800, "0001-01-01T00:00:00.000Z"},
  };
  // The data holds whole seconds, so the milliseconds are always 000. Every row must also parse
  // back to the same number.
  for (const auto& c : cases) {
    EXPECT_EQ(TUnixTime{c.data}.ToString(), c.expected);
    EXPECT_EQ(TUnixTime::FromString(c.expected).Data, c.data) << c.expected;
  }
  // A received block may carry any time: the extremes are written, not overflowed.
  EXPECT_EQ(TUnixTime{INT64_MIN}.ToString(), "-292277022657-01-27T08:29:52.000Z");
  EXPECT_EQ(TUnixTime{INT64_MAX}.ToString(), "292277026596-12-04T15:30:07.000Z");
  // Max is 2^31 - 1 seconds, far below the largest value the 64-bit field can hold.
  EXPECT_EQ(TUnixTime::Max().ToString(), "2038-01-19T03:14:07.000Z");
}

TEST(UnixTime, FromIso8601) {
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {
      {"1970-01-01T03:00:00+03:00", 0},
      {"1970-01-01T00:00:01", 1},  // no zone: UTC
      {"1970-01-01", 0},
      {"19700102", 86400},
      {"1970-01", 0},
      {"1971", 31536000},
      {"1970-01-01T01:00:00-01:30", 9000},
      {"1970-01-01T02:00:00+0130", 1800},
      {"1970-01-01T02:00:00+01", 3600},
      {"19700101T010203Z", 3723},
      {"1970-01-01T01:02Z", 3720},
      {"1970-01-01T01Z", 3600},
      {"1970-01-01T00:00:01.999Z", 1},
      {"1970-01-01T00:00:01,5Z", 1},
      {"1970-01-01T00:00:01.9996Z", 2},  // rounds to 1000 ms, which carries
      {"1970-01-01T00:60:00Z", 3600},
      {"1970-01-01T24:00:00Z", 86400},
      {"1969-12-31T23:59:59.5Z", 0},  // the fraction is dropped toward zero
      {"2024-02-29T12:00:00Z", 1709208000},
      {"0001-01-01T01:00:00+01:00", -62135596800},  // the first moment that can be written back
      {"9999-12-31T23:00:00-00:59", 253402300740},
  };
  // The offset is subtracted to get UTC: 01:00 at -01:30 is 02:30, or 9000 seconds, and 02:00 at
  // +0130 is 00:30, or 1800. A missing month or day counts as 1, so "1971" is 365 days. Minute 60
  // and hour 24 roll over, while minute 61, second 60 and hour 25 are refused in the next test.
  for (const auto& c : cases) EXPECT_EQ(TUnixTime::FromString(c.text).Data, c.expected) << c.text;
}

TEST(UnixTime, MalformedIso8601RaisesConvertError) {
  for (const char* text :
       {"", "197", "70-01-01", "1970-13-01", "1970-02-30", "2023-02-29", "1970-01-01T25:00:00",
        "1970-01-01T00:61:00", "1970-01-01T00:00:60", "1970-01-01T00:00:00+24:00", "1970-01-01T00:00:00.Z",
        "1970-01-01T00:00:00Zjunk", "1970-01-01 00:00:00", "0000-01-01", "1970-01-01T0:00", "1970-1-1",
        // an offset or a roll-over that leaves the years 1 to 9999
        "9999-12-31T24", "9999-12-31T23:59:59.9996Z", "9999-12-31T23:30:00-01:00",
        "0001-01-01T00:00:00+01:00"}) {
    EXPECT_THROW(TUnixTime::FromString(text), EConvertError) << text;
  }
}

TEST(UnixTime, DateTimeConversions) {
  const struct {
    TDateTime dateTime;
    int64_t expected;
  } cases[] = {
      {25569, 0}, {25569.5, 43200}, {25570, 86400}, {25569 - 1.5 / 86400, -1}, {0, -2209161600},
  };
  // Day 25569 is 1970-01-01, so day 0 is 25569 * 86400 seconds before it. A fraction of a second
  // is dropped toward zero: 1.5 seconds before the epoch gives -1.
  for (const auto& c : cases) EXPECT_EQ(TUnixTime::FromDateTime(c.dateTime).Data, c.expected) << c.dateTime;
  // A second is not an exact fraction of a day in floating point; the round trip checks that this
  // error does not cost a whole second, before or after the epoch.
  for (int64_t data :
       {int64_t(0), int64_t(-1), int64_t(1700000000), int64_t(2147483647), int64_t(-2000000000)})
    EXPECT_EQ(TUnixTime::FromDateTime(TUnixTime{data}.ToDateTime()).Data, data);
  // Must be refused before the conversion to an integer, which C++ leaves undefined for NaN and
  // for values out of range.
  EXPECT_THROW(TUnixTime::FromDateTime(NAN), EConvertError);
  EXPECT_THROW(TUnixTime::FromDateTime(1e300), EConvertError);
}

TEST(UnixTime, NowIsUtcWhateverTheZone) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  setenv("TZ", "Etc/GMT-3", 1);  // three hours east of UTC
  tzset();
  const int64_t now = TUnixTime::Now().Data;
  const int64_t utc = int64_t(std::time(nullptr));
  // An unset TZ is not the same as an empty one, so each case is restored in its own way. This
  // comes before the check, so later tests run in the zone they started with.
  if (saved)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  // Two seconds allow for the two clock readings; a local time would be off by 10800.
  EXPECT_LE(std::llabs(now - utc), 2);
}
