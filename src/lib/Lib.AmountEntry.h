#pragma once
// The check of an amount as the user types it before money moves: a plain
// decimal number ("1.5" or "1,5"; no sign, exponent, blank or grouping) with
// no more fractional digits than the token has, above zero and within what
// can be spent. Only an amount that passes reaches a question, and the value
// it gives is the one shown there and signed.

#include <string_view>

enum class TAmountEntryFault { None, Empty, NotANumber, TooManyDecimals, NotPositive, AboveAvailable };

struct TAmountEntry {
  TAmountEntryFault Fault = TAmountEntryFault::Empty;
  // The amount read: set for None and AboveAvailable, 0 otherwise.
  long double Value = 0;
};

// `decimals`: the token's; trailing fractional zeros do not count against them.
TAmountEntry ReadAmountEntry(std::string_view text, int decimals, long double available);
