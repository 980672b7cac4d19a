#pragma once
// What the exchange (DEX) screens share in their texts: date-times (days
// since 30 December 1899, local time) as Qt's, the pair text "BASE/COUNTER"
// and the step rounding of the order book's figures.

#include <QDateTime>
#include <string>

#include "DEX.Client.Types.h"
#include "Lib.Types.h"

QDateTime DEXDateTimeToQt(TDateTime value);
TDateTime DEXQtToDateTime(const QDateTime& value);
TDateTime DEXNow();
// The date part in the locale's short date format.
std::string DEXShortDate(TDateTime value);
// `value` written with `pattern` (Qt's date-time pattern).
std::string DEXFormatDateTime(TDateTime value, const QString& pattern);
// The same with every "/" of `pattern` written as the default locale's date
// separator and every ":" as its time separator.
std::string DEXFormatLocaleDateTime(TDateTime value, const QString& pattern);

// "BASE/COUNTER"; false and `pair` unchanged unless the text splits at "/"
// into exactly two non-empty parts.
bool DEXSplitPair(const std::string& text, TDexPair& pair);

// The figure `text` (at most 10 decimals) cut to the decimals of `step`
// (a step below 1), rounded half up by its first dropped digit; unchanged
// when it has no separator or no more decimals than the step.
std::string DEXStepRounded(const std::string& text, long double step);
