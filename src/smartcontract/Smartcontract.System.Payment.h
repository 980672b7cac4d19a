#pragma once
// The payment contract ("system://payments"): invoices in the contract-result
// chain. "DoNew" bills an account for a merchant contract, other contracts
// append their invoices through AddPayment, and "DoPayment" lets the payer pay
// or decline one, recording the outcome as a status block that links to it.
//
// An invoice is paid at most once: once a status block records it as paid or
// declined, a further payment is refused (status 3) and moves nothing. A failed
// payment undoes only its own writes and is recorded with its failure code.

#include <array>
#include <cstdint>
#include <string>

#include "Smartcontract.Paid.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Smartcontract.System.h"

using TPaymentContractData = std::array<uint8_t, kPaymentContractDataSize>;

class TContractSystemPayment : public TContractSystem {
 public:
  TContractSystemPayment(const TContractsChain::TBlock& contractBlock, const TRequest& request,
                         TBlockchain& blockchain);

  // "DoPayment" or "DoNew"; any other method raises "unknown call <method>".
  void DoTransaction() override;

  // Appends an invoice of `amount` `currency` (cut at 6 bytes) to be paid by
  // `accountID` to contract `contractID`, found through `identity`; returns the
  // block with its ID.
  TContractsResultChain::TBlock AddPayment(const std::string& identity, int64_t accountID, int32_t invoice,
                                           const std::string& currency, long double amount, int64_t link,
                                           int64_t contractID, const TPaymentContractData& contractData,
                                           uint8_t status);

  TPaidContract PaidContract;

 private:
  void DoNew(const std::string& params);
  void DoPayment(const std::string& params);
  // Whether block `id`, holding `payment`, is the status block of an earlier
  // invoice: one recording status 0 must not be paid as an invoice of its own.
  bool IsStatusBlock(int64_t id, const TPaymentData& payment);
  // Whether a status block after invoice `paymentID` records it as paid or declined.
  bool Settled(int64_t paymentID);
  // Moves the invoice's amount to whoever it pays.
  void Pay(const TContractsChain::TBlock& paidContract, int64_t payer, int64_t paymentID,
           const TPaymentData& invoice);
};

// The payment contract of the chain database, on `request`: the one registered
// as "system://payments" ("unknown contract" and the URI in double quotes when
// there is none).
TContractSystemPayment PaymentContractOf(const TRequest& request, TBlockchain& blockchain);
