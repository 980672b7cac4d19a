#pragma once
// The Token contract tests' chain database: six accounts that all sign with the
// same real key (1 the administrator, 3 the platform's fee account), tokens and
// holdings written straight to the chains, and "Token" requests sent in one
// line: Call(4, "Transfer", data.Format()), or to another contract with CallContract.

#include <string>

#include "ContractFixture.h"
#include "Smartcontract.Token.h"
#include "Transaction.Utils.h"

class TTokenFixture : public TContractFixture {
 protected:
  static constexpr int kAccounts = 6;
  static constexpr int64_t kAdministrator = 1, kPlatform = 3;

  TTokenFixture() {
    const TBytes key = PublicKey(0);
    const std::string keyText(key.begin(), key.end());
    for (int account = 1; account <= kAccounts; ++account)
      Register("user" + std::to_string(account) + "@example.com", "pw", "", keyText);
  }

  // The failure of `method` sent by `sender` to the Token contract; "" when it passed.
  std::string Call(int64_t sender, const std::string& method, const std::string& params) {
    return CallContract(sender, "Token", method, params);
  }
  // The same for any contract.
  std::string CallContract(int64_t sender, const std::string& contract, const std::string& method,
                           const std::string& params) {
    return ErrorOf(Sign(NewRequest(int32_t(sender), contract, method, params), sender, Key(0)));
  }

  // A holding of `icoID` for `accountID` with `amount` issued into it.
  int64_t Fund(int64_t accountID, int64_t icoID, TAmount amount, TAmount hold = 0) {
    const int64_t token = NewHolding(accountID, icoID, "", 1, hold);
    if (amount != 0) Transfer(0, token, amount);
    return token;
  }
  // `accountID`'s first holding of `icoID`; 0 when it has none.
  int64_t HoldingOf(int64_t accountID, int64_t icoID) {
    TOwnedTokenChain::TBlock holding;
    return Db.OwnedTokenChain()->GetTokenByAccount(int32_t(accountID), int32_t(icoID), holding) ? holding.ID
                                                                                                : 0;
  }
  // The balance as the contract reads it: its side of the holding's last transfer.
  TAmount Balance(int64_t tokenID) {
    Smartcontract::TToken token(Db, Time);
    EXPECT_TRUE(token.Get(tokenID, 0, 0));
    return token.StateToken.Data.Amount;
  }
  TAmount BalanceOf(int64_t accountID, int64_t icoID) { return Balance(HoldingOf(accountID, icoID)); }

  static std::string TransferParams(int64_t fromToken, int64_t toToken, int64_t toClient,
                                    long double amount) {
    TDataTokenTransfer data;
    data.FromTokenID = int32_t(fromToken);
    data.ToTokenID = int32_t(toToken);
    data.ToClientID = int32_t(toClient);
    data.Amount = amount;
    return data.Format();
  }
  static std::string ForgingParams(int64_t fromToken, int64_t toToken, int64_t toClient, long double amount,
                                   long double commission = 0) {
    TDataTokenForging data;
    data.FromTokenID = int32_t(fromToken);
    data.ToTokenID = int32_t(toToken);
    data.ToClientID = int32_t(toClient);
    data.Amount = amount;
    data.Commission = commission;
    return data.Format();
  }
  static std::string BurnParams(int64_t fromToken, long double amount) {
    TDataTokenBurn data;
    data.FromTokenID = int32_t(fromToken);
    data.Amount = amount;
    return data.Format();
  }

  // A contract object on a request of `sender`, for the operations other
  // contracts call; its writes go straight to the chain files.
  TContractToken ContractOf(int64_t sender) {
    return TContractToken(NewRequest(int32_t(sender), "Token", "", ""), Db);
  }
};
