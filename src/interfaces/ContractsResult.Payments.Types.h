#pragma once
// The wallet's reading of an invoice or of a status block of one.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"
#include "Smartcontract.System.Payment.Types.h"

enum class TPaymentStatus { UNPAID, PAID, DECLAIN, ERROR };

// Status, StatusText, ContractID, PaymentContractID, Invoice, Amount and
// CurrencySymbol come from the invoice data; the others are the caller's to fill.
struct TPayment {
  int64_t ID = 0;
  std::string PaymentIdentity;
  TPaymentStatus Status = TPaymentStatus::UNPAID;
  std::string StatusText;
  int64_t ContractID = 0;
  int32_t Invoice = 0;
  std::string Detail;
  int64_t SellerID = 0;
  long double Amount = 0;
  std::string CurrencySymbol;
  TDateTime PaymentDate = 0;
  TDateTime ChangeDate = 0;
  int64_t PaymentContractID = 0;
  std::string PaymentContractName;
  bool Waiting = false;
  bool CanPay = false;

  static TPayment From(const TPaymentData& data);
};
using TPayments = std::vector<TPayment>;
