#include "Blockchain.Account.h"
#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Log.h"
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

// The order is a network format: it is the order of the chains in the block
// stream. The master chain comes last, after every chain its entries name.
void TBlockchain::RegisterChains() {
  RegisterChain(AccountChain, "accounts", 1);
  RegisterChain(DetailAccountChain, "accounts-detail", 2);
  RegisterChain(KeysAccountChain, "accounts-keys", 14);
  RegisterChain(AddressAccountChain, "accounts-addresses", 15);
  RegisterChain(SignIntoChain, "accounts-signinto", 3);
  RegisterChain(StateAccountChain, "accounts-state", 0);
  RegisterChain(IcoChain, "tokens", 4);
  RegisterChain(IcoFeeChain, "tokens-fee", 5);
  RegisterChain(StateIcoChain, "tokens-fee-state", 0);
  RegisterChain(IcoDetailChain, "tokens-detail", 23);
  RegisterChain(StateIcoDetailChain, "tokens-detail-state", 0);
  RegisterChain(OwnedTokenChain, "tokens-owned", 6);
  RegisterChain(StateTokenChain, "tokens-state", 0);
  RegisterChain(LockedTokenChain, "tokens-locked", 0);
  RegisterChain(TransferChain, "tokens-transfer", 7);
  RegisterChain(NodesChain, "nodes", 8);
  RegisterChain(NodesUpdateChain, "nodes-update", 9);
  RegisterChain(NodesStateChain, "nodes-state", 0);
  RegisterChain(StoragesChain, "storages", 10);
  RegisterChain(StoragesSettingsChain, "storages_settings", 16);
  RegisterChain(StoragesStateChain, "storages_state", 0);
  RegisterChain(FilesChain, "files", 11);
  RegisterChain(FilesLocateChain, "files-locate", 12);
  RegisterChain(FilesStateChain, "files-state", 0);
  RegisterChain(NotesChain, "notes", 17);
  RegisterChain(ContractsChain, "contracts", 18);
  RegisterChain(ContractsResultChain, "contracts-result", 19);
  RegisterChain(RoyaltyChain, "royalty", 20);
  RegisterChain(StakingChain, "staking", 21);
  RegisterChain(UnstakingChain, "unstaking", 22);
  RegisterChain(StateStakingChain, "staking-state", 0);
  RegisterChain(PaymentsChain, "payments", 30);
  RegisterChain(NftChain, "nft", 25);
  RegisterChain(NftStateChain, "nft-state", 0);
  RegisterChain(NftItemsChain, "nft-items", 26);
  RegisterChain(NftConditionsChain, "nft-items-conditions", 27);
  RegisterChain(NftOwnerChain, "nft-items-owner", 28);
  RegisterChain(NftItemsStateChain, "nft-items-state", 0);
  RegisterChain(NftBidsChain, "nft-bids", 29);
  RegisterChain(NftCoAuthorsChain, "nft-coauthors", 31);
  RegisterChain(MasterChain, "master", 0);
}

void TBlockchain::Discard() {
  // The master chain is registered last: without it the database is closed or
  // its opening failed part-way.
  if (!FSparse || MasterChain == nullptr) return;
  BlockchainLog("Discard Blockchain");
  MasterChain->Discard();
  SignIntoChain->Discard();
  NodesUpdateChain->Discard();
  // Invoices must outlive the history: paid ones are joined by the payments chain.
  TContractsChain::TBlock payments = ContractsChain->NewBlock();
  if (ContractsChain->GetByURI(kPaymentsContractURI, payments))
    ContractsResultChain->Discard([paymentsID = payments.ID](const TContractsResultChain::TBlock& result) {
      return result.Data.ContractID == paymentsID;
    });
}
