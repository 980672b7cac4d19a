/*
 * Tests the fixed list of chains that a ledger database registers, and the discard that cuts older
 * blocks out of some of them. The tests add blocks through the ledger fixture, then compare the
 * data folder byte by byte or walk a chain to see which block IDs are still stored. Discard cuts
 * only in a database opened with the discard option, so those tests first reopen it with
 * DiscardOn. The expected IDs follow from how many blocks AddHistory writes at each step, so a
 * change there shifts them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

class Catalogue : public ::testing::Test, public TLedgerFixture {
 protected:
  const nlohmann::json DiscardOn = nlohmann::json::parse(R"({"blockchain": {"discard": true}})");

  // Every file of the data folder with its content.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    // Takes the path from the folder and not from Db, because ReopeningChangesNoByte reads the
    // files after Db was closed.
    for (const auto& entry : fs::directory_iterator(Folder.File("data")))
      files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
  }

  // Dates every file back, so that a later write shows as a changed time.
  void AgeFiles() const {
    for (const auto& entry : fs::directory_iterator(Db.DataPath()))
      fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  std::map<std::string, fs::file_time_type> FileTimes() const {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::directory_iterator(Db.DataPath()))
      times[entry.path().filename().string()] = fs::last_write_time(entry.path());
    return times;
  }

  // Opens over a database that may still be open, with no Close before it; a null config leaves
  // the discard option off.
  void Reopen(const nlohmann::json* config) { Db.Open("testnet", Folder.File("data"), config); }

  // `count` sign-ins, node reports and results (of contract `payments` at even
  // steps, of contract 99 at odd ones), each with its master entry.
  void AddHistory(int count, int64_t payments) {
    // A step with a new node name adds four master entries, since the node gets a block of its own
    // beside its update; a known node makes it three. Four steps on new nodes thus add 16 entries.
    for (int i = 0; i < count; ++i) {
      SignIn(0, "nobody", kSignIntoUnknownAccount);
      ReportUpdate("node " + std::to_string(i), "/path");
      AddResult(i % 2 == 0 ? payments : 99, 1);
    }
  }

  // Walks the blocks still stored, so IDs cut by a discard are missing here while Count() goes on
  // counting them.
  template <typename C>
  static std::vector<int64_t> Visit(C& chain) {
    std::vector<int64_t> ids;
    for (const auto& block : chain) ids.push_back(block.ID);
    return ids;
  }
};

TEST_F(Catalogue, OpenRegistersTheFixedCatalogue) {
  // One row for each chain, in the order of registration. The chain ID 0 is shared by the state
  // chains and the master, so it does not identify one of them.
  const struct {
    const char* dataName;
    int32_t chainID;
    int64_t blockSize;
    bool distributed;
    TChain* field;
  } catalogue[] = {
      {"accounts", 1, 64, true, Db.AccountChain()},
      {"accounts-detail", 2, 312, true, Db.DetailAccountChain()},
      {"accounts-keys", 14, 272, true, Db.KeysAccountChain()},
      {"accounts-addresses", 15, 104, true, Db.AddressAccountChain()},
      {"accounts-signinto", 3, 96, true, Db.SignIntoChain()},
      {"accounts-state", 0, 48, false, Db.StateAccountChain()},
      {"tokens", 4, 704, true, Db.IcoChain()},
      {"tokens-fee", 5, 80, true, Db.IcoFeeChain()},
      {"tokens-fee-state", 0, 24, false, Db.StateIcoChain()},
      {"tokens-detail", 23, 88, true, Db.IcoDetailChain()},
      {"tokens-detail-state", 0, 24, false, Db.StateIcoDetailChain()},
      {"tokens-owned", 6, 104, true, Db.OwnedTokenChain()},
      {"tokens-state", 0, 40, false, Db.StateTokenChain()},
      {"tokens-locked", 0, 32, false, Db.LockedTokenChain()},
      {"tokens-transfer", 7, 112, true, Db.TransferChain()},
      {"nodes", 8, 88, true, Db.NodesChain()},
      {"nodes-update", 9, 2128, true, Db.NodesUpdateChain()},
      {"nodes-state", 0, 24, false, Db.NodesStateChain()},
      {"storages", 10, 288, true, Db.StoragesChain()},
      {"storages_settings", 16, 88, true, Db.StoragesSettingsChain()},
      {"storages_state", 0, 32, false, Db.StoragesStateChain()},
      {"files", 11, 4248, true, Db.FilesChain()},
      {"files-locate", 12, 104, true, Db.FilesLocateChain()},
      {"files-state", 0, 24, false, Db.FilesStateChain()},
      {"notes", 17, 776, true, Db.NotesChain()},
      {"contracts", 18, 808, true, Db.ContractsChain()},
      {"contracts-result", 19, 168, true, Db.ContractsResultChain()},
      {"royalty", 20, 80, true, Db.RoyaltyChain()},
      {"staking", 21, 104, true, Db.StakingChain()},
      {"unstaking", 22, 72, true, Db.UnstakingChain()},
      {"staking-state", 0, 48, false, Db.StateStakingChain()},
      {"payments", 30, 96, true, Db.PaymentsChain()},
      {"nft", 25, 472, true, Db.NftChain()},
      {"nft-state", 0, 40, false, Db.NftStateChain()},
      {"nft-items", 26, 248, true, Db.NftItemsChain()},
      {"nft-items-conditions", 27, 96, true, Db.NftConditionsChain()},
      {"nft-items-owner", 28, 88, true, Db.NftOwnerChain()},
      {"nft-items-state", 0, 56, false, Db.NftItemsStateChain()},
      {"nft-bids", 29, 232, true, Db.NftBidsChain()},
      {"nft-coauthors", 31, 96, true, Db.NftCoAuthorsChain()},
      {"master", 0, 104, true, Db.MasterChain()},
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
    // A new chain file holds exactly one block of zero bytes, so its length also proves the block
    // size.
    EXPECT_EQ(ReadFile(chain.ChainFileName()), std::string(size_t(row.blockSize), '\0')) << row.dataName;
    if (row.chainID != 0) {
      EXPECT_EQ(&Db.ChainByID(row.chainID), &chain) << row.dataName;
    }
    total += row.blockSize;
  }
  EXPECT_EQ(total, 12'712);
  EXPECT_EQ(Db.Size(), 12'712);
  // For the shared ID 0 the lookup returns the first chain registered with it, accounts-state.
  EXPECT_EQ(&Db.ChainByID(0), Db.StateAccountChain());
  for (const int32_t unused : {13, 24, 32})
    EXPECT_EQ(MessageOf([&] { Db.ChainByID(unused); }), "unknown chain: " + std::to_string(unused));
}

TEST_F(Catalogue, ReopeningChangesNoByte) {
  BuildHistory();
  AddHistory(2, 1);
  const auto before = Files();
  // Name and path come from the very object being reopened, so Open must not lose them while it
  // replaces its own state. The option alone cuts nothing; that takes a call of Discard.
  Db.Open(Db.Network(), Db.DataPath(), &DiscardOn);
  EXPECT_EQ(Db.DataPath(), Folder.File("data"));
  Db.Close();
  TBlockchain other;
  other.Open("testnet", Folder.File("data"), nullptr);
  EXPECT_EQ(Files(), before);
}

TEST_F(Catalogue, DiscardDoesNothingWithoutTheOptionOrWhileClosed) {
  const auto withoutOption = nlohmann::json::parse(R"({"blockchain": {}})");
  // The cast gives both list elements one type, without which the range of the loop cannot be
  // deduced. The second round builds on the blocks of the first.
  for (const nlohmann::json* config : {(const nlohmann::json*)nullptr, &withoutOption}) {
    Reopen(config);
    AddHistory(3, 1);
    const auto before = Files();
    Db.Discard();
    EXPECT_EQ(Files(), before);
  }
  // Closed with the option on: no chain to cut.
  Reopen(&DiscardOn);
  Db.Close();
  Db.Discard();
}

TEST_F(Catalogue, DiscardWithoutThePaymentsContractKeepsEveryResult) {
  Reopen(&DiscardOn);
  // Gets ID 1, the contract that AddHistory uses at even steps. Its URI is not the one of the
  // payments contract, so the results are left whole.
  AddContract(1, "system://payments/shop");
  AddHistory(4, 1);
  Db.Discard();

  // One contract entry and four steps of four entries give the IDs 1 to 17. The initial block and
  // the last one stay, and Count() is still 18.
  EXPECT_EQ(Visit(*Db.MasterChain()), (std::vector<int64_t>{0, 17}));
  EXPECT_EQ(Db.MasterChain()->Count(), 18);
  EXPECT_EQ(Visit(*Db.SignIntoChain()), (std::vector<int64_t>{0, 4}));
  EXPECT_EQ(Visit(*Db.NodesUpdateChain()), (std::vector<int64_t>{0, 4}));
  // Two blocks of 2128 bytes remain, so the file itself shrinks.
  EXPECT_EQ(fs::file_size(Db.NodesUpdateChain()->ChainFileName()), 2 * 2128u);
  EXPECT_EQ(Visit(*Db.ContractsResultChain()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
  // Data chains are never cut.
  EXPECT_EQ(Visit(*Db.NodesChain()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
}

TEST_F(Catalogue, DiscardKeepsThePaymentResults) {
  Reopen(&DiscardOn);
  // Registered first, so that the payments contract is not simply the first one.
  AddContract(1, "system://coin.games");
  const int64_t payments = AddContract(1, kPaymentsContractURI);
  AddHistory(6, payments);  // results 1, 3 and 5 are invoices
  const TBlockHash lastHash = Db.MasterChain()->GetLastBlockHash();
  Db.Discard();
  // Result 6 belongs to contract 99 and stays only as the last block; 2 and 4 are cut.
  EXPECT_EQ(Visit(*Db.ContractsResultChain()), (std::vector<int64_t>{0, 1, 3, 5, 6}));
  EXPECT_EQ(Db.ContractsResultChain()->Count(), 7);
  EXPECT_EQ(Db.MasterChain()->GetLastBlockHash(), lastHash);

  // A second discard, also after reopening, writes nothing and reads the cut chains.
  AgeFiles();
  const auto times = FileTimes();
  Db.Discard();
  Reopen(&DiscardOn);
  Db.Discard();
  EXPECT_EQ(FileTimes(), times);
  EXPECT_EQ(Db.ContractsResultChain()->Get(5).Data.ContractID, payments);
  // The update of "node 5" names node 6, because block 0 of the nodes is the initial one.
  EXPECT_EQ(Db.NodesUpdateChain()->Get(6).Data.NodeID, 6);
  EXPECT_EQ(Db.MasterChain()->Count(), 27);
  EXPECT_EQ(Db.MasterChain()->GetLastBlockHash(), lastHash);

  // New blocks continue the numbering; only a rejected new result compacts again.
  AddHistory(2, payments);  // known nodes: three entries a step
  Db.Discard();
  // Result 6 is no longer the last and goes now; 7 belongs to the payments contract and 8 is the
  // new last. The master ends at 26 plus two steps of three entries, 32.
  EXPECT_EQ(Visit(*Db.ContractsResultChain()), (std::vector<int64_t>{0, 1, 3, 5, 7, 8}));
  EXPECT_EQ(Visit(*Db.MasterChain()), (std::vector<int64_t>{0, 32}));
}

}  // namespace
