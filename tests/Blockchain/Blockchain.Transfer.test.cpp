/*
 * Checks the transfer chain against the balances and the master chain that are written along with
 * it. The fixture's history issues tokens, pays, burns and shares them out, and the tests then
 * read the blocks back. Each side of a transfer holds the balance after it and the index of the
 * holding's previous transfer, so the chain can be walked backwards or replayed into a second
 * balance file. Both ways must agree with the stored state.
 */
#include "Blockchain.Transfer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "LedgerFixture.h"

namespace {

class TransferChain : public ::testing::Test {
 protected:
  void SetUp() override { L.BuildHistory(); }

  TBlockTransfer Transfer(int64_t index) { return L.Db.TransferChain()->Get(index).Data; }
  TBlockStateToken State(int64_t tokenID) { return L.Db.StateTokenChain()->Get(tokenID).Data; }

  TLedgerFixture L;
};

// For a real holding, `amount` is the balance left after the transfer, not the sum moved, and
// `fromBlock` is 0 when no earlier transfer touched it.
void ExpectSide(const TTknFromTo& side, int64_t tokenID, TAmount amount, int64_t fromBlock) {
  EXPECT_EQ(side.TokenID, tokenID);
  EXPECT_EQ(side.Amount, amount);
  EXPECT_EQ(side.FromBlock, fromBlock);
}

// Alice is issued 100000 and pays 3000, leaving 97000; Bob burns 500 of his 3000, leaving 2500.
// The side without a holding has TokenID 0: its amount is 0 on the issue and the burned 500 on the
// burn.
TEST_F(TransferChain, IssuePaymentAndBurnRecordBothSides) {
  const auto& h = L.History;
  const auto issue = Transfer(h.IssueAbc);
  EXPECT_EQ(issue.Delta, TLedgerFixture::kAbcSupply);
  ExpectSide(issue.Tkn[0], 0, 0, 0);
  ExpectSide(issue.Tkn[1], h.AliceAbc, 100000, 0);

  const auto payment = Transfer(h.PayBob);
  ExpectSide(payment.Tkn[0], h.AliceAbc, 97000, h.IssueAbc);
  ExpectSide(payment.Tkn[1], h.BobAbc, 3000, 0);

  const auto burn = Transfer(h.BurnBob);
  ExpectSide(burn.Tkn[0], h.BobAbc, 2500, h.PayBob);
  ExpectSide(burn.Tkn[1], 0, 500, 0);

  const auto block = L.Db.TransferChain()->Get(h.BurnBob);
  EXPECT_EQ(block.Status, 1);
  EXPECT_EQ(block.PreviousHash, L.Db.TransferChain()->Get(h.BurnBob - 1).GetHash());
  // Block 0 of the balances stays all zero through issues and burns.
  const auto zero = L.Db.StateTokenChain()->Get(0);
  EXPECT_EQ(zero.Data.Amount, 0u);
  EXPECT_EQ(zero.Data.LastBlock, 0);
}

TEST_F(TransferChain, StatePointsAtTheLastTransferOfEachHolding) {
  const auto& h = L.History;
  // After the burn, Alice shares out 200 to Bob and 100 to Carol: 97000 - 300 = 96700 and 2500 +
  // 200 = 2700.
  const struct {
    int64_t tokenID;
    TAmount amount;
    int64_t lastBlock;
    TDirect direct;
  } states[] = {
      {h.AliceAbc, 96700, h.ShareCarol, TDirect::From},
      {h.BobAbc, 2700, h.ShareBob, TDirect::To},
      {h.CarolAbc, 100, h.ShareCarol, TDirect::To},
      {h.BobB0b, TLedgerFixture::kB0bSupply, h.IssueB0b, TDirect::To},
  };
  for (const auto& s : states) {
    const auto state = State(s.tokenID);
    EXPECT_EQ(state.Amount, s.amount) << s.tokenID;
    EXPECT_EQ(state.LastBlock, s.lastBlock) << s.tokenID;
    EXPECT_EQ(state.Direct, s.direct) << s.tokenID;
    // The balance is the one the last transfer recorded for the holding's side.
    EXPECT_EQ(Transfer(state.LastBlock).Tkn[size_t(state.Direct) - 1].Amount, s.amount);
  }
}

TEST_F(TransferChain, HistoryWalkEndsAtZero) {
  const auto& h = L.History;
  std::vector<int64_t> visited;
  std::vector<bool> incoming;
  for (int64_t index = State(h.BobAbc).LastBlock; index != 0;) {
    visited.push_back(index);
    const auto transfer = Transfer(index);
    // The side that names the holding decides which FromBlock to follow; taking the other side's
    // link would continue in another holding's history.
    const bool in = transfer.Tkn[1].TokenID == h.BobAbc;
    incoming.push_back(in);
    const int64_t next = in ? transfer.Tkn[1].FromBlock : transfer.Tkn[0].FromBlock;
    // Links must point strictly backwards, which is what brings the walk to 0.
    EXPECT_LT(next, index);
    index = next;
  }
  EXPECT_EQ(visited, (std::vector<int64_t>{h.ShareBob, h.BurnBob, h.PayBob}));
  EXPECT_EQ(incoming, (std::vector<bool>{true, false, true}));
}

TEST_F(TransferChain, OverdraftAppendsNothing) {
  const auto& h = L.History;
  const int64_t transfers = L.Db.TransferChain()->Count();
  const int64_t entries = L.Db.MasterChain()->Count();
  try {
    // Carol holds 100, so 101 is the smallest amount that must be refused. The unchanged counts
    // below show that the refusal comes before either chain is appended to.
    L.Transfer(h.CarolAbc, h.BobAbc, 101);
    FAIL() << "an overdraft was written";
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "amount overflow");
  }
  EXPECT_EQ(L.Db.TransferChain()->Count(), transfers);
  EXPECT_EQ(L.Db.MasterChain()->Count(), entries);
  EXPECT_EQ(State(h.CarolAbc).Amount, 100u);
}

TEST_F(TransferChain, ReplayAndDeltaSumsGiveTheWrittenBalances) {
  TStateTokenChain replay(L.Folder.File("replayed-state"));
  // The new file needs a balance block for every holding before the replay, which fetches them by
  // index.
  replay.SetCount(L.Db.OwnedTokenChain()->Count());
  std::map<int64_t, TAmount> received, paid;
  for (const auto& block : *L.Db.TransferChain()) {
    for (TDirect side : {TDirect::From, TDirect::To}) {
      // The enum value less one is the index of the side, From giving 0 and To giving 1.
      const TTknFromTo& tkn = block.Data.Tkn[size_t(side) - 1];
      auto state = replay.Get(tkn.TokenID);
      replay.UpdateBalance(state, tkn.Amount, block.ID, side);
      // Token 0 stands for the missing side of an issue or burn and has no balance to compare.
      if (tkn.TokenID != 0) (side == TDirect::To ? received : paid)[tkn.TokenID] += block.Data.Delta;
    }
  }
  for (int64_t id = 0; id < replay.Count(); ++id) {
    const auto written = State(id);
    const auto replayed = replay.Get(id).Data;
    EXPECT_EQ(replayed.Amount, written.Amount) << id;
    EXPECT_EQ(replayed.LastBlock, written.LastBlock) << id;
    // This sum uses Delta alone and so checks the recorded amounts independently: for Bob, 3000 +
    // 200 - 500 = 2700. A holding without transfers gets 0 from both maps.
    EXPECT_EQ(replayed.Amount, received[id] - paid[id]) << id;
    // The direction is compared only where a transfer has written the balance.
    if (written.LastBlock != 0) {
      EXPECT_EQ(replayed.Direct, written.Direct) << id;
    }
  }
  EXPECT_EQ(replay.Get(0).Data.LastBlock, 0);
}

TEST_F(TransferChain, EveryDataBlockHasItsMasterEntry) {
  int64_t transfers = 0;
  for (const auto& entry : *L.Db.MasterChain()) {
    if (entry.ID == 0) continue;
    EXPECT_EQ(entry.Status, 1);
    // Entries with ChainID 7 refer to transfer blocks, which BlockIndex locates.
    if (entry.Data.ChainID != 7) continue;
    ++transfers;
    const auto transfer = L.Db.TransferChain()->Get(entry.Data.BlockIndex);
    EXPECT_EQ(entry.Data.BlockHash, transfer.GetHash());
    EXPECT_EQ(entry.TimeEvent, transfer.TimeEvent);
  }
  // Block 0 of the transfer chain has no master entry, hence the one less.
  EXPECT_EQ(transfers, L.Db.TransferChain()->Count() - 1);
  L.Db.MasterChain()->CheckLastBlockHash(L.Db.MasterChain()->GetLastBlockHash());
}

}  // namespace
