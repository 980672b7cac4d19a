/*
 * Checks the conversion of request parameters between text and values: joined text is cut into
 * items, an item is read as a number, time or address, and values are written back as text. The
 * Try readers answer with a bool, and the tables of cases also pin what a refused text leaves in
 * the output. The raising readers throw ERequireException with the caller's message, which
 * ExpectRequireFailure turns into a string to compare.
 */
#include "Transaction.Utils.h"

#include <gtest/gtest.h>

#include "Lib.Types.h"

namespace {

using TValues = std::vector<std::string>;

// Returns the message of the ERequireException that the action throws, and also expects its code
// to be 0. An action that ends normally gives "no failure", which no test expects; an exception of
// another type passes through and fails the test.
std::string ExpectRequireFailure(const std::function<void()>& action) {
  try {
    action();
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Code(), 0);
    return e.Message();
  }
  return "no failure";
}

}  // namespace

TEST(SplitParams, CutsAtEverySeparator) {
  // A literal is split after \x01 where a hex digit follows, because "\x01b" would be the single
  // character 0x1B. The \x02 row shows that the nested separator is plain text at this level.
  struct {
    const char* Text;
    TValues Values;
  } const cases[] = {
      {"", {}},
      {"\x01", {"", ""}},
      {"a\x01", {"a", ""}},
      {"\x01"
       "b",
       {"", "b"}},
      {"a\x01\x01"
       "c",
       {"a", "", "c"}},
      {"abc", {"abc"}},
      {"a\x02"
       "b\x01"
       "c",
       {"a\x02"
        "b",
        "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(SplitParams(c.Text, -1), c.Values);
    EXPECT_EQ(SplitParams(c.Text, int32_t(c.Values.size())), c.Values);
    if (!(c.Values.size() == 1 && c.Values[0].empty())) {
      EXPECT_EQ(JoinParams(c.Values), c.Text);
    }
  }
  EXPECT_EQ(SplitParams("1\x02"
                        "2\x02",
                        -1, kNestedParamSeparator),
            (TValues{"1", "2", ""}));
}

TEST(SplitParams, WrongCountFails) {
  // Empty text has zero items, not one empty item, so asking for exactly 1 fails. A count of -1
  // turns this check off.
  EXPECT_EQ(ExpectRequireFailure([] { SplitParams("", 1); }), "wrong params count");
  EXPECT_EQ(ExpectRequireFailure([] {
              SplitParams(
                  "a\x01"
                  "b",
                  1);
            }),
            "wrong params count");
  EXPECT_EQ(ExpectRequireFailure([] { SplitParams("a", 2); }), "wrong params count");
}

TEST(JoinParams, EmptyListsGiveEmptyText) {
  EXPECT_EQ(JoinParams({}), "");
  EXPECT_EQ(JoinParams({""}), "");
  EXPECT_EQ(JoinParams({"a", ""}), "a\x01");
  EXPECT_EQ(JoinParams({"a", "b"}, ' '), "a b");
}

TEST(IntegerReaders, Int64AcceptedFormsAndPartialValues) {
  // Value is what the output holds even when the text is refused: the number read up to the bad
  // character. "12ab" leaves 12, and 9223372036854775808 leaves 922337203685477580 because its
  // last digit would overflow. Blanks are accepted in front but not behind.
  struct {
    const char* Text;
    bool Valid;
    int64_t Value;
  } const cases[] = {
      {"0", true, 0},
      {"123", true, 123},
      {" 1", true, 1},
      {"   -42", true, -42},
      {"+7", true, 7},
      {"$1F", true, 31},
      {"x1f", true, 31},
      {"X10", true, 16},
      {"0x10", true, 16},
      {"0XfF", true, 255},
      {"-$10", true, -16},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"$7FFFFFFFFFFFFFFF", true, INT64_MAX},
      {"9223372036854775808", false, 922337203685477580},
      {"1 ", false, 1},
      {"12ab", false, 12},
      {"ab", false, 0},
      {"-5x", false, -5},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"- 1", false, 0},
      {"1.5", false, 1},
      {"1,5", false, 1},
      {"0x1G", false, 1},
      {"\xd9\xa3", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // No row expects -999, so a reader that left the output untouched would be noticed.
    int64_t value = -999;
    EXPECT_EQ(TryParamToInt64(c.Text, value), c.Valid);
    EXPECT_EQ(value, c.Value);
  }
}

TEST(IntegerReaders, RangesOfTheNarrowAndUnsignedReaders) {
  // Each reader stops at the digit that would leave its own range. $FFFFFFFFFFFFFFFF leaves
  // 268435455 (seven F digits) in the int32, while the uint64 takes all sixteen. The unsigned
  // reader accepts a minus sign only before zero.
  struct {
    const char* Text;
    bool Int32Valid;
    int32_t Int32;
    bool UInt64Valid;
    uint64_t UInt64;
  } const cases[] = {
      {"2147483647", true, INT32_MAX, true, 2147483647u},
      {"2147483648", false, 214748364, true, 2147483648u},
      {"-2147483648", true, INT32_MIN, false, 0},
      {"-0", true, 0, true, 0},
      {"-000", true, 0, true, 0},
      {"-1", true, -1, false, 0},
      {"18446744073709551615", false, 1844674407, true, UINT64_MAX},
      {"18446744073709551616", false, 1844674407, false, 1844674407370955161u},
      {"$FFFFFFFFFFFFFFFF", false, 268435455, true, UINT64_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    int32_t int32 = 7;
    uint64_t uint64 = 7;
    EXPECT_EQ(TryParamToInt32(c.Text, int32), c.Int32Valid);
    EXPECT_EQ(int32, c.Int32);
    EXPECT_EQ(TryParamToUInt64(c.Text, uint64), c.UInt64Valid);
    EXPECT_EQ(uint64, c.UInt64);
  }
}

// The text must fit a signed 32-bit number, whose bits are then kept: -1 becomes 4294967295, but
// 3000000000 is refused although a uint32_t could hold it.
TEST(IntegerReaders, UInt32KeepsTheBitsOfTheSignedValue) {
  uint32_t value = 0;
  EXPECT_TRUE(TryParamToUInt32("-1", value));
  EXPECT_EQ(value, 4294967295u);
  EXPECT_TRUE(TryParamToUInt32("2147483647", value));
  EXPECT_EQ(value, 2147483647u);
  EXPECT_FALSE(TryParamToUInt32("3000000000", value));
}

TEST(IntegerReaders, ByteAcceptsOnly0To255AndKeepsResultOnFailure) {
  uint8_t value = 9;
  EXPECT_TRUE(TryParamToByte("255", value));
  EXPECT_EQ(value, 255);
  EXPECT_TRUE(TryParamToByte("$0a", value));
  EXPECT_EQ(value, 10);
  for (const char* text : {"256", "-1", "1x", ""}) {
    SCOPED_TRACE(text);
    // Set again for each text, so that an unchanged 9 proves the failed read wrote nothing, not
    // even a partial value.
    value = 9;
    EXPECT_FALSE(TryParamToByte(text, value));
    EXPECT_EQ(value, 9);
  }
}

TEST(FloatReader, InvariantDecimalText) {
  struct {
    const char* Text;
    bool Valid;
    long double Value;
  } const cases[] = {
      {"1.5", true, 1.5L},     {"-2", true, -2.0L}, {"1e3", true, 1000.0L}, {"+1.25E-2", true, 0.0125L},
      {"  3.5  ", true, 3.5L}, {".5", true, 0.5L},  {"5.", true, 5.0L},     {"0.1", true, 0.1L},
      {"1,5", false, 0},       {"1 000", false, 0}, {"", false, 0},         {"   ", false, 0},
      {".", false, 0},         {"-", false, 0},     {"1e", false, 0},       {"1e+", false, 0},
      {"inf", false, 0},       {"nan", false, 0},   {"0x1p3", false, 0},    {"1.5x", false, 0},
      {"1e99999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    long double value = 0;
    EXPECT_EQ(TryParamToFloat(c.Text, value), c.Valid);
    // The comparison is exact: 0.1 must be read as the same long double the compiler makes of
    // 0.1L.
    EXPECT_EQ(value, c.Value);
  }
}

TEST(UnixTimeReader, DecimalSecondsOrIso8601) {
  struct {
    const char* Text;
    bool Valid;
    int64_t Seconds;
  } const cases[] = {
      {"0", true, 0},
      {"-60", true, -60},
      {"$10", true, 16},
      {"1970-01-01T00:01:00Z", true, 60},
      {"1970-01-01T03:00:00+03:00", true, 0},
      {"2038-01-19T03:14:07.000Z", true, 2147483647},
      {"", false, 7},
      {"12ab", false, 7},
      {"tomorrow", false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // A refused text must leave this 7 in place; "12ab" does not leave 12 here, unlike in the
    // integer readers.
    TUnixTime time{7};
    EXPECT_EQ(TryParamToUnixTime(c.Text, time), c.Valid);
    EXPECT_EQ(time.Data, c.Seconds);
  }
  EXPECT_EQ(UnixTimeToParam(TUnixTime{-5}), "-5");
}

TEST(FloatToParam, CutsAfterTheFirstRounding) {
  // The value is first rounded a little finer than Decimals asks, then cut. With 2 decimals
  // 0.99999 rounds up to 1 before the cut, while 0.999 survives the rounding and is cut to 0.99.
  // Trailing zeros go, and a tiny negative value gives "0" without a sign.
  struct {
    uint8_t Decimals;
    long double Value;
    const char* Text;
  } const cases[] = {
      {10, 1.5L, "1.5"},
      {10, 100, "100"},
      {10, -0.25L, "-0.25"},
      {10, 0, "0"},
      {10, 0.1L, "0.1"},
      {10, 123456789.123456789L, "123456789.1234568"},
      {10, 1e20L, "100000000000000000000"},
      {10, 1e-11L, "0"},
      {10, -1e-11L, "0"},
      {2, 0.999L, "0.99"},
      {2, 0.99999L, "1"},
      {2, 0.004L, "0"},
      {2, 1.239L, "1.23"},
      {0, 12.99L, "12"},
      {8, 1.123456789L, "1.12345678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FloatToParam(c.Decimals, c.Value), c.Text);
  }
}

// Text longer than an address is cut without an error: forty characters come back as thirty-two.
TEST(AddressParams, TextInKeeps32BytesTextOutStopsAtZero) {
  EXPECT_EQ(AddressToParam(ParamToAddress("abc")), "abc");
  EXPECT_EQ(AddressToParam(ParamToAddress(std::string(40, 'x'))), std::string(32, 'x'));
  EXPECT_EQ(AddressToParam(ParamToAddress("")), "");
}

TEST(RaisingReaders, BadValueRaisesTheFieldsMessage) {
  EXPECT_EQ(ParamToInt32("12", "wrong X"), 12);
  EXPECT_EQ(ExpectRequireFailure([] { ParamToInt32("12ab", "wrong TokenFrom"); }), "wrong TokenFrom");
  EXPECT_EQ(ExpectRequireFailure([] { ParamToByte("256", "wrong Flags"); }), "wrong Flags");
  EXPECT_EQ(ExpectRequireFailure([] { ParamToFloat("1,5", "wrong Amount"); }), "wrong Amount");
  EXPECT_EQ(ExpectRequireFailure([] { ParamToUInt64("-1", "wrong TotalSupply"); }), "wrong TotalSupply");
  EXPECT_EQ(ExpectRequireFailure([] { ParamToUnixTime("x", "wrong StartDate"); }), "wrong StartDate");
}

// Indexes count from 0, and one past the last item is ignored. The mask has six stars whatever the
// length of the value, so it does not tell that length.
TEST(MaskParams, MasksEverySecretIndexAndJoinsWithBlanks) {
  EXPECT_EQ(MaskParams("a\x01"
                       "b",
                       {1}),
            "a ******");
  EXPECT_EQ(MaskParams("a\x01"
                       "b",
                       {5}),
            "a b");
  EXPECT_EQ(MaskParams("a\x01"
                       "b",
                       {}),
            "a b");
  // Five separators make six items; the last two are empty, which leaves the two blanks at the
  // end.
  EXPECT_EQ(MaskParams("m@x.io\x01pw\x01"
                       "0\x01phrase\x01\x01",
                       {1, 3}),
            "m@x.io ****** 0 ******  ");
  EXPECT_EQ(MaskParams("", {0}), "");
}
