#include "UI.DEXNumberText.h"

#include <cmath>
#include <cstdio>

#include "Lib.Math.h"

namespace {

constexpr uint8_t kNumberTextDecimals = 10;

bool HasDecimalSeparator(const std::string& text) { return text.find_first_of(",.") != std::string::npos; }

// Position (from 0) of the text's separator: its first ",", else its first ".".
size_t DecimalSeparatorOf(const std::string& text) {
  const size_t comma = text.find(',');
  return comma != std::string::npos ? comma : text.find('.');
}

// Characters after the first `mark`, counted from the first character when
// there is none (the text's length less the mark's 1-based position, 0 then).
long TextFractionAfter(const std::string& text, char mark) {
  const size_t at = text.find(mark);
  return static_cast<long>(text.size()) - (at == std::string::npos ? 0 : static_cast<long>(at) + 1);
}

// The fraction digits of a text: after its first ",", or its first "."
// when it has none, and 0 with neither.
long TextFractionDigits(const std::string& text) {
  if (text.find(',') != std::string::npos) return TextFractionAfter(text, ',');
  if (text.find('.') != std::string::npos) return TextFractionAfter(text, '.');
  return 0;
}

// Ten to the power `exponent` in single precision, as the entry has always
// rounded with it; the residue of the float is part of the result.
long double SinglePowerOfTen(long exponent) {
  return static_cast<long double>(std::pow(10.0f, static_cast<float>(exponent)));
}

std::string TextPrefix(const std::string& text, long count) {
  return count <= 0 ? std::string() : text.substr(0, static_cast<size_t>(count));
}

void TidyNumberText(std::string& text) {
  if (text.empty()) return;
  if (text.front() == '.' || text.front() == ',') text.insert(text.begin(), '0');
  if (!HasDecimalSeparator(text)) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && (text.back() == '.' || text.back() == ',')) text.pop_back();
}

// The integer part of `value` truncated toward zero, written in decimal.
size_t IntegerTextWidth(long double value) {
  const long double whole = std::truncl(value);
  if (!std::isfinite(whole)) return 1;
  const int width = std::snprintf(nullptr, 0, "%.0Lf", whole);
  return width > 0 ? static_cast<size_t>(width) : 1;
}

}  // namespace

int DEXAllowedDigits(long double step) {
  return static_cast<int>(AmountToStr(step, kNumberTextDecimals, '.').size()) - 2;
}

bool CheckPrecision(const std::string& text, long double step) {
  if (!HasDecimalSeparator(text)) return true;
  const long allowed = DEXAllowedDigits(step);
  return TextFractionAfter(text, ',') <= allowed || TextFractionAfter(text, '.') <= allowed;
}

std::string RoundToStep(const std::string& text, bool halfUp, long double step, char separator) {
  if (!HasDecimalSeparator(text)) return text;
  const long allowed = DEXAllowedDigits(step);
  const long integer = static_cast<long>(DecimalSeparatorOf(text));
  const long fraction = static_cast<long>(text.size()) - integer - 1;
  if (fraction <= allowed) return text;
  const long keep = integer + allowed + 1;
  if (!halfUp) return TextPrefix(text, keep);
  // The first dropped character; the separator itself when nothing is allowed.
  const char dropped = text[static_cast<size_t>(keep)];
  if (dropped >= '0' && dropped <= '4') return TextPrefix(text, keep);
  if (dropped < '5' || dropped > '9') return text;
  const long double up = ParseFloatDef(text, 0) + SinglePowerOfTen(-allowed);
  return TextPrefix(AmountToStr(up, kNumberTextDecimals, separator), keep);
}

std::string FitToPrecision(const std::string& text, bool halfUp, long double step, char separator) {
  std::string fitted = RoundToStep(text, halfUp, step, separator);
  TidyNumberText(fitted);
  return fitted;
}

std::string MultiplyTexts(const std::string& priceText, const std::string& amountText, long double step,
                          char separator) {
  const long double product = ParseFloatDef(priceText, 0) * ParseFloatDef(amountText, 0);
  std::string q = AmountToStr(product, kNumberTextDecimals, separator);
  const long keep = static_cast<long>(IntegerTextWidth(product)) + TextFractionDigits(priceText) +
                    TextFractionDigits(amountText) + 1;
  if (HasDecimalSeparator(q) && static_cast<long>(q.size()) > keep) {
    const char dropped = q[static_cast<size_t>(keep)];
    if (dropped >= '0' && dropped <= '4') {
      q = TextPrefix(q, keep);
    } else if (dropped >= '5' && dropped <= '9') {
      // Ten units of Q's last digit.
      const long double up =
          SinglePowerOfTen(static_cast<long>(IntegerTextWidth(product)) - static_cast<long>(q.size()) + 2);
      q = TextPrefix(
          FitToPrecision(AmountToStr(product + up, kNumberTextDecimals, separator), true, step, separator),
          keep);
    }
  }
  TidyNumberText(q);
  return q;
}
