/*
 * Builds a payment record from invoice data, with the status code serving as index into a table of
 * statuses and texts.
 */
#include "ContractsResult.Payments.Types.h"

#include <iterator>

#include "Smartcontract.System.Types.h"

namespace {

// A row's position in kStatuses is its code, so the order of the rows must not change.
struct TStatusRow {
  TPaymentStatus Status;
  const char* Text;
};
// Codes 0 to 6; any other code reads as unpaid, without a text.
constexpr TStatusRow kStatuses[] = {
    {TPaymentStatus::UNPAID, "UNPAID"},
    {TPaymentStatus::PAID, "PAID"},
    {TPaymentStatus::DECLAIN, "DECLAIN"},
    {TPaymentStatus::ERROR, "INCORRECT DATA FORMAT"},
    {TPaymentStatus::ERROR, "UNKNOWN DATA FORMAT"},
    {TPaymentStatus::ERROR, "TRANSFER ERROR"},
    {TPaymentStatus::ERROR, "CONTRACT CLOSED"},
};

}  // namespace

TPayment TPayment::From(const TPaymentData& data) {
  TPayment payment;
  // Code 5 gives ERROR with "TRANSFER ERROR"; code 7 is outside the table and leaves the defaults
  // of TPayment.
  if (data.Status < std::size(kStatuses)) {
    payment.Status = kStatuses[data.Status].Status;
    payment.StatusText = kStatuses[data.Status].Text;
  }
  payment.ContractID = data.ContractID;
  payment.PaymentContractID = data.ContractID;
  payment.Invoice = data.Invoice;
  payment.Amount = ResultAmountValue(data.Amount);
  payment.CurrencySymbol = data.Currency.ToString();
  return payment;
}
