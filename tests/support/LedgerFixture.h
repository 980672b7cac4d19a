#pragma once
// A chain database in a temporary folder and the writes the contracts make to
// it, each built with the chains' own Add and Update and followed by its master
// entry: registrations, key, address and sign-in changes, token creation, fees,
// holdings, transfers, stakes and royalty payments, node reports, storages,
// notes, contracts and their results, NFT payments, NFTs, their items, owners,
// conditions and bids, files and their placements. BuildHistory runs one short
// scripted history of the account and token writes and keeps the indexes it
// made in History; BuildMoreHistory continues it with the others.

#include <cstdint>
#include <map>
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

// Every chain file of a data folder (neither the lock file, the commit journal
// nor the record of executed requests), by name: its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder);
// The names of the files in which two FolderFiles differ, each followed by a
// blank; "" when they are the same.
std::string FolderDifferences(const std::map<std::string, std::string>& a,
                              const std::map<std::string, std::string>& b);
// Makes `folder` hold exactly `files` (and the lock file, when there is one).
void WriteFolderFiles(const std::string& folder, const std::map<std::string, std::string>& files);

class TLedgerFixture {
 public:
  // Opens the database on "data" in a new temporary folder; its chain files use
  // `io`, which must outlive the fixture.
  explicit TLedgerFixture(TFileIO& io = TFileIO::Default());

  // What BuildHistory made. Request times run from kStartTime + 1, one second apart.
  struct THistory {
    int64_t Alice = 0, Bob = 0, Carol = 0;  // account IDs
    int64_t AliceFirstKey = 0, AliceSecondKey = 0;
    int64_t AliceAddress = 0;
    int64_t SignedIn = 0, WrongPassword = 0, UnknownAccount = 0;  // "accounts-signinto"
    int64_t Abc = 0, Bob0 = 0;  // ICO IDs of "ABC" (Alice's) and "B0B" (Bob's)
    int64_t AbcFee = 0;         // "tokens-fee"
    int64_t AliceAbc = 0, BobAbc = 0, BobB0b = 0, CarolAbc = 0;   // token IDs
    int64_t IssueAbc = 0, PayBob = 0, BurnBob = 0, IssueB0b = 0;  // transfers
    int64_t ShareBob = 0, ShareCarol = 0;                         // the royalty's transfers
    int64_t Stake = 0, SecondStake = 0, Unstake = 0;              // "staking", "unstaking"
    int64_t Royalty = 0;                                          // "royalty"
    // BuildMoreHistory's
    int64_t CarolB0b = 0;                      // a holding without transfers
    int64_t NodeA = 0, NodeB = 0;              // node IDs
    int64_t BobStorage = 0, CarolStorage = 0;  // storage IDs
    int64_t Photo = 0, Lost = 0;               // file IDs; Lost has no placement
    int64_t Art = 0;                           // NFT ID
    int64_t FirstItem = 0, SecondItem = 0;     // item IDs
  };

  static constexpr int64_t kStartTime = 1700000000;
  static constexpr TAmount kAbcSupply = 100000;  // 1000.00 ABC
  static constexpr TAmount kB0bSupply = 5000;    // 5000 B0B

  // Alice, Bob and Carol register; Alice changes her key and address and signs
  // in (once with a wrong password), and a sign-in names no account. Alice
  // creates "ABC" (2 decimals, bounty 2.5 %, a fee of 1 % to herself) and gets
  // its supply; Bob creates "B0B" (no decimals). Alice pays Bob 30.00 ABC, Bob
  // burns 5.00, Bob stakes 10.00 twice and returns the first stake, and Alice
  // pays a royalty of 2.00 to Bob and 1.00 to Carol.
  void BuildHistory();
  // After BuildHistory: Carol opens a holding of "B0B" that no transfer touches;
  // two nodes report updates (one twice); Bob registers a storage of 10 MiB and
  // Carol one of 1 MiB, Bob's is resized; Alice stores a 3 KiB file, one block
  // on both storages and two on Bob's, and a file that could not be placed;
  // Alice forges an NFT and makes two items, offers the first, which Bob bids
  // for (request) and gets, and burns the second.
  void BuildMoreHistory();
  // BuildHistory, then BuildMoreHistory.
  void BuildWideHistory();

  // FolderFiles of the data folder.
  std::map<std::string, std::string> DataFiles() const { return FolderFiles(Db.DataPath()); }

  // The writes of the contracts. Each returns the index of the block it added
  // to its chain (the account ID, ICO ID or token ID where it makes one).
  int64_t Register(const std::string& email, const std::string& password, const std::string& passPhrase,
                   const std::string& publicKey);
  int64_t ChangeKey(int64_t accountID, const std::string& publicKey);
  int64_t ChangeAddress(int64_t accountID, const std::string& address);
  int64_t SignIn(int64_t accountID, const std::string& userRandomKey, int32_t statusCode);
  int64_t CreateToken(int64_t ownerID, const std::string& symbol, const std::string& name,
                      TAmount totalSupply, uint8_t decimals, float bounty);
  int64_t SetFee(int64_t icoID, int64_t feeAccountID, float innerFee, float outerFee);
  // A holding with a new state block (balance 0, side 2) and a staking state,
  // both with Status 1, as the Token contract makes them.
  int64_t NewHolding(int64_t accountID, int64_t icoID, const std::string& address, uint8_t status = 1,
                     TAmount holdAmount = 0);
  // Moves `amount` from holding `from` to `to`; token ID 0 on the paying side
  // issues, on the receiving side burns. "amount overflow" adds nothing.
  int64_t Transfer(int64_t from, int64_t to, TAmount amount);
  int64_t Stake(int64_t tokenID, TAmount amount, uint32_t days, int64_t delegateAccountID);
  int64_t Unstake(int64_t stakingBlock);
  int64_t PayRoyalty(int64_t tokenID, int64_t transferLastBlock, TAmount royalty);
  // A node's update report; a new identity first gets its node and state block.
  // Returns the node ID.
  int64_t ReportUpdate(const std::string& identity, const std::string& path);
  // A storage with its first settings (active) and its state block.
  int64_t AddStorage(int64_t ownerID, const std::string& identity, const std::string& name,
                     const std::string& endPoint, int64_t sizeKb);
  int64_t AddNote(int64_t ownerID, const std::string& note, const std::string& hashtags, int32_t flags);
  int64_t AddContract(int64_t ownerID, const std::string& uri);
  int64_t AddResult(int64_t contractID, int64_t accountID, const TResultData& data = {});
  // One share of a paid NFT invoice; `percent` in percent.
  int64_t AddPayment(TNftPurpose purpose, long double percent, int64_t payment, int64_t transfer);
  int64_t Forge(int64_t authorID, const std::string& name, int64_t dataFileID, int64_t promoFileID,
                int64_t coverFileID);
  int64_t AddBid(int64_t itemID, int64_t dealerID, uint64_t bidNumber);
  int64_t ChangeStorage(int64_t storageID, int64_t sizeKb, int32_t flags);
  // A file of `fileSize` bytes whose block b is placed on each storage of
  // `placements`[b], with its state block; returns the file ID. `fileHash` is
  // the content's SHA-256 in hexadecimal (none when empty).
  int64_t AddFile(int64_t ownerID, const std::string& fileName, int64_t fileSize,
                  const std::vector<std::vector<int64_t>>& placements, const std::string& fileHash = "");
  // The NFT's next item with its state block and its first owner; returns the item ID.
  int64_t ForgeItem(int64_t nftID, int64_t ownerID);
  int64_t ChangeOwner(int64_t itemID, int64_t ownerID);
  int64_t ChangeCondition(int64_t itemID, TNftCondition code, int64_t bidID);

  // Appends `block` to `chain` with Status 1 and the next request time, then its
  // master entry; returns the block's index.
  template <typename C>
  int64_t AddWithMaster(C& chain, int32_t chainID, typename C::TBlock& block);

  TTempFolder Folder;
  TBlockchain Db;
  THistory History;
  TUnixTime Time{kStartTime};
};

template <typename C>
int64_t TLedgerFixture::AddWithMaster(C& chain, int32_t chainID, typename C::TBlock& block) {
  block.Status = block.Status == 0 ? 1 : block.Status;
  block.TimeEvent = Time;
  chain.Add(block);
  auto entry = Db.MasterChain()->NewBlock();
  entry.Status = 1;
  entry.Data.ChainID = chainID;
  entry.Data.BlockIndex = block.ID;
  entry.Data.BlockHash = block.GetHash();
  entry.TimeEvent = block.TimeEvent;
  Db.MasterChain()->Add(entry);
  return block.ID;
}
