#pragma once
// The number texts of the DEX order entry: prices, amounts and totals are
// kept and adjusted as the texts the user sees, so that what is shown is
// exactly what is sent. A text's decimal separator is its first "," when it
// has one, otherwise its first "."; a step value (0.1, 0.001) allows as many
// fraction digits as FormatAmount (step, 10) has characters beyond two (0.1
// one, 0.25 two; a step of 1 or of 0 allows -1, a step of 10 none). Figures
// the routines write themselves carry `separator`, the locale's by default.
// Pure functions of their arguments.

#include <string>

#include "Lib.Format.h"

// The fraction digits `step` allows.
int DEXAllowedDigits(long double step);

// Whether `text` has no more fraction digits than `step` allows (a text
// without a separator always has).
bool CheckPrecision(const std::string& text, long double step);

// `text` cut (halfUp false) or brought half up by its first dropped digit
// (halfUp true) to the fraction digits `step` allows, then tidied: a leading
// separator gets a "0" in front, trailing zeros of a fraction and a
// separator left last are dropped. A text without a separator is returned
// as it is.
std::string FitToPrecision(const std::string& text, bool halfUp, long double step,
                           char separator = LocaleDecimalSeparator());
// The same without the tidying: the step rounding of a shown figure.
std::string RoundToStep(const std::string& text, bool halfUp, long double step,
                        char separator = LocaleDecimalSeparator());

// The text of price x amount with as many fraction digits as the two texts
// have together (the exact product while they have at most 10), tidied as
// above; `step` takes part only when the floating-point product leaves a
// residue that has to be rounded. An empty or unreadable text counts as 0.
std::string MultiplyTexts(const std::string& priceText, const std::string& amountText, long double step,
                          char separator = LocaleDecimalSeparator());
