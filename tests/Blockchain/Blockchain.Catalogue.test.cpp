#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
#include "ChainTestSupport.h"
#include "LedgerTestSupport.h"
#include "../lib/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class Catalogue : public ::testing::Test {
 protected:
  TChainTestFolder Folder;
  std::string DataPath = Folder.File("data");
  TBlockchain Db;
  const nlohmann::json DiscardOn = nlohmann::json::parse(R"({"blockchain": {"discard": true}})");

  // Every file of the data folder with its content.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(DataPath))
      files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
  }

  // Dates every file back, so that a write shows as a changed time.
  void AgeFiles() const {
    for (const auto& entry : fs::directory_iterator(DataPath))
      fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  std::map<std::string, fs::file_time_type> FileTimes() const {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::directory_iterator(DataPath))
      times[entry.path().filename().string()] = fs::last_write_time(entry.path());
    return times;
  }

  // Appends `count` blocks to each chain that a discard cuts, each followed by its
  // master entry; the results alternate between contract `payments` and contract 99.
  void AddHistory(int count, int64_t payments) {
    for (int i = 0; i < count; ++i) {
      AddWithEntry(*Db.SignIntoChain, [](auto&) {});
      AddWithEntry(*Db.NodesUpdateChain, [i](TBlockNodeUpdate& u) { u.NodeID = i + 1; });
      AddWithEntry(*Db.ContractsResultChain,
                   [&](TBlockContractResult& r) { r.ContractID = i % 2 == 0 ? payments : 99; });
    }
  }

  template <typename TChainClass, typename TFill>
  void AddWithEntry(TChainClass& chain, const TFill& fill) {
    const int64_t index = AppendBlock(chain, fill);
    const auto block = chain.Get(index);
    AppendBlock(*Db.MasterChain, [&](TBlockMaster& m) {
      m.ChainID = chain.ID();
      m.BlockIndex = index;
      m.BlockHash = block.GetHash();
    });
  }

  int64_t AddContract(const std::string& uri) {
    return AppendBlock(*Db.ContractsChain, [&](TBlockContract& c) { c.URI = TString<101>::Create(uri); });
  }

  template <typename TChainClass>
  std::vector<int64_t> Visit(TChainClass& chain) {
    std::vector<int64_t> ids;
    for (const auto& block : chain) ids.push_back(block.ID);
    return ids;
  }

  int64_t Records(const TChain& chain, int64_t blockSize) const {
    return int64_t(fs::file_size(chain.ChainFileName())) / blockSize;
  }
};

TEST_F(Catalogue, OpenRegistersTheFixedCatalogue) {
  Db.Open("testnet", DataPath, nullptr);
  const struct {
    const char* dataName;
    int32_t chainID;
    int64_t blockSize;
    bool distributed;
    TChain* field;
  } catalogue[] = {
      {"accounts", 1, 64, true, Db.AccountChain},
      {"accounts-detail", 2, 312, true, Db.DetailAccountChain},
      {"accounts-keys", 14, 272, true, Db.KeysAccountChain},
      {"accounts-addresses", 15, 104, true, Db.AddressAccountChain},
      {"accounts-signinto", 3, 96, true, Db.SignIntoChain},
      {"accounts-state", 0, 48, false, Db.StateAccountChain},
      {"tokens", 4, 704, true, Db.IcoChain},
      {"tokens-fee", 5, 80, true, Db.IcoFeeChain},
      {"tokens-fee-state", 0, 24, false, Db.StateIcoChain},
      {"tokens-detail", 23, 88, true, Db.IcoDetailChain},
      {"tokens-detail-state", 0, 24, false, Db.StateIcoDetailChain},
      {"tokens-owned", 6, 104, true, Db.OwnedTokenChain},
      {"tokens-state", 0, 40, false, Db.StateTokenChain},
      {"tokens-locked", 0, 32, false, Db.LockedTokenChain},
      {"tokens-transfer", 7, 112, true, Db.TransferChain},
      {"nodes", 8, 88, true, Db.NodesChain},
      {"nodes-update", 9, 2128, true, Db.NodesUpdateChain},
      {"nodes-state", 0, 24, false, Db.NodesStateChain},
      {"storages", 10, 288, true, Db.StoragesChain},
      {"storages_settings", 16, 88, true, Db.StoragesSettingsChain},
      {"storages_state", 0, 32, false, Db.StoragesStateChain},
      {"files", 11, 4248, true, Db.FilesChain},
      {"files-locate", 12, 104, true, Db.FilesLocateChain},
      {"files-state", 0, 24, false, Db.FilesStateChain},
      {"notes", 17, 776, true, Db.NotesChain},
      {"contracts", 18, 808, true, Db.ContractsChain},
      {"contracts-result", 19, 168, true, Db.ContractsResultChain},
      {"royalty", 20, 80, true, Db.RoyaltyChain},
      {"staking", 21, 104, true, Db.StakingChain},
      {"unstaking", 22, 72, true, Db.UnstakingChain},
      {"staking-state", 0, 48, false, Db.StateStakingChain},
      {"payments", 30, 96, true, Db.PaymentsChain},
      {"nft", 25, 472, true, Db.NftChain},
      {"nft-state", 0, 40, false, Db.NftStateChain},
      {"nft-items", 26, 248, true, Db.NftItemsChain},
      {"nft-items-conditions", 27, 96, true, Db.NftConditionsChain},
      {"nft-items-owner", 28, 88, true, Db.NftOwnerChain},
      {"nft-items-state", 0, 56, false, Db.NftItemsStateChain},
      {"nft-bids", 29, 232, true, Db.NftBidsChain},
      {"nft-coauthors", 31, 96, true, Db.NftCoAuthorsChain},
      {"master", 0, 104, true, Db.MasterChain},
  };
  ASSERT_EQ(Db.Chains().size(), std::size(catalogue));
  int64_t total = 0;
  for (size_t i = 0; i < std::size(catalogue); ++i) {
    const auto& row = catalogue[i];
    const TChain& chain = *Db.Chains()[i];
    EXPECT_EQ(chain.DataName(), row.dataName) << i;
    EXPECT_EQ(&chain, row.field) << row.dataName;
    EXPECT_EQ(chain.ID(), row.chainID) << row.dataName;
    EXPECT_EQ(chain.Distributed(), row.distributed) << row.dataName;
    EXPECT_EQ(ReadFile(chain.ChainFileName()), std::string(size_t(row.blockSize), '\0')) << row.dataName;
    if (row.chainID != 0) EXPECT_EQ(&Db.ChainByID(row.chainID), &chain) << row.dataName;
    total += row.blockSize;
  }
  EXPECT_EQ(total, 12'712);
  EXPECT_EQ(Db.Size(), 12'712);
  EXPECT_EQ(&Db.ChainByID(0), Db.Chains()[5].get());
  for (const int32_t unused : {13, 24, 32})
    EXPECT_EQ(MessageOf([&] { Db.ChainByID(unused); }), "unknown chain: " + std::to_string(unused));
}

TEST_F(Catalogue, ReopeningChangesNoByte) {
  Db.Open("testnet", DataPath, nullptr);
  AddHistory(2, 1);
  const auto before = Files();
  Db.Open("testnet", DataPath, &DiscardOn);
  Db.Close();
  TBlockchain other;
  other.Open("testnet", DataPath, nullptr);
  EXPECT_EQ(Files(), before);
}

TEST_F(Catalogue, DiscardIsOffWithoutTheOption) {
  const auto withoutOption = nlohmann::json::parse(R"({"blockchain": {}})");
  for (const nlohmann::json* config : {(const nlohmann::json*)nullptr, &withoutOption}) {
    Db.Open("testnet", DataPath, config);
    AddHistory(3, 1);
    const auto before = Files();
    Db.Discard();
    EXPECT_EQ(Files(), before);
  }
  Db.Close();
  Db.Discard();
}

TEST_F(Catalogue, DiscardWithoutThePaymentsContractKeepsEveryResult) {
  Db.Open("testnet", DataPath, &DiscardOn);
  AddContract("system://payments/shop");
  AddHistory(4, 1);
  Db.Discard();

  EXPECT_EQ(Visit(*Db.MasterChain), (std::vector<int64_t>{0, 12}));
  EXPECT_EQ(Db.MasterChain->Count(), 13);
  EXPECT_EQ(Visit(*Db.SignIntoChain), (std::vector<int64_t>{0, 4}));
  EXPECT_EQ(Visit(*Db.NodesUpdateChain), (std::vector<int64_t>{0, 4}));
  EXPECT_EQ(Records(*Db.NodesUpdateChain, 2128), 2);
  EXPECT_EQ(Visit(*Db.ContractsResultChain), (std::vector<int64_t>{0, 1, 2, 3, 4}));
  // The data chains are never cut.
  EXPECT_EQ(Visit(*Db.ContractsChain), (std::vector<int64_t>{0, 1}));
}

TEST_F(Catalogue, DiscardKeepsThePaymentResults) {
  Db.Open("testnet", DataPath, &DiscardOn);
  AddContract("system://coin.games");
  const int64_t payments = AddContract(kPaymentsContractURI);
  AddHistory(6, payments);  // results 1, 3 and 5 are invoices
  const TBlockHash lastHash = Db.MasterChain->GetLastBlockHash();
  Db.Discard();
  EXPECT_EQ(Visit(*Db.ContractsResultChain), (std::vector<int64_t>{0, 1, 3, 5, 6}));
  EXPECT_EQ(Db.ContractsResultChain->Count(), 7);
  EXPECT_EQ(Db.MasterChain->GetLastBlockHash(), lastHash);

  // A second discard, also after reopening, writes nothing and reads the cut chains.
  AgeFiles();
  const auto times = FileTimes();
  Db.Discard();
  Db.Open("testnet", DataPath, &DiscardOn);
  Db.Discard();
  EXPECT_EQ(FileTimes(), times);
  EXPECT_EQ(Db.ContractsResultChain->Get(5).Data.ContractID, payments);
  EXPECT_EQ(Db.NodesUpdateChain->Get(6).Data.NodeID, 6);
  EXPECT_EQ(Db.MasterChain->Count(), 19);
  EXPECT_EQ(Db.MasterChain->GetLastBlockHash(), lastHash);

  // New blocks continue the numbering; only a rejected new result compacts again.
  AddHistory(2, payments);
  Db.Discard();
  EXPECT_EQ(Visit(*Db.ContractsResultChain), (std::vector<int64_t>{0, 1, 3, 5, 7, 8}));
  EXPECT_EQ(Visit(*Db.MasterChain), (std::vector<int64_t>{0, 24}));
}

}  // namespace
