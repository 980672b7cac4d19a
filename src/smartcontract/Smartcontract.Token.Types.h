#pragma once
// The contract-side token record: one holding of one account loaded with its
// balance state, its last transfer and its staking state, and the operations
// that create it, move amounts from it, stake and unstake. Every data block is
// appended with its master entry; state blocks are rewritten in place.
//
// A record whose blocks are all zero stands for the indefinite token (ID 0): the
// source of every minted and the sink of every burnt amount. Its state is never
// written.

#include <cstdint>
#include <string>

#include "Blockchain.Core.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Lib.Types.h"

namespace Smartcontract {

struct TToken {
  // `blockchain` is borrowed; every block written carries `timeEvent`. The
  // record starts as the indefinite token.
  TToken(TBlockchain& blockchain, TUnixTime timeEvent);

  // A new holding of `accountID` for the token `icoID` with its balance (0) and
  // staking states; a random address when `address` is empty. "unknown account"
  // for account 0 or one the account chain does not hold, "unknown ico" for ICO 0.
  void Create(int64_t accountID, int64_t icoID, const std::string& address, uint8_t status,
              TAmount holdAmount);
  // Loads the holding (Get), or creates it as above when there is none.
  void Create(int64_t tokenID, int64_t accountID, int64_t icoID, const std::string& address, uint8_t status,
              TAmount holdAmount);
  void Indefinite();
  // Loads holding `tokenID`, or when it is 0 the first holding of `accountID` for
  // `icoID`; invalid "token not found" when there is none. The balance is read
  // from the side of the holding's last transfer.
  TBoolean Get(int64_t tokenID, int64_t accountID, int64_t icoID);
  // Whether balance ÷ `divisor` covers `amount` plus each reserve taken alone:
  // the staked amount, the hold amount and the locked amount. Invalid
  // "insufficient funds" otherwise; EDivByZero for divisor 0.
  TBoolean AvailableAmount(TAmount amount, TAmount divisor);
  // What may leave the holding: the balance less the largest reserve, 0 when
  // a reserve exceeds the balance.
  TAmount Available();
  // Moves `amount` to `receiver` in a new transfer block (returned in
  // `transfer`) and updates both balances. "amount overflow" when the balance is
  // smaller or the receiver's would pass the largest amount.
  void TransferTo(TToken& receiver, TAmount amount, TTransferChain::TBlock& transfer);
  void Stake(TAmount amount, int64_t delegateAccountID, uint32_t stakeDays);
  // Returns the stake `staking`, subtracting its amount from the staked amount.
  void Unstake(const TStakingChain::TBlock& staking);

  TBlockchain& Blockchain;
  TUnixTime TimeEvent;
  TOwnedTokenChain::TBlock OwnedToken;
  TStateTokenChain::TBlock StateToken;
  TTransferChain::TBlock LastTransfer;
  TStateStakingChain::TBlock StateStaking;

 private:
  TAmount LargestReserve();
};

}  // namespace Smartcontract
