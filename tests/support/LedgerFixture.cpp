/*
 * Builds ledger histories for tests by writing blocks straight into the chains of Db. An operation
 * typically moves Time on by one, adds its record through AddWithMaster and then brings the
 * matching state block up to date. State blocks name the latest record of their subject, and many
 * records point back to the one before through FromBlock, so a history can be followed from newest
 * to oldest. BuildHistory keeps the resulting IDs in History, and BuildMoreHistory builds on them,
 * so it must run second. The folder functions at file level take, compare and restore snapshots of
 * a ledger's files.
 */
#include "LedgerFixture.h"

#include "Blockchain.Journal.h"

#include <filesystem>
#include <fstream>
#include <iterator>

TLedgerFixture::TLedgerFixture(TFileIO& io) : Db(io) { Db.Open("testnet", Folder.File("data"), nullptr); }

int64_t TLedgerFixture::Register(const std::string& email, const std::string& password,
                                 const std::string& passPhrase, const std::string& publicKey) {
  // One request takes one step of Time. Starting from 100, the account is registered at 101; the
  // step back below gives 100, and ChangeKey's own step makes it 101 again.
  ++Time.Data;
  auto account = Db.AccountChain()->NewBlock();
  account.Data.RegDate = Time;
  const int64_t accountID = AddWithMaster(*Db.AccountChain(), 1, account);

  auto detail = Db.DetailAccountChain()->NewBlock();
  detail.Data.AccountID = accountID;
  detail.Data.Email = TString<40>::Create(email);
  detail.Data.PasswordHash = TBlockHash::Create(TBytes(password.begin(), password.end()));
  detail.Data.PassPhrase = TString<32>::Create(passPhrase);
  AddWithMaster(*Db.DetailAccountChain(), 2, detail);

  // The state block carries no account number: it is found by the account's ID, which holds as
  // long as each account adds exactly one state, in the same order. It must be in the chain before
  // ChangeKey, which reads and updates it.
  auto state = Db.StateAccountChain()->NewBlock();
  state.Status = 1;
  state.Data.LastAccount = detail.ID;
  Db.StateAccountChain()->Add(state);

  --Time.Data;  // the first key belongs to the same request
  ChangeKey(accountID, publicKey);
  return accountID;
}

int64_t TLedgerFixture::ChangeKey(int64_t accountID, const std::string& publicKey) {
  ++Time.Data;
  auto state = Db.StateAccountChain()->Get(accountID);
  auto key = Db.KeysAccountChain()->NewBlock();
  key.Data.AccountID = accountID;
  // The link to the previous key has to be taken before LastKey is overwritten below; otherwise
  // the new key would not lead to the older ones.
  key.Data.FromBlock = state.Data.LastKey;
  key.Data.PublicKey = TPublicKey::Create(publicKey.data(), uint32_t(publicKey.size()));
  state.Data.LastKey = AddWithMaster(*Db.KeysAccountChain(), 14, key);
  Db.StateAccountChain()->Update(accountID, state);
  return key.ID;
}

// Addresses are linked as the keys are, in a chain of their own with its head in LastAddress. The
// account's other state fields survive, because the whole state is read, changed in one place and
// written back.
int64_t TLedgerFixture::ChangeAddress(int64_t accountID, const std::string& address) {
  ++Time.Data;
  auto state = Db.StateAccountChain()->Get(accountID);
  auto block = Db.AddressAccountChain()->NewBlock();
  block.Data.AccountID = accountID;
  block.Data.FromBlock = state.Data.LastAddress;
  block.Data.Address = TAddress::Create(address);
  state.Data.LastAddress = AddWithMaster(*Db.AddressAccountChain(), 15, block);
  Db.StateAccountChain()->Update(accountID, state);
  return block.ID;
}

int64_t TLedgerFixture::SignIn(int64_t accountID, const std::string& userRandomKey, int32_t statusCode) {
  ++Time.Data;
  auto block = Db.SignIntoChain()->NewBlock();
  block.Data.UserRandomKey = TUserRandomKey::Create(userRandomKey);
  block.Data.AccountID = int32_t(accountID);
  block.Data.StatusCode = statusCode;
  AddWithMaster(*Db.SignIntoChain(), 3, block);
  // An attempt for an unknown account comes with ID 0 and is recorded, but there is no account
  // state to update. A wrong password for a known account does become its LastSignInto, as the
  // status is not looked at here.
  if (accountID != 0) {
    auto state = Db.StateAccountChain()->Get(accountID);
    state.Data.LastSignInto = block.ID;
    Db.StateAccountChain()->Update(accountID, state);
  }
  return block.ID;
}

int64_t TLedgerFixture::CreateToken(int64_t ownerID, const std::string& symbol, const std::string& name,
                                    TAmount totalSupply, uint8_t decimals, float bounty) {
  ++Time.Data;
  auto ico = Db.IcoChain()->NewBlock();
  ico.Data.OwnerID = ownerID;
  // The type follows from the supply alone: 0 makes a coin, any other amount a token.
  ico.Data.TokenType = totalSupply == 0 ? TTokenType::Coin : TTokenType::Token;
  ico.Data.Name = TString<255>::Create(name);
  ico.Data.ShortName = TString<32>::Create(name);
  ico.Data.Symbol = TString<8>::Create(symbol);
  ico.Data.TotalSupply = totalSupply;
  ico.Data.Decimals = decimals;
  ico.Data.Bounty = bounty;
  ico.Data.RegDate = Time;
  ico.Data.StartDate = Time;
  ico.Data.EndDate.Data = Time.Data + 86400;
  ico.Data.FiatPrice = 1.5f;
  ico.Data.FiatCurrency = kFiatUSD;
  const int64_t icoID = AddWithMaster(*Db.IcoChain(), 4, ico);

  // Each token gets one block in both state chains, so that its ID finds them later. The fee state
  // is added even though no fee is set yet, because SetFee reads it by the token's ID.
  auto feeState = Db.StateIcoChain()->NewBlock();
  feeState.Status = 1;
  Db.StateIcoChain()->Add(feeState);
  auto detailState = Db.StateIcoDetailChain()->NewBlock();
  detailState.Status = 1;
  Db.StateIcoDetailChain()->Add(detailState);

  auto detail = Db.IcoDetailChain()->NewBlock();
  detail.Data.IcoID = icoID;
  detail.Data.Price = 15000000000;  // 1.5 with 10 decimals
  detail.Data.FiatCurrency = kFiatUSD;
  detail.Data.ImageID = 77;
  // The detail state went into its chain before there was a detail to name, so it is written a
  // second time with the number of the detail block.
  detailState.Data.LastBlock = AddWithMaster(*Db.IcoDetailChain(), 23, detail);
  Db.StateIcoDetailChain()->Update(icoID, detailState);
  return icoID;
}

int64_t TLedgerFixture::SetFee(int64_t icoID, int64_t feeAccountID, float innerFee, float outerFee) {
  ++Time.Data;
  auto fee = Db.IcoFeeChain()->NewBlock();
  fee.Data.AccountID = feeAccountID;
  fee.Data.IcoID = icoID;
  fee.Data.InnerFee = innerFee;
  fee.Data.OuterFee = outerFee;
  auto state = Db.StateIcoChain()->Get(icoID);
  state.Status = 1;
  // A later call for the same token adds another record and moves LastFee to it. The earlier fee
  // stays in its chain, but the new record gets no link to it here.
  state.Data.LastFee = AddWithMaster(*Db.IcoFeeChain(), 5, fee);
  Db.StateIcoChain()->Update(icoID, state);
  return fee.ID;
}

// Opens a holding without putting any amount in it; that takes a Transfer. Along with the holding
// go one token state and one staking state, so the returned ID is valid in all three chains, and
// Transfer and Stake rely on that. The account and token IDs are stored in 32 bits and must fit.
int64_t TLedgerFixture::NewHolding(int64_t accountID, int64_t icoID, const std::string& address,
                                   uint8_t status, TAmount holdAmount) {
  ++Time.Data;
  auto holding = Db.OwnedTokenChain()->NewBlock();
  holding.Status = status;
  holding.Data.OwnerID = int32_t(accountID);
  holding.Data.IcoID = int32_t(icoID);
  holding.Data.Address = TAddress::Create(address);
  holding.Data.HoldAmount = holdAmount;
  const int64_t tokenID = AddWithMaster(*Db.OwnedTokenChain(), 6, holding);

  auto state = Db.StateTokenChain()->NewBlock();
  state.Status = 1;
  state.Data.Direct = TDirect::To;
  Db.StateTokenChain()->Add(state);
  auto staking = Db.StateStakingChain()->NewBlock();
  staking.Status = 1;
  Db.StateStakingChain()->Add(staking);
  return tokenID;
}

// Moves an amount between two holdings, where 0 as the payer issues new tokens and 0 as the payee
// burns them. Both states are read before anything is written, since the record needs the balances
// and the last blocks from before the transfer.
int64_t TLedgerFixture::Transfer(int64_t from, int64_t to, TAmount amount) {
  ++Time.Data;
  auto payer = Db.StateTokenChain()->Get(from);
  auto payee = Db.StateTokenChain()->Get(to);
  auto transfer = Db.TransferChain()->NewBlock();
  transfer.Data.Delta = amount;
  // An issue has no paying holding, so the amount itself stands in as the balance and the payer's
  // side ends at 0. Otherwise the real balance counts: 3000 less a transfer of 500 leaves 2500.
  const TAmount payerBalance = payer.ID == 0 ? amount : payer.Data.Amount;
  // Each side stores its balance after the transfer and its own previous block, so the history of
  // either holding can be followed through transfers with different partners.
  transfer.Data.Tkn[0] = {from, TAmountHelper::SafeSub(payerBalance, amount), payer.Data.LastBlock};
  transfer.Data.Tkn[1] = {to, TAmountHelper::SafeAdd(payee.Data.Amount, amount), payee.Data.LastBlock};
  AddWithMaster(*Db.TransferChain(), 7, transfer);
  Db.StateTokenChain()->UpdateBalance(payer, transfer.Data.Tkn[0].Amount, transfer.ID, TDirect::From);
  Db.StateTokenChain()->UpdateBalance(payee, transfer.Data.Tkn[1].Amount, transfer.ID, TDirect::To);
  return transfer.ID;
}

int64_t TLedgerFixture::Stake(int64_t tokenID, TAmount amount, uint32_t days, int64_t delegateAccountID) {
  ++Time.Data;
  auto state = Db.StateStakingChain()->Get(tokenID);
  auto stake = Db.StakingChain()->NewBlock();
  stake.Data.TokenID = tokenID;
  stake.Data.Amount = amount;
  stake.Data.StakeDays = days;
  stake.Data.DelegateAccountID = delegateAccountID;
  // Stakes of one holding are linked to each other, apart from its transfers. The state must
  // already exist, which NewHolding sees to.
  stake.Data.FromBlock = state.Data.LastStakingBlock;
  AddWithMaster(*Db.StakingChain(), 21, stake);
  Db.StateStakingChain()->UpdateStaking(state, amount, stake.ID);
  return stake.ID;
}

// Takes the number of a staking block, not of a holding. The holding and the amount are read from
// that block, so a stake is released whole. Unstakings form a chain of their own through
// LastUnstakingBlock.
int64_t TLedgerFixture::Unstake(int64_t stakingBlock) {
  ++Time.Data;
  const auto stake = Db.StakingChain()->Get(stakingBlock);
  auto state = Db.StateStakingChain()->Get(stake.Data.TokenID);
  auto block = Db.UnstakingChain()->NewBlock();
  block.Data.StakingBlock = stakingBlock;
  block.Data.FromBlock = state.Data.LastUnstakingBlock;
  AddWithMaster(*Db.UnstakingChain(), 22, block);
  Db.StateStakingChain()->UpdateUnstaking(state, stake.Data.Amount, block.ID);
  return block.ID;
}

// Writes only the royalty record and changes no balance. The shares have to be paid by Transfer
// first, as the record names the last of those transfers.
int64_t TLedgerFixture::PayRoyalty(int64_t tokenID, int64_t transferLastBlock, TAmount royalty) {
  ++Time.Data;
  auto block = Db.RoyaltyChain()->NewBlock();
  block.Data.TokenID = tokenID;
  block.Data.TransferLastBlock = transferLastBlock;
  block.Data.Royalty = royalty;
  return AddWithMaster(*Db.RoyaltyChain(), 20, block);
}

int64_t TLedgerFixture::ReportUpdate(const std::string& identity, const std::string& path) {
  ++Time.Data;
  const TIdentity id = TIdentity::Create(identity);
  // The identity decides whether this is a new node. The first report adds the node and its state
  // together, so that the node's ID finds the state; a later one only adds an update. Two reports
  // of "node-a" give the same ID, and the second update points back to the first.
  const auto node = Db.NodesChain()->FindFirst([&](const auto& b) { return b.Data.Identity == id; });
  int64_t nodeID = node ? node->ID : 0;
  if (!node) {
    auto block = Db.NodesChain()->NewBlock();
    block.Data.Identity = id;
    nodeID = AddWithMaster(*Db.NodesChain(), 8, block);
    auto state = Db.NodesStateChain()->NewBlock();
    state.Status = 1;
    Db.NodesStateChain()->Add(state);
  }
  auto state = Db.NodesStateChain()->Get(nodeID);
  auto update = Db.NodesUpdateChain()->NewBlock();
  update.Data.NodeID = nodeID;
  update.Data.FromBlock = state.Data.LastUpdate;
  update.Data.UpdatePath = TString<1025>::Create(path);
  state.Data.LastUpdate = AddWithMaster(*Db.NodesUpdateChain(), 9, update);
  Db.NodesStateChain()->Update(nodeID, state);
  return nodeID;
}

int64_t TLedgerFixture::AddStorage(int64_t ownerID, const std::string& identity, const std::string& name,
                                   const std::string& endPoint, int64_t sizeKb) {
  ++Time.Data;
  auto storage = Db.StoragesChain()->NewBlock();
  storage.Data.Identity = TIdentity::Create(identity);
  storage.Data.OwnerID = ownerID;
  storage.Data.Name = TString<32>::Create(name);
  storage.Data.EndPoint = TString<61>::Create(endPoint);
  const int64_t storageID = AddWithMaster(*Db.StoragesChain(), 10, storage);
  auto settings = Db.StoragesSettingsChain()->NewBlock();
  settings.Data.StorageID = storageID;
  settings.Data.SizeKb = sizeKb;
  auto state = Db.StoragesStateChain()->NewBlock();
  state.Status = 1;
  // The settings are written first, so the state can enter its chain already naming them and needs
  // no second write. Size lives in the settings and not in the storage record, which lets
  // ChangeStorage alter it later.
  state.Data.LastSettings = AddWithMaster(*Db.StoragesSettingsChain(), 16, settings);
  Db.StoragesStateChain()->Add(state);
  return storageID;
}

int64_t TLedgerFixture::AddNote(int64_t ownerID, const std::string& note, const std::string& hashtags,
                                int32_t flags) {
  ++Time.Data;
  auto block = Db.NotesChain()->NewBlock();
  block.Data.OwnerID = ownerID;
  block.Data.Note = TString<301>::Create(note);
  block.Data.Hashtags = TString<51>::Create(hashtags);
  block.Data.Flags = flags;
  return AddWithMaster(*Db.NotesChain(), 17, block);
}

int64_t TLedgerFixture::AddContract(int64_t ownerID, const std::string& uri) {
  ++Time.Data;
  auto block = Db.ContractsChain()->NewBlock();
  block.Data.OwnerID = ownerID;
  block.Data.Name = TString<255>::Create("contract " + uri);
  block.Data.URI = TString<101>::Create(uri);
  // Every contract gets this same hash, so contracts made here differ by owner, name and URI but
  // not by source.
  block.Data.SourceHash = TFileHash::FromString("0123456789abcdef");
  return AddWithMaster(*Db.ContractsChain(), 18, block);
}

int64_t TLedgerFixture::AddResult(int64_t contractID, int64_t accountID, const TResultData& data) {
  ++Time.Data;
  auto block = Db.ContractsResultChain()->NewBlock();
  block.Data.ContractID = contractID;
  block.Data.AccountID = accountID;
  // Time has just moved on, so each result gets an identity of its own: "result 120" at time 120.
  block.Data.Identity = TIdentity::Create("result " + std::to_string(Time.Data));
  block.Data.ResultData = data;
  return AddWithMaster(*Db.ContractsResultChain(), 19, block);
}

int64_t TLedgerFixture::AddPayment(TNftPurpose purpose, long double percent, int64_t payment,
                                   int64_t transfer) {
  ++Time.Data;
  auto block = Db.PaymentsChain()->NewBlock();
  block.Data.Purpose = purpose;
  TAmountHelper::SafeSet(block.Data.Percent, percent, 10);
  block.Data.Payment = payment;
  block.Data.Transfer = transfer;
  return AddWithMaster(*Db.PaymentsChain(), 30, block);
}

// Makes the work only. Its items come from ForgeItem, which needs the state block added here to
// number and link them; the fixed supply of 5 is not checked there.
int64_t TLedgerFixture::Forge(int64_t authorID, const std::string& name, int64_t dataFileID,
                              int64_t promoFileID, int64_t coverFileID) {
  ++Time.Data;
  auto nft = Db.NftChain()->NewBlock();
  nft.Data.AuthorID = authorID;
  nft.Data.Name = TString<32>::Create(name);
  nft.Data.DataFileID = dataFileID;
  nft.Data.PromoFileID = promoFileID;
  nft.Data.CoverFileID = coverFileID;
  nft.Data.TotalSupply = 5;
  const int64_t nftID = AddWithMaster(*Db.NftChain(), 25, nft);
  auto state = Db.NftStateChain()->NewBlock();
  state.Status = 1;
  Db.NftStateChain()->Add(state);
  return nftID;
}

// Adds the bid alone and leaves the item's state as it is. To show the bid on the item, pass the
// returned ID to ChangeCondition.
int64_t TLedgerFixture::AddBid(int64_t itemID, int64_t dealerID, uint64_t bidNumber) {
  ++Time.Data;
  auto bid = Db.NftBidsChain()->NewBlock();
  bid.Data.ItemID = itemID;
  bid.Data.DealerID = dealerID;
  bid.Data.BidNumber = bidNumber;
  bid.Data.Symbol = TAnsiString<6>::Create("NUBX");
  return AddWithMaster(*Db.NftBidsChain(), 29, bid);
}

// The steps depend on each other: a holding needs its account and token, a transfer its holdings,
// an unstaking its stake. A step put in between also shifts Time for everything after it.
void TLedgerFixture::BuildHistory() {
  THistory& h = History;
  h.Alice = Register("alice@example.com", "alice-password", "alice phrase", "alice key 1");
  // Register returns only the account's ID, so the first key is read from the state now, before
  // ChangeKey puts the second in its place.
  h.AliceFirstKey = Db.StateAccountChain()->Get(h.Alice).Data.LastKey;
  h.Bob = Register("bob@example.com", "bob-password", "bob phrase", "bob key");
  h.Carol = Register("carol@example.com", "carol-password", "carol phrase", "carol key");
  h.AliceSecondKey = ChangeKey(h.Alice, "alice key 2");
  h.AliceAddress = ChangeAddress(h.Alice, "AliceAddress0000000000000000000A");
  h.SignedIn = SignIn(h.Alice, "alice random key", kSignIntoSucceeded);
  h.WrongPassword = SignIn(h.Alice, "alice random key 2", kSignIntoWrongPassword);
  h.UnknownAccount = SignIn(0, "nobody", kSignIntoUnknownAccount);

  h.Abc = CreateToken(h.Alice, "ABC", "Alpha Beta Coin", kAbcSupply, 2, 2.5f);
  h.Bob0 = CreateToken(h.Bob, "B0B", "Bob Token", kB0bSupply, 0, 0);
  h.AbcFee = SetFee(h.Abc, h.Alice, 1, 0.5f);
  // Read back from the stored token, so the holding's hold amount is the one the token's own
  // record yields.
  const TAmount hold = Db.IcoChain()->Get(h.Abc).Data.GetHoldAmount();
  h.AliceAbc = NewHolding(h.Alice, h.Abc, "AliceAbcHolding", kStatusSupplyHolding, hold);
  h.IssueAbc = Transfer(0, h.AliceAbc, kAbcSupply);
  h.BobB0b = NewHolding(h.Bob, h.Bob0, "BobB0bHolding");
  h.IssueB0b = Transfer(0, h.BobB0b, kB0bSupply);
  h.BobAbc = NewHolding(h.Bob, h.Abc, "BobAbcHolding");
  // Bob receives 3000 and burns 500, which leaves 2500 to cover the two stakes of 1000 below. With
  // the later share of 200 his transfers come to 2700 net.
  h.PayBob = Transfer(h.AliceAbc, h.BobAbc, 3000);
  h.BurnBob = Transfer(h.BobAbc, 0, 500);

  h.Stake = Stake(h.BobAbc, 1000, 30, h.Carol);
  h.SecondStake = Stake(h.BobAbc, 1000, 60, 0);
  // Only the first stake is released, so the holding ends up with one finished and one running
  // stake.
  h.Unstake = Unstake(h.Stake);

  h.CarolAbc = NewHolding(h.Carol, h.Abc, "CarolAbcHolding");
  h.ShareBob = Transfer(h.AliceAbc, h.BobAbc, 200);
  h.ShareCarol = Transfer(h.AliceAbc, h.CarolAbc, 100);
  // The royalty of 300 is the sum of the two shares just paid, 200 to Bob and 100 to Carol, and
  // names Carol's transfer as the last.
  h.Royalty = PayRoyalty(h.AliceAbc, h.ShareCarol, 300);
}

// The new settings replace size and flags together; nothing is taken over from the previous ones
// except the link. The state keeps its LastFileLocate, so files already placed stay reachable from
// the storage.
int64_t TLedgerFixture::ChangeStorage(int64_t storageID, int64_t sizeKb, int32_t flags) {
  ++Time.Data;
  auto state = Db.StoragesStateChain()->Get(storageID);
  auto settings = Db.StoragesSettingsChain()->NewBlock();
  settings.Data.StorageID = storageID;
  settings.Data.SizeKb = sizeKb;
  settings.Data.Flags = flags;
  settings.Data.FromBlock = state.Data.LastSettings;
  state.Data.LastSettings = AddWithMaster(*Db.StoragesSettingsChain(), 16, settings);
  Db.StoragesStateChain()->Update(storageID, state);
  return settings.ID;
}

// `placements` holds, for each block of the file in order, the storages that get a copy. Every
// copy becomes a locate record in two chains at once: one through the file's copies, one through
// all that its storage holds.
int64_t TLedgerFixture::AddFile(int64_t ownerID, const std::string& fileName, int64_t fileSize,
                                const std::vector<std::vector<int64_t>>& placements,
                                const std::string& fileHash) {
  ++Time.Data;
  auto file = Db.FilesChain()->NewBlock();
  file.Data.OwnerID = ownerID;
  file.Data.FileName = TString<1025>::Create(fileName);
  file.Data.FileSize = fileSize;
  file.Data.BlockSize = FileBlockSize(fileSize);
  file.Data.FileHash = TFileHash::FromString(fileHash);
  const int64_t fileID = AddWithMaster(*Db.FilesChain(), 11, file);
  int64_t lastLocate = 0;
  for (size_t blockIndex = 0; blockIndex < placements.size(); ++blockIndex) {
    for (const int64_t storageID : placements[blockIndex]) {
      // Read anew for each copy, because an earlier block of this same file may have moved the
      // storage's LastFileLocate.
      auto storage = Db.StoragesStateChain()->Get(storageID);
      const int64_t fromStorage = storage.Data.LastFileLocate;
      auto locate = Db.FilesLocateChain()->NewBlock();
      locate.Data.FileID = fileID;
      locate.Data.BlockIndex = int64_t(blockIndex);
      locate.Data.StorageID = storageID;
      locate.Data.FromFileBlock = lastLocate;
      locate.Data.FromStorageBlock = fromStorage;
      // A running total per storage: what its previous locate recorded, or 0 for the first, plus
      // this block in whole KB. Three blocks of 1024 bytes on an unused storage record 1, 2 and 3.
      locate.Data.StorageUsedKb =
          (fromStorage == 0 ? 0 : Db.FilesLocateChain()->Get(fromStorage).Data.StorageUsedKb) +
          file.Data.BlockSize / 1024;
      lastLocate = AddWithMaster(*Db.FilesLocateChain(), 12, locate);
      storage.Data.LastFileLocate = lastLocate;
      Db.StoragesStateChain()->Update(storageID, storage);
    }
  }
  // Added last, when the final locate is known. A file without placements keeps LastLocate at 0,
  // which says that no copy exists.
  auto state = Db.FilesStateChain()->NewBlock();
  state.Status = 1;
  state.Data.LastLocate = lastLocate;
  Db.FilesStateChain()->Add(state);
  return fileID;
}

int64_t TLedgerFixture::ForgeItem(int64_t nftID, int64_t ownerID) {
  ++Time.Data;
  auto nftState = Db.NftStateChain()->Get(nftID);
  auto item = Db.NftItemsChain()->NewBlock();
  item.Data.NftID = nftID;
  // Items are numbered in the order they are forged, from the count kept in the work's state. That
  // state is updated below before the next item, or two items would share a number and a
  // predecessor.
  item.Data.ItemNumber = nftState.Data.LastItemNumber + 1;
  item.Data.FromBlock = nftState.Data.LastItemBlock;
  const int64_t itemID = AddWithMaster(*Db.NftItemsChain(), 26, item);
  nftState.Data.LastItemBlock = itemID;
  nftState.Data.LastItemNumber = item.Data.ItemNumber;
  Db.NftStateChain()->Update(nftID, nftState);
  // The item's state must be in its chain before ChangeOwner, which looks it up by the item's ID
  // and fills in the owner.
  auto itemState = Db.NftItemsStateChain()->NewBlock();
  itemState.Status = 1;
  Db.NftItemsStateChain()->Add(itemState);
  --Time.Data;  // the first owner belongs to the same request
  ChangeOwner(itemID, ownerID);
  return itemID;
}

int64_t TLedgerFixture::ChangeOwner(int64_t itemID, int64_t ownerID) {
  ++Time.Data;
  auto state = Db.NftItemsStateChain()->Get(itemID);
  auto owner = Db.NftOwnerChain()->NewBlock();
  owner.Data.ItemID = itemID;
  owner.Data.OwnerID = ownerID;
  owner.Data.FromBlock = state.Data.LastOwnerBlock;
  state.Data.LastOwnerBlock = AddWithMaster(*Db.NftOwnerChain(), 28, owner);
  // The state repeats the owner held in the last owner record, so both must change together. The
  // item's condition is left as it was.
  state.Data.OwnerID = ownerID;
  Db.NftItemsStateChain()->Update(itemID, state);
  return owner.ID;
}

int64_t TLedgerFixture::ChangeCondition(int64_t itemID, TNftCondition code, int64_t bidID) {
  ++Time.Data;
  auto state = Db.NftItemsStateChain()->Get(itemID);
  auto condition = Db.NftConditionsChain()->NewBlock();
  condition.Data.ItemID = itemID;
  condition.Data.BidID = bidID;
  condition.Data.Code = code;
  condition.Data.FromBlock = state.Data.LastConditionBlock;
  state.Data.LastConditionBlock = AddWithMaster(*Db.NftConditionsChain(), 27, condition);
  // As with the owner, the code is kept in the state besides the record, so the present condition
  // can be read without following the chain. `bidID` is 0 when no bid is concerned.
  state.Data.ConditionCode = code;
  Db.NftItemsStateChain()->Update(itemID, state);
  return condition.ID;
}

void TLedgerFixture::BuildWideHistory() {
  BuildHistory();
  BuildMoreHistory();
}

// Files are keyed by bare name, so snapshots of different folders can be compared. The lock file
// and the commit journal are left out. An empty file still gets an entry, which tells it from a
// missing one.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Nor the dispatcher's record of executed requests, which only a server writes.
    if (entry.path().filename() == kLockFileName || entry.path().filename() == kCommitJournalName ||
        entry.path().filename() == "executed-requests")
      continue;
    // Read whole: the property tests take a snapshot before every request.
    std::string& bytes = files[entry.path().filename().string()];
    bytes.resize(size_t(entry.file_size()));
    std::ifstream(entry.path(), std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
  }
  return files;
}

// Returns the names that differ, each followed by a space, or an empty string when the snapshots
// agree. The first loop finds files changed or missing in `b`, the second those only in `b`: {x:1,
// y:2} against {y:3, z:4} gives "x y z ".
std::string FolderDifferences(const std::map<std::string, std::string>& a,
                              const std::map<std::string, std::string>& b) {
  std::string names;
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second != bytes) names += name + " ";
  }
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names += name + " ";
  return names;
}

void WriteFolderFiles(const std::string& folder, const std::map<std::string, std::string>& files) {
  std::filesystem::create_directories(folder);
  // Whatever the snapshot lacks must go, or the folder would mix two states. That includes a
  // leftover commit journal, which FolderFiles never puts in a snapshot; only the lock file stays.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != kLockFileName) std::filesystem::remove(entry.path());
  for (const auto& [name, bytes] : files)
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << bytes;
}

void TLedgerFixture::BuildMoreHistory() {
  THistory& h = History;
  h.CarolB0b = NewHolding(h.Carol, h.Bob0, "CarolB0bHolding");
  h.NodeA = ReportUpdate("node-a", "https://a.example/update-1");
  h.NodeB = ReportUpdate("node-b", "https://b.example/update-1");
  ReportUpdate("node-a", "https://a.example/update-2");
  h.BobStorage = AddStorage(h.Bob, "bob-storage", "Bob", "10.0.0.2:7777", 10240);
  h.CarolStorage = AddStorage(h.Carol, "carol-storage", "Carol", "", 1024);
  ChangeStorage(h.BobStorage, 20480, 0);
  // Block 0 has two copies, so the four locates run Bob, Carol, Bob, Bob. The third points back to
  // Carol's copy in the file's chain but to the first one in the chain of Bob's storage.
  h.Photo =
      AddFile(h.Alice, "photo.jpg", 3000, {{h.BobStorage, h.CarolStorage}, {h.BobStorage}, {h.BobStorage}});
  h.Lost = AddFile(h.Alice, "lost.bin", 100, {});
  h.Art = Forge(h.Alice, "Art", h.Photo, 0, 0);
  h.FirstItem = ForgeItem(h.Art, h.Alice);
  h.SecondItem = ForgeItem(h.Art, h.Alice);
  // The first item goes through a sale: offered, bid for by Bob, marked as requested with that
  // bid, then handed to him. Its condition stays at the request, since ChangeOwner does not touch
  // it.
  ChangeCondition(h.FirstItem, TNftCondition::CONDITION_CODE_AVAILABLE, 0);
  const int64_t bid = AddBid(h.FirstItem, h.Bob, 1);
  ChangeCondition(h.FirstItem, TNftCondition::CONDITION_CODE_REQUEST, bid);
  ChangeOwner(h.FirstItem, h.Bob);
  // Owner 0 is no account, so the second item ends with nobody owning it, while its owner records
  // still lead back to Alice.
  ChangeOwner(h.SecondItem, 0);
}
