/*
 * Holds the one list of the database's chains and two operations that depend on it.
 * MissingChainFiles runs the list just to collect names and looks for each in the data folder;
 * Open calls it first and goes on to register the chains only when nothing is missing. Discard
 * works on the registered chains and drops history that the node need not keep.
 */
#include <filesystem>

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
#include "Lib.Exceptions.h"
#include "Lib.Log.h"

// The order is a network format: it is the order of the chains in the block
// stream. The master chain comes last, after every chain its entries name.
void TBlockchain::RegisterChains() {
  // The number is the chain's ID, by which master entries name it, and does not follow the order
  // here. ChainByID returns the first chain with a given ID, so a non-zero number used twice would
  // hide the later chain; 0 is shared by the state chains, "tokens-locked" and "master".
  RegisterChain(FAccountChain, "accounts", 1);
  RegisterChain(FDetailAccountChain, "accounts-detail", 2);
  RegisterChain(FKeysAccountChain, "accounts-keys", 14);
  RegisterChain(FAddressAccountChain, "accounts-addresses", 15);
  RegisterChain(FSignIntoChain, "accounts-signinto", 3);
  RegisterChain(FStateAccountChain, "accounts-state", 0);
  RegisterChain(FIcoChain, "tokens", 4);
  RegisterChain(FIcoFeeChain, "tokens-fee", 5);
  RegisterChain(FStateIcoChain, "tokens-fee-state", 0);
  RegisterChain(FIcoDetailChain, "tokens-detail", 23);
  RegisterChain(FStateIcoDetailChain, "tokens-detail-state", 0);
  RegisterChain(FOwnedTokenChain, "tokens-owned", 6);
  RegisterChain(FStateTokenChain, "tokens-state", 0);
  RegisterChain(FLockedTokenChain, "tokens-locked", 0);
  RegisterChain(FTransferChain, "tokens-transfer", 7);
  RegisterChain(FNodesChain, "nodes", 8);
  RegisterChain(FNodesUpdateChain, "nodes-update", 9);
  RegisterChain(FNodesStateChain, "nodes-state", 0);
  RegisterChain(FStoragesChain, "storages", 10);
  RegisterChain(FStoragesSettingsChain, "storages_settings", 16);
  RegisterChain(FStoragesStateChain, "storages_state", 0);
  RegisterChain(FFilesChain, "files", 11);
  RegisterChain(FFilesLocateChain, "files-locate", 12);
  RegisterChain(FFilesStateChain, "files-state", 0);
  RegisterChain(FNotesChain, "notes", 17);
  RegisterChain(FContractsChain, "contracts", 18);
  RegisterChain(FContractsResultChain, "contracts-result", 19);
  RegisterChain(FRoyaltyChain, "royalty", 20);
  RegisterChain(FStakingChain, "staking", 21);
  RegisterChain(FUnstakingChain, "unstaking", 22);
  RegisterChain(FStateStakingChain, "staking-state", 0);
  RegisterChain(FPaymentsChain, "payments", 30);
  RegisterChain(FNftChain, "nft", 25);
  RegisterChain(FNftStateChain, "nft-state", 0);
  RegisterChain(FNftItemsChain, "nft-items", 26);
  RegisterChain(FNftConditionsChain, "nft-items-conditions", 27);
  RegisterChain(FNftOwnerChain, "nft-items-owner", 28);
  RegisterChain(FNftItemsStateChain, "nft-items-state", 0);
  RegisterChain(FNftBidsChain, "nft-bids", 29);
  RegisterChain(FNftCoAuthorsChain, "nft-coauthors", 31);
  RegisterChain(FMasterChain, "master", 0);
}

std::vector<std::string> TBlockchain::MissingChainFiles() {
  std::vector<std::string> names;
  FNamesOnly = &names;
  // Runs on every way out, also when registration throws; otherwise the member would go on
  // pointing at a local vector that is gone.
  const TDefer listed([this] { FNamesOnly = nullptr; });
  RegisterChains();
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    std::error_code error;
    // A file that cannot be looked at is left for its opening to report.
    if (!std::filesystem::exists(TFolder::Combine(FDataPath, name), error) && !error) missing.push_back(name);
  }
  // A folder with none of the files counts as a new database, not a damaged one: of 41 names, 41
  // missing gives an empty list, while 40 missing are all reported.
  if (missing.size() == names.size()) return {};
  return missing;
}

// Acts only when the "blockchain.discard" option is on. RebuildStateChains calls it before
// Reindex, so that the chains know of a cut history before they are read.
void TBlockchain::Discard() {
  // The master chain is registered last: without it the database is closed or
  // its opening failed part-way.
  if (!FSparse || FMasterChain == nullptr) return;
  BlockchainLog("Discard Blockchain");
  MasterChain()->Discard();
  SignIntoChain()->Discard();
  NodesUpdateChain()->Discard();
  // Invoices must outlive the history: paid ones are joined by the payments chain.
  TContractsChain::TBlock payments = ContractsChain()->NewBlock();
  // Without a payment contract its invoices cannot be told from other results, so the whole result
  // chain is then left alone.
  if (ContractsChain()->GetByURI(kPaymentsContractURI, payments))
    ContractsResultChain()->Discard([paymentsID = payments.ID](const TContractsResultChain::TBlock& result) {
      return result.Data.ContractID == paymentsID;
    });
}
