/*
 * Converts token symbols and amounts to and from the fixed-size fields of result records, with one
 * scale shared by writing, range check and reading.
 */
#include "Smartcontract.System.Types.h"

#include "Blockchain.Types.h"
#include "Lib.Types.h"
#include "Lib.Utils.h"

TContractCurrency TContractCurrency::Create(const std::string& text) {
  TContractCurrency currency;
  // A six-byte symbol leaves no terminating zero, so readers must go by the size.
  StrToAnsiBuffer(text, currency.Data, sizeof currency.Data);
  return currency;
}

std::string TContractCurrency::ToString() const {
  return Data[0] == 0 ? std::string() : AnsiBufferToStr(Data, sizeof Data);
}

void RaiseWrongContractData() { throw ERequireException("wrong contract data", 0); }

namespace {
// At this scale 1.5 is stored as 15000000000; changing it would misread amounts already recorded.
constexpr uint8_t kResultDecimals = 10;
}

TAmount ResultAmount(long double value) {
  TAmount amount = 0;
  TAmountHelper::SafeSet(amount, value, kResultDecimals);
  return amount;
}

bool FitsResultAmount(long double value) { return TAmountHelper::Fits(value, kResultDecimals); }

long double ResultAmountValue(TAmount amount) { return TAmountHelper::SafeGet(amount, kResultDecimals); }
