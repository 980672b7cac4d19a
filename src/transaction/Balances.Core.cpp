/*
 * Collects one account's holdings, balances and recent transfers from the chains and keeps them
 * between calls. SetAccount comes first, since it chooses the owner that holdings are matched
 * against. Update then works in a fixed order: new holdings are appended, balances are refreshed
 * while holdings with a changed newest transfer block are flagged, and the flagged ones reread
 * their transfers by following the links from block to block. FTokens and FBalances share one
 * index, so both must grow and clear together.
 */
#include "Balances.Core.h"

#include <algorithm>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Lib.Format.h"

namespace {

// Transfers kept per holding.
constexpr int32_t kTokenTransactions = 20;
// Holdings read at a time when looking for new ones.
constexpr int64_t kHoldingsBatch = 10000;

}  // namespace

TBalancesCore::TBalancesCore(TBlockchain& blockchain) : Blockchain(blockchain), FAccounts(blockchain) {}

void TBalancesCore::SetAccount(int64_t accountID) {
  FAccountID = accountID;
  FBalances.clear();
  FLastTransactions.clear();
  FTokens.clear();
  // Block 0 is the initial block, no holding.
  OwnedTokenChainCount = 1;
  FLastTransactionsUpdated = false;
  // FBalances is empty by now, so this only fetches the address that UpdateTokens copies into new
  // rows.
  DoSetAddress();
}

void TBalancesCore::DoSetAddress() {
  FAddress = FAccounts.GetAddress(FAccountID).ToString();
  for (Balances::TBalance& balance : FBalances) balance.Address = FAddress;
}

void TBalancesCore::Update() {
  UpdateTokens();
  UpdateBalances();
  UpdateLastTransactions();
}

void TBalancesCore::UpdateTokens() {
  auto& holdings = *Blockchain.OwnedTokenChain();
  const int64_t count = holdings.Count();
  const TDefer hold = holdings.OpenDefer();
  // In batches, so that a first look at a long chain holds little memory.
  for (int64_t first = OwnedTokenChainCount; first < count; first += kHoldingsBatch) {
    // GetRange includes its last position, hence the minus 1: with a count of 25000 a first look
    // reads 1 to 10000, 10001 to 20000 and 20001 to 24999.
    for (const auto& holding : holdings.GetRange(first, std::min(first + kHoldingsBatch, count) - 1)) {
      if (holding.Data.OwnerID != FAccountID) continue;
      TToken token;
      token.ID = holding.ID;
      token.Ico = Blockchain.IcoChain()->Get(holding.Data.IcoID).Data;
      // Built before the next line moves the token away; the amounts stay zero until
      // UpdateBalances fills them.
      FBalances.push_back({token.Ico.Name.ToString(), token.Ico.Symbol.ToString(), FAddress, 0, "", 0});
      FTokens.push_back(std::move(token));
    }
  }
  // The count taken before the loop, so that a holding appended meanwhile is looked at by the next
  // call.
  OwnedTokenChainCount = count;
}

void TBalancesCore::UpdateBalances() {
  const TDefer holdBalances = Blockchain.StateTokenChain()->OpenDefer();
  const TDefer holdStakes = Blockchain.StateStakingChain()->OpenDefer();
  for (size_t i = 0; i < FTokens.size(); ++i) {
    TToken& token = FTokens[i];
    const TBlockStateToken state = Blockchain.StateTokenChain()->Get(token.ID).Data;
    // A holding newer than the staking state has nothing staked yet.
    TStateStakingChain::TBlock stake{};
    const TAmount staked = Blockchain.StateStakingChain()->TryGet(token.ID, stake) ? stake.Data.Amount : 0;
    // Must be compared before the next line overwrites the old block. A new holding starts at 0,
    // so it is flagged as soon as its state names a transfer.
    token.NeedUpdateTransactions = token.LastTransactionBlock != state.LastBlock;
    token.LastTransactionBlock = state.LastBlock;
    Balances::TBalance& balance = FBalances[i];
    balance.AmountS = token.Ico.ToStringFloat(state.Amount, LocaleDecimalSeparator());
    balance.Amount = token.Ico.ToAmountFloat(state.Amount);
    // A stake above the balance leaves nothing available rather than failing.
    balance.AvailableAmount = staked > state.Amount ? 0 : token.Ico.ToAmountFloat(state.Amount - staked);
  }
}

void TBalancesCore::UpdateLastTransactions() {
  FLastTransactionsUpdated = false;
  for (TToken& token : FTokens) {
    if (!token.NeedUpdateTransactions) continue;
    token.NeedUpdateTransactions = false;
    token.Transactions = GetTokenTransactions(token, kTokenTransactions);
    FLastTransactionsUpdated = true;
  }
  // With nothing reread, the merged list still holds and stays as it is.
  if (!FLastTransactionsUpdated) return;
  FLastTransactions.clear();
  for (const TToken& token : FTokens)
    FLastTransactions.insert(FLastTransactions.end(), token.Transactions.begin(), token.Transactions.end());
  // A transfer between two holdings of this account appears twice with the same Index; the stable
  // sort keeps such pairs in holding order.
  std::stable_sort(FLastTransactions.begin(), FLastTransactions.end(),
                   [](const auto& left, const auto& right) { return left.Index > right.Index; });
}

Balances::TTransactions TBalancesCore::GetLastTransactions(const std::string& symbol, int32_t count) {
  const auto token = std::find_if(FTokens.begin(), FTokens.end(),
                                  [&](const TToken& t) { return t.Ico.Symbol.ToString() == symbol; });
  // The walk starts at the block stored by the last Update, so later transfers do not show until
  // the next one.
  return token == FTokens.end() ? Balances::TTransactions{} : GetTokenTransactions(*token, count);
}

Balances::TTransactions TBalancesCore::GetTokenTransactions(const TToken& token, int32_t count) {
  const TDefer holdTransfers = Blockchain.TransferChain()->OpenDefer();
  const TDefer holdHoldings = Blockchain.OwnedTokenChain()->OpenDefer();
  const TDefer holdAddresses = Blockchain.AddressAccountChain()->OpenDefer();
  const TDefer holdAccounts = Blockchain.AccountChain()->OpenDefer();
  const TDefer holdStates = Blockchain.StateAccountChain()->OpenDefer();
  Balances::TTransactions result;
  const std::string symbol = token.Ico.Symbol.ToString();
  int64_t current = token.LastTransactionBlock;
  // Block 0 ends the links, and a count of zero or less gives an empty list.
  while (current > 0 && count > 0) {
    const auto transfer = Blockchain.TransferChain()->Get(current);
    const TTknFromTo& paying = transfer.Data.Tkn[0];
    const TTknFromTo& receiving = transfer.Data.Tkn[1];
    Balances::TTransaction item;
    int64_t other = 0;
    // The matching side decides both the sign and the link to follow. If holding 7 is the receiver
    // in block 40 with FromBlock 25, the amount is positive and the walk goes on at 25.
    if (receiving.TokenID == token.ID) {
      other = paying.TokenID;
      item.Amount = token.Ico.ToAmountFloat(transfer.Data.Delta);
      current = receiving.FromBlock;
    } else if (paying.TokenID == token.ID) {
      other = receiving.TokenID;
      item.Amount = -token.Ico.ToAmountFloat(transfer.Data.Delta);
      current = paying.FromBlock;
    } else {
      // Not this holding's transfer: a broken link. The walk goes on below it
      // instead of reading the same block again and again.
      --current;
      continue;
    }
    item.Index = transfer.ID;
    item.Token = symbol;
    item.Date = transfer.TimeEvent.ToLocalDateTime();
    item.Address = FAccounts.GetAddress(Blockchain.OwnedTokenChain()->Get(other).Data.OwnerID).ToString();
    item.Hash = transfer.PreviousHash.ToString();
    result.push_back(std::move(item));
    // Only listed transfers use up the count; blocks passed over by the branch above do not.
    --count;
  }
  return result;
}
