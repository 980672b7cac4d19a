#pragma once
// The payment contract's question to the contract an invoice pays: a lottery
// or game must still be open for the ticket paid for, a marketplace item still
// on sale; the treasury and the marketplace take the money themselves. The
// contract asked is picked by the URI of the paid contract's block and made on
// this object's request and chain database. Never registered: it receives no
// requests of its own.

#include <cstdint>
#include <string>

#include "Blockchain.Contracts.h"
#include "Smartcontract.Types.h"

class TPaidContract : public TContract {
 public:
  using TContract::TContract;

  // Raises "unknown call <method>": the object only answers the payment contract.
  void DoTransaction() override;

  // Raises, with the asked contract's failure, when the contract of
  // `paidContract` no longer takes a payment for `link` (the invoice's link);
  // contracts that sell nothing are not asked.
  void CheckOpened(const TContractsChain::TBlock& paidContract, int64_t link);
  // After a payment was recorded as paid: nothing to do.
  void DoPaid(const TContractsChain::TBlock& paidContract) {}
  // True when the contract of `paidContract` took care of the `amount` of
  // `currency` that `payer` paid on invoice `paymentID` itself; false when the
  // payment contract is to transfer it to the paid contract's owner.
  bool DoHandlePaidTransfer(const TContractsChain::TBlock& paidContract, int64_t payer, int64_t paymentID,
                            const std::string& currency, int64_t link, long double amount);
};
