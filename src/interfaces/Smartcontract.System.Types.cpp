#include "Smartcontract.System.Types.h"

#include "Lib.Types.h"
#include "Lib.Utils.h"

TContractCurrency TContractCurrency::Create(const std::string& text) {
  TContractCurrency currency;
  StrToAnsiBuffer(text, currency.Data, sizeof currency.Data);
  return currency;
}

std::string TContractCurrency::ToString() const {
  return Data[0] == 0 ? std::string() : AnsiBufferToStr(Data, sizeof Data);
}

void RaiseWrongContractData() { throw ERequireException("wrong contract data", 0); }
