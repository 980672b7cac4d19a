#pragma once
// The "Token" contract: issues token definitions and joins accounts to them,
// mines coins, sets a token's fee and detail, moves, burns and forges amounts,
// stakes the native coin and distributes royalties and awards. Other contracts
// make one of their own on their request to move amounts with the
// account-to-account operations.
//
// Every move is a transfer between two holdings of one token; a failure raises
// before or between appends and the caller's rollback undoes them.

#include <cstdint>
#include <string>

#include "Smartcontract.Ico.Types.h"
#include "Smartcontract.Token.Types.h"
#include "Smartcontract.Types.h"
#include "Transaction.Types.Nft.h"
#include "Transaction.Types.h"

class TContractToken : public TContract {
 public:
  TContractToken(const TRequest& request, TBlockchain& blockchain);

  // One of the twelve methods, after requiring a valid signature.
  void DoTransaction() override;

  // Moves `amount` whole units of `symbol` from `payerID`'s holding to
  // `receiverID`'s, made with the receiver's current address when missing. No
  // fee; an amount that rounds to 0 writes nothing.
  void Transfer(int64_t payerID, int64_t receiverID, const std::string& symbol, long double amount);
  // The same, a missing holding of the receiver made with `address`.
  void Transfer(int64_t payerID, int64_t receiverID, const std::string& symbol, const std::string& address,
                long double amount);
  // Requires that `accountID`'s balance of `symbol`, divided by `divisor`,
  // covers `amount` and each reserve ("insufficient funds"). Writes nothing.
  void CheckBalance(int64_t accountID, const std::string& symbol, TAmount divisor, long double amount);
  void Burn(const TDataTokenBurn& data);
  // A forging that also pays two thirds of `Commission` to account 3.
  void ForgingWithCommission(const TDataTokenForging& data);
  // Pays `amount` of `paidSymbol` from `payerID` to the holders of
  // `holdersSymbol` in proportion to their holdings; the payer keeps its own share.
  void Award(const std::string& holdersSymbol, const std::string& paidSymbol, int64_t payerID,
             long double amount);
  // The summed weight of holding `tokenID`'s stakes still running at `now`.
  TAmount StakeWeight(int64_t tokenID, TUnixTime now);

  Smartcontract::TIco Ico;
  Smartcontract::TToken FromToken;
  Smartcontract::TToken ToToken;
  Smartcontract::TToken FeeToken;
  Smartcontract::TToken CheckToken;

 private:
  void AddToken(const TDataTokenAdd& data);
  void CrowdsaleCategory(const TDataIcoCategory& data);
  void SetTokenFee(const TDataIcoFee& data);
  void SetTokenDetail(const TDataIcoDetail& data);
  void Mine(const TDataMineToken& data);
  void Transfer(const TDataTokenTransfer& data);
  void Forging(const TDataTokenForging& data);
  void Royalty(const TDataRoyalty& data);
  void Stake(const TDataStake& data);
  void Unstake(const TDataUnstake& data);

  // The issuer moves an amount out of a holding of its token, minted first for
  // a coin; with the commission, two thirds of it go to account 3.
  void Forge(const TDataTokenForging& data, bool withCommission);
  // Loads (or makes) the receiving holding of a move out of FromToken, which must
  // be another holding of the same token.
  void LoadReceiver(int64_t tokenID, int64_t accountID, const std::string& address);
  // Moves `amount` from FromToken to `receiver`.
  void Move(Smartcontract::TToken& receiver, TAmount amount);
  // Appends the royalty block that sums a distribution out of FromToken.
  void AddRoyaltyBlock(TAmount distributed);
};
