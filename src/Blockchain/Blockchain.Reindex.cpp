// The rebuild of the state chains from the data chains (TBlockchain::Reindex).
// The replay gives exactly what the contracts wrote on the producing node, so
// that every node holds the same state chains: an entity's state block starts
// as the contract that made the entity added it (Status 1; a holding's
// balance on its receiving side), and the data blocks then set its pointers.

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Journal.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Nodes.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Storage.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"

namespace {

// Visits the blocks of `chain` from its range start to its last block. Block 0
// is the initial block, which belongs to no entity.
template <typename C, typename TVisit>
void ForEachNewBlock(C& chain, const TVisit& visit) {
  chain.RangeStartToEnumerationStartIndex();
  for (const typename C::TBlock& block : chain)
    if (block.ID != 0) visit(block);
}

// Lengthens the state chain to `count` blocks: each a copy of `initial` with
// its own index as ID.
template <typename C>
void Extend(C& state, int64_t count, const typename C::TBlock& initial) {
  for (int64_t index = state.Count(); index < count; ++index) {
    typename C::TBlock block = initial;
    state.Add(block);
  }
}

// The state block a contract adds for a new entity: Status 1, all else zero.
template <typename C>
typename C::TBlock NewEntityState(const C& state) {
  typename C::TBlock block = state.NewBlock();
  block.Status = 1;
  return block;
}

// Extend with NewEntityState.
template <typename C>
void ExtendWithNewEntities(C& state, int64_t count) {
  Extend(state, count, NewEntityState(state));
}

// Gives the state block at `index` Status 1 and the values `set` stores in its
// payload, and rewrites it in place.
template <typename C, typename TSet>
void SetState(C& state, int64_t index, const TSet& set) {
  typename C::TBlock block = state.Get(index);
  block.Status = 1;
  set(block.Data);
  state.Update(index, block);
}

}  // namespace

std::vector<TChain*> TBlockchain::ReindexedStates() const {
  CheckOpened();
  return {StateTokenChain(),     StateStakingChain(), StateAccountChain(),  StateIcoChain(),
          StateIcoDetailChain(), NodesStateChain(),   StoragesStateChain(), FilesStateChain(),
          NftStateChain(),       NftItemsStateChain()};
}

void TBlockchain::Reindex() {
  const std::vector<TChain*> states = ReindexedStates();
  if (FCachedUpdates) {
    ReplayStates();
    return;
  }
  CommitStep(
      [&] {
        // The state is rebuilt in the caches and written as one commit.
        for (TChain* state : states) state->SetCachedUpdates(true);
        const TDefer uncache = Defer([&] {
          for (TChain* state : states) state->SetCachedUpdates(false);
        });
        ReplayStates();
        FJournal->Protect(states);
        for (TChain* state : states)
          if (state->PendingUpdates()) state->ApplyUpdates();
      },
      true);
}

void TBlockchain::ReplayStates() {
  const TDefer holds[] = {StateTokenChain()->OpenDefer(),     StateStakingChain()->OpenDefer(),
                          StateAccountChain()->OpenDefer(),   StateIcoChain()->OpenDefer(),
                          StateIcoDetailChain()->OpenDefer(), NodesStateChain()->OpenDefer(),
                          StoragesStateChain()->OpenDefer(),  FilesStateChain()->OpenDefer(),
                          NftStateChain()->OpenDefer(),       NftItemsStateChain()->OpenDefer()};

  // 1. Balances: each side of a transfer leaves its holding the balance it records.
  TStateTokenChain::TBlock newHolding = NewEntityState(*StateTokenChain());
  newHolding.Data.Direct = TDirect::To;
  Extend(*StateTokenChain(), OwnedTokenChain()->Count(), newHolding);
  ForEachNewBlock(*TransferChain(), [this](const TTransferChain::TBlock& transfer) {
    for (const TDirect side : {TDirect::From, TDirect::To}) {
      const TTknFromTo& tkn = transfer.Data.Tkn[int(side) - 1];
      // Token ID 0 stands for no holding, whose state never changes.
      if (tkn.TokenID == 0) continue;
      TStateTokenChain::TBlock state = StateTokenChain()->Get(tkn.TokenID);
      StateTokenChain()->UpdateBalance(state, tkn.Amount, transfer.ID, side);
    }
  });

  // 2, 3. Stakes and their returns; a return takes off the amount of its stake.
  ExtendWithNewEntities(*StateStakingChain(), OwnedTokenChain()->Count());
  ForEachNewBlock(*StakingChain(), [this](const TStakingChain::TBlock& stake) {
    TStateStakingChain::TBlock state = StateStakingChain()->Get(stake.Data.TokenID);
    StateStakingChain()->UpdateStaking(state, stake.Data.Amount, stake.ID);
  });
  ForEachNewBlock(*UnstakingChain(), [this](const TUnstakingChain::TBlock& unstake) {
    const TStakingChain::TBlock stake = StakingChain()->Get(unstake.Data.StakingBlock);
    TStateStakingChain::TBlock state = StateStakingChain()->Get(stake.Data.TokenID);
    StateStakingChain()->UpdateUnstaking(state, stake.Data.Amount, unstake.ID);
  });

  // 4. Accounts: the newest block of each account in each of its chains.
  ExtendWithNewEntities(*StateAccountChain(), AccountChain()->Count());
  const auto setAccount = [this](int64_t accountID, int64_t TBlockStateAccount::*last, int64_t id) {
    if (accountID == 0) return;
    SetState(*StateAccountChain(), accountID, [&](TBlockStateAccount& state) { state.*last = id; });
  };
  ForEachNewBlock(*DetailAccountChain(), [&](const TDetailAccountChain::TBlock& block) {
    setAccount(block.Data.AccountID, &TBlockStateAccount::LastAccount, block.ID);
  });
  ForEachNewBlock(*KeysAccountChain(), [&](const TKeysAccountChain::TBlock& block) {
    setAccount(block.Data.AccountID, &TBlockStateAccount::LastKey, block.ID);
  });
  ForEachNewBlock(*AddressAccountChain(), [&](const TAddressAccountChain::TBlock& block) {
    setAccount(block.Data.AccountID, &TBlockStateAccount::LastAddress, block.ID);
  });
  ForEachNewBlock(*SignIntoChain(), [&](const TSignIntoChain::TBlock& block) {
    setAccount(block.Data.AccountID, &TBlockStateAccount::LastSignInto, block.ID);
  });

  // 5, 6. A token's newest fee and detail.
  ExtendWithNewEntities(*StateIcoChain(), IcoChain()->Count());
  ForEachNewBlock(*IcoFeeChain(), [this](const TIcoFeeChain::TBlock& fee) {
    SetState(*StateIcoChain(), fee.Data.IcoID, [&](TBlockStateIco& state) { state.LastFee = fee.ID; });
  });
  ExtendWithNewEntities(*StateIcoDetailChain(), IcoChain()->Count());
  ForEachNewBlock(*IcoDetailChain(), [this](const TIcoDetailChain::TBlock& detail) {
    SetState(*StateIcoDetailChain(), detail.Data.IcoID,
             [&](TBlockStateIcoDetail& state) { state.LastBlock = detail.ID; });
  });

  // 7. A node's newest update.
  ExtendWithNewEntities(*NodesStateChain(), NodesChain()->Count());
  ForEachNewBlock(*NodesUpdateChain(), [this](const TNodesUpdateChain::TBlock& update) {
    SetState(*NodesStateChain(), update.Data.NodeID,
             [&](TBlockNodeState& state) { state.LastUpdate = update.ID; });
  });

  // 8, 9. A storage's newest settings and placement, a file's newest placement.
  ExtendWithNewEntities(*StoragesStateChain(), StoragesChain()->Count());
  ForEachNewBlock(*StoragesSettingsChain(), [this](const TStoragesSettingsChain::TBlock& settings) {
    SetState(*StoragesStateChain(), settings.Data.StorageID,
             [&](TBlockStorageState& state) { state.LastSettings = settings.ID; });
  });
  ExtendWithNewEntities(*FilesStateChain(), FilesChain()->Count());
  ForEachNewBlock(*FilesLocateChain(), [this](const TFilesLocateChain::TBlock& locate) {
    SetState(*FilesStateChain(), locate.Data.FileID,
             [&](TBlockFileState& state) { state.LastLocate = locate.ID; });
    SetState(*StoragesStateChain(), locate.Data.StorageID,
             [&](TBlockStorageState& state) { state.LastFileLocate = locate.ID; });
  });

  // 10. An NFT's newest item.
  ExtendWithNewEntities(*NftStateChain(), NftChain()->Count());
  ForEachNewBlock(*NftItemsChain(), [this](const TNftItemsChain::TBlock& item) {
    SetState(*NftStateChain(), item.Data.NftID, [&](TBlockDataNftState& state) {
      state.LastItemBlock = item.ID;
      state.LastItemNumber = item.Data.ItemNumber;
    });
  });

  // 11, 12. An item's owner and condition.
  ExtendWithNewEntities(*NftItemsStateChain(), NftItemsChain()->Count());
  ForEachNewBlock(*NftOwnerChain(), [this](const TNftOwnerChain::TBlock& owner) {
    SetState(*NftItemsStateChain(), owner.Data.ItemID, [&](TBlockDataNftItemState& state) {
      state.LastOwnerBlock = owner.ID;
      state.OwnerID = owner.Data.OwnerID;
    });
  });
  ForEachNewBlock(*NftConditionsChain(), [this](const TNftConditionsChain::TBlock& condition) {
    SetState(*NftItemsStateChain(), condition.Data.ItemID, [&](TBlockDataNftItemState& state) {
      state.LastConditionBlock = condition.ID;
      state.ConditionCode = condition.Data.Code;
    });
  });
}
