/*
 * Tests the record that joins a holding with its balance state and its staking state, below the
 * level of the contracts. A record is first loaded with Get or made with Create; transfers and
 * stakes then write blocks to the chains and also bring the record itself up to date, so that
 * several can follow each other without loading again. Token 0 serves as the source when coins are
 * minted.
 */
#include "Smartcontract.Token.Types.h"

#include <gtest/gtest.h>

#include "ContractFixture.h"

namespace {

using Smartcontract::TToken;

class TokenRecord : public TContractFixture {
 protected:
  TokenRecord() {
    BuildHistory();
    Coin = CreateToken(History.Carol, "TST", "Test coin", 0, 2, 0);
  }
  TToken NewRecord() { return TToken(Db, TUnixTime{kStartTime + 1000}); }
  // A holding of Carol's coin with `balance`, `staked` and `hold`.
  int64_t Holding(TAmount balance, TAmount staked, TAmount hold) {
    const int64_t tokenID = NewHolding(History.Carol, Coin, "", 1, hold);
    if (balance != 0) Transfer(0, tokenID, balance);
    if (staked != 0) Stake(tokenID, staked, 30, 0);
    return tokenID;
  }
  int64_t Coin = 0;
};

TEST_F(TokenRecord, GetReadsTheBalanceFromTheLastTransfer) {
  TToken token = NewRecord();
  // With a token ID of 0, Get searches by owner and coin; otherwise the ID alone is enough, as the
  // last case here shows.
  EXPECT_EQ(token.Get(0, History.Carol, Coin).ErrorMessage, "token not found");
  EXPECT_FALSE(token.Get(0, 0, Coin));

  token.Create(History.Carol, Coin, "carol coin", 1, 0);
  // A second record proves that Create wrote to the chains and did not merely fill its own fields.
  TToken fresh = NewRecord();
  ASSERT_TRUE(fresh.Get(0, History.Carol, Coin));
  EXPECT_EQ(fresh.OwnedToken.ID, token.OwnedToken.ID);
  EXPECT_EQ(fresh.OwnedToken.Data.Address.ToString(), "carol coin");
  EXPECT_EQ(fresh.StateToken.Data.Amount, 0u);
  EXPECT_EQ(fresh.StateToken.Data.LastBlock, 0);
  EXPECT_EQ(fresh.StateToken.Data.Direct, TDirect::To);

  TToken byID = NewRecord();
  ASSERT_TRUE(byID.Get(History.BobAbc, 0, 0));
  EXPECT_EQ(byID.StateToken.Data.Amount, Db.StateTokenChain()->Get(History.BobAbc).Data.Amount);
  EXPECT_NE(byID.StateToken.Data.Amount, 0u);
}

TEST_F(TokenRecord, CreateRefusesUnknownAccountsAndIcoZero) {
  const int64_t last = Db.AccountChain()->Count() - 1;
  TToken token = NewRecord();
  EXPECT_EQ(MessageOf([&] { token.Create(0, Coin, "", 1, 0); }), "unknown account");
  // Accounts are numbered from 0, so the last valid one is Count() - 1 and last + 1 is the first
  // that does not exist.
  EXPECT_EQ(MessageOf([&] { token.Create(last + 1, Coin, "", 1, 0); }), "unknown account");
  EXPECT_EQ(MessageOf([&] { token.Create(last, 0, "", 1, 0); }), "unknown ico");

  token.Create(last, Coin, "", kStatusSupplyHolding, 7);
  const auto holding = Db.OwnedTokenChain()->Get(token.OwnedToken.ID);
  EXPECT_EQ(holding.Status, kStatusSupplyHolding);
  EXPECT_EQ(holding.Data.HoldAmount, 7u);
  // An empty address is replaced by a generated one of 32 characters.
  EXPECT_EQ(holding.Data.Address.ToString().size(), 32u);
  // The state chains hold one block per holding under the same ID, so Create has to extend both
  // together with the holding.
  EXPECT_EQ(Db.StateTokenChain()->Count(), token.OwnedToken.ID + 1);
  EXPECT_EQ(Db.StateStakingChain()->Count(), token.OwnedToken.ID + 1);
}

TEST_F(TokenRecord, AvailableAmountChecksEachReserveAlone) {
  const struct {
    std::string Name;
    // Divisor is how many times the amount has to be covered: 10 with a divisor of 40 needs a
    // balance of 400, and 399 is refused.
    TAmount Balance, Staked, Hold, Locked, Amount, Divisor;
    bool Available;
  } cases[] = {
      {"100, 30 staked, 50 held: 50 covered", 100, 30, 50, 0, 50, 1, true},
      {"100, 30 staked, 50 held: 51 not", 100, 30, 50, 0, 51, 1, false},
      {"staked alone", 100, 80, 0, 0, 21, 1, false},
      {"locked alone", 100, 0, 0, 60, 40, 1, true},
      {"locked alone, one more", 100, 0, 0, 60, 41, 1, false},
      {"forty times the amount", 400, 0, 0, 0, 10, 40, true},
      {"less than forty times", 399, 0, 0, 0, 10, 40, false},
  };
  // Reserves overlap. With 30 staked and 50 held of 100, the larger one counts and 50 remain free;
  // if they were added up, only 20 would.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t tokenID = Holding(c.Balance, c.Staked, c.Hold);
    if (c.Locked != 0) {
      Db.LockedTokenChain()->SetCount(Db.LockedTokenChain()->Count());
      auto locked = Db.LockedTokenChain()->NewBlock();
      locked.Data.TokenID = tokenID;
      locked.Data.Amount = c.Locked;
      Db.LockedTokenChain()->Add(locked);
    }
    TToken token = NewRecord();
    ASSERT_TRUE(token.Get(tokenID, 0, 0));
    const TBoolean result = token.AvailableAmount(c.Amount, c.Divisor);
    EXPECT_EQ(result.Valid, c.Available);
    if (!c.Available) {
      EXPECT_EQ(result.ErrorMessage, "insufficient funds");
    }
  }
  TToken token = NewRecord();
  ASSERT_TRUE(token.Get(Holding(10, 10, 0), 0, 0));
  // With 10 staked, the amount and the reserve together exceed the largest value by 5. This has to
  // be reported and must not wrap round to a small sum that the balance would cover.
  EXPECT_EQ(MessageOf([&] { token.AvailableAmount(TAmountHelper::MaxValue() - 5, 1); }), "amount overflow");
  EXPECT_THROW(token.AvailableAmount(1, 0), EDivByZero);
}

TEST_F(TokenRecord, MintingFromTheIndefiniteTokenAndTransfersInARow) {
  TToken indefinite = NewRecord();
  TToken receiver = NewRecord();
  receiver.Create(History.Carol, Coin, "", 1, 0);
  const auto stateZero = Db.StateTokenChain()->Get(0);
  TTransferChain::TBlock mint;
  indefinite.TransferTo(receiver, 500, mint);
  EXPECT_EQ(mint.Data.Tkn[0].TokenID, 0);
  // Token 0 is never charged: its entry stays at 0 and its state does not change, whatever is
  // minted from it.
  EXPECT_EQ(mint.Data.Tkn[0].Amount, 0u);
  EXPECT_EQ(mint.Data.Tkn[1].Amount, 500u);
  EXPECT_EQ(Db.StateTokenChain()->Get(0).Data.Amount, stateZero.Data.Amount);
  const auto entry = Db.MasterChain()->Get(Db.MasterChain()->Count() - 1);
  EXPECT_EQ(entry.Data.ChainID, 7);
  EXPECT_EQ(entry.Data.BlockIndex, mint.ID);
  EXPECT_EQ(entry.Data.BlockHash, Db.TransferChain()->Get(mint.ID).GetHash());

  TToken other = NewRecord();
  other.Create(History.Bob, Coin, "", 1, 0);
  TTransferChain::TBlock first, second;
  receiver.TransferTo(other, 200, first);
  receiver.TransferTo(other, 100, second);
  // An entry holds the balance after the transfer, and FromBlock names the transfer before it. The
  // source goes 500, 300, 200 and the receiver 0, 200, 300, without either record being loaded
  // again.
  EXPECT_EQ(second.Data.Tkn[0].Amount, 200u);
  EXPECT_EQ(second.Data.Tkn[0].FromBlock, first.ID);
  EXPECT_EQ(second.Data.Tkn[1].Amount, 300u);
  EXPECT_EQ(second.Data.Tkn[1].FromBlock, first.ID);
  const auto state = Db.StateTokenChain()->Get(other.OwnedToken.ID);
  EXPECT_EQ(state.Data.Amount, 300u);
  EXPECT_EQ(state.Data.LastBlock, second.ID);
  EXPECT_EQ(state.Data.Direct, TDirect::To);
  EXPECT_EQ(Db.StateTokenChain()->Get(receiver.OwnedToken.ID).Data.Direct, TDirect::From);

  const int64_t transfers = Db.TransferChain()->Count();
  TTransferChain::TBlock refused;
  // One more than the 200 left. The amount is refused before any block is written.
  EXPECT_EQ(MessageOf([&] { receiver.TransferTo(other, 201, refused); }), "amount overflow");
  EXPECT_EQ(Db.TransferChain()->Count(), transfers);
}

TEST_F(TokenRecord, StakeAndUnstakeKeepTheStakedAmount) {
  TToken token = NewRecord();
  ASSERT_TRUE(token.Get(Holding(100, 0, 0), 0, 0));
  token.Stake(40, 9, 30);
  const auto stake = Db.StakingChain()->Get(Db.StakingChain()->Count() - 1);
  EXPECT_EQ(stake.Data.DelegateAccountID, 9);
  token.Stake(20, 9, 30);
  // Stakes of a holding form a chain, each naming the one before it.
  EXPECT_EQ(Db.StakingChain()->Get(Db.StakingChain()->Count() - 1).Data.FromBlock, stake.ID);
  // The record returns the stake at once; the 30 days are a matter for the contract. Of 40 + 20
  // staked, 20 remain, so returning the same 40 again no longer fits and is refused.
  token.Unstake(stake);
  const auto state = Db.StateStakingChain()->Get(token.OwnedToken.ID);
  EXPECT_EQ(state.Data.Amount, 20u);
  EXPECT_EQ(state.Data.LastUnstakingBlock, Db.UnstakingChain()->Count() - 1);
  EXPECT_EQ(Db.MasterChain()->Get(Db.MasterChain()->Count() - 1).Data.ChainID, 22);
  EXPECT_EQ(MessageOf([&] { token.Unstake(stake); }), "amount overflow");
}

}  // namespace
