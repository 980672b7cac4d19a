#pragma once
// The treasury ("system://treasury"): a token's issuer mints units into a
// client's hands, recorded as a paid invoice, or bills a holder for units to
// take out of circulation, which burn when the holder pays that invoice.
// Parameters: an identity, then the record of the mint (TDataTokenBuy) or the
// burn (TDataTokenSell).

#include <string>

#include "Smartcontract.System.h"

class TContractSystemTreasury : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  // "DoMint" or "DoBurn"; any other method raises "unknown call <method>".
  void DoTransaction() override;

  // When `payer` pays a burn invoice of `amount` `currency`: burns it from the
  // payer's holding ("invalid ico", "unknown token", and the burn's own checks).
  void DoPaid(int64_t payer, const std::string& currency, long double amount);

 private:
  // Only the token's issuer mints ("sender is not ico owner").
  void DoMint(const std::string& params);
  // Anyone may bill: nothing burns until the holder pays.
  void DoBurn(const std::string& params);
};
