/*
 * Runs 300 random operations against two tokens, one with a fixed supply and one that can be
 * minted, and keeps its own count of the supply beside the chains. A refused operation must leave
 * that count valid, and a successful one changes it only where coins are burnt or minted. After
 * each step the holdings of both tokens are added up and compared with the count, and each balance
 * is compared with its reserves.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "Blockchain.Token.h"
#include "TokenFixture.h"

namespace {

// Random transfers, burns and forgings between the fixture's accounts, many
// of them refused: a token's supply changes only by what was minted or burnt,
// and no balance ever falls below one of its reserves.
class TokenProperty : public TTokenFixture {
 protected:
  TokenProperty() {
    Fixed = CreateToken(2, "FIX", "Fixed", 100000, 0, 10);
    SetFee(Fixed, 5, 1.5f, 0);
    Fund(2, Fixed, 60000, 10000);
    for (int64_t account = 3; account <= kAccounts; ++account)
      Stake(Fund(account, Fixed, 10000), 2000, 30, 0);
    Coin = CreateToken(2, "CN", "Coin", 0, 0, 0);
    Fund(2, Coin, 0);
    Fund(4, Coin, 500);
    // Must agree with the funding above, since the sums are compared with it from the first step
    // on: 60000 for account 2 and 10000 for each account from 3 on have to make 100000.
    Supply = {{Fixed, 100000}, {Coin, 500}};
  }

  std::vector<int64_t> Holdings(int64_t icoID) {
    std::vector<int64_t> result;
    // Starts at 1 because token 0 is the indefinite token that coins are minted from and burnt to,
    // not a holding.
    for (int64_t token = 1; token < Db.OwnedTokenChain()->Count(); ++token)
      if (Db.OwnedTokenChain()->Get(token).Data.IcoID == icoID) result.push_back(token);
    return result;
  }

  void CheckInvariants(int64_t icoID) {
    TAmount sum = 0;
    for (const int64_t token : Holdings(icoID)) {
      Smartcontract::TToken holding(Db, Time);
      ASSERT_TRUE(holding.Get(token, 0, 0));
      const TAmount balance = holding.StateToken.Data.Amount;
      sum += balance;
      // The reserves are compared one by one and not added up: a balance of 100 may carry 30
      // staked and 80 held.
      EXPECT_GE(balance, holding.StateStaking.Data.Amount) << "holding " << token;
      EXPECT_GE(balance, holding.OwnedToken.Data.HoldAmount) << "holding " << token;
      EXPECT_GE(balance, Db.LockedTokenChain()->LockedAmount(token)) << "holding " << token;
    }
    EXPECT_EQ(sum, Supply[icoID]);
  }

  int64_t Fixed = 0, Coin = 0;
  std::map<int64_t, TAmount> Supply;  // issued less burnt, per token
};

TEST_F(TokenProperty, SupplyChangesOnlyByMintAndBurn) {
  // The fixed seed lets a failing step be repeated with the same standard library; the
  // distribution may give other numbers in another one.
  std::mt19937 random(20261217);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  int executed = 0;
  for (int step = 0; step < 300; ++step) {
    const int64_t ico = pick(0, 2) == 0 ? Coin : Fixed;
    const std::vector<int64_t> holdings = Holdings(ico);
    const int64_t from = holdings[size_t(pick(0, int(holdings.size()) - 1))];
    const int64_t owner = Db.OwnedTokenChain()->Get(from).Data.OwnerID;
    // Mostly the holder or the issuer, sometimes anybody.
    const int64_t sender = pick(0, 4) == 0 ? pick(1, kAccounts) : (pick(0, 1) == 0 ? owner : 2);
    // Sometimes a named holding, the source itself included.
    const int64_t toToken = pick(0, 3) == 0 ? holdings[size_t(pick(0, int(holdings.size()) - 1))] : 0;
    const int64_t toAccount = pick(1, kAccounts);
    const long double amount = pick(0, 6000) / (pick(0, 3) == 0 ? 10.0L : 1.0L);
    // Converted by the token's own rule, so that a fractional amount changes the count by the same
    // units as the contract moves.
    const TAmount units = Db.IcoChain()->Get(ico).Data.ToAmount(amount);

    std::string error;
    switch (pick(0, 2)) {
      case 0: error = Call(sender, "Transfer", TransferParams(from, toToken, toAccount, amount)); break;
      case 1:
        error = Call(sender, "Burn", BurnParams(from, amount));
        if (error.empty()) Supply[ico] -= units;
        break;
      default:
        error = Call(sender, "Forging", ForgingParams(from, toToken, toAccount, amount));
        // Forging a coin mints the amount first, so the supply grows. Forging the fixed token
        // takes the amount from an existing holding and leaves the supply as it was.
        if (error.empty() && ico == Coin) Supply[ico] += units;
        break;
    }
    executed += error.empty();
    SCOPED_TRACE(testing::Message() << "step " << step << ": " << (error.empty() ? "executed" : error));
    CheckInvariants(Fixed);
    CheckInvariants(Coin);
    // A failed ASSERT leaves only CheckInvariants, so the loop has to stop by itself; later steps
    // would repeat the same mismatch.
    if (HasFailure()) break;
  }
  // Enough of them went through to mean something.
  EXPECT_GT(executed, 60);
}

}  // namespace
