#include "Net.ChainFiles.h"

#include "Blockchain.Account.h"
#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Master.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Nodes.h"
#include "Blockchain.Notes.h"
#include "Blockchain.Payments.h"
#include "Blockchain.Royalty.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Storage.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"

namespace {

template <typename... TChains>
std::vector<TDefer> Hold(TChains*... chains) {
  std::vector<TDefer> holds;
  holds.reserve(sizeof...(chains));
  (holds.push_back(chains->OpenDefer()), ...);
  return holds;
}

}  // namespace

std::vector<TDefer> HoldChainFiles(TBlockchain& db) {
  return Hold(db.MasterChain(), db.AccountChain(), db.DetailAccountChain(), db.KeysAccountChain(),
              db.AddressAccountChain(), db.SignIntoChain(), db.StateAccountChain(), db.IcoChain(), db.IcoFeeChain(),
              db.StateIcoChain(), db.OwnedTokenChain(), db.StateTokenChain(), db.LockedTokenChain(),
              db.TransferChain(), db.NodesChain(), db.NodesUpdateChain(), db.NodesStateChain(), db.StoragesChain(),
              db.StoragesSettingsChain(), db.StoragesStateChain(), db.FilesChain(), db.FilesLocateChain(),
              db.FilesStateChain(), db.NotesChain(), db.ContractsChain(), db.ContractsResultChain(),
              db.PaymentsChain(), db.RoyaltyChain(), db.StakingChain(), db.UnstakingChain(), db.StateStakingChain(),
              db.IcoDetailChain(), db.StateIcoDetailChain(), db.NftChain(), db.NftCoAuthorsChain(),
              db.NftItemsChain(), db.NftConditionsChain(), db.NftOwnerChain(), db.NftBidsChain(), db.NftStateChain(),
              db.NftItemsStateChain());
}
