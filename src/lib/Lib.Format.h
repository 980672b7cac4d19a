#pragma once
// Display forms of amounts, percentages and dollar values in the user's
// locale, and the parsing of numbers typed by the user, which takes both ","
// and "." as the decimal separator.

#include <cstdint>
#include <string>
#include <string_view>

// The decimal separator of the user's locale: the one the environment names for
// numbers (LC_ALL, else LC_NUMERIC, else LANG), read at the first call and kept.
// The process's own C locale is left alone, so no other number format changes.
char LocaleDecimalSeparator();
// The same separator as the environment names it now, read afresh; "." when the
// locale is not installed or its separator is not a single byte.
char EnvironmentDecimalSeparator();

// `value` rounded half away from zero to at most `maxDecimals` fractional digits
// and shown with at least `minDecimals` of them (zeros past those are dropped), at
// least one integer digit, no grouping, and "-" before a negative value that does
// not round to zero: (1234.5, 2, 2) gives "1234.50", (0.123456, 2, 4) "0.1235".
std::string FormatFixed(long double value, int minDecimals, int maxDecimals, char separator);
// AmountToStr with the user's decimal separator.
std::string FormatAmount(long double value, uint8_t decimals);
// Two rounded decimals, "+" before a positive value, "-" before a negative one
// (chosen by the sign before rounding), then "%": "+5.00%", "-0.00%", "0.00%".
std::string FormatPercent(long double value);
// "$ " and two rounded decimals, "-" before a negative value: "$ -3.50".
std::string FormatDollars(long double value);

// The number in `text` after every "," became "."; optional blanks around, an
// optional sign, digits with an optional ".", an optional exponent. Anything
// else (grouping, "inf", "nan", the empty text, an overflow) raises EConvertError.
long double ParseFloat(const std::string& text);
// ParseFloat, or `defaultValue` when the text is not a number.
long double ParseFloatDef(const std::string& text, long double defaultValue);
// `defaultValue` for the empty text, else ParseFloat (which may raise).
long double ParseFloatOrDefault(const std::string& text, long double defaultValue);

// A whole number of 64 bits in `text`: an optional sign and decimal digits,
// nothing else; false (`value` unspecified) for any other text or an overflow.
bool TryStrToInt64(std::string_view text, int64_t& value);
// TryStrToInt64, raising EConvertError "'<text>' is not a valid integer value".
int64_t StrToInt64(const std::string& text);
